#include "files/file_text.h"

#include <cstring>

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

namespace {

// Where the first line of `text` ends: its first CR or LF, or npos. Two
// memchr calls, as the scan of a long log spends its time here.
size_t FirstLineEnd(std::string_view text) {
  const void* found_lf = std::memchr(text.data(), '\n', text.size());
  const size_t lf = found_lf == nullptr
                        ? text.size()
                        : static_cast<size_t>(static_cast<const char*>(found_lf) - text.data());
  const void* found_cr = std::memchr(text.data(), '\r', lf);
  if (found_cr != nullptr)
    return static_cast<size_t>(static_cast<const char*>(found_cr) - text.data());
  return lf < text.size() ? lf : std::string_view::npos;
}

}  // namespace

std::string_view TakeLine(std::string_view& text, LineEnds ends) {
  const size_t end = FirstLineEnd(text);
  if (end == std::string_view::npos) {
    const std::string_view line = text;
    text = {};
    return line;
  }
  // A CR LF pair is one line end.
  size_t next = end + 1;
  if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  const std::string_view line = text.substr(0, ends == LineEnds::kKept ? next : end);
  text.remove_prefix(next);
  return line;
}

}  // namespace kestrova
