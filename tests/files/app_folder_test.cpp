#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "files/File_Functions.h"
#include "support/as_ordinary_user.h"
#include "support/files_test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char kSeparator[] = "\\";
#else
constexpr char kSeparator[] = "/";
#endif

TEST(WithTrailingSeparatorTest, AddsOneOnlyWhenMissing) {
#ifdef _WIN32
  EXPECT_EQ(WithTrailingSeparator("C:\\Tools"), "C:\\Tools\\");
  EXPECT_EQ(WithTrailingSeparator("D:\\"), "D:\\");  // a drive root keeps one backslash
  EXPECT_EQ(WithTrailingSeparator("C:/Tools/"), "C:/Tools/");
#else
  EXPECT_EQ(WithTrailingSeparator("/opt/kestrova"), "/opt/kestrova/");
  EXPECT_EQ(WithTrailingSeparator("/"), "/");
  EXPECT_EQ(WithTrailingSeparator("/opt/odd\\"), "/opt/odd\\/");  // a backslash is a name here
#endif
  EXPECT_EQ(WithTrailingSeparator(""), std::string(".") + kSeparator);
}

class AppFolderTest : public FilesTest {
 protected:
  // A folder nothing can be created in, even by an administrator: its path
  // runs through a regular file.
  std::string UnwritableFolder(const char* name) {
    WriteBytes(PathOf(name), "a file, not a folder");
    return (folder_.path() / name / "bin" / "").string();
  }
};

TEST_F(AppFolderTest, TheExecutablesFolderWhenWritable) {
  EXPECT_EQ(AppFolder(), folder_.folder());
  EXPECT_EQ(LogPath(), folder_.folder() + "Kestrova.log");
  EXPECT_EQ(SettingsPath(), folder_.folder() + "Kestrova.ini");
  // The probe that found it writable is gone again.
  EXPECT_TRUE(fs::is_empty(folder_.path()));
  EXPECT_FALSE(fs::exists(platform_.user_data_folder));
}

TEST_F(AppFolderTest, ASeparatorIsAddedToTheExecutablesFolder) {
  platform_.executable_folder = folder_.path().string();  // no separator at the end
  EXPECT_EQ(LogPath(), folder_.path().string() + kSeparator + "Kestrova.log");
}

TEST_F(AppFolderTest, TheUserDataFolderWhenTheExecutablesIsNotWritable) {
  platform_.executable_folder = UnwritableFolder("installed");
  EXPECT_EQ(AppFolder(), platform_.user_data_folder);
  EXPECT_TRUE(fs::is_directory(platform_.user_data_folder));  // made on the way
  EXPECT_EQ(SettingsPath(), platform_.user_data_folder + "Kestrova.ini");

  // The files really go there.
  ASSERT_TRUE(WriteSettingsFile(SettingsPath(), SettingsValues{}));
  EXPECT_TRUE(fs::exists(platform_.user_data_folder + "Kestrova.ini"));
}

TEST_F(AppFolderTest, TheExecutablesFolderWhenNeitherCanBeWritten) {
  platform_.executable_folder = UnwritableFolder("installed");
  platform_.user_data_folder = UnwritableFolder("home") + "Kestrova/";
  EXPECT_EQ(AppFolder(), platform_.executable_folder);

  platform_.executable_folder = UnwritableFolder("installed2");
  platform_.user_data_folder = "";  // the system has none
  EXPECT_EQ(AppFolder(), platform_.executable_folder);
}

TEST_F(AppFolderTest, DecidedOncePerExecutableFolder) {
  const std::string installed = UnwritableFolder("installed");
  platform_.executable_folder = installed;
  EXPECT_EQ(AppFolder(), platform_.user_data_folder);

  // The folder becomes writable while the program runs: both files stay
  // where the run began.
  fs::remove(PathOf("installed"));
  fs::create_directories(installed);
  EXPECT_EQ(AppFolder(), platform_.user_data_folder);

  // Another executable folder is decided anew.
  platform_.executable_folder = folder_.folder();
  EXPECT_EQ(AppFolder(), folder_.folder());
}

#ifndef _WIN32
// A program folder that takes no new files (an installation, a read-only
// copy), as an ordinary user meets it.
class ReadOnlyProgramFolderTest : public AppFolderTest {
 protected:
  void SetUp() override {
    AppFolderTest::SetUp();
    fs::permissions(folder_.path(), fs::perms::all);
    program_ = (folder_.path() / "program" / "").string();
    fs::create_directories(program_);
    platform_.executable_folder = program_;
  }
  void TearDown() override {
    fs::permissions(program_, fs::perms::owner_all);
    AppFolderTest::TearDown();
  }
  void Put(const char* name, std::string_view text, fs::perms mode) {
    WriteBytes(program_ + name, text);
    fs::permissions(program_ + name, mode);
  }
  void MakeReadOnly() {
    fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  }

  static constexpr fs::perms kReadOnly =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  static constexpr fs::perms kWritable = fs::perms::all;
  static constexpr char kRecord[] =
      "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n";
  static constexpr char kRecordsFacts[] =
      "#2024-03-01 08:00:00#,b,,6.1.0,,,0000030000,0000006000,000001,clean  \r\n";
  std::string program_;
};

