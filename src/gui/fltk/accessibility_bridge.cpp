#include "gui/fltk/accessibility_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gui/accessibility/accessible_model.h"
#include "gui/accessibility/bridge_interface.h"
#include "gui/accessibility/session_wants_accessibility.h"
#include "gui/fltk/form_state.h"
#include "gui/fltk/widgets.h"
#include "version.h"

namespace kestrova::gui::fltk::accessibility {
namespace model = gui::accessibility;
namespace {

constexpr const char* kPluginName = "kestrova-accessibility.so";

// A message box: no form of the model, told to us while it is up.
struct MessageBox {
  Fl_Window* window = nullptr;
  Fl_Widget* text = nullptr;
  std::string message;
  std::vector<Fl_Button*> buttons;
};

// A node handed to the bridge: a form or one of its controls, else a
// message box or one of its parts.
struct Node {
  Form* form = nullptr;
  Control* control = nullptr;
  MessageBox* box = nullptr;
  Fl_Widget* part = nullptr;  // of the box; null for its window
};

struct Bridge {
  const KestrovaBridge* calls = nullptr;
  // Every node the bridge may hold, by its handle (the form, control, or
  // the box's widget).
  std::unordered_map<const void*, Node> nodes;
  // The shown windows in the order they were shown, the application's
  // children: forms, and the message boxes' windows.
  std::vector<const void*> shown;
  std::vector<std::unique_ptr<MessageBox>> boxes;
  std::vector<std::pair<int, int>> watched_fds;  // descriptor, FL_READ | FL_WRITE
  const void* focused = nullptr;
  const void* active = nullptr;
  std::string answer;  // the last string handed out
};

Bridge* g_bridge = nullptr;

const void* Known(Form& form) {
  g_bridge->nodes[&form] = Node{&form, nullptr, nullptr, nullptr};
  return &form;
}

const void* Known(Control& control) {
  g_bridge->nodes[&control] = Node{&control.form(), &control, nullptr, nullptr};
  return &control;
}

const Node* Find(const void* handle) {
  auto found = g_bridge->nodes.find(handle);
  return found == g_bridge->nodes.end() ? nullptr : &found->second;
}

const char* Answer(std::string text) {
  g_bridge->answer = std::move(text);
  return g_bridge->answer.c_str();
}

// The kind of control a part of a message box is.
ControlKind KindOfPart(const Node& node) {
  return node.part == node.box->text ? ControlKind::kLabel : ControlKind::kCommandButton;
}

// The shown window that holds the keyboard focus (a form or a message
// box's window), or null.
const void* ActiveWindow() {
  Fl_Widget* focus = Fl::focus();
  if (focus == nullptr) return nullptr;
  Fl_Window* window = focus->as_window() != nullptr ? focus->as_window() : focus->window();
  if (window != nullptr) window = window->top_window();
  if (auto* form_window = dynamic_cast<FormWindow*>(window)) {
    Form* form = form_window->form;
    if (form == nullptr || StateOf(*form) == nullptr || !form->on_screen()) return nullptr;
    return Known(*form);
  }
  for (const auto& box : g_bridge->boxes) {
    if (box->window == window) return box->window;
  }
  return nullptr;
}

// The node with the keyboard focus in the active window (the window itself
// when no control has it), or null.
const void* FocusedNode(const void* active) {
  const Node* node = Find(active);
  if (node == nullptr) return nullptr;
  if (node->box != nullptr) {
    for (Fl_Button* button : node->box->buttons) {
      if (Fl::focus() == button) return button;
    }
    return active;
  }
  return node->form->focus() != nullptr ? Known(*node->form->focus()) : active;
}

// --- The host: what the bridge asks ---

int ChildCount(const void* handle) {
  if (handle == nullptr) return static_cast<int>(g_bridge->shown.size());
  const Node* node = Find(handle);
  if (node == nullptr) return 0;
  if (node->box != nullptr) {
    return node->part != nullptr ? 0 : 1 + static_cast<int>(node->box->buttons.size());
  }
  return static_cast<int>(model::ChildrenOf(*node->form, node->control).size());
}

const void* Child(const void* handle, int index) {
  if (index < 0) return nullptr;
  if (handle == nullptr) {
    if (index >= static_cast<int>(g_bridge->shown.size())) return nullptr;
    return g_bridge->shown[index];
  }
  const Node* node = Find(handle);
  if (node == nullptr) return nullptr;
  if (node->box != nullptr) {
    if (node->part != nullptr || index > static_cast<int>(node->box->buttons.size())) {
      return nullptr;
    }
    return index == 0 ? static_cast<Fl_Widget*>(node->box->text) : node->box->buttons[index - 1];
  }
  const std::vector<Control*> children = model::ChildrenOf(*node->form, node->control);
  if (index >= static_cast<int>(children.size())) return nullptr;
  return Known(*children[index]);
}

const void* Parent(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr) return nullptr;
  if (node->box != nullptr) return node->part != nullptr ? node->box->window : nullptr;
  if (node->control == nullptr) return nullptr;
  if (Control* container = node->control->container()) return Known(*container);
  return Known(*node->form);
}

int IndexInParent(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr) return -1;
  if (node->part == nullptr && node->control == nullptr) {
    const auto& shown = g_bridge->shown;
    const auto found = std::find(shown.begin(), shown.end(), handle);
    return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
  }
  if (node->box != nullptr) {
    const auto& buttons = node->box->buttons;
    const auto found = std::find(buttons.begin(), buttons.end(), node->part);
    return node->part == node->box->text ? 0 : 1 + static_cast<int>(found - buttons.begin());
  }
  const std::vector<Control*> siblings = model::ChildrenOf(*node->form, node->control->container());
  const auto found = std::find(siblings.begin(), siblings.end(), node->control);
  return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

int Role(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr) return kKestrovaRoleLabel;
  if (node->box != nullptr) {
    return node->part == nullptr ? kKestrovaRoleAlert : model::RoleOfKind(KindOfPart(*node), false);
  }
  return node->control != nullptr ? model::RoleOf(*node->control) : model::RoleOf(*node->form);
}

