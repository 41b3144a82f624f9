#include "boots/boot_history.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "clock/Time_Functions.h"
#include "core/date_time.h"
#include "core/values.h"
#include "files/File_Functions.h"
#include "files/file_text.h"
#include "platform/platform.h"

namespace kestrova {
namespace {

// The system's record of a boot comes a few seconds after its instant, and
// the clock may have been corrected since: a minute covers both.
constexpr int64_t kCurrentBootMargin = 60;

DateTime LocalDateTimeAt(int64_t unix_seconds) {
  return ToDateTime(CurrentPlatform().LocalTimeAt(unix_seconds));
}

// A line of the log: its bytes (line end included) and, when its first field
// is a date-time literal, its start.
struct LogLine {
  std::string_view text;
  std::optional<DateTime> start;
};

std::optional<DateTime> LineStart(std::string_view line) {
  try {
    FieldReader reader(line);
    return reader.ReadDateTime();
  } catch (const ConversionError&) {
    return std::nullopt;  // a damaged or blank line: it holds no boot
  }
}

// Lines end in CR LF, a lone CR or a lone LF; the last may have no end.
std::vector<LogLine> SplitLines(std::string_view text) {
  std::vector<LogLine> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) {
      end = text.size();
    } else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      end += 2;
    } else {
      end += 1;
    }
    const std::string_view line = text.substr(begin, end - begin);
    lines.push_back({line, LineStart(line)});
    begin = end;
  }
  return lines;
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// True when a start in `sorted` lies within the same-boot tolerance of `start`.
bool HoldsBoot(const std::vector<DateTime>& sorted, DateTime start) {
  const auto next = std::lower_bound(sorted.begin(), sorted.end(), start);
  if (next != sorted.end() && SameSession(*next, start)) return true;
  return next != sorted.begin() && SameSession(*std::prev(next), start);
}

struct NewRecord {
  Boot boot;
  DateTime start;
  std::string text;
};

}  // namespace

std::string BootRecordText(const Boot& boot) {
  const int64_t last_seen = std::max(boot.last_seen, boot.start);
  return SessionRecordText(LocalDateTimeAt(boot.start), LocalDateTimeAt(last_seen),
                           DurationText(static_cast<double>(last_seen - boot.start)));
}

MergedLog MergeBoots(std::string_view log, std::vector<Boot> boots) {
  // A byte-order mark belongs to the file, not to its first line: it stays
  // first whatever goes before that line.
  const std::string_view mark = log.substr(0, ByteOrderMarkLength(log));
  const std::string_view body = log.substr(mark.size());
  const std::vector<LogLine> lines = SplitLines(body);

  std::vector<DateTime> held;
  for (const LogLine& line : lines) {
    if (line.start) held.push_back(*line.start);
  }
  std::sort(held.begin(), held.end());

  std::stable_sort(boots.begin(), boots.end(),
                   [](const Boot& a, const Boot& b) { return a.start < b.start; });
  std::vector<NewRecord> records;
  for (const Boot& boot : boots) {
    NewRecord record{boot, 0, {}};
    try {
      record.start = LocalDateTimeAt(boot.start);
      record.text = BootRecordText(boot);
    } catch (const std::exception&) {
      continue;  // a time no literal can hold: not a boot this log can keep
    }
    if (HoldsBoot(held, record.start)) continue;
    held.insert(std::upper_bound(held.begin(), held.end(), record.start), record.start);
    records.push_back(std::move(record));
  }

  // New records go no further than the last line: the index of the line
  // each goes before, found through the latest start up to each line.
  size_t last_line = lines.size();
  for (size_t i = lines.size(); i > 0; --i) {
    if (!IsBlankLine(lines[i - 1].text)) {
      last_line = i - 1;
      break;
    }
  }
  std::vector<std::optional<DateTime>> latest_until(last_line);
  std::optional<DateTime> latest;
  for (size_t i = 0; i < last_line; ++i) {
    if (lines[i].start && (!latest || *lines[i].start > *latest)) latest = lines[i].start;
    latest_until[i] = latest;
  }
  const auto position_of = [&](DateTime start) {
    // The latest start only grows, so the lines split in two.
    const auto later =
        std::partition_point(latest_until.begin(), latest_until.end(),
                             [&](const auto& value) { return !value || *value <= start; });
    return static_cast<size_t>(later - latest_until.begin());
  };

  MergedLog merged;
  size_t size = log.size() + 2;
  for (const NewRecord& record : records) size += record.text.size();
  merged.text.reserve(size);
  merged.text.append(mark);
  size_t next = 0;
  for (size_t i = 0; i <= lines.size(); ++i) {
    const bool at_end = i == lines.size();
    // Records follow every line only when no line holds anything; a last
    // line cut off mid-line is ended first, as the writer does.
    if (at_end && next < records.size() && !body.empty() && body.back() != '\n' &&
        body.back() != '\r') {
      merged.text += "\r\n";
    }
    while (next < records.size() && (at_end || position_of(records[next].start) <= i)) {
      merged.text += records[next].text;
      merged.added.push_back(records[next].boot);
      merged.records.push_back(records[next].text);
      ++next;
    }
    if (!at_end) merged.text.append(lines[i].text);
  }
  return merged;
}

std::vector<Boot> WithoutCurrentBoot(std::vector<Boot> boots, int64_t boot_instant) {
  std::erase_if(boots,
                [&](const Boot& boot) { return boot.start >= boot_instant - kCurrentBootMargin; });
  return boots;
}

int64_t CurrentBootInstant() {
  Platform& platform = CurrentPlatform();
  return FloorDivide(platform.UnixMilliseconds() - platform.TickMilliseconds(), 1000);
}

}  // namespace kestrova
