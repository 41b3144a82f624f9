// Whether a path names a normal file, as a folder listing of normal files
// would find it.
#pragma once

#include <string>

namespace kestrova {

// True for an ordinary file: not a folder or device, and on Windows not
// marked hidden or system. False when the path does not exist or cannot be
// examined. Never throws.
bool IsNormalFile(const std::string& path);

}  // namespace kestrova
