#include "files/boot_file.h"

#include <optional>
#include <string>
#include <string_view>

#include "files/app_folder.h"
#include "files/file_system.h"
#include "files/file_text.h"
#include "files/session_log.h"
#include "platform/platform.h"
#include "version.h"

namespace kestrova {
namespace {

// Far longer than any identity a system gives; a longer one is none.
constexpr size_t kMaxIdentity = 128;

bool IsUsableIdentity(std::string_view identity) {
  return identity.size() <= kMaxIdentity && identity.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

std::string BootFilePath() { return AppFolder() + kAppTitle + ".boot"; }

std::string BootFileText(std::string_view identity, std::string_view record) {
  std::string text(IsUsableIdentity(identity) ? identity : std::string_view());
  text += "\r\n";
  text += record;
  return text;
}

std::optional<RememberedBoot> ReadBootFileText(std::string_view text) {
  const size_t identity_end = text.find("\r\n");
  if (identity_end == std::string_view::npos) return std::nullopt;
  const std::string_view record = text.substr(identity_end + 2);
  // One record with its CR LF, nothing after it.
  if (record.size() < 2 || record.substr(record.size() - 2) != "\r\n" ||
      record.substr(0, record.size() - 2).find_first_of("\r\n") != std::string_view::npos) {
    return std::nullopt;
  }
  const auto read = ReadSessionRecord(record.substr(0, record.size() - 2));
  if (!read) return std::nullopt;
  return RememberedBoot{std::string(text.substr(0, identity_end)), std::string(record),
                        read->start};
}

std::optional<RememberedBoot> RememberedBootNow() {
  std::string text;
  if (ReadWholeFile(BootFilePath(), text) != FileRead::kRead) return std::nullopt;
  return ReadBootFileText(text);
}

bool RememberBoot(std::string_view identity, std::string_view record) {
  const std::string path = BootFilePath();
  const std::string text = BootFileText(identity, record);
  Platform& platform = CurrentPlatform();
  std::optional<uint64_t> size;
  {
    InputFile file(path);
    if (file.is_open()) size = file.Size();
  }
  const bool written = size == text.size() && InsideOneSector(0, text.size())
                           ? platform.OverwriteFileAt(path, 0, text)
                           : platform.ReplaceFile(path, text);
  if (!written && size) RemoveFile(path);
  return written;
}

}  // namespace kestrova
