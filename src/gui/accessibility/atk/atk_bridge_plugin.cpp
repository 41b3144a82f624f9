// The accessibility bridge as a plugin: one accessible object per node the
// program describes, served on the accessibility bus through the desktop's
// bridge library. Loaded only while an assistive technology listens, so
// the program itself never links these libraries.
#include <atk-bridge.h>
#include <atk/atk.h>
#include <glib-object.h>

#include <cstring>
#include <string>
#include <unordered_map>

#include "gui/accessibility/bridge_interface.h"

namespace {

const KestrovaHost* g_host = nullptr;

// --- The objects ---------------------------------------------------------

struct NodeObject {
  AtkObject parent;
  const void* node;  // null once the program forgot it
  bool is_root;
  std::string* name;
  std::string* description;
  std::string* text;
};

struct NodeObjectClass {
  AtkObjectClass parent_class;
};

GType NodeObjectType();
NodeObject* AsNode(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, NodeObjectType(), NodeObject);
}

std::unordered_map<const void*, NodeObject*>& Objects() {
  static auto* objects = new std::unordered_map<const void*, NodeObject*>;
  return *objects;
}

AtkObject* g_root = nullptr;

AtkRole AtkRoleOf(int role) {
  switch (role) {
    case kKestrovaRoleWindow:
      return ATK_ROLE_FRAME;
    case kKestrovaRoleDialog:
      return ATK_ROLE_DIALOG;
    case kKestrovaRoleAlert:
      return ATK_ROLE_ALERT;
    case kKestrovaRoleLabel:
      return ATK_ROLE_LABEL;
    case kKestrovaRoleLink:
      return ATK_ROLE_LINK;
    case kKestrovaRolePushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case kKestrovaRoleCheckBox:
      return ATK_ROLE_CHECK_BOX;
    case kKestrovaRoleRadioButton:
      return ATK_ROLE_RADIO_BUTTON;
    case kKestrovaRoleTextEntry:
      return ATK_ROLE_ENTRY;
    case kKestrovaRolePanel:
      return ATK_ROLE_PANEL;
    case kKestrovaRoleImage:
      return ATK_ROLE_IMAGE;
    default:
      return ATK_ROLE_UNKNOWN;
  }
}

// The object for `node` (null: the application), made on first use.
AtkObject* ObjectFor(const void* node);

const void* NodeOf(gpointer object) {
  NodeObject* self = AsNode(object);
  return self->node;
}

bool Defunct(gpointer object) {
  NodeObject* self = AsNode(object);
  return !self->is_root && self->node == nullptr;
}

const gchar* GetName(AtkObject* object) {
  NodeObject* self = AsNode(object);
  if (self->is_root) return g_host->application_name;
  if (self->node == nullptr) return "";
  *self->name = g_host->name(self->node);
  return self->name->c_str();
}

const gchar* GetDescription(AtkObject* object) {
  NodeObject* self = AsNode(object);
  if (self->is_root || self->node == nullptr) return "";
  *self->description = g_host->description(self->node);
  return self->description->c_str();
}

AtkObject* GetParent(AtkObject* object) {
  NodeObject* self = AsNode(object);
  if (self->is_root || self->node == nullptr) return nullptr;
  return ObjectFor(g_host->parent(self->node));
}

gint GetNChildren(AtkObject* object) {
  if (Defunct(object)) return 0;
  return g_host->child_count(NodeOf(object));
}

AtkObject* RefChild(AtkObject* object, gint index) {
  if (Defunct(object)) return nullptr;
  const void* child = g_host->child(NodeOf(object), index);
  if (child == nullptr) return nullptr;
  return ATK_OBJECT(g_object_ref(ObjectFor(child)));
}

gint GetIndexInParent(AtkObject* object) {
  NodeObject* self = AsNode(object);
  if (self->is_root || self->node == nullptr) return -1;
  return g_host->index_in_parent(self->node);
}

