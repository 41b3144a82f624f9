#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>

#include "files/File_Functions.h"
#include "support/as_ordinary_user.h"
#include "support/files_test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kestrova {
namespace {

// The values in file order, readable in a failure message.
std::string Describe(const SettingsValues& v) {
  std::ostringstream text;
  text << v.top << ' ' << v.left << " | " << v.sizes[0] << ' ' << v.sizes[1] << ' ' << v.sizes[2]
       << " | " << v.keep_log << ' ' << v.on_top << " | " << v.short_days << ' ' << v.long_days;
  return text.str();
}

SettingsValues Sample() {
  SettingsValues values;
  values.top = 2400;
  values.left = -15;
  values.sizes = {0, 0, -1};
  values.keep_log = 1;
  values.on_top = 0;
  values.short_days = 7.5;
  values.long_days = 30;
  return values;
}

constexpr char kSampleText[] =
    " 2400 \r\n-15 \r\nFalse\r\nFalse\r\nTrue\r\n 1 \r\n 0 \r\n 7.5 \r\n 30 \r\n";

// A locale whose decimal separator is a comma, as many users have.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(SettingsTextTest, NineLinesWithAFullStopWhateverTheLocale) {
  const std::locale previous = std::locale::global(std::locale(std::locale(), new CommaDecimal));
  const std::string text = SettingsText(Sample());
  std::locale::global(previous);
  EXPECT_EQ(text, kSampleText);
}

TEST(SettingsTextTest, ReadsBackInOrderStoppingAtTheFirstError) {
  const SettingsValues defaults;
  const struct {
    const char* name;
    const char* text;
    int count;
    const char* expected;  // Describe() of the values
  } cases[] = {
      {"the whole file", kSampleText, kSettingLineCount, "2400 -15 | 0 0 -1 | 1 0 | 7.5 30"},
      {"empty", "", 0, "0 0 | 0 -1 0 | 0 0 | 7 30"},
      {"one of the position pair", " 2400 \r\n", 0, "0 0 | 0 -1 0 | 0 0 | 7 30"},
      {"position not a number", "True\r\n 15 \r\n", 0, "0 0 | 0 -1 0 | 0 0 | 7 30"},
      {"position beyond 32 bits", " 2147483648 \r\n 0 \r\n", 0, "0 0 | 0 -1 0 | 0 0 | 7 30"},
      {"position only", " 2400 \r\n 3000 \r\n", kFirstSizeLine, "2400 3000 | 0 -1 0 | 0 0 | 7 30"},
      {"position on one line", "2400,3000\r\nTrue", kFirstSizeLine + 1,
       "2400 3000 | -1 -1 0 | 0 0 | 7 30"},
      {"fractions rounded half to even", " 2400.5 \r\n 2401.5 \r\n", kFirstSizeLine,
       "2400 2402 | 0 -1 0 | 0 0 | 7 30"},
      {"ends after line 5", " 100 \r\n 200 \r\nTrue\r\nFalse\r\nFalse\r\n", kKeepLogLine,
       "100 200 | -1 0 0 | 0 0 | 7 30"},
      {"sizes as numbers, any case", " 1 \r\n 2 \r\n5\r\ntrue\r\n 0 \r\n", kKeepLogLine,
       "1 2 | 5 -1 0 | 0 0 | 7 30"},
      {"a size that is no truth", " 1 \r\n 2 \r\nYes\r\nTrue\r\n", kFirstSizeLine,
       "1 2 | 0 -1 0 | 0 0 | 7 30"},
      {"keep log beyond 16 bits", " 1 \r\n 2 \r\nFalse\r\nTrue\r\nFalse\r\n 32768 \r\n 1 \r\n",
       kKeepLogLine, "1 2 | 0 -1 0 | 0 0 | 7 30"},
      {"keep log as a word", " 1 \r\n 2 \r\nFalse\r\nTrue\r\nFalse\r\nTrue\r\n", kKeepLogLine,
       "1 2 | 0 -1 0 | 0 0 | 7 30"},
      {"on top damaged", " 1 \r\n 2 \r\nFalse\r\nTrue\r\nFalse\r\n 1 \r\n x \r\n 14 \r\n 60 \r\n",
       kOnTopLine, "1 2 | 0 -1 0 | 1 0 | 7 30"},
      {"periods kept as numbers",
       " 1 \r\n 2 \r\nFalse\r\nTrue\r\nFalse\r\n 1 \r\n 1 \r\n 6.5 \r\n-40000 \r\n",
       kSettingLineCount, "1 2 | 0 -1 0 | 1 1 | 6.5 -40000"},
      {"a decimal comma splits a period",
       " 1 \r\n 2 \r\nFalse\r\nTrue\r\nFalse\r\n 1 \r\n 1 \r\n 7,5 \r\n 30 \r\n", kSettingLineCount,
       "1 2 | 0 -1 0 | 1 1 | 7 5"},
      {"lone LF line ends and no final one", " 1\n 2\nFalse\nTrue\nFalse\n 0\n 0\n 7\n 30",
       kSettingLineCount, "1 2 | 0 -1 0 | 0 0 | 7 30"},
  };
  EXPECT_EQ(Describe(defaults), "0 0 | 0 -1 0 | 0 0 | 7 30");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsReading reading = ParseSettings(c.text);
    EXPECT_EQ(reading.count, c.count);
    EXPECT_EQ(Describe(reading.values), c.expected);
  }
}

class SettingsFileTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    path_ = PathOf("Kestrova.ini");
  }
  std::string path_;
};

TEST_F(SettingsFileTest, SaveThenReadRestoresEveryValue) {
  ASSERT_TRUE(WriteSettingsFile(path_, Sample()));
  EXPECT_EQ(ReadBytes(path_), kSampleText);
  const SettingsReading reading = ReadSettingsFile(path_);
  EXPECT_EQ(reading.count, kSettingLineCount);
  EXPECT_EQ(Describe(reading.values), Describe(Sample()));

  // Again over the file just written: it is replaced, not appended to.
  SettingsValues moved = Sample();
  moved.top = -300;
  moved.short_days = 0.1;
  ASSERT_TRUE(WriteSettingsFile(path_, moved));
  EXPECT_EQ(Describe(ReadSettingsFile(path_).values), Describe(moved));
}

TEST_F(SettingsFileTest, MissingOrUnreadableFileReadsAsNothing) {
  EXPECT_EQ(ReadSettingsFile(path_).count, 0);
  std::filesystem::create_directory(path_);
  EXPECT_EQ(ReadSettingsFile(path_).count, 0);
}

TEST_F(SettingsFileTest, AFailedSaveLeavesTheOldFileByteForByte) {
  const std::string old_text =
      "-45 \r\n 90 \r\nTrue\r\nFalse\r\nFalse\r\n 0 \r\n 1 \r\n 7 \r\n 30 ";

  // The replacement fails.
  WriteBytes(path_, old_text);
  platform_.fail_replace = true;
  EXPECT_FALSE(WriteSettingsFile(path_, Sample()));
  EXPECT_EQ(ReadBytes(path_), old_text);
  platform_.fail_replace = false;

  // A value that cannot be written: nothing is replaced at all.
  SettingsValues bad = Sample();
  bad.long_days = std::nan("");
  const int calls = platform_.replace_calls;
  EXPECT_FALSE(WriteSettingsFile(path_, bad));
  EXPECT_EQ(platform_.replace_calls, calls);
  EXPECT_EQ(ReadBytes(path_), old_text);

  // Real failures: the temporary file cannot be made (its name, the file's
  // and a little more, is longer than a folder takes), and the target is a
  // folder.
  const std::string long_path = PathOf(std::string(250, 'k').c_str());
  WriteBytes(long_path, old_text);
  EXPECT_FALSE(WriteSettingsFile(long_path, Sample()));
  EXPECT_EQ(ReadBytes(long_path), old_text);

  const std::string folder_path = PathOf("folder.ini");
  std::filesystem::create_directories(folder_path + "/inside");
  EXPECT_FALSE(WriteSettingsFile(folder_path, Sample()));
  EXPECT_TRUE(std::filesystem::is_directory(folder_path + "/inside"));
}

TEST_F(SettingsFileTest, AFileThatIsThereButCannotBeReadIsNeverReplaced) {
  // A folder or a pipe by its name, for anyone.
  std::filesystem::create_directory(path_);
  EXPECT_FALSE(WriteSettingsFile(path_, Sample()));
  EXPECT_TRUE(std::filesystem::is_directory(path_));
  std::filesystem::remove(path_);
#ifndef _WIN32
  ASSERT_EQ(mkfifo(path_.c_str(), 0666), 0);
  EXPECT_FALSE(WriteSettingsFile(path_, Sample()));
  EXPECT_EQ(std::filesystem::status(path_).type(), std::filesystem::file_type::fifo);
  std::filesystem::remove(path_);

  // A file its user may not read (and only an ordinary user can be refused).
  const std::string old_text = " 1 \r\n 2 \r\nTrue\r\n";
  WriteBytes(path_, old_text);
  std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_write |
                                          std::filesystem::perms::group_write |
                                          std::filesystem::perms::others_write);
  AsOrdinaryUser([&] { EXPECT_FALSE(WriteSettingsFile(path_, Sample())); });
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadBytes(path_), old_text);
#endif
}

TEST_F(SettingsFileTest, AByteOrderMarkReadsAsWithoutIt) {
  const SettingsReading with_mark = ParseSettings(std::string("\xEF\xBB\xBF") + kSampleText);
  EXPECT_EQ(with_mark.count, kSettingLineCount);
  EXPECT_EQ(Describe(with_mark.values), Describe(Sample()));
}

TEST_F(SettingsFileTest, PathsFollowTheProgramFolder) {
  EXPECT_EQ(SettingsPath(), path_);
  EXPECT_EQ(LogPath(), PathOf("Kestrova.log"));
}

}  // namespace
}  // namespace kestrova
