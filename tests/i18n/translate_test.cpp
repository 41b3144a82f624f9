#include "i18n/translate.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

TEST(FillTest, PutsEachValueInItsPlace) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"{title} Options", "Kestrova Options"},
      // A translation may name a value twice, or in another order.
      {"{title}: {when}, {title}", "Kestrova: daily, Kestrova"},
      {"{when} startet {title}", "daily startet Kestrova"},
      // What is no known name stays as it is, braces and all.
      {"{other} and {title}", "{other} and Kestrova"},
      {"{}", "{}"},
      {"open { only", "open { only"},
      {"end {title", "end {title"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fill(c.pattern, {{"title", "Kestrova"}, {"when", "daily"}}), c.expected) << c.pattern;
  }
}

TEST(FillTest, ValuesAreNotSearchedAgain) {
  // A path holding braces is put in as it stands.
  EXPECT_EQ(Fill("Cannot read {file}.", {{"file", "/tmp/{file}"}}), "Cannot read /tmp/{file}.");
}

TEST(RequestedLanguageTest, TheFirstLanguageTheEnvironmentNames) {
  struct Case {
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      {"de", nullptr, nullptr, "C.UTF-8", "de"},
      // LANGUAGE is a list by preference: its first entry decides.
      {"fr:de", nullptr, nullptr, nullptr, "fr"},
      {"en:de", nullptr, nullptr, nullptr, ""},
      // An empty LANGUAGE (or entry) is no choice: the locale decides.
      {"", "es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"},
      {":de", nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"},
      {nullptr, "", "", "fr_FR.UTF-8", "fr_FR.UTF-8"},
      // English and the C locale open no catalogue.
      {nullptr, nullptr, nullptr, "C", ""},
      {nullptr, nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, nullptr, "POSIX", ""},
      {nullptr, "en_GB.UTF-8", nullptr, "de_DE.UTF-8", ""},
      {"en", nullptr, nullptr, nullptr, ""},
      {"en@shaw", nullptr, nullptr, nullptr, ""},
      // A language that only begins with "en" or "C" is another language.
      {nullptr, nullptr, nullptr, "ca_ES.UTF-8", "ca_ES.UTF-8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RequestedLanguage(c.language, c.lc_all, c.lc_messages, c.lang), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lc_all ? c.lc_all : "-") << " "
        << (c.lc_messages ? c.lc_messages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(TrTest, EnglishIsTheSourceWithNoCatalogue) {
  // Without StartTranslations nothing is looked up: the very same text.
  const char* english = "Display";
  EXPECT_EQ(Tr(english), english);
  EXPECT_STREQ(TrN("{count} session", "{count} sessions", 1), "{count} session");
  EXPECT_STREQ(TrN("{count} session", "{count} sessions", 0), "{count} sessions");
  EXPECT_STREQ(TrN("{count} session", "{count} sessions", 2), "{count} sessions");
}

}  // namespace
}  // namespace kestrova
