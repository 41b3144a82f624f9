// A stand-in XSETTINGS manager for tests and screenshots: owns the
// _XSETTINGS_S<screen> selection on $DISPLAY and publishes the settings its
// command line names (NAME=TEXT, or NAME=#NUMBER for an integer) until it
// is ended or another manager takes over. Prints "ready" once it owns the
// selection.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The settings in the manager's format, least significant byte first.
class Settings {
 public:
  void Add(const std::string& name, const std::string& value) {
    const bool integer = !value.empty() && value[0] == '#';
    data_ += static_cast<char>(integer ? 0 : 1);
    data_ += '\0';
    Number(static_cast<uint32_t>(name.size()), 2);
    Padded(name);
    Number(0, 4);  // last change
    if (integer) {
      Number(static_cast<uint32_t>(std::strtol(value.c_str() + 1, nullptr, 10)), 4);
    } else {
      Number(static_cast<uint32_t>(value.size()), 4);
      Padded(value);
    }
    ++count_;
  }

  std::string Bytes() const {
    std::string head("\0\0\0\0", 4);
    Settings numbers;
    numbers.Number(1, 4);  // serial
    numbers.Number(count_, 4);
    return head + numbers.data_ + data_;
  }

 private:
  void Number(uint32_t value, int size) {
    for (int i = 0; i < size; ++i) data_ += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void Padded(const std::string& text) {
    data_ += text;
    data_ += std::string((4 - text.size() % 4) % 4, '\0');
  }

  std::string data_;
  uint32_t count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xsettings_owner: no display\n");
    return 1;
  }
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      std::fprintf(stderr, "usage: xsettings_owner NAME=TEXT|NAME=#NUMBER...\n");
      return 2;
    }
    settings.Add(argument.substr(0, equals), argument.substr(equals + 1));
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const Window window = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom selection =
      XInternAtom(display, ("_XSETTINGS_S" + std::to_string(screen)).c_str(), False);
  const Atom property = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  const std::string bytes = settings.Bytes();
  XChangeProperty(display, window, property, property, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  XSelectInput(display, window, StructureNotifyMask);
  XSetSelectionOwner(display, selection, window, CurrentTime);
  if (XGetSelectionOwner(display, selection) != window) {
    std::fprintf(stderr, "xsettings_owner: the selection is taken\n");
    return 1;
  }
  // Clients that wait for a manager hear of this one.
  XClientMessageEvent manager{};
  manager.type = ClientMessage;
  manager.window = root;
  manager.message_type = XInternAtom(display, "MANAGER", False);
  manager.format = 32;
  manager.data.l[0] = CurrentTime;
  manager.data.l[1] = static_cast<long>(selection);
  manager.data.l[2] = static_cast<long>(window);
  XSendEvent(display, root, False, StructureNotifyMask, reinterpret_cast<XEvent*>(&manager));
  XFlush(display);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) break;
  }
  XCloseDisplay(display);
  return 0;
}
