// A test binary speaks the language KESTROVA_TEST_LANGUAGE names ("de"),
// from the catalogues the build compiled (on Windows, with it set to any
// value, the user's interface language, from the resources); without it,
// English, as always, whatever language the machine's user has.
#include <cstdlib>

#include "i18n/translate.h"

namespace {

bool StartTestLanguage() {
  const char* language = std::getenv("KESTROVA_TEST_LANGUAGE");
  if (language == nullptr || *language == '\0') return false;
#ifndef _WIN32
  setenv("LANGUAGE", language, 1);
#endif
  kestrova::StartTranslations(KESTROVA_BUILD_PROGRAM_FOLDER);
  return true;
}

const bool started = StartTestLanguage();

}  // namespace
