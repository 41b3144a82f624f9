#include "i18n/mo_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef _WIN32
#include "files/file_text.h"
#endif

namespace kestrova {
namespace {

// A catalogue as msgfmt lays it out: the header, the two tables of (length,
// offset), then the texts, each NUL-terminated; `entries` in order.
std::string Compiled(const std::vector<std::pair<std::string, std::string>>& entries,
                     bool big_endian = false) {
  std::string bytes;
  const auto word = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      const int shift = big_endian ? 24 - 8 * i : 8 * i;
      bytes += static_cast<char>((value >> shift) & 0xff);
    }
  };
  const auto count = static_cast<uint32_t>(entries.size());
  const uint32_t originals = 28;
  const uint32_t translations = originals + 8 * count;
  uint32_t text = translations + 8 * count;
  word(0x950412de);
  word(0);
  word(count);
  word(originals);
  word(translations);
  word(0);
  word(0);
  std::string texts;
  for (int table = 0; table < 2; ++table) {
    for (const auto& [english, translation] : entries) {
      const std::string& one = table == 0 ? english : translation;
      word(static_cast<uint32_t>(one.size()));
      word(text);
      text += static_cast<uint32_t>(one.size()) + 1;
      texts += one;
      texts += '\0';
    }
  }
  return bytes + texts;
}

const std::string kHeader = "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; ";

std::string Sample(const std::string& plural_rule, bool big_endian = false) {
  using namespace std::string_literals;
  return Compiled({{"", kHeader + plural_rule + "\n"},
                   {"&View", "&Ansehen"},
                   {"Display", "Anzeige"},
                   {"Untranslated", ""},
                   {"boot ended\x04unknown", "unklar"},
                   {"unknown", "unbekannt"},
                   {"{count} session\0{count} sessions"s, "{count} Sitzung\0{count} Sitzungen"s}},
                  big_endian);
}

TEST(MoCatalogueTest, FindsTextsByTheirEnglish) {
  for (const bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    const std::string bytes = Sample("plural=(n != 1);", big_endian);
    const auto catalogue = MoCatalogue::Read(bytes);
    ASSERT_TRUE(catalogue);
    EXPECT_STREQ(catalogue->Find("Display"), "Anzeige");
    EXPECT_STREQ(catalogue->Find("&View"), "&Ansehen");
    // The same English in a context is another text.
    EXPECT_STREQ(catalogue->Find("unknown"), "unbekannt");
    EXPECT_STREQ(catalogue->Find("boot ended\x04unknown"), "unklar");
    // Not there, left empty, the header, a prefix of a text: the English stands.
    EXPECT_EQ(catalogue->Find("Displa"), nullptr);
    EXPECT_EQ(catalogue->Find("Display "), nullptr);
    EXPECT_EQ(catalogue->Find("Untranslated"), nullptr);
    EXPECT_EQ(catalogue->Find(""), nullptr);
    EXPECT_EQ(catalogue->Find(std::string_view("{count} session\0{count} sessions", 32)), nullptr);
  }
}

TEST(MoCatalogueTest, ChoosesThePluralFormByTheLanguagesRule) {
  struct Case {
    const char* rule;
    unsigned long n;
    const char* expected;
  };
  const Case cases[] = {
      {"plural=(n != 1);", 0, "{count} Sitzungen"},
      {"plural=(n != 1);", 1, "{count} Sitzung"},
      {"plural=(n != 1);", 2, "{count} Sitzungen"},
      // French counts none as one.
      {"plural=(n > 1);", 0, "{count} Sitzung"},
      {"plural=(n > 1);", 1, "{count} Sitzung"},
      {"plural=(n > 1);", 2, "{count} Sitzungen"},
  };
  for (const Case& c : cases) {
    const std::string bytes = Sample(c.rule);
    const auto catalogue = MoCatalogue::Read(bytes);
    ASSERT_TRUE(catalogue);
    EXPECT_STREQ(catalogue->Find("{count} session", c.n), c.expected) << c.rule << " n=" << c.n;
  }
}

TEST(MoCatalogueTest, RefusesBytesThatAreNoWholeCatalogue) {
  const std::string good = Sample("plural=(n != 1);");
  std::string wrong_magic = good;
  wrong_magic[0] = 'X';
  std::string text_past_the_end = good;
  text_past_the_end[28 + 8 + 4] = '\x7f';  // the first English text's offset
  std::string unterminated = good;
  unterminated.back() = 'x';
  const std::string out_of_order = Compiled({{"b", "B"}, {"a", "A"}});
  const std::string too_many = Compiled({{"a", "A"}}).replace(8, 1, "\x09");
  for (const std::string& bytes :
       {std::string(), good.substr(0, 27), wrong_magic, good.substr(0, good.size() - 5),
        text_past_the_end, unterminated, out_of_order, too_many}) {
    EXPECT_FALSE(MoCatalogue::Read(bytes)) << bytes.size() << " bytes";
  }
}

#ifndef _WIN32
// The catalogues the build compiled read as the Windows program reads them.
TEST(MoCatalogueTest, ReadsTheCompiledCatalogues) {
  struct Case {
    const char* language;
    const char* display;
    const char* one_day;
    const char* no_days;
  };
  const Case cases[] = {{"de", "Anzeige", "Letzter {n} Tag:", "Letzte {n} Tage:"},
                        {"fr", "Affichage", "Dernier {n} jour :", "Dernier {n} jour :"},
                        {"es", "Pantalla", "Último {n} día:", "Últimos {n} días:"}};
  for (const Case& c : cases) {
    std::string bytes;
    ASSERT_EQ(ReadWholeFile(
                  std::string(KESTROVA_CATALOGUE_DIR "/") + c.language + "/LC_MESSAGES/kestrova.mo",
                  bytes),
              FileRead::kRead)
        << c.language;
    const auto catalogue = MoCatalogue::Read(bytes);
    ASSERT_TRUE(catalogue) << c.language;
    EXPECT_STREQ(catalogue->Find("Display"), c.display);
    EXPECT_STREQ(catalogue->Find("Last {n} days:", 1), c.one_day);
    EXPECT_STREQ(catalogue->Find("Last {n} days:", 0), c.no_days);
  }
}
#endif

}  // namespace
}  // namespace kestrova
