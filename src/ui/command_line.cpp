#include "ui/command_line.h"

#include "boots/import_boots.h"
#include "version.h"

namespace kestrova {

std::string UsageText() {
  return std::string("Usage: ") + kAppTitle +
         " [/i]\n"
         "Shows how long the computer has been up.\n"
         "\n"
         "  /i          start invisible: no window, the session is still logged\n"
         "  --help      show this text and exit\n"
         "  --version   show the version and exit\n" +
         ImportBootsUsage();
}

std::optional<int> RunCommandLineAction(const std::vector<std::string>& arguments,
                                        std::ostream& out, std::ostream& err) {
  for (const std::string& argument : arguments) {
    if (argument == "--help") {
      out << UsageText();
      return 0;
    }
    if (argument == "--version") {
      out << kAppTitle << ' ' << kVersionText << '\n';
      return 0;
    }
  }
  if (AsksForImport(arguments)) return RunImportBoots(arguments, out, err);
  for (const std::string& argument : arguments) {
    if (argument.rfind("--", 0) == 0) {
      err << UsageText();
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace kestrova
