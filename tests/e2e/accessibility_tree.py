"""Reads the program's accessibility tree as a screen reader does.

  accessibility_tree.py tree WINDOW         one line per node of the window:
                                            depth, role, name, states, actions
  accessibility_tree.py act WINDOW NAME ACTION   does the control's action
  accessibility_tree.py set-text WINDOW NAME TEXT
  accessibility_tree.py focused             the focused node's role and name
  accessibility_tree.py listen              a line per focus or window
                                            activation event, for ever,
                                            after a line "listening"
Fails (status 1) when the application or the node is not there.
"""
import sys

import pyatspi

STATES = [
    ("enabled", pyatspi.STATE_ENABLED),
    ("focusable", pyatspi.STATE_FOCUSABLE),
    ("focused", pyatspi.STATE_FOCUSED),
    ("checked", pyatspi.STATE_CHECKED),
    ("showing", pyatspi.STATE_SHOWING),
    ("editable", pyatspi.STATE_EDITABLE),
    ("active", pyatspi.STATE_ACTIVE),
]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Kestrova":
            return app
    sys.exit("no application named Kestrova on the bus")


def window(name):
    for child in application():
        if child.name == name:
            return child
    sys.exit("no window named %r" % name)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def describe(node):
    states = node.getState()
    names = [name for name, state in STATES if states.contains(state)]
    name = node.name.replace("\r", "").replace("\n", "\\n")
    return "%s|%s|%s|%s" % (node.getRoleName(), name, ",".join(names), ",".join(actions(node)))


def walk(node, depth):
    print("%d|%s" % (depth, describe(node)))
    for child in node:
        walk(child, depth + 1)


def find(node, name):
    for child in node:
        if child.name == name:
            return child
        found = find(child, name)
        if found is not None:
            return found
    return None


def main(argv):
    command = argv[1]
    if command == "tree":
        walk(window(argv[2]), 0)
    elif command == "listen":
        def on_event(event):
            print("%s|%d|%s|%s" % (event.type, event.detail1, event.source.getRoleName(),
                                   event.source.name), flush=True)
        pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused",
                                               "window:activate")
        print("listening", flush=True)
        pyatspi.Registry.start()
    elif command == "focused":
        def search(node):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node
            for child in node:
                found = search(child)
                if found is not None:
                    return found
            return None
        for top in application():
            found = search(top)
            if found is not None:
                print("%s|%s" % (found.getRoleName(), found.name))
    elif command in ("act", "set-text"):
        node = find(window(argv[2]), argv[3])
        if node is None:
            sys.exit("no control named %r" % argv[3])
        if command == "set-text":
            node.queryEditableText().setTextContents(argv[4])
            return
        names = actions(node)
        if argv[4] not in names:
            sys.exit("%r has no action %r, only %r" % (argv[3], argv[4], names))
        node.queryAction().doAction(names.index(argv[4]))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
