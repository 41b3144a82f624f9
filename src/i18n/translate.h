// Every text a user reads goes through here: one catalogue per language,
// English the source and the default. Mark a text with Tr (or TrN when it
// has a number), TR_NOOP in a table that is translated where it is used;
// put a "TRANSLATORS:" comment right above a text whose sense is not
// obvious, which the extraction hands on to the translators.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Marks a text for the catalogue where it is defined, not where it is read.
#define TR_NOOP(text) text

namespace kestrova {

// The text in the user's language, or `english` itself when the language
// is English or the catalogue lacks it. The result lives as long as the
// program.
const char* Tr(const char* english);

// The text for the count `n`: `singular` or `plural` in English, the
// language's own plural form otherwise. A text whose English does not change
// with the count gives the same text twice, so the English stays as it is.
const char* TrN(const char* singular, const char* plural, long n);

// The text for `english` where the same English means another thing
// elsewhere; `context` tells them apart ("boot ended").
const char* TrC(const char* context, const char* english);

// `pattern` with each "{name}" replaced by its value; a name not given stays
// as it is. Named places let a translation put them in its own order.
std::string Fill(std::string_view pattern,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// Chooses the catalogue once, before the first text is read: from the
// environment's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) on Linux,
// from the user's interface language on Windows. English opens nothing.
// `program_folder` ends in a separator; on Linux the catalogues lie at
// `program_folder` + the installed locale folder.
void StartTranslations(const std::string& program_folder);

// The language the environment asks for, as its first language name ("de",
// "fr_FR"), or "" for English and the C locale: the first non-empty of
// LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG.
std::string RequestedLanguage(const char* language, const char* lc_all, const char* lc_messages,
                              const char* lang);

}  // namespace kestrova
