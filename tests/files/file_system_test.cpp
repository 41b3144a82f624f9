#include "files/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile  // the platform's member, not the system's macro

#include "platform/win32/win32_paths.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "files/file_text.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "support/fake_platform.h"
#include "support/narrow_text.h"
#include "support/temp_folder.h"

namespace kestrova {
namespace {

bool RemoveEmptyFolder(const std::string& folder) {
#ifdef _WIN32
  return RemoveDirectoryW(win32::FilePath(folder).c_str()) != 0;
#else
  return rmdir(folder.c_str()) == 0;
#endif
}

class FileSystemTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.folder() + name; }

  TempFolder folder_;
};

TEST_F(FileSystemTest, TellsWhatAPathNames) {
  WriteBytes(PathOf("file.log"), "x");
  std::filesystem::create_directories(PathOf("folder"));
  const struct {
    std::string path;
    PathType type;
  } cases[] = {
      {PathOf("file.log"), PathType::kFile},
      {PathOf("folder"), PathType::kFolder},
      // As the folders come from the platform: ending in the separator.
      {PathOf("folder") + kPathSeparator, PathType::kFolder},
      {folder_.folder(), PathType::kFolder},
      {PathOf("none.log"), PathType::kMissing},
      // A file where a folder should be: nothing can be there.
      {PathOf("file.log") + kPathSeparator + "x.log", PathType::kMissing},
      {"", PathType::kMissing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TypeOfPath(c.path), c.type) << c.path;
    EXPECT_EQ(PathExists(c.path), c.type != PathType::kMissing) << c.path;
    EXPECT_EQ(IsRegularFile(c.path), c.type == PathType::kFile) << c.path;
    EXPECT_EQ(IsFolder(c.path), c.type == PathType::kFolder) << c.path;
  }
#ifndef _WIN32
  // A pipe is there but is no file: reading it could wait forever.
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
  EXPECT_EQ(TypeOfPath(PathOf("pipe")), PathType::kOther);
  std::string text;
  EXPECT_EQ(ReadWholeFile(PathOf("pipe"), text), FileRead::kFailed);
#endif
}

TEST_F(FileSystemTest, CreateFoldersMakesEachMissingFolderInTurn) {
  const std::string deep =
      PathOf("a") + kPathSeparator + "b" + kPathSeparator + "c" + kPathSeparator;
  EXPECT_TRUE(CreateFolders(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_TRUE(CreateFolders(deep));  // already there
  EXPECT_TRUE(CreateFolders(PathOf("a")));

  // A file on the way: nothing can be made beneath it, and it stays a file.
  WriteBytes(PathOf("file"), "x");
  EXPECT_FALSE(CreateFolders(PathOf("file") + kPathSeparator + "d" + kPathSeparator));
  EXPECT_EQ(ReadBytes(PathOf("file")), "x");
  EXPECT_FALSE(CreateFolders(""));
}

// A name outside plain ASCII, and a path longer than the classic Windows
// limit of 260 characters: the layer and the platform's writers must agree.
TEST_F(FileSystemTest, NarrowNamesMeanWhatThePlatformsFileCallsTakeThemFor) {
  const std::string cafe = CafeInNarrowText();
  const std::string long_name(100, 'n');
  const struct {
    std::string folder, name;
  } cases[] = {
      {PathOf(cafe) + kPathSeparator + cafe + kPathSeparator, cafe},
      {PathOf(long_name) + kPathSeparator + long_name + kPathSeparator + long_name + kPathSeparator,
       "Kestrova"},
  };
  for (const auto& c : cases) {
    if (c.name.empty()) continue;  // the narrow code page has no form for it
    const std::string path = c.folder + c.name + ".log";
    ASSERT_TRUE(CreateFolders(c.folder)) << c.folder;
    EXPECT_TRUE(IsFolder(c.folder)) << c.folder;
    EXPECT_TRUE(CanCreateFileIn(c.folder)) << c.folder;
    // The platform's own writer finds the folder by the same name...
    ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, "abc\r\n")) << path;
    ASSERT_TRUE(CurrentPlatform().OverwriteFileAt(path, 1, "B")) << path;
    // ...and what it wrote is read back by it.
    EXPECT_TRUE(IsRegularFile(path)) << path;
    EXPECT_TRUE(CurrentPlatform().IsNormalFile(path)) << path;
    EXPECT_TRUE(CanOpenForUpdate(path)) << path;
    std::string text;
    EXPECT_EQ(ReadWholeFile(path, text), FileRead::kRead) << path;
    EXPECT_EQ(text, "aBc\r\n") << path;
    {
      // Closed before the removal: Windows removes an open file only at its close.
      InputFile in(path);
      std::string tail(3, '\0');
      EXPECT_TRUE(in.ReadAt(2, tail)) << path;
      EXPECT_EQ(tail, "c\r\n") << path;
    }
    EXPECT_TRUE(RemoveFile(path)) << path;
    EXPECT_FALSE(PathExists(path)) << path;
    // Nothing else was left: each folder on the way goes, as only an empty
    // one can. (The C++ library's own calls do not reach a long path.)
    for (std::string folder = c.folder; folder.size() > folder_.folder().size();
         folder.erase(folder.find_last_of(kPathSeparator, folder.size() - 2) + 1)) {
      EXPECT_TRUE(RemoveEmptyFolder(folder)) << folder;
    }
  }
}

