#include "ui/command_line.h"

#include "platform/platform.h"
#include "version.h"

namespace kestrova {

std::string UsageText() {
  return std::string("Usage: ") + kAppTitle +
         " [/i]\n"
         "Shows how long the computer has been up.\n"
         "\n"
         "  /i          start invisible: no window, the session is still logged\n"
         "  --help      show this text and exit\n"
         "  --version   show the version and exit\n"
         "  --autostart on|off\n"
         "              start with the desktop from now on, or no longer\n";
}

std::optional<int> RunCommandLineAction(const std::vector<std::string>& arguments,
                                        std::ostream& out, std::ostream& err) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--autostart") {
      const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : "";
      if (value != "on" && value != "off") {
        err << "--autostart takes on or off\n" << UsageText();
        return 2;
      }
      const bool on = value == "on";
      if (!CurrentPlatform().SetStartWithDesktop(on)) {
        err << kAppTitle << ": could not " << (on ? "add" : "remove") << " the start entry\n";
        return 1;
      }
      out << kAppTitle << (on ? " starts" : " no longer starts") << " with the desktop\n";
      return 0;
    }
    if (argument == "--help") {
      out << UsageText();
      return 0;
    }
    if (argument == "--version") {
      out << kAppTitle << ' ' << kVersionText << '\n';
      return 0;
    }
  }
  for (const std::string& argument : arguments) {
    if (argument.rfind("--", 0) == 0) {
      err << UsageText();
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace kestrova