const char* Name(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr) return "";
  if (node->box != nullptr) {
    if (node->part == node->box->text) return Answer(node->box->message);
    const char* label = (node->part != nullptr ? node->part : node->box->window)->label();
    if (label == nullptr) return "";
    // A button's caption marks its access key; a title marks nothing.
    return node->part != nullptr ? Answer(model::CaptionName(label)) : Answer(label);
  }
  return Answer(node->control != nullptr ? model::NameOf(*node->control)
                                         : model::NameOf(*node->form));
}

const char* Description(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr || node->control == nullptr) return "";
  return Answer(model::DescriptionOf(*node->control));
}

const char* Text(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr || node->control == nullptr) return "";
  return Answer(node->control->text());
}

unsigned States(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr) return 0;
  const void* active = ActiveWindow();
  if (node->box != nullptr) {
    unsigned states = kKestrovaStateEnabled | kKestrovaStateVisible | kKestrovaStateShowing;
    if (node->part == nullptr) {
      states |= kKestrovaStateModal;
      if (active == handle) states |= kKestrovaStateActive;
    } else if (KindOfPart(*node) == ControlKind::kCommandButton) {
      states |= kKestrovaStateFocusable;
      if (active == node->box->window && Fl::focus() == node->part) {
        states |= kKestrovaStateFocused;
      }
    }
    return states;
  }
  const bool form_active = active == node->form;
  unsigned states = node->control != nullptr ? model::StatesOf(*node->control, form_active)
                                             : model::StatesOf(*node->form, form_active);
  if (node->control == nullptr) {
    FormState* state = StateOf(*node->form);
    if (state != nullptr && state->window->modal()) states |= kKestrovaStateModal;
  }
  return states;
}

