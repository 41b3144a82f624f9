// Durable file writes on Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova::win32 {

// As Platform::ReplaceFile.
bool ReplaceWholeFile(const std::wstring& path, std::string_view contents);

// As Platform::OverwriteFileAt.
bool OverwriteFileAt(const std::wstring& path, uint64_t offset, std::string_view bytes);

}  // namespace kestrova::win32
