#include "gui/accessibility/session_wants_accessibility.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kestrova::gui::accessibility {
namespace {

// The few bus calls we make, declared as the library exports them and
// resolved at run time: the program keeps no tie to the library.
struct BusError {
  const char* name;
  const char* message;
  unsigned bits;
  void* padding;
};
// Larger than the library's own iterator on any platform, and aligned as it.
struct alignas(8) BusIterator {
  unsigned char bytes[128];
};
constexpr int kSessionBus = 0;
constexpr int kTypeInvalid = 0;
constexpr int kTypeString = 's';
constexpr int kTypeBoolean = 'b';
constexpr int kTypeVariant = 'v';
constexpr int kReplyTimeoutMs = 1000;

struct BusLibrary {
  void (*error_init)(BusError*);
  void (*error_free)(BusError*);
  void* (*bus_get_private)(int, BusError*);
  void (*set_exit_on_disconnect)(void*, uint32_t);
  void (*connection_close)(void*);
  void (*connection_unref)(void*);
  void* (*new_method_call)(const char*, const char*, const char*, const char*);
  void (*set_auto_start)(void*, uint32_t);
  uint32_t (*append_args)(void*, int, ...);
  void* (*send_and_block)(void*, void*, int, BusError*);
  void (*message_unref)(void*);
  uint32_t (*iter_init)(void*, BusIterator*);
  int (*iter_arg_type)(BusIterator*);
  void (*iter_recurse)(BusIterator*, BusIterator*);
  void (*iter_get_basic)(BusIterator*, void*);
  void (*shutdown)();
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// org.a11y.Status's boolean `property` on the accessibility bus's launcher.
bool ReadStatus(const BusLibrary& bus, void* connection, const char* property) {
  void* call = bus.new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                   "org.freedesktop.DBus.Properties", "Get");
  if (call == nullptr) return false;
  // Asking must not start the accessibility bus: where nothing started it,
  // nothing listens.
  bus.set_auto_start(call, 0);
  const char* interface = "org.a11y.Status";
  bool value = false;
  if (bus.append_args(call, kTypeString, &interface, kTypeString, &property, kTypeInvalid)) {
    BusError error;
    bus.error_init(&error);
    void* reply = bus.send_and_block(connection, call, kReplyTimeoutMs, &error);
    if (reply != nullptr) {
      BusIterator outer, inner;
      if (bus.iter_init(reply, &outer) && bus.iter_arg_type(&outer) == kTypeVariant) {
        bus.iter_recurse(&outer, &inner);
        if (bus.iter_arg_type(&inner) == kTypeBoolean) {
          uint32_t flag = 0;
          bus.iter_get_basic(&inner, &flag);
          value = flag != 0;
        }
      }
      bus.message_unref(reply);
    }
    bus.error_free(&error);
  }
  bus.message_unref(call);
  return value;
}

bool AskSessionBus() {
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  BusLibrary bus;
  const bool complete =
      Resolve(library, "dbus_error_init", bus.error_init) &&
      Resolve(library, "dbus_error_free", bus.error_free) &&
      Resolve(library, "dbus_bus_get_private", bus.bus_get_private) &&
      Resolve(library, "dbus_connection_set_exit_on_disconnect", bus.set_exit_on_disconnect) &&
      Resolve(library, "dbus_connection_close", bus.connection_close) &&
      Resolve(library, "dbus_connection_unref", bus.connection_unref) &&
      Resolve(library, "dbus_message_new_method_call", bus.new_method_call) &&
      Resolve(library, "dbus_message_set_auto_start", bus.set_auto_start) &&
      Resolve(library, "dbus_message_append_args", bus.append_args) &&
      Resolve(library, "dbus_connection_send_with_reply_and_block", bus.send_and_block) &&
      Resolve(library, "dbus_message_unref", bus.message_unref) &&
      Resolve(library, "dbus_message_iter_init", bus.iter_init) &&
      Resolve(library, "dbus_message_iter_get_arg_type", bus.iter_arg_type) &&
      Resolve(library, "dbus_message_iter_recurse", bus.iter_recurse) &&
      Resolve(library, "dbus_message_iter_get_basic", bus.iter_get_basic) &&
      Resolve(library, "dbus_shutdown", bus.shutdown);
  bool wanted = false;
  if (complete) {
    BusError error;
    bus.error_init(&error);
    if (void* connection = bus.bus_get_private(kSessionBus, &error)) {
      // A bus that goes away must not end the program.
      bus.set_exit_on_disconnect(connection, 0);
      wanted = ReadStatus(bus, connection, "IsEnabled") ||
               ReadStatus(bus, connection, "ScreenReaderEnabled");
      bus.connection_close(connection);
      bus.connection_unref(connection);
    }
    bus.error_free(&error);
    bus.shutdown();  // frees what the library keeps, so it can be unloaded
  }
  dlclose(library);
  return wanted;
}

}  // namespace

std::optional<bool> EnvironmentSays(const std::function<const char*(const char*)>& get_env) {
  const char* no_bridge = get_env("NO_AT_BRIDGE");
  if (no_bridge != nullptr && std::strcmp(no_bridge, "1") == 0) return false;
  const char* toolkit = get_env("GTK_A11Y");
  if (toolkit != nullptr && std::strcmp(toolkit, "none") == 0) return false;
  return std::nullopt;
}

bool SessionWantsAccessibility() {
  if (const auto said = EnvironmentSays([](const char* name) { return std::getenv(name); })) {
    return *said;
  }
  // Without a session bus's address the library would try to start one.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || address[0] == '\0') return false;
  return AskSessionBus();
}

}  // namespace kestrova::gui::accessibility
