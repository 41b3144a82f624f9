#include "gui/fltk/accessibility_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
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

// A node handed to the bridge: a form, or one of its controls.
struct Node {
  Form* form = nullptr;
  Control* control = nullptr;
};

struct Bridge {
  const KestrovaBridge* calls = nullptr;
  // Every node the bridge may hold, by its handle (the form or control).
  std::unordered_map<const void*, Node> nodes;
  // The shown forms, in the order they were shown: the application's children.
  std::vector<Form*> shown;
  std::vector<int> watched_fds;
  const void* focused = nullptr;
  const Form* active = nullptr;
  std::string answer;  // the last string handed out
};

Bridge* g_bridge = nullptr;

const void* Known(Form& form) {
  g_bridge->nodes[&form] = Node{&form, nullptr};
  return &form;
}

const void* Known(Control& control) {
  g_bridge->nodes[&control] = Node{&control.form(), &control};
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

// The form whose window holds the keyboard focus, or null.
Form* ActiveForm() {
  Fl_Widget* focus = Fl::focus();
  if (focus == nullptr) return nullptr;
  Fl_Window* window = focus->as_window() != nullptr ? focus->as_window() : focus->window();
  if (window != nullptr) window = window->top_window();
  auto* form_window = dynamic_cast<FormWindow*>(window);
  return form_window != nullptr ? form_window->form : nullptr;
}

// --- The host: what the bridge asks ---

std::vector<Control*> ChildrenOf(const Node* node) {
  if (node == nullptr) return {};
  return model::ChildrenOf(*node->form, node->control);
}

int ChildCount(const void* handle) {
  if (handle == nullptr) return static_cast<int>(g_bridge->shown.size());
  return static_cast<int>(ChildrenOf(Find(handle)).size());
}

const void* Child(const void* handle, int index) {
  if (index < 0) return nullptr;
  if (handle == nullptr) {
    if (index >= static_cast<int>(g_bridge->shown.size())) return nullptr;
    return Known(*g_bridge->shown[index]);
  }
  const std::vector<Control*> children = ChildrenOf(Find(handle));
  if (index >= static_cast<int>(children.size())) return nullptr;
  return Known(*children[index]);
}

const void* Parent(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr || node->control == nullptr) return nullptr;
  if (Control* container = node->control->container()) return Known(*container);
  return Known(*node->form);
}

int IndexInParent(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr) return -1;
  if (node->control == nullptr) {
    const auto& shown = g_bridge->shown;
    const auto found = std::find(shown.begin(), shown.end(), node->form);
    return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
  }
  const std::vector<Control*> siblings = model::ChildrenOf(*node->form, node->control->container());
  const auto found = std::find(siblings.begin(), siblings.end(), node->control);
  return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

int Role(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr) return kKestrovaRoleLabel;
  return node->control != nullptr ? model::RoleOf(*node->control) : model::RoleOf(*node->form);
}

const char* Name(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr) return "";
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
  const bool active = ActiveForm() == node->form;
  unsigned states = node->control != nullptr ? model::StatesOf(*node->control, active)
                                             : model::StatesOf(*node->form, active);
  if (node->control == nullptr) {
    FormState* state = StateOf(*node->form);
    if (state != nullptr && state->window->modal()) states |= kKestrovaStateModal;
  }
  return states;
}

int Extents(const void* handle, int* x, int* y, int* width, int* height) {
  const Node* node = Find(handle);
  if (node == nullptr) return 0;
  FormState* state = StateOf(*node->form);
  if (state == nullptr || !state->window->shown()) return 0;
  const Fl_Window& window = *state->window;
  if (node->control == nullptr) {
    *x = window.x_root();
    *y = window.y_root();
    *width = window.w();
    *height = window.h();
    return 1;
  }
  const auto* widget = static_cast<const Fl_Widget*>(node->control->native);
  if (widget == nullptr) return 0;
  *x = window.x_root() + widget->x();
  *y = window.y_root() + widget->y();
  *width = widget->w();
  *height = widget->h();
  return 1;
}