int Extents(const void* handle, int* x, int* y, int* width, int* height) {
  const Node* node = Find(handle);
  if (node == nullptr) return 0;
  Fl_Window* window = nullptr;
  const Fl_Widget* widget = nullptr;
  if (node->box != nullptr) {
    window = node->box->window;
    widget = node->part;
  } else {
    FormState* state = StateOf(*node->form);
    if (state == nullptr) return 0;
    window = state->window;
    if (node->control != nullptr) {
      widget = static_cast<const Fl_Widget*>(node->control->native);
      if (widget == nullptr) return 0;
    }
  }
  if (!window->shown()) return 0;
  if (widget == nullptr) {
    *x = window->x_root();
    *y = window->y_root();
    *width = window->w();
    *height = window->h();
    return 1;
  }
  *x = window->x_root() + widget->x();
  *y = window->y_root() + widget->y();
  *width = widget->w();
  *height = widget->h();
  return 1;
}

std::vector<std::string> ActionsOf(const Node& node) {
  if (node.control != nullptr) return model::ActionsOf(*node.control);
  if (node.box != nullptr && node.part != nullptr) {
    return model::ActionsOfKind(KindOfPart(node), false);
  }
  return {};
}

int ActionCount(const void* handle) {
  const Node* node = Find(handle);
  return node == nullptr ? 0 : static_cast<int>(ActionsOf(*node).size());
}

const char* ActionName(const void* handle, int index) {
  const Node* node = Find(handle);
  if (node == nullptr) return "";
  const std::vector<std::string> actions = ActionsOf(*node);
  if (index < 0 || index >= static_cast<int>(actions.size())) return "";
  return Answer(actions[index]);
}

// What a user asked through the bridge, run from our own loop: a click may
// open a modal window, whose loop must not run inside the bridge's.
struct Deferred {
  const void* handle;
  enum class Kind { kAction, kText, kFocus } kind;
  int index = 0;
  std::string text;
};

void RunDeferred(void* data) {
  std::unique_ptr<Deferred> deferred(static_cast<Deferred*>(data));
  if (g_bridge == nullptr) return;
  const Node* node = Find(deferred->handle);
  if (node == nullptr) return;  // gone meanwhile
  if (node->box != nullptr) {
    // A message box's button answers as if clicked.
    if (node->part == nullptr) return;
    if (deferred->kind == Deferred::Kind::kAction) node->part->do_callback();
    if (deferred->kind == Deferred::Kind::kFocus) node->part->take_focus();
    return;
  }
  if (node->control == nullptr) return;
  Control& control = *node->control;
  switch (deferred->kind) {
    case Deferred::Kind::kAction:
      model::DoAction(control, deferred->index);
      break;
    case Deferred::Kind::kText:
      model::SetTextAsUser(control, deferred->text);
      break;
    case Deferred::Kind::kFocus:
      if (control.IsTabStop()) control.form().SetFocus(&control);
      break;
  }
}

int Defer(Deferred deferred) {
  Fl::add_timeout(0.0, RunDeferred, new Deferred(std::move(deferred)));
  return 1;
}

int DoAction(const void* handle, int index) {
  const Node* node = Find(handle);
  if (node == nullptr) return 0;
  if (index < 0 || index >= static_cast<int>(ActionsOf(*node).size())) return 0;
  if (!(States(handle) & kKestrovaStateEnabled)) return 0;
  return Defer({handle, Deferred::Kind::kAction, index, {}});
}

int SetText(const void* handle, const char* text) {
  if (!(States(handle) & kKestrovaStateEditable)) return 0;
  return Defer({handle, Deferred::Kind::kText, 0, text != nullptr ? text : ""});
}