TEST_F(FileSystemTest, OpeningForUpdateNeitherCreatesNorTruncates) {
  WriteBytes(PathOf("kept.ini"), "30\r\n");
  EXPECT_TRUE(CanOpenForUpdate(PathOf("kept.ini")));
  EXPECT_EQ(ReadBytes(PathOf("kept.ini")), "30\r\n");

  EXPECT_FALSE(CanOpenForUpdate(PathOf("none.ini")));
  EXPECT_FALSE(PathExists(PathOf("none.ini")));
  EXPECT_FALSE(CanOpenForUpdate(folder_.folder()));

  EXPECT_TRUE(RemoveFile(PathOf("kept.ini")));
  EXPECT_FALSE(RemoveFile(PathOf("kept.ini")));
}

TEST_F(FileSystemTest, TheCheckForANewFileLeavesNothingBehind) {
  WriteBytes(PathOf("kept.ini"), "30\r\n");
  for (const std::string& folder : {folder_.folder(), folder_.path().string()}) {
    EXPECT_TRUE(CanCreateFileIn(folder)) << folder;
  }
  EXPECT_EQ(ReadBytes(PathOf("kept.ini")), "30\r\n");
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    EXPECT_EQ(entry.path().filename(), "kept.ini");
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
  // No folder there, or a file in its place.
  EXPECT_FALSE(CanCreateFileIn(PathOf("none") + kPathSeparator));
  EXPECT_FALSE(CanCreateFileIn(PathOf("kept.ini") + kPathSeparator));
  EXPECT_FALSE(CanCreateFileIn(PathOf("kept.ini") + kPathSeparator + "sub" + kPathSeparator));
}

TEST_F(FileSystemTest, InputFileReadsAtAnOffsetAndToTheEnd) {
  WriteBytes(PathOf("log"), "0123456789");
  InputFile in(PathOf("log"));
  ASSERT_TRUE(in.is_open());
  EXPECT_EQ(in.Size(), 10u);
  std::string bytes(3, '\0');
  ASSERT_TRUE(in.ReadAt(6, bytes));
  EXPECT_EQ(bytes, "678");
  std::string rest = "was:";
  ASSERT_TRUE(in.ReadToEnd(rest));
  EXPECT_EQ(rest, "was:9");
  // Past the end there is nothing to read.
  EXPECT_FALSE(in.ReadAt(8, bytes));

  InputFile missing(PathOf("none"));
  EXPECT_FALSE(missing.is_open());
  EXPECT_EQ(missing.Size(), std::nullopt);
  EXPECT_FALSE(missing.ReadAt(0, bytes));
}