AtkRole GetRole(AtkObject* object) {
  NodeObject* self = AsNode(object);
  if (self->is_root) return ATK_ROLE_APPLICATION;
  if (self->node == nullptr) return ATK_ROLE_INVALID;
  return AtkRoleOf(g_host->role(self->node));
}

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  NodeObject* self = AsNode(object);
  if (self->is_root) return set;
  if (self->node == nullptr) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const unsigned states = g_host->states(self->node);
  const struct {
    unsigned ours;
    AtkStateType atk;
  } kStates[] = {
      {kKestrovaStateEnabled, ATK_STATE_ENABLED},     {kKestrovaStateEnabled, ATK_STATE_SENSITIVE},
      {kKestrovaStateFocusable, ATK_STATE_FOCUSABLE}, {kKestrovaStateFocused, ATK_STATE_FOCUSED},
      {kKestrovaStateCheckable, ATK_STATE_CHECKABLE}, {kKestrovaStateChecked, ATK_STATE_CHECKED},
      {kKestrovaStateVisible, ATK_STATE_VISIBLE},     {kKestrovaStateShowing, ATK_STATE_SHOWING},
      {kKestrovaStateActive, ATK_STATE_ACTIVE},       {kKestrovaStateEditable, ATK_STATE_EDITABLE},
      {kKestrovaStateModal, ATK_STATE_MODAL},
  };
  for (const auto& state : kStates) {
    if (states & state.ours) atk_state_set_add_state(set, state.atk);
  }
  if (g_host->role(self->node) == kKestrovaRoleTextEntry) {
    atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
  }
  return set;
}

void Finalize(GObject* object);

// --- Component: where it stands, and the focus --------------------------

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coord_type) {
  *x = *y = *width = *height = -1;
  if (Defunct(component) || AsNode(component)->is_root) return;
  const void* node = NodeOf(component);
  if (!g_host->extents(node, x, y, width, height)) return;
  if (coord_type == ATK_XY_SCREEN) return;
  // Relative to the window holding it.
  const void* window = node;
  while (g_host->parent(window) != nullptr) window = g_host->parent(window);
  int wx, wy, ww, wh;
  if (window != node && g_host->extents(window, &wx, &wy, &ww, &wh)) {
    *x -= wx;
    *y -= wy;
  } else if (window == node) {
    *x = *y = 0;
  }
}

gboolean GrabFocus(AtkComponent* component) {
  if (Defunct(component) || AsNode(component)->is_root) return FALSE;
  return g_host->grab_focus(NodeOf(component)) != 0;
}

void InitComponent(gpointer interface, gpointer) {
  auto* iface = static_cast<AtkComponentIface*>(interface);
  iface->get_extents = GetExtents;
  iface->grab_focus = GrabFocus;
}

// --- Action: press, toggle, select, activate -----------------------------

gint ActionCount(AtkAction* action) {
  if (Defunct(action) || AsNode(action)->is_root) return 0;
  return g_host->action_count(NodeOf(action));
}

const gchar* ActionName(AtkAction* action, gint index) {
  if (Defunct(action) || AsNode(action)->is_root) return nullptr;
  return g_intern_string(g_host->action_name(NodeOf(action), index));
}

gboolean DoAction(AtkAction* action, gint index) {
  if (Defunct(action) || AsNode(action)->is_root) return FALSE;
  return g_host->do_action(NodeOf(action), index) != 0;
}

void InitAction(gpointer interface, gpointer) {
  auto* iface = static_cast<AtkActionIface*>(interface);
  iface->get_n_actions = ActionCount;
  iface->get_name = ActionName;
  iface->do_action = DoAction;
}

// --- Text and editable text: a text entry's content ---------------------

const std::string& TextOf(gpointer object) {
  NodeObject* self = AsNode(object);
  *self->text = self->node != nullptr && !self->is_root ? g_host->text(self->node) : "";
  return *self->text;
}

gint CharacterCount(AtkText* text) {
  const std::string& content = TextOf(text);
  return static_cast<gint>(g_utf8_strlen(content.c_str(), -1));
}

