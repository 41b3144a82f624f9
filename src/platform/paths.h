// How the system writes paths, and what is made of them the same way on
// every system.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kestrova {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr std::string_view kPathSeparators = "\\/";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPathSeparators = "/";
#endif

inline bool IsPathSeparator(char c) { return kPathSeparators.find(c) != std::string_view::npos; }

// Makes `folder` a folder through `platform`, creating each missing folder
// on the way in turn. True when it is one afterwards.
bool CreateFolders(Platform& platform, const std::string& folder);

}  // namespace kestrova
