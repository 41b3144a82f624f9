#include "files/file_text.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace kestrova {

FileRead ReadWholeFile(const std::string& path, std::string& text) {
  text.clear();
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return FileRead::kMissing;
  // Only a regular file: a folder cannot be read, and a pipe could block forever.
  if (error || status.type() != std::filesystem::file_type::regular) return FileRead::kFailed;

  std::ifstream in(path, std::ios::binary);
  if (!in) return FileRead::kFailed;
  // One allocation for the whole file: growing the text as it is read costs
  // more than a scan of a full log.
  const auto size = std::filesystem::file_size(path, error);
  if (!error) text.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    text.clear();
    return FileRead::kFailed;
  }
  return FileRead::kRead;
}

}  // namespace kestrova
