// The real platform for the benchmarks, with the program folder a scratch
// folder of their own and no other copy of the program to mind.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace kestrova {

class ScratchFolderPlatform : public PlatformWrapper {
 public:
  // `folder` ends in the path separator.
  explicit ScratchFolderPlatform(std::string folder)
      : PlatformWrapper(SystemPlatform()), folder_(std::move(folder)) {}
  std::string ExecutableFolder() override { return folder_; }
  std::vector<std::string> UserDataFolders() override { return {folder_}; }
  ClaimResult ClaimSingleInstance(const std::string&) override { return ClaimResult::kClaimed; }

 private:
  std::string folder_;
};

}  // namespace kestrova
