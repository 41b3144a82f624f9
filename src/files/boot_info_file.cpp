// The companion file: a line per boot, written as the log's record is, with
// the same writers (links, modes, groups and shared folders as for the
// log), read a part at a time.
//
// The running boot's line keeps its length from minute to minute, so its
// write is one positioned write of the bytes that changed; the line's pad
// puts them inside one sector, which a power cut leaves old or new. A new
// boot's line is appended; an append a crash cut short is the file's last,
// unreadable line, which the next append writes over. Every other write is
// a whole-file replace, old or new.

#include "files/boot_info_file.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "clock/awake_clock.h"
#include "core/values.h"
#include "files/app_folder.h"
#include "files/boot_file.h"
#include "files/file_system.h"
#include "platform/platform.h"
#include "version.h"

namespace kestrova {
namespace {

constexpr size_t kLongestText = 128;
constexpr size_t kFieldCount = 10;
constexpr size_t kSecondsWidth = 10;
constexpr size_t kSleepsWidth = 6;
constexpr size_t kEndWidth = 7;

bool NeedsEscape(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '%' || c == ',' || byte < 0x20 || byte == 0x7F;
}

std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text.substr(0, kLongestText)) {
    if (NeedsEscape(c)) {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescaped(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    if (i + 2 >= field.size()) return std::nullopt;
    const int high = HexValue(field[i + 1]);
    const int low = HexValue(field[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (out.size() > kLongestText) return std::nullopt;
  return out;
}

// A count in `width` digits, zero-padded; dashes when unknown. A value
// beyond the width is written as the widest.
std::string FixedNumber(std::optional<int64_t> value, size_t width) {
  if (!value || *value < 0) return std::string(width, '-');
  std::string digits = std::to_string(*value);
  if (digits.size() > width) return std::string(width, '9');
  return std::string(width - digits.size(), '0') + digits;
}

// nullopt for dashes; false when the field is neither.
bool ReadFixedNumber(std::string_view field, size_t width, std::optional<int64_t>& value) {
  if (field.size() != width) return false;
  if (field.find_first_not_of('-') == std::string_view::npos) {
    value.reset();
    return true;
  }
  if (field.find_first_not_of("0123456789") != std::string_view::npos) return false;
  int64_t number = 0;
  for (char c : field) number = number * 10 + (c - '0');
  value = number;
  return true;
}

std::string_view TrimmedRight(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool IsStartField(std::string_view field) {
  if (field.size() < 3 || field.front() != '#' || field.back() != '#') return false;
  try {
    CheckDateTimeLiteral(field.substr(1, field.size() - 2));
    return true;
  } catch (...) {
    return false;
  }
}

// The line this process wrote last for its boot, and where.
struct OwnLine {
  std::string start;
  uint64_t offset = 0;
  std::string line;  // with its CR LF
  size_t pad = 0;
};

std::optional<OwnLine>& Own() {
  static std::optional<OwnLine> own;
  return own;
}

// A line of `text` with its offset in the file and its bytes, line end included.
struct FoundLine {
  uint64_t offset = 0;
  std::string bytes;
  BootInfo info;
};

// The last line of `text` (which begins at `text_offset` of the file, at a
// line start) holding the boot that started at `start`; a line of another
// boot the system names with the same start is not it.
std::optional<FoundLine> FindBootLine(std::string_view text, uint64_t text_offset,
                                      std::string_view start, std::string_view identity) {
  std::optional<FoundLine> found;
  size_t at = text_offset == 0 ? ByteOrderMarkLength(text) : 0;
  while (at < text.size()) {
    const size_t line_end = text.find('\n', at);
    const size_t next = line_end == std::string_view::npos ? text.size() : line_end + 1;
    std::string_view line = text.substr(at, next - at);
    std::string_view content = line;
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
      content.remove_suffix(1);
    }
    if (content.substr(0, start.size()) == start) {
      std::optional<BootInfo> info = ReadBootInfoLine(content);
      if (info && info->start == start &&
          (identity.empty() || info->facts.identity.empty() || info->facts.identity == identity)) {
        found = FoundLine{text_offset + at, std::string(line), std::move(*info)};
      }
    }
    at = next;
  }
  return found;
}

std::optional<FoundLine> FindInEnds(const FileEnds& ends, std::string_view start,
                                    std::string_view identity) {
  std::optional<FoundLine> found = FindBootLine(ends.end, ends.end_offset, start, identity);
  if (!found) found = FindBootLine(ends.head, 0, start, identity);
  return found;
}

// `line` written over `old_line` (of the same length) at `offset`: only the
// bytes that differ, when they lie inside one sector.
bool OverwriteChanged(const std::string& path, uint64_t offset, std::string_view old_line,
                      std::string_view line) {
  if (old_line.size() != line.size()) return false;
  size_t first = 0;
  while (first < line.size() && line[first] == old_line[first]) ++first;
  if (first == line.size()) return true;
  size_t last = line.size() - 1;
  while (line[last] == old_line[last]) --last;
  const size_t length = last + 1 - first;
  if (!InsideOneSector(offset + first, length)) return false;
  return CurrentPlatform().OverwriteFileAt(path, offset + first, line.substr(first, length));
}

// The whole file anew with the boot's line (the last of its start) replaced
// or, when it has none, appended; swapped in whole.
bool ReplaceWithLine(const std::string& path, const BootInfo& info, OwnLine& written) {
  std::string text;
  if (ReadWholeFile(path, text) == FileRead::kFailed) return false;
  const std::optional<FoundLine> found = FindBootLine(text, 0, info.start, info.facts.identity);
  size_t at;
  size_t length;
  if (found) {
    at = static_cast<size_t>(found->offset);
    length = found->bytes.size();
  } else {
    // After the last whole line: a line an append left unfinished goes.
    at = text.rfind('\n');
    at = at == std::string::npos ? ByteOrderMarkLength(text) : at + 1;
    const std::string_view rest = TrimmedRight(std::string_view(text).substr(at));
    if (ReadBootInfoLine(rest.substr(0, rest.find('\r')))) {
      text += "\r\n";
      at = text.size();
    }
    length = text.size() - at;
  }
  const size_t pad = BootInfoPad(info, at);
  const std::string line = BootInfoLine(info, pad);
  text.replace(at, length, line);
  if (!CurrentPlatform().ReplaceFile(path, text)) return false;
  written = OwnLine{info.start, at, line, pad};
  return true;
}

}  // namespace

std::string BootInfoPath() { return AppFolder() + kAppTitle + ".bootinfo"; }

std::string BootInfoLine(const BootInfo& info, size_t pad) {
  const BootFacts& facts = info.facts;
  std::string line = info.start;
  line += ',';
  line += Escaped(facts.identity);
  line += ',';
  line += BootTypeWord(facts.boot_type);
  line += ',';
  line += Escaped(facts.kernel);
  line += ',';
  line += Escaped(facts.end_reason);
  line += ',';
  line.append(pad, ' ');
  line += ',';
  line += FixedNumber(facts.awake_seconds, kSecondsWidth);
  line += ',';
  line += FixedNumber(facts.asleep_seconds, kSecondsWidth);
  line += ',';
  line += FixedNumber(facts.sleeps, kSleepsWidth);
  line += ',';
  const std::string_view end = BootEndWord(facts.ended);
  line += end;
  line.append(kEndWidth - std::min(kEndWidth, end.size()), ' ');
  line += "\r\n";
  return line;
}

size_t BootInfoChangingAt(std::string_view line) {
  return line.size() - 2 - kBootInfoChangingBytes;
}

size_t BootInfoPad(const BootInfo& info, uint64_t offset) {
  const uint64_t changing = offset + BootInfoChangingAt(BootInfoLine(info));
  size_t pad = 0;
  while (!InsideOneSector(changing + pad, kBootInfoChangingBytes)) ++pad;
  return pad;
}

std::optional<BootInfo> ReadBootInfoLine(std::string_view line) {
  if (line.size() > kLongestBootInfoLine) return std::nullopt;
  std::string_view fields[kFieldCount];
  size_t count = 0;
  for (std::string_view rest = line;; ++count) {
    const size_t comma = rest.find(',');
    if (count == kFieldCount) return std::nullopt;
    fields[count] = rest.substr(0, comma);
    if (comma == std::string_view::npos) {
      ++count;
      break;
    }
    rest.remove_prefix(comma + 1);
  }
  if (count != kFieldCount || !IsStartField(fields[0])) return std::nullopt;
  BootInfo info;
  info.start = std::string(fields[0]);
  BootFacts& facts = info.facts;
  const std::optional<BootType> type = BootTypeFromWord(fields[2]);
  std::optional<std::string> identity = Unescaped(fields[1]);
  std::optional<std::string> kernel = Unescaped(fields[3]);
  std::optional<std::string> reason = Unescaped(fields[4]);
  const std::optional<BootEnd> end = BootEndFromWord(TrimmedRight(fields[9]));
  std::optional<int64_t> sleeps;
  if (!type || !identity || !kernel || !reason || !end || fields[9].size() != kEndWidth ||
      fields[5].find_first_not_of(' ') != std::string_view::npos ||
      !ReadFixedNumber(fields[6], kSecondsWidth, facts.awake_seconds) ||
      !ReadFixedNumber(fields[7], kSecondsWidth, facts.asleep_seconds) ||
      !ReadFixedNumber(fields[8], kSleepsWidth, sleeps)) {
    return std::nullopt;
  }
  facts.identity = std::move(*identity);
  facts.boot_type = *type;
  facts.kernel = std::move(*kernel);
  facts.end_reason = std::move(*reason);
  if (sleeps) facts.sleeps = static_cast<int32_t>(*sleeps);
  facts.ended = *end;
  return info;
}

FileRead ReadBootInfoFile(const std::string& path, const std::function<void(BootInfo&&)>& each) {
  std::string unfinished;
  bool too_long = false;
  bool first = true;
  const auto line = [&](std::string_view text) {
    if (first) {
      text.remove_prefix(ByteOrderMarkLength(text));
      first = false;
    }
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (std::optional<BootInfo> info = ReadBootInfoLine(text)) each(std::move(*info));
  };
  const FileRead read = ReadFileInParts(path, 64 * 1024, [&](std::string_view part) {
    while (!part.empty()) {
      const size_t line_end = part.find('\n');
      const std::string_view piece = part.substr(0, line_end);
      if (!too_long && unfinished.size() + piece.size() <= kLongestBootInfoLine + 1) {
        unfinished.append(piece);
      } else {
        too_long = true;
        unfinished.clear();
      }
      if (line_end == std::string_view::npos) break;
      if (!too_long) line(unfinished);
      unfinished.clear();
      too_long = false;
      part.remove_prefix(line_end + 1);
    }
    return true;
  });
  if (!too_long && !unfinished.empty()) line(unfinished);
  return read;
}

std::optional<BootFacts> StoredBootInfo(DateTime start) {
  try {
    FileEnds ends;
    if (!ReadFileEnds(BootInfoPath(), ends)) return std::nullopt;
    std::optional<FoundLine> found = FindInEnds(ends, DateTimeLiteral(start), {});
    if (!found) return std::nullopt;
    return std::move(found->info.facts);
  } catch (...) {
    return std::nullopt;
  }
}

bool WriteBootInfo(DateTime start, const BootFacts& facts) {
  try {
    const std::string path = BootInfoPath();
    const BootInfo info{DateTimeLiteral(start), facts};
    auto& own = Own();

    // Its own line where it wrote it, with the least reading.
    if (own && own->start == info.start) {
      const std::string line = BootInfoLine(info, own->pad);
      std::string on_disk(own->line.size(), '\0');
      InputFile in(path);
      if (line.size() == own->line.size() && in.ReadAt(own->offset, on_disk) &&
          on_disk == own->line && OverwriteChanged(path, own->offset, own->line, line)) {
        own->line = line;
        return true;
      }
    }

    FileEnds ends;
    // A file that is there but cannot be read is not replaced.
    if (!ReadFileEnds(path, ends)) return false;
    OwnLine written;
    if (const std::optional<FoundLine> found = FindInEnds(ends, info.start, facts.identity)) {
      const size_t pad = BootInfoPad(info, found->offset);
      const std::string line = BootInfoLine(info, pad);
      if (OverwriteChanged(path, found->offset, found->bytes, line)) {
        own = OwnLine{info.start, found->offset, line, pad};
        return true;
      }
    } else if (ends.exists) {
      // Appended after the last whole line. What follows that is a line a
      // crash cut short (written over), or a whole one without its line
      // end (ended first).
      uint64_t at = ends.size;
      std::string bytes;
      const size_t last_end = ends.end.rfind('\n');
      if (last_end != std::string::npos || ends.end_offset == 0) {
        const size_t from =
            last_end == std::string::npos ? ByteOrderMarkLength(ends.end) : last_end + 1;
        std::string_view rest = std::string_view(ends.end).substr(from);
        if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        if (rest.empty() || !ReadBootInfoLine(rest)) {
          at = ends.end_offset + from;
        } else {
          bytes = ends.end.back() == '\r' ? "\n" : "\r\n";
        }
      } else {
        bytes = "\r\n";  // the window is all one line: it is ended
      }
      const uint64_t line_at = at + bytes.size();
      const size_t pad = BootInfoPad(info, line_at);
      const std::string line = BootInfoLine(info, pad);
      if (CurrentPlatform().WriteFileTail(path, at, bytes + line)) {
        own = OwnLine{info.start, line_at, line, pad};
        return true;
      }
    }
    if (!ReplaceWithLine(path, info, written)) return false;
    own = std::move(written);
    return true;
  } catch (...) {
    return false;
  }
}

void WriteRunningBootInfo(DateTime start) {
  try {
    if (!Own()) {
      // An earlier process of this boot counted the sleeps before this
      // one started.
      const std::optional<BootFacts> stored = StoredBootInfo(start);
      if (stored && stored->sleeps && stored->identity == CurrentPlatform().BootIdentity()) {
        BootAwakeClock().TakeEarlierCount(*stored->sleeps, stored->asleep_seconds.value_or(0));
      }
    }
    WriteBootInfo(start, LiveBootFacts());
  } catch (...) {
  }
}

namespace {

// What is known of a boot: the new facts, and the old where the new lack
// one. A past boot is no longer running.
BootFacts Merged(const BootFacts& old_facts, const BootFacts& new_facts) {
  BootFacts facts = new_facts;
  if (facts.identity.empty()) facts.identity = old_facts.identity;
  if (!facts.awake_seconds) facts.awake_seconds = old_facts.awake_seconds;
  if (!facts.asleep_seconds) facts.asleep_seconds = old_facts.asleep_seconds;
  if (!facts.sleeps) facts.sleeps = old_facts.sleeps;
  if (facts.ended == BootEnd::kUnknown && old_facts.ended != BootEnd::kRunning) {
    facts.ended = old_facts.ended;
  }
  if (facts.boot_type == BootType::kUnknown) facts.boot_type = old_facts.boot_type;
  if (facts.kernel.empty()) facts.kernel = old_facts.kernel;
  if (facts.end_reason.empty()) facts.end_reason = old_facts.end_reason;
  return facts;
}

}  // namespace

bool StoreBootInfos(const std::vector<BootInfo>& infos) {
  try {
    if (infos.empty()) return true;
    const std::string path = BootInfoPath();
    std::string text;
    if (ReadWholeFile(path, text) == FileRead::kFailed) return false;
    const std::string running = CurrentPlatform().BootIdentity();
    std::unordered_map<std::string, size_t> wanted;
    for (size_t i = 0; i < infos.size(); ++i) wanted[infos[i].start] = i;
    std::vector<bool> stored(infos.size(), false);

    std::string result;
    result.reserve(text.size() + infos.size() * 96);
    std::optional<size_t> running_line;  // where the running boot's line begins in `result`
    size_t at = ByteOrderMarkLength(text);
    result.append(text, 0, at);
    while (at < text.size()) {
      const size_t line_end = text.find('\n', at);
      const size_t next = line_end == std::string::npos ? text.size() : line_end + 1;
      std::string_view content = std::string_view(text).substr(at, next - at);
      while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
        content.remove_suffix(1);
      }
      const std::optional<BootInfo> info = ReadBootInfoLine(content);
      const auto match = info ? wanted.find(info->start) : wanted.end();
      const bool is_running = info && !running.empty() && info->facts.identity == running;
      if (is_running) running_line = result.size();
      if (match != wanted.end() && !is_running) {
        const BootInfo& found = infos[match->second];
        result += BootInfoLine(BootInfo{found.start, Merged(info->facts, found.facts)});
        stored[match->second] = true;
      } else {
        result.append(text, at, next - at);
        // A last line without its line end is ended, so no two share a line.
        if (line_end == std::string::npos && !content.empty()) result += "\r\n";
      }
      at = next;
    }
    std::string added;
    for (size_t i = 0; i < infos.size(); ++i) {
      if (stored[i] || wanted[infos[i].start] != i) continue;
      BootFacts facts = infos[i].facts;
      if (facts.ended == BootEnd::kRunning) facts.ended = BootEnd::kUnknown;
      added += BootInfoLine(BootInfo{infos[i].start, facts});
    }
    // The running boot's line stays the last, where its writer looks.
    if (running_line) {
      result.insert(*running_line, added);
    } else {
      result += added;
    }
    if (result == text) return true;
    if (!CurrentPlatform().ReplaceFile(path, result)) return false;
    Own().reset();  // its place may have moved
    return true;
  } catch (...) {
    return false;
  }
}

void ForgetOwnBootInfoLine() { Own().reset(); }

}  // namespace kestrova
