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

namespace kestrova {

size_t ByteOrderMarkLength(std::string_view text) {
  return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

void ForEachLine(std::string_view text,
                 const std::function<bool(std::string_view line, size_t offset)>& line) {
  size_t begin = ByteOrderMarkLength(text);
  while (begin < text.size()) {
    size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view current = text.substr(begin, end - begin);
    if (current.find_first_not_of(" \t") != std::string_view::npos && !line(current, begin)) {
      return;
    }
    // One line end: CR LF, or a lone CR or LF.
    if (end < text.size()) {
      const bool carriage_return = text[end] == '\r';
      ++end;
      if (carriage_return && end < text.size() && text[end] == '\n') ++end;
    }
    begin = end;
  }
}

}  // namespace kestrova