TEST_F(ReadOnlyProgramFolderTest, WritableFilesThereAreUsedThere) {
  Put("Kestrova.ini", " 30 \r\n 60 \r\n", kWritable);
  Put("Kestrova.log", kRecord, kWritable);
  MakeReadOnly();
  AsOrdinaryUser([&] {
    EXPECT_EQ(AppFolder(), program_);
    // And written there: the folder takes no temporary file, the files do.
    EXPECT_TRUE(WriteSettingsFile(SettingsPath(), SettingsValues{}));
    platform_.tick_ms = 3'600'000;
    subWriteLog();
  });
  EXPECT_EQ(ReadBytes(program_ + "Kestrova.ini"), SettingsText(SettingsValues{}));
  EXPECT_EQ(
      ReadBytes(program_ + "Kestrova.log"),
      std::string(kRecord) + "#2024-03-10 11:00:00#,#2024-03-10 12:00:00#,\"00:01:00:00\"\r\n");
  EXPECT_FALSE(fs::exists(platform_.user_data_folder));
}

TEST_F(ReadOnlyProgramFolderTest, ANewPerUserFolderStartsWithTheProgramFoldersFiles) {
  const struct {
    const char* name;
    fs::perms ini;  // the files as the program folder holds them
    bool has_log;
  } cases[] = {
      {"read-only files", kReadOnly, true},
      {"only the settings, writable", kWritable, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(program_, fs::perms::owner_all);
    fs::remove_all(platform_.user_data_folder);
    fs::remove(program_ + "Kestrova.log");
    fs::remove(program_ + "Kestrova.bootinfo");
    Put("Kestrova.ini", " 30 \r\n 60 \r\n", c.ini);
    if (c.has_log) {
      Put("Kestrova.log", kRecord, kReadOnly);
      Put("Kestrova.bootinfo", kRecordsFacts, kReadOnly);
    }
    MakeReadOnly();
    AsOrdinaryUser([&] {
      ASSERT_EQ(AppFolder(), platform_.user_data_folder);
      // Copied only by the holder of the claim: while another copy (or an
      // import) holds it, that one does the copying.
      platform_.claim_single_instance = false;
      EXPECT_FALSE(ClaimAppFolder());
      EXPECT_TRUE(fs::is_empty(platform_.user_data_folder));
      platform_.claim_single_instance = true;
      ASSERT_TRUE(ClaimAppFolder());
      EXPECT_EQ(platform_.claimed_folders.back(), platform_.user_data_folder);
      EXPECT_EQ(ReadBytes(SettingsPath()), " 30 \r\n 60 \r\n");
      EXPECT_EQ(fs::exists(LogPath()), c.has_log);
      EXPECT_EQ(fs::exists(BootInfoPath()), c.has_log);
      if (c.has_log) {
        EXPECT_EQ(ReadBytes(LogPath()), kRecord);
        EXPECT_EQ(ReadBytes(BootInfoPath()), kRecordsFacts);
      }
      // The copies are the user's to write.
      EXPECT_TRUE(WriteSettingsFile(SettingsPath(), SettingsValues{}));
    });
    platform_.executable_folder = folder_.folder();  // decided anew next time
    (void)AppFolder();
    platform_.executable_folder = program_;
  }
}

TEST_F(ReadOnlyProgramFolderTest, APerUserFolderWithFilesIsNotOverwritten) {
  Put("Kestrova.ini", " 30 \r\n", kReadOnly);
  MakeReadOnly();
  fs::create_directories(platform_.user_data_folder);
  WriteBytes(platform_.user_data_folder + "Kestrova.log", kRecord);
  fs::permissions(folder_.path() / "user", fs::perms::all);
  fs::permissions(platform_.user_data_folder, fs::perms::all);
  fs::permissions(platform_.user_data_folder + "Kestrova.log", fs::perms::all);
  AsOrdinaryUser([&] {
    EXPECT_EQ(AppFolder(), platform_.user_data_folder);
    EXPECT_FALSE(fs::exists(SettingsPath()));  // the user's own files are not mixed
    EXPECT_EQ(ReadBytes(LogPath()), kRecord);
  });
}

// A file the program would write but cannot (another user's, in a folder a
// group shares) is named on standard error once, not lost in silence.
TEST_F(AppFolderTest, AFileThatCannotBeWrittenIsNamedOnce) {
  fs::permissions(folder_.path(), fs::perms::all);
  for (const char* name : {"Kestrova.ini", "Kestrova.log"}) {
    WriteBytes(PathOf(name), "kept\r\n");
    fs::permissions(PathOf(name), fs::perms::owner_read | fs::perms::others_read);
  }
  AsOrdinaryUser([&] {
    testing::internal::CaptureStderr();
    SayWhichFilesCannotBeWritten(false);  // the log is not kept: only the settings
    SayWhichFilesCannotBeWritten(true);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(SettingsPath()), std::string::npos) << said;
    EXPECT_EQ(said.find("Kestrova.log"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
  });
}
#endif

TEST_F(AppFolderTest, TheFirstUsableOfTheUserDataFoldersAndOneLineWhenNoneIs) {
  platform_.executable_folder = UnwritableFolder("installed");
  const std::string good = (folder_.path() / "home" / "Kestrova" / "").string();
  FakePlatform::Folders folders{UnwritableFolder("data-home") + "Kestrova/", good};
  platform_.user_data_folders = folders;
  EXPECT_EQ(AppFolder(), good);

  platform_.executable_folder = UnwritableFolder("installed2");
  platform_.user_data_folders = {UnwritableFolder("nothing") + "Kestrova/"};
  testing::internal::CaptureStderr();
  EXPECT_EQ(AppFolder(), platform_.executable_folder);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Kestrova"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
}

}  // namespace
}  // namespace kestrova
