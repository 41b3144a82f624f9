#include "ui/user_guide.h"

#include "core/program_identity.h"
#include "files/file_system.h"
#include "i18n/translate.h"
#include "platform/platform.h"

namespace kestrova {

#ifdef _WIN32
const char kUserGuideName[] = "Kestrova Guide.txt";
#else
const char kUserGuideName[] = "kestrova-guide.txt";
#endif

std::string UserGuidePath() {
  const std::string folder = CurrentPlatform().ExecutableFolder();
  const std::string beside = folder + kUserGuideName;
#ifdef _WIN32
  return beside;
#else
  if (IsRegularFile(beside)) return beside;
  // The package's documentation, found from the program's own folder so an
  // installation under any prefix finds its own copy.
  return folder + kGuideFolderFromProgram + kUserGuideName;
#endif
}

std::string LinkTarget(std::string_view web_page) {
  return web_page.empty() ? UserGuidePath() : std::string(web_page);
}

std::string LinkCaption(std::string_view web_page) {
  // TRANSLATORS: the link's caption when the build names no web page; it
  // opens the guide installed with the program. {title} is its name.
  if (web_page.empty()) return Fill(Tr("{title} user guide"), {{"title", Identity().title}});
  if (web_page.back() == '/') web_page.remove_suffix(1);
  return std::string(web_page);
}

}  // namespace kestrova