gchar* GetText(AtkText* text, gint start, gint end) {
  const std::string& content = TextOf(text);
  const glong length = g_utf8_strlen(content.c_str(), -1);
  if (end < 0 || end > length) end = static_cast<gint>(length);
  if (start < 0) start = 0;
  if (start > end) start = end;
  return g_utf8_substring(content.c_str(), start, end);
}

gint CaretOffset(AtkText* text) { return CharacterCount(text); }

gunichar CharacterAt(AtkText* text, gint offset) {
  const std::string& content = TextOf(text);
  if (offset < 0 || offset >= g_utf8_strlen(content.c_str(), -1)) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(content.c_str(), offset));
}

void InitText(gpointer interface, gpointer) {
  auto* iface = static_cast<AtkTextIface*>(interface);
  iface->get_character_count = CharacterCount;
  iface->get_text = GetText;
  iface->get_caret_offset = CaretOffset;
  iface->get_character_at_offset = CharacterAt;
}

void SetTextContents(AtkEditableText* text, const gchar* content) {
  if (Defunct(text) || AsNode(text)->is_root) return;
  g_host->set_text(NodeOf(text), content);
}

void InitEditableText(gpointer interface, gpointer) {
  auto* iface = static_cast<AtkEditableTextIface*>(interface);
  iface->set_text_contents = SetTextContents;
}

// --- The types -----------------------------------------------------------

void ClassInit(gpointer klass, gpointer) {
  auto* atk_class = ATK_OBJECT_CLASS(klass);
  atk_class->get_name = GetName;
  atk_class->get_description = GetDescription;
  atk_class->get_parent = GetParent;
  atk_class->get_n_children = GetNChildren;
  atk_class->ref_child = RefChild;
  atk_class->get_index_in_parent = GetIndexInParent;
  atk_class->get_role = GetRole;
  atk_class->ref_state_set = RefStateSet;
  G_OBJECT_CLASS(klass)->finalize = Finalize;
}

void InstanceInit(GTypeInstance* instance, gpointer) {
  auto* self = reinterpret_cast<NodeObject*>(instance);
  self->node = nullptr;
  self->is_root = false;
  self->name = new std::string;
  self->description = new std::string;
  self->text = new std::string;
}

GType NodeObjectType() {
  static GType type = [] {
    const GTypeInfo info = {
        sizeof(NodeObjectClass), nullptr, nullptr,      ClassInit, nullptr, nullptr,
        sizeof(NodeObject),      0,       InstanceInit, nullptr};
    const GType made =
        g_type_register_static(ATK_TYPE_OBJECT, "KestrovaAccessible", &info, GTypeFlags(0));
    const GInterfaceInfo component = {InitComponent, nullptr, nullptr};
    const GInterfaceInfo action = {InitAction, nullptr, nullptr};
    g_type_add_interface_static(made, ATK_TYPE_COMPONENT, &component);
    g_type_add_interface_static(made, ATK_TYPE_ACTION, &action);
    return made;
  }();
  return type;
}

// A text entry's objects also carry its text.
GType TextObjectType() {
  static GType type = [] {
    const GTypeInfo info = {sizeof(NodeObjectClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                            sizeof(NodeObject),      0,       nullptr, nullptr};
    const GType made =
        g_type_register_static(NodeObjectType(), "KestrovaAccessibleText", &info, GTypeFlags(0));
    const GInterfaceInfo text = {InitText, nullptr, nullptr};
    const GInterfaceInfo editable = {InitEditableText, nullptr, nullptr};
    g_type_add_interface_static(made, ATK_TYPE_TEXT, &text);
    g_type_add_interface_static(made, ATK_TYPE_EDITABLE_TEXT, &editable);
    return made;
  }();
  return type;
}

// A window's objects also carry the window's own signals.
GType WindowObjectType() {
  static GType type = [] {
    const GTypeInfo info = {sizeof(NodeObjectClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                            sizeof(NodeObject),      0,       nullptr, nullptr};
    const GType made =
        g_type_register_static(NodeObjectType(), "KestrovaAccessibleWindow", &info, GTypeFlags(0));
    const GInterfaceInfo window = {nullptr, nullptr, nullptr};
    g_type_add_interface_static(made, ATK_TYPE_WINDOW, &window);
    return made;
  }();
  return type;
}

GObjectClass* g_node_parent_class = nullptr;

void Finalize(GObject* object) {
  NodeObject* self = AsNode(object);
  delete self->name;
  delete self->description;
  delete self->text;
  if (g_node_parent_class == nullptr) {
    g_node_parent_class = G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT));
  }
  g_node_parent_class->finalize(object);
}

