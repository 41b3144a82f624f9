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

// As Platform::WriteFileTail.
bool WriteFileTail(const std::string& path, uint64_t offset, std::string_view bytes);

// The folder part of `path`, ending in "/"; "./" when it has none.
std::string FolderOf(const std::string& path);

// What follows a file's name in the name of a temporary file made to
// replace it: "Kestrova.log.tmp-<process id>-<random>".
inline constexpr char kTemporaryMark[] = ".tmp-";

// Removes the temporary files of our two files that `folder` (ending in "/")
// holds: left by a process that ended mid-write. Only for the holder of the
// claim on that folder, as no one else may be writing them.
void RemoveStaleTemporaries(const std::string& folder);

// The steps of the in-place rewrite of a file in a folder that takes no new
// files. A test's hook runs before each; a non-zero value makes the step
// fail with that error. Null: none.
enum class RewriteStep { kReserve, kWrite, kSync, kTruncate, kSyncSize };
using RewriteStepHook = int (*)(RewriteStep);
void SetRewriteStepHookForTesting(RewriteStepHook hook);

}  // namespace kestrova::posix