int GrabFocus(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr || !(States(handle) & kKestrovaStateFocusable)) return 0;
  if (node->control != nullptr && !node->control->IsTabStop()) return 0;
  return Defer({handle, Deferred::Kind::kFocus, 0, {}});
}

const KestrovaHost kHost = {KESTROVA_BRIDGE_VERSION,
                            kAppTitle,
                            ChildCount,
                            Child,
                            Parent,
                            IndexInParent,
                            Role,
                            Name,
                            Description,
                            Text,
                            States,
                            Extents,
                            ActionCount,
                            ActionName,
                            DoAction,
                            SetText,
                            GrabFocus};

// --- The bridge's loop, run from ours ---

void RunBridge();

void OnBridgeFd(int, void*) { RunBridge(); }
void OnBridgeTimeout(void*) { RunBridge(); }

void RunBridge() {
  KestrovaPollFd fds[32];
  int timeout_ms = -1;
  const int count = g_bridge->calls->run_due(fds, 32, &timeout_ms);
  std::vector<std::pair<int, int>> wanted;
  for (int i = 0; i < count; ++i) {
    const int when = (fds[i].read ? FL_READ : 0) | (fds[i].write ? FL_WRITE : 0);
    if (when != 0) wanted.emplace_back(fds[i].fd, when);
  }
  // Told again only when they changed: this runs before every sleep.
  if (wanted != g_bridge->watched_fds) {
    for (const auto& [fd, when] : g_bridge->watched_fds) Fl::remove_fd(fd);
    for (const auto& [fd, when] : wanted) Fl::add_fd(fd, when, OnBridgeFd);
    g_bridge->watched_fds = std::move(wanted);
  }
  Fl::remove_timeout(OnBridgeTimeout);
  if (timeout_ms >= 0) Fl::add_timeout(timeout_ms / 1000.0, OnBridgeTimeout);
}

// Before our loop sleeps: a focus that moved (by the user, by code, by a
// window opening) is announced, and what the bridge queued meanwhile goes out.
void CheckFocus(void*) {
  const void* active = ActiveWindow();
  if (active != g_bridge->active) {
    // The window that lost the keyboard first, then the one that has it.
    if (g_bridge->active != nullptr) g_bridge->calls->window_event(g_bridge->active, "deactivate");
    g_bridge->active = active;
    if (active != nullptr) g_bridge->calls->window_event(active, "activate");
  }
  const void* focused = FocusedNode(active);
  if (focused != g_bridge->focused) {
    g_bridge->focused = focused;
    if (focused != nullptr) g_bridge->calls->focus_moved(focused);
  }
  RunBridge();
}

std::string ExecutableFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string full(path, static_cast<size_t>(length));
  return full.substr(0, full.rfind('/'));
}

const KestrovaBridge* LoadPlugin() {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) return nullptr;
  for (const std::string& path :
       {folder + "/" + kPluginName, folder + "/" KESTROVA_PLUGIN_FOLDER "/" + kPluginName}) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) continue;
    auto entry = reinterpret_cast<KestrovaBridgeEntry>(dlsym(library, KESTROVA_BRIDGE_ENTRY));
    const KestrovaBridge* calls = entry != nullptr ? entry() : nullptr;
    if (calls != nullptr && calls->version == KESTROVA_BRIDGE_VERSION) return calls;
    dlclose(library);
  }
  return nullptr;
}

bool Knows(const void* handle) { return g_bridge != nullptr && Find(handle) != nullptr; }

}  // namespace

bool Started() { return g_bridge != nullptr; }

bool StartIfWanted() {
  if (g_bridge != nullptr) return true;
  if (!model::SessionWantsAccessibility()) return false;
  const KestrovaBridge* calls = LoadPlugin();
  if (calls == nullptr) return false;
  g_bridge = new Bridge;
  g_bridge->calls = calls;
  if (!calls->start(&kHost)) {
    delete g_bridge;
    g_bridge = nullptr;
    return false;
  }
  Fl::add_check(CheckFocus);
  RunBridge();
  return true;
}