int ActionCount(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr || node->control == nullptr) return 0;
  return static_cast<int>(model::ActionsOf(*node->control).size());
}

const char* ActionName(const void* handle, int index) {
  const Node* node = Find(handle);
  if (node == nullptr || node->control == nullptr) return "";
  const std::vector<std::string> actions = model::ActionsOf(*node->control);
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
  if (node == nullptr || node->control == nullptr) return;  // gone meanwhile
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
  if (node == nullptr || node->control == nullptr) return 0;
  if (index < 0 || index >= static_cast<int>(model::ActionsOf(*node->control).size())) return 0;
  if (!(States(handle) & kKestrovaStateEnabled)) return 0;
  return Defer({handle, Deferred::Kind::kAction, index, {}});
}

int SetText(const void* handle, const char* text) {
  if (!(States(handle) & kKestrovaStateEditable)) return 0;
  return Defer({handle, Deferred::Kind::kText, 0, text != nullptr ? text : ""});
}

int GrabFocus(const void* handle) {
  const Node* node = Find(handle);
  if (node == nullptr || node->control == nullptr || !node->control->IsTabStop()) return 0;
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
  for (int fd : g_bridge->watched_fds) Fl::remove_fd(fd);
  g_bridge->watched_fds.clear();
  for (int i = 0; i < count; ++i) {
    const int when = (fds[i].read ? FL_READ : 0) | (fds[i].write ? FL_WRITE : 0);
    if (when == 0) continue;
    Fl::add_fd(fds[i].fd, when, OnBridgeFd);
    g_bridge->watched_fds.push_back(fds[i].fd);
  }
  Fl::remove_timeout(OnBridgeTimeout);
  if (timeout_ms >= 0) Fl::add_timeout(timeout_ms / 1000.0, OnBridgeTimeout);
}

// Before our loop sleeps: a focus that moved (by the user, by code, by a
// window opening) is announced, and what the bridge queued meanwhile goes out.
void CheckFocus(void*) {
  Form* form = ActiveForm();
  const void* focused = nullptr;
  if (form != nullptr && (StateOf(*form) == nullptr || !form->on_screen())) form = nullptr;
  if (form != g_bridge->active) {
    // The window that lost the keyboard first, then the one that has it.
    if (g_bridge->active != nullptr) g_bridge->calls->window_event(g_bridge->active, "deactivate");
    g_bridge->active = form;
    if (form != nullptr) g_bridge->calls->window_event(Known(*form), "activate");
  }
  if (form != nullptr) {
    focused = form->focus() != nullptr ? Known(*form->focus()) : Known(*form);
  }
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

void FormShown(Form& form) {
  if (g_bridge == nullptr) return;
  auto& shown = g_bridge->shown;
  if (std::find(shown.begin(), shown.end(), &form) != shown.end()) return;
  shown.push_back(&form);
  g_bridge->calls->child_changed(nullptr, Known(form), static_cast<int>(shown.size()) - 1, 1);
  g_bridge->calls->window_event(&form, "create");
}

void FormHidden(Form& form) {
  if (g_bridge == nullptr) return;
  auto& shown = g_bridge->shown;
  const auto found = std::find(shown.begin(), shown.end(), &form);
  if (found == shown.end()) return;
  const int index = static_cast<int>(found - shown.begin());
  if (g_bridge->active == &form) {
    g_bridge->calls->window_event(&form, "deactivate");
    g_bridge->active = nullptr;
  }
  g_bridge->calls->window_event(&form, "destroy");
  shown.erase(found);
  g_bridge->calls->child_changed(nullptr, Known(form), index, 0);
}

void FormDestroyed(Form& form) {
  if (g_bridge == nullptr) return;
  FormHidden(form);
  for (const auto& control : form.controls()) {
    if (g_bridge->focused == control.get()) g_bridge->focused = nullptr;
    if (g_bridge->nodes.erase(control.get()) > 0) g_bridge->calls->forget(control.get());
  }
  if (g_bridge->focused == &form) g_bridge->focused = nullptr;
  if (g_bridge->nodes.erase(&form) > 0) g_bridge->calls->forget(&form);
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
