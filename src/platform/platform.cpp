#include "platform/platform.h"

#include <memory>

namespace kestrova {
namespace {

Platform* g_override = nullptr;
bool g_read_only = false;

// A platform whose writes and removals of files fail, changing nothing.
class ReadOnlyPlatform final : public PlatformWrapper {
 public:
  explicit ReadOnlyPlatform(Platform& target) : PlatformWrapper(target) {}
  Platform* target() const { return &target_; }
  bool ReplaceFile(const std::string&, std::string_view) override { return false; }
  bool OverwriteFileAt(const std::string&, uint64_t, std::string_view) override { return false; }
  bool WriteFileTail(const std::string&, uint64_t, std::string_view) override { return false; }
  bool RemoveFile(const std::string&) override { return false; }
};

}  // namespace

Platform& CurrentPlatform() {
  Platform& platform = g_override ? *g_override : SystemPlatform();
  if (!g_read_only) return platform;
  // Made again only when a test sets another platform.
  static std::unique_ptr<ReadOnlyPlatform> read_only;
  if (read_only == nullptr || read_only->target() != &platform) {
    read_only = std::make_unique<ReadOnlyPlatform>(platform);
  }
  return *read_only;
}

void SetPlatformForTesting(Platform* platform) { g_override = platform; }

void StopWritingFiles() { g_read_only = true; }

bool FilesAreReadOnly() { return g_read_only; }

void ResumeWritingFilesForTesting() { g_read_only = false; }

}  // namespace kestrova
