// The companion file's reader over any bytes: it must end quietly on
// whatever it finds; read a part at a time from the file it must find the
// same boots as line by line; and every line it reads must be written back
// by the writer's layout as a line that reads the same.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/boot_info_file.h"
#include "files/file_text.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// One file in memory for every input, by a path the reader can open.
const std::string& ScratchPath() {
  static const std::string path =
      "/proc/self/fd/" + std::to_string(memfd_create("boot_info_fuzz", 0));
  return path;
}

bool WriteScratch(std::string_view bytes) {
  static const int fd = std::stoi(ScratchPath().substr(ScratchPath().rfind('/') + 1));
  if (ftruncate(fd, 0) != 0) return false;
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t written =
        pwrite(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
    if (written <= 0) return false;
    at += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Line by line: lines end in LF, a CR before it is no part of the line,
  // a byte-order mark is no part of the first.
  std::vector<kestrova::BootInfo> by_lines;
  std::string_view rest = text.substr(kestrova::ByteOrderMarkLength(text));
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto info = kestrova::ReadBootInfoLine(line)) {
      // Written back, it reads the same, at its fixed widths.
      const std::string again = kestrova::BootInfoLine(*info, 0);
      Check(again.size() <= kestrova::kLongestBootInfoLine + 2);
      const auto reread = kestrova::ReadBootInfoLine(again.substr(0, again.size() - 2));
      Check(reread && *reread == *info);
      Check(kestrova::BootInfoChangingAt(again) + kestrova::kBootInfoChangingBytes + 2 ==
            again.size());
      by_lines.push_back(std::move(*info));
    }
  }

  if (!WriteScratch(text)) return 0;
  std::vector<kestrova::BootInfo> from_file;
  const kestrova::FileRead read = kestrova::ReadBootInfoFile(
      ScratchPath(), [&](kestrova::BootInfo&& info) { from_file.push_back(std::move(info)); });
  Check(read == kestrova::FileRead::kRead);
  Check(from_file == by_lines);
  return 0;
}
