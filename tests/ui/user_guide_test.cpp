// What the Options window's link opens: the configured web page, else the
// user guide, found beside the program or in the installed documentation.

#include "ui/user_guide.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files_test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

TEST(LinkTest, AWebPageIsOpenedAndShownWithoutItsFinalSlash) {
  EXPECT_EQ(LinkTarget("https://kestrova.example.net/"), "https://kestrova.example.net/");
  EXPECT_EQ(LinkCaption("https://kestrova.example.net/"), "https://kestrova.example.net");
  EXPECT_EQ(LinkCaption("https://kestrova.example.net/help/"), "https://kestrova.example.net/help");
}

class UserGuideTest : public FilesTest {
 protected:
  std::string Beside() const { return PathOf(kUserGuideName); }
};

TEST_F(UserGuideTest, WithoutAWebPageTheLinkOpensTheGuide) {
  WriteBytes(Beside(), "guide");
  EXPECT_EQ(LinkTarget(""), Beside());
  EXPECT_EQ(LinkCaption(""), "Kestrova user guide");
}

TEST_F(UserGuideTest, TheGuideBesideTheProgramComesFirst) {
  // Also the case of a build folder, where the build writes it beside the program.
  WriteBytes(Beside(), "guide");
  EXPECT_EQ(UserGuidePath(), Beside());
}

#ifdef _WIN32
TEST_F(UserGuideTest, OnWindowsTheGuideIsAlwaysBesideTheProgram) {
  // Even when it was deleted: the opener then names the missing file.
  EXPECT_EQ(UserGuidePath(), Beside());
}
#else
TEST_F(UserGuideTest, InstalledTheGuideIsInThePackagesDocumentation) {
  // bin/kestrova finds share/doc/kestrova/ under its own prefix, whatever it is.
  const fs::path prefix = folder_.path() / "pre fix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "doc" / "kestrova");
  const fs::path guide = prefix / "share" / "doc" / "kestrova" / kUserGuideName;
  WriteBytes(guide.string(), "guide");
  platform_.executable_folder = (prefix / "bin").string() + "/";
  EXPECT_EQ(fs::canonical(UserGuidePath()), fs::canonical(guide));

  // A guide beside that is a folder is no guide.
  fs::create_directories(prefix / "bin" / kUserGuideName);
  EXPECT_EQ(fs::canonical(UserGuidePath()), fs::canonical(guide));
}

TEST_F(UserGuideTest, WithNoGuideAnywhereTheInstalledPlaceIsNamed) {
  // The opener then reports the missing file by its installed name.
  EXPECT_EQ(UserGuidePath(), folder_.folder() + "../share/doc/kestrova/" + kUserGuideName);
}
#endif

}  // namespace
}  // namespace kestrova