AtkObject* ObjectFor(const void* node) {
  if (node == nullptr) return g_root;
  auto& objects = Objects();
  if (auto found = objects.find(node); found != objects.end()) return ATK_OBJECT(found->second);
  const int role = g_host->role(node);
  GType type = NodeObjectType();
  if (role == kKestrovaRoleTextEntry) type = TextObjectType();
  if (role == kKestrovaRoleWindow || role == kKestrovaRoleDialog || role == kKestrovaRoleAlert) {
    type = WindowObjectType();
  }
  auto* object = static_cast<NodeObject*>(g_object_new(type, nullptr));
  object->node = node;
  atk_object_initialize(ATK_OBJECT(object), nullptr);
  objects[node] = object;
  return ATK_OBJECT(object);
}

// --- The application root and the toolkit's global hooks -----------------

AtkObject* GetRoot() { return g_root; }
const gchar* ToolkitName() { return "Kestrova"; }
const gchar* ToolkitVersion() { return "1"; }

// The bridge listens to our objects' signals through emission hooks, as it
// does with any toolkit: "Toolkit:Type:signal".
struct Listener {
  guint signal_id;
  gulong hook_id;
};
std::unordered_map<guint, Listener>& Listeners() {
  static auto* listeners = new std::unordered_map<guint, Listener>;
  return *listeners;
}

guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* event_type) {
  gchar** parts = g_strsplit(event_type, ":", 3);
  guint id = 0;
  if (parts[0] != nullptr && parts[1] != nullptr && parts[2] != nullptr) {
    const GType type = g_type_from_name(parts[1]);
    if (type != 0) {
      // The signals exist once the class (or interface) does.
      const bool interface = G_TYPE_IS_INTERFACE(type);
      gpointer klass = interface ? g_type_default_interface_ref(type) : g_type_class_ref(type);
      GQuark detail = 0;
      guint signal_id = 0;
      if (g_signal_parse_name(parts[2], type, &signal_id, &detail, FALSE)) {
        const gulong hook =
            g_signal_add_emission_hook(signal_id, detail, listener, nullptr, nullptr);
        static guint next_id = 1;
        id = next_id++;
        Listeners()[id] = {signal_id, hook};
      }
      if (interface) {
        g_type_default_interface_unref(klass);
      } else {
        g_type_class_unref(klass);
      }
    }
  }
  g_strfreev(parts);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  auto found = Listeners().find(id);
  if (found == Listeners().end()) return;
  g_signal_remove_emission_hook(found->second.signal_id, found->second.hook_id);
  Listeners().erase(found);
}

// --- What the program calls ----------------------------------------------

int Start(const KestrovaHost* host) {
  if (host == nullptr || host->version != KESTROVA_BRIDGE_VERSION) return 0;
  g_host = host;
  // The bridge finds the signals it listens to by their types' names: our
  // types, and the interfaces they bring, must exist before it starts.
  TextObjectType();
  WindowObjectType();
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  auto* root = static_cast<NodeObject*>(g_object_new(NodeObjectType(), nullptr));
  root->is_root = true;
  g_root = ATK_OBJECT(root);
  atk_object_initialize(g_root, nullptr);
  g_set_prgname(host->application_name);
  g_set_application_name(host->application_name);
  return atk_bridge_adaptor_init(nullptr, nullptr) == 0;
}

