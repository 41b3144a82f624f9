#include "files/file_text.h"

#include "files/file_system.h"

namespace kestrova {

FileRead ReadWholeFile(const std::string& path, std::string& text) {
  text.clear();
  const PathType type = TypeOfPath(path);
  if (type == PathType::kMissing) return FileRead::kMissing;
  // Only a regular file: a folder cannot be read, and a pipe could block forever.
  if (type != PathType::kFile) return FileRead::kFailed;

  InputFile in(path);
  if (!in.is_open()) return FileRead::kFailed;
  // One allocation for the whole file: growing the text as it is read costs
  // more than a scan of a full log.
  if (const auto size = in.Size()) text.reserve(static_cast<size_t>(*size));
  if (!in.ReadToEnd(text)) {
    text.clear();
    return FileRead::kFailed;
  }
  return FileRead::kRead;
}

FileRead ReadFileInParts(const std::string& path, size_t part_bytes,
                         const std::function<bool(std::string_view part)>& part) {
  const PathType type = TypeOfPath(path);
  if (type == PathType::kMissing) return FileRead::kMissing;
  if (type != PathType::kFile) return FileRead::kFailed;

  InputFile in(path);
  if (!in.is_open()) return FileRead::kFailed;
  std::string buffer(part_bytes, '\0');
  for (;;) {
    const size_t count = in.ReadSome(buffer.data(), buffer.size());
    if (count == 0) break;
    if (!part(std::string_view(buffer.data(), count))) return FileRead::kRead;
  }
  return in.failed() ? FileRead::kFailed : FileRead::kRead;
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
