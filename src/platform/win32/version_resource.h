// The program's title and version as its version resource gives them, the
// way the system's file properties show them.
#pragma once

#include <optional>
#include <string>

namespace kestrova::win32 {

struct VersionInfo {
  std::string product_name;
  int major = 0;
  int minor = 0;
  int revision = 0;
};

// Read from the running executable; nullopt when it has no version resource
// or the resource cannot be read.
std::optional<VersionInfo> ReadVersionResource();

// The same from the file at `path` (wide, as the system names files).
std::optional<VersionInfo> ReadVersionResource(const std::wstring& path);

}  // namespace kestrova::win32
