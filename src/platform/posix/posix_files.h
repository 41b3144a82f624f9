// Durable file writes on POSIX systems.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova::posix {

// As Platform::ReplaceFile.
bool ReplaceWholeFile(const std::string& path, std::string_view contents);

// As Platform::OverwriteFileAt.
bool OverwriteFileAt(const std::string& path, uint64_t offset, std::string_view bytes);

// The folder part of `path`, ending in "/"; "./" when it has none.
std::string FolderOf(const std::string& path);

}  // namespace kestrova::posix
