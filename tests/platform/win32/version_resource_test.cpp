// The version resource, as the file's properties show it: this test program
// carries the same resource as the program.

#include "platform/win32/version_resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "version.h"

namespace kestrova::win32 {
namespace {

TEST(VersionResourceTest, GivesTheTitleAndVersionTheBuildWasMadeWith) {
  const auto info = ReadVersionResource();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->product_name, kAppTitle);
  EXPECT_EQ(info->major, kVersionMajor);
  EXPECT_EQ(info->minor, kVersionMinor);
  EXPECT_EQ(info->revision, kVersionRevision);
}

TEST(VersionResourceTest, AFileWithoutOneGivesNothing) {
  EXPECT_FALSE(ReadVersionResource(L"C:\\no such folder\\none.exe").has_value());
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, path);
  const std::wstring plain = std::wstring(path) + L"kestrova-plain.txt";
  HANDLE file = CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "MZ not really", 13, &written, nullptr);
  CloseHandle(file);
  EXPECT_FALSE(ReadVersionResource(plain).has_value());
  DeleteFileW(plain.c_str());
}

}  // namespace
}  // namespace kestrova::win32