int RunDue(KestrovaPollFd* fds, int max, int* timeout_ms) {
  GMainContext* context = g_main_context_default();
  for (int i = 0; i < 100 && g_main_context_pending(context); ++i) {
    g_main_context_iteration(context, FALSE);
  }
  *timeout_ms = -1;
  if (!g_main_context_acquire(context)) return 0;
  gint priority = 0;
  g_main_context_prepare(context, &priority);
  GPollFD polled[32];
  const gint count = g_main_context_query(context, priority, timeout_ms, polled, 32);
  g_main_context_check(context, priority, polled, count < 32 ? count : 32);
  g_main_context_release(context);
  int filled = 0;
  for (gint i = 0; i < count && i < 32 && filled < max; ++i) {
    fds[filled].fd = polled[i].fd;
    fds[filled].read = (polled[i].events & (G_IO_IN | G_IO_HUP | G_IO_ERR)) != 0;
    fds[filled].write = (polled[i].events & G_IO_OUT) != 0;
    ++filled;
  }
  return filled;
}

void ChildChanged(const void* parent, const void* child, int index, int added) {
  g_signal_emit_by_name(ObjectFor(parent),
                        added ? "children-changed::add" : "children-changed::remove", index,
                        ObjectFor(child));
}

AtkStateType AtkStateOf(unsigned state) {
  switch (state) {
    case kKestrovaStateEnabled:
      return ATK_STATE_ENABLED;
    case kKestrovaStateFocused:
      return ATK_STATE_FOCUSED;
    case kKestrovaStateChecked:
      return ATK_STATE_CHECKED;
    case kKestrovaStateVisible:
      return ATK_STATE_VISIBLE;
    case kKestrovaStateShowing:
      return ATK_STATE_SHOWING;
    case kKestrovaStateActive:
      return ATK_STATE_ACTIVE;
    case kKestrovaStateEditable:
      return ATK_STATE_EDITABLE;
    default:
      return ATK_STATE_INVALID;
  }
}

void StateChanged(const void* node, unsigned state, int on) {
  const AtkStateType type = AtkStateOf(state);
  if (type == ATK_STATE_INVALID) return;
  atk_object_notify_state_change(ObjectFor(node), type, on != 0);
  if (type == ATK_STATE_ENABLED)
    atk_object_notify_state_change(ObjectFor(node), ATK_STATE_SENSITIVE, on != 0);
}

void NameChanged(const void* node) {
  g_object_notify(G_OBJECT(ObjectFor(node)), "accessible-name");
}

AtkObject* g_focused = nullptr;

void FocusMoved(const void* node) {
  AtkObject* object = ObjectFor(node);
  if (g_focused != nullptr && g_focused != object) {
    atk_object_notify_state_change(g_focused, ATK_STATE_FOCUSED, FALSE);
  }
  g_focused = object;
  atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
}

void WindowEvent(const void* window, const char* event) {
  AtkObject* object = ObjectFor(window);
  if (!G_TYPE_CHECK_INSTANCE_TYPE(object, WindowObjectType())) return;
  const bool active = std::strcmp(event, "activate") == 0;
  if (active || std::strcmp(event, "deactivate") == 0) {
    atk_object_notify_state_change(object, ATK_STATE_ACTIVE, active);
  }
  g_signal_emit_by_name(object, event);
}

void Forget(const void* node) {
  auto& objects = Objects();
  auto found = objects.find(node);
  if (found == objects.end()) return;
  NodeObject* object = found->second;
  objects.erase(found);
  object->node = nullptr;
  if (g_focused == ATK_OBJECT(object)) g_focused = nullptr;
  atk_object_notify_state_change(ATK_OBJECT(object), ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(object);
}

const KestrovaBridge kBridge = {KESTROVA_BRIDGE_VERSION,
                                Start,
                                RunDue,
                                ChildChanged,
                                StateChanged,
                                NameChanged,
                                FocusMoved,
                                WindowEvent,
                                Forget};

}  // namespace

extern "C" __attribute__((visibility("default"))) const KestrovaBridge*
kestrova_accessibility_bridge() {
  return &kBridge;
}