namespace {

void WindowShown(const void* window) {
  auto& shown = g_bridge->shown;
  if (std::find(shown.begin(), shown.end(), window) != shown.end()) return;
  shown.push_back(window);
  g_bridge->calls->child_changed(nullptr, window, static_cast<int>(shown.size()) - 1, 1);
  g_bridge->calls->window_event(window, "create");
}

void WindowHidden(const void* window) {
  auto& shown = g_bridge->shown;
  const auto found = std::find(shown.begin(), shown.end(), window);
  if (found == shown.end()) return;
  const int index = static_cast<int>(found - shown.begin());
  if (g_bridge->active == window) {
    g_bridge->calls->window_event(window, "deactivate");
    g_bridge->active = nullptr;
  }
  g_bridge->calls->window_event(window, "destroy");
  shown.erase(found);
  g_bridge->calls->child_changed(nullptr, window, index, 0);
}

void Forget(const void* handle) {
  if (g_bridge->focused == handle) g_bridge->focused = nullptr;
  if (g_bridge->active == handle) g_bridge->active = nullptr;
  if (g_bridge->nodes.erase(handle) > 0) g_bridge->calls->forget(handle);
}

}  // namespace

void FormShown(Form& form) {
  if (g_bridge != nullptr) WindowShown(Known(form));
}

void FormHidden(Form& form) {
  if (g_bridge != nullptr) WindowHidden(&form);
}

void FormDestroyed(Form& form) {
  if (g_bridge == nullptr) return;
  WindowHidden(&form);
  for (const auto& control : form.controls()) Forget(control.get());
  Forget(&form);
}

void MessageBoxShown(Fl_Window& window, Fl_Widget& text, std::string message,
                     const std::vector<Fl_Button*>& buttons) {
  if (g_bridge == nullptr) return;
  auto box = std::make_unique<MessageBox>();
  box->window = &window;
  box->text = &text;
  box->message = std::move(message);
  box->buttons = buttons;
  MessageBox* held = box.get();
  g_bridge->boxes.push_back(std::move(box));
  g_bridge->nodes[&window] = Node{nullptr, nullptr, held, nullptr};
  g_bridge->nodes[&text] = Node{nullptr, nullptr, held, &text};
  for (Fl_Button* button : buttons) g_bridge->nodes[button] = Node{nullptr, nullptr, held, button};
  WindowShown(&window);
}

void MessageBoxClosed(Fl_Window& window) {
  if (g_bridge == nullptr) return;
  auto& boxes = g_bridge->boxes;
  const auto found = std::find_if(boxes.begin(), boxes.end(),
                                  [&](const auto& box) { return box->window == &window; });
  if (found == boxes.end()) return;
  WindowHidden(&window);
  Forget((*found)->text);
  for (Fl_Button* button : (*found)->buttons) Forget(button);
  Forget(&window);
  boxes.erase(found);
}

void ControlChanged(Control& control, Property property) {
  if (!Knows(&control)) return;
  const auto& calls = *g_bridge->calls;
  const unsigned states = States(&control);
  switch (property) {
    case Property::kValue:
      calls.state_changed(&control, kKestrovaStateChecked, (states & kKestrovaStateChecked) != 0);
      break;
    case Property::kEnabled:
      calls.state_changed(&control, kKestrovaStateEnabled, (states & kKestrovaStateEnabled) != 0);
      break;
    case Property::kVisible:
      calls.state_changed(&control, kKestrovaStateVisible, (states & kKestrovaStateVisible) != 0);
      calls.state_changed(&control, kKestrovaStateShowing, (states & kKestrovaStateShowing) != 0);
      break;
    case Property::kText:
    case Property::kChart:
      calls.name_changed(&control);
      break;
    default:
      break;
  }
}

}  // namespace kestrova::gui::fltk::accessibility
