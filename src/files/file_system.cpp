#include "files/file_system.h"

#include <string>

#include "platform/paths.h"
#include "platform/platform.h"

namespace kestrova {

PathType TypeOfPath(const std::string& path) {
  if (path.empty()) return PathType::kMissing;
  return CurrentPlatform().TypeOfPath(path);
}

bool PathExists(const std::string& path) {
  const PathType type = TypeOfPath(path);
  return type != PathType::kMissing && type != PathType::kUnknown;
}

bool CreateFolders(const std::string& folder) { return CreateFolders(CurrentPlatform(), folder); }

bool CanCreateFileIn(const std::string& folder) {
  if (!IsFolder(folder)) return false;
  return CurrentPlatform().CanCreateFileIn(
      IsPathSeparator(folder.back()) ? folder : folder + kPathSeparator);
}

bool CanOpenForUpdate(const std::string& path) { return CurrentPlatform().CanOpenForUpdate(path); }

bool RemoveFile(const std::string& path) { return CurrentPlatform().RemoveFile(path); }

InputFile::InputFile(const std::string& path) : file_(CurrentPlatform().OpenForReading(path)) {}

InputFile::~InputFile() = default;

bool InputFile::is_open() const { return file_ != nullptr; }

std::optional<uint64_t> InputFile::Size() {
  if (file_ == nullptr) return std::nullopt;
  return file_->Size();
}

bool InputFile::ReadAt(uint64_t offset, std::string& bytes) {
  if (file_ == nullptr || !file_->Seek(offset)) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const std::optional<size_t> count = file_->Read(bytes.data() + done, bytes.size() - done);
    if (!count || *count == 0) return false;
    done += *count;
  }
  return true;
}

bool InputFile::ReadToEnd(std::string& text) {
  if (file_ == nullptr) return false;
  char buffer[1 << 16];
  for (;;) {
    const std::optional<size_t> count = file_->Read(buffer, sizeof buffer);
    if (!count) return false;
    if (*count == 0) return true;
    text.append(buffer, *count);
  }
}

size_t InputFile::ReadSome(char* data, size_t size) {
  const std::optional<size_t> count = file_ ? file_->Read(data, size) : std::nullopt;
  if (!count) {
    failed_ = true;
    return 0;
  }
  return *count;
}

bool ReadFileEnds(const std::string& path, FileEnds& ends) {
  ends = FileEnds{};
  const PathType type = TypeOfPath(path);
  if (type == PathType::kMissing) return true;
  if (type != PathType::kFile) return false;
  InputFile in(path);
  const std::optional<uint64_t> size = in.Size();
  if (!size) return false;
  ends.exists = true;
  ends.size = *size;
  if (*size <= 2 * kFileWindowBytes) {
    ends.end.resize(static_cast<size_t>(*size));
    return in.ReadAt(0, ends.end);
  }
  ends.head.resize(kFileWindowBytes);
  ends.end.resize(kFileWindowBytes);
  ends.end_offset = *size - kFileWindowBytes;
  if (!in.ReadAt(0, ends.head) || !in.ReadAt(ends.end_offset, ends.end)) return false;
  ends.head.resize(ends.head.find_last_of('\n') + 1);  // npos + 1: none
  const size_t first_line_end = ends.end.find('\n');
  const size_t cut = first_line_end == std::string::npos ? ends.end.size() : first_line_end + 1;
  ends.end.erase(0, cut);
  ends.end_offset += cut;
  return true;
}

}  // namespace kestrova
