#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/File_Functions.h"
#include "files_test_support.h"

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

}  // namespace
}  // namespace kestrova