// A file the system hands over a few bytes at a time, as a pipe, a network
// share or an interrupted read may, and whose reads can fail from a point on.
class DribblingFile final : public ReadableFile {
 public:
  DribblingFile(std::string_view bytes, size_t fails_at) : bytes_(bytes), fails_at_(fails_at) {}
  std::optional<uint64_t> Size() override { return bytes_.size(); }
  bool Seek(uint64_t offset) override {
    at_ = static_cast<size_t>(std::min<uint64_t>(offset, bytes_.size()));
    return true;
  }
  std::optional<size_t> Read(char* data, size_t size) override {
    if (at_ >= fails_at_) return std::nullopt;
    const size_t count = std::min({size, size_t{3}, bytes_.size() - at_});
    bytes_.copy(data, count, at_);
    at_ += count;
    return count;
  }

 private:
  std::string bytes_;
  size_t fails_at_;
  size_t at_ = 0;
};

// Every file is "log": ten bytes, the reads failing from `fails_at` on.
class DribblingPlatform : public FakePlatform {
 public:
  PathType TypeOfPath(const std::string&) override { return PathType::kFile; }
  std::unique_ptr<ReadableFile> OpenForReading(const std::string&) override {
    return std::make_unique<DribblingFile>("0123456789", fails_at);
  }
  size_t fails_at = std::string::npos;
};

TEST(FileLayerTest, ShortReadsAddUpAndAFailedReadIsToldApart) {
  DribblingPlatform platform;
  SetPlatformForTesting(&platform);
  const std::string path = "log";

  std::string text;
  EXPECT_EQ(ReadWholeFile(path, text), FileRead::kRead);
  EXPECT_EQ(text, "0123456789");
  std::string middle(6, '\0');
  EXPECT_TRUE(InputFile(path).ReadAt(2, middle));
  EXPECT_EQ(middle, "234567");
  std::vector<std::string> parts;
  const auto keep = [&](std::string_view part) {
    parts.emplace_back(part);
    return true;
  };
  EXPECT_EQ(ReadFileInParts(path, 4, keep), FileRead::kRead);
  EXPECT_EQ(parts, (std::vector<std::string>{"012", "345", "678", "9"}));

  // A read that fails on the way is no end of the file.
  platform.fails_at = 5;
  EXPECT_EQ(ReadWholeFile(path, text), FileRead::kFailed);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(InputFile(path).ReadAt(2, middle));
  parts.clear();
  EXPECT_EQ(ReadFileInParts(path, 4, keep), FileRead::kFailed);
  EXPECT_EQ(parts, (std::vector<std::string>{"012", "345"}));
  SetPlatformForTesting(nullptr);
}

TEST_F(FileSystemTest, InputFileReachesPastFourGigabytes) {
  // A sparse file: its size costs no disk. Even the 32-bit program's
  // offsets must reach its end.
  constexpr uint64_t kSize = (uint64_t{1} << 32) + 10;
  { std::ofstream create(PathOf("big"), std::ios::binary); }
  std::error_code error;
  std::filesystem::resize_file(PathOf("big"), kSize - 4, error);
  if (error) GTEST_SKIP() << "no sparse file here: " << error.message();
  {
    std::ofstream append(PathOf("big"), std::ios::binary | std::ios::app);
    append << "tail";
  }
  InputFile in(PathOf("big"));
  ASSERT_TRUE(in.is_open());
  EXPECT_EQ(in.Size(), kSize);
  std::string bytes(4, '\0');
  ASSERT_TRUE(in.ReadAt(kSize - 4, bytes));
  EXPECT_EQ(bytes, "tail");
}

}  // namespace
}  // namespace kestrova
