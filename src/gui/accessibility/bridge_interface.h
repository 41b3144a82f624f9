// The plain C interface between the program and its accessibility bridge,
// a plugin loaded only while an assistive technology listens. The program
// describes its windows and controls as opaque nodes (the host); the bridge
// turns them into the desktop's accessibility objects and tells the program
// when to run its loop. Neither side sees the other's types.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Bumped whenever either table below changes.
#define KESTROVA_BRIDGE_VERSION 1

// One role for each kind of node; the bridge maps each to the desktop's.
enum KestrovaRole {
  kKestrovaRoleWindow,  // a top-level window
  kKestrovaRoleDialog,  // a window that belongs to another
  kKestrovaRoleAlert,   // a message box
  kKestrovaRoleLabel,
  kKestrovaRoleLink,  // a label the keyboard reaches and clicks
  kKestrovaRolePushButton,
  kKestrovaRoleCheckBox,
  kKestrovaRoleRadioButton,
  kKestrovaRoleTextEntry,
  kKestrovaRolePanel,
  kKestrovaRoleImage,  // a chart, named by its text alternative
};

// A node's states, as bits.
enum KestrovaState {
  kKestrovaStateEnabled = 1 << 0,
  kKestrovaStateFocusable = 1 << 1,
  kKestrovaStateFocused = 1 << 2,
  kKestrovaStateCheckable = 1 << 3,
  kKestrovaStateChecked = 1 << 4,
  kKestrovaStateVisible = 1 << 5,
  kKestrovaStateShowing = 1 << 6,
  kKestrovaStateActive = 1 << 7,  // a window with the keyboard focus
  kKestrovaStateEditable = 1 << 8,
  kKestrovaStateModal = 1 << 9,
};

// What the program answers about its nodes. Strings it returns stay valid
// until the next call into the host. A null node is the application.
struct KestrovaHost {
  int version;
  const char* application_name;
  int (*child_count)(const void* node);
  const void* (*child)(const void* node, int index);
  const void* (*parent)(const void* node);  // null for a window
  int (*index_in_parent)(const void* node);
  int (*role)(const void* node);
  const char* (*name)(const void* node);
  const char* (*description)(const void* node);
  const char* (*text)(const void* node);  // a text entry's content
  unsigned (*states)(const void* node);
  // Screen pixels; false when the node is not on the screen.
  int (*extents)(const void* node, int* x, int* y, int* width, int* height);
  int (*action_count)(const void* node);
  const char* (*action_name)(const void* node, int index);
  // Actions and edits run from the program's own loop, soon after: they
  // may open a modal window, which must not run inside the bridge.
  int (*do_action)(const void* node, int index);
  int (*set_text)(const void* node, const char* text);
  int (*grab_focus)(const void* node);
};

// A file descriptor the bridge's loop waits on.
struct KestrovaPollFd {
  int fd;
  int read;
  int write;
};

// What the bridge offers. Calls come from the program's thread only.
struct KestrovaBridge {
  int version;
  // Connects to the accessibility bus; false when it cannot.
  int (*start)(const struct KestrovaHost* host);
  // Runs what is due, then fills up to `max` descriptors to wait on and the
  // longest wait before it must run again (-1: none); gives their count.
  int (*run_due)(struct KestrovaPollFd* fds, int max, int* timeout_ms);
  // The program's own changes, announced to the listeners.
  // `child` was added to (or removed from) `parent` at `index`.
  void (*child_changed)(const void* parent, const void* child, int index, int added);
  void (*state_changed)(const void* node, unsigned state, int on);
  void (*name_changed)(const void* node);
  void (*focus_moved)(const void* node);
  // A window's own event: "create", "destroy", "activate" or "deactivate".
  void (*window_event)(const void* window, const char* event);
  // The node is gone; its object turns defunct.
  void (*forget)(const void* node);
};

// The plugin's one export.
typedef const struct KestrovaBridge* (*KestrovaBridgeEntry)(void);
#define KESTROVA_BRIDGE_ENTRY "kestrova_accessibility_bridge"

#ifdef __cplusplus
}
#endif
