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

// As Platform::WriteFileTail.
bool WriteFileTail(const std::wstring& path, uint64_t offset, std::string_view bytes);

// Removes the temporary files of our two files that `folder` (ending in a
// separator) holds: left by a process that ended mid-write. Only for the
// holder of the claim on that folder, as no one else may be writing them.
void RemoveStaleTemporaries(const std::wstring& folder);

}  // namespace kestrova::win32
