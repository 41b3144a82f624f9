#include "i18n/translate.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <mutex>
#include <optional>
#include <unordered_map>

#include "i18n/mo_catalogue.h"
#include "platform/win32/ansi_text.h"
#else
#include <libintl.h>
#include <locale.h>

#include "version.h"
#endif

namespace kestrova {
namespace {

constexpr char kDomain[] = "kestrova";

// Nothing is looked up until a catalogue was opened: English costs a test.
bool translating = false;

bool IsEnglishOrC(std::string_view name) {
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0 ||
         name.rfind("POSIX.", 0) == 0 || name == "en" || name.rfind("en_", 0) == 0 ||
         name.rfind("en.", 0) == 0 || name.rfind("en@", 0) == 0;
}

}  // namespace

std::string RequestedLanguage(const char* language, const char* lc_all, const char* lc_messages,
                              const char* lang) {
  // LANGUAGE is a list of languages by preference; its first one decides.
  std::string_view first;
  if (language != nullptr) {
    first = language;
    first = first.substr(0, first.find(':'));
  }
  if (first.empty()) {
    for (const char* value : {lc_all, lc_messages, lang}) {
      if (value != nullptr && *value != '\0') {
        first = value;
        break;
      }
    }
  }
  return IsEnglishOrC(first) ? std::string() : std::string(first);
}

std::string Fill(std::string_view pattern,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string text;
  text.reserve(pattern.size());
  size_t at = 0;
  while (at < pattern.size()) {
    const size_t open = pattern.find('{', at);
    if (open == std::string_view::npos) break;
    const size_t close = pattern.find('}', open);
    if (close == std::string_view::npos) break;
    text.append(pattern.substr(at, open - at));
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const std::pair<std::string_view, std::string_view>* found = nullptr;
    for (const auto& value : values) {
      if (value.first == name) found = &value;
    }
    if (found != nullptr) {
      text.append(found->second);
    } else {
      text.append(pattern.substr(open, close - open + 1));
    }
    at = close + 1;
  }
  text.append(pattern.substr(at));
  return text;
}

#ifndef _WIN32

const char* Tr(const char* english) { return translating ? dgettext(kDomain, english) : english; }

const char* TrC(const char* context, const char* english) {
  if (!translating) return english;
  // The catalogue keys a text with a context as the context, an EOT and the text.
  const std::string key = std::string(context) + '\004' + english;
  const char* found = dgettext(kDomain, key.c_str());
  return found == key.c_str() ? english : found;
}

const char* TrN(const char* singular, const char* plural, long n) {
  if (translating) return dngettext(kDomain, singular, plural, static_cast<unsigned long>(n));
  return n == 1 ? singular : plural;
}

void StartTranslations(const std::string& program_folder) {
  const std::string language = RequestedLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                                 std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  if (language.empty()) return;
  // Only the messages' category follows the user: numbers and dates in the
  // files stay those of the C locale.
  const char* chosen = setlocale(LC_MESSAGES, "");
  // The C library ignores LANGUAGE under the plain C locale; its UTF-8 twin
  // exists on every system and lets LANGUAGE choose.
  if (chosen == nullptr || std::string_view(chosen) == "C" || std::string_view(chosen) == "POSIX") {
    setlocale(LC_MESSAGES, "C.UTF-8");
  }
  const std::string folder = program_folder + kLocaleFolderFromProgram;
  bindtextdomain(kDomain, folder.c_str());
  // The windows and the terminal both take UTF-8.
  bind_textdomain_codeset(kDomain, "UTF-8");
  translating = true;
}

#else

namespace {

// The catalogue of the user's interface language, from the program's resources.
std::optional<MoCatalogue> catalogue;

// The program's texts are in the system's ANSI code page, the catalogue's in
// UTF-8: each translation is converted once, when first asked for, and kept.
const char* InProgramCodePage(const char* utf8) {
  if (GetACP() == CP_UTF8) return utf8;
  static std::mutex guard;
  static std::unordered_map<const char*, std::string> converted;
  const std::lock_guard<std::mutex> lock(guard);
  auto [place, added] = converted.try_emplace(utf8);
  if (added) place->second = win32::Narrow(win32::FromUtf8(utf8));
  return place->second.c_str();
}

const char* Found(const char* translation, const char* english) {
  return translation != nullptr ? InProgramCodePage(translation) : english;
}

}  // namespace

const char* Tr(const char* english) {
  if (!translating) return english;
  return Found(catalogue->Find(english), english);
}

const char* TrC(const char* context, const char* english) {
  if (!translating) return english;
  return Found(catalogue->Find(std::string(context) + '\004' + english), english);
}

const char* TrN(const char* singular, const char* plural, long n) {
  const char* english = n == 1 ? singular : plural;
  if (!translating) return english;
  return Found(catalogue->Find(singular, static_cast<unsigned long>(n)), english);
}

void StartTranslations(const std::string&) {
  // The language the user reads Windows in; the resource names its catalogue.
  const LANGID language = GetUserDefaultUILanguage();
  const wchar_t* name = nullptr;
  switch (PRIMARYLANGID(language)) {
    case LANG_GERMAN:
      name = L"CATALOGUE_DE";
      break;
    case LANG_FRENCH:
      name = L"CATALOGUE_FR";
      break;
    case LANG_SPANISH:
      name = L"CATALOGUE_ES";
      break;
    default:
      return;  // English, or a language without a catalogue: nothing to open
  }
  HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
  HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return;
  // A resource stays mapped as long as the program runs.
  catalogue = MoCatalogue::Read(
      std::string_view(static_cast<const char*>(bytes), SizeofResource(nullptr, found)));
  if (!catalogue) return;
  // The system's own words (a message box's Yes and No) in the same language.
  SetThreadUILanguage(language);
  translating = true;
}

#endif

}  // namespace kestrova
