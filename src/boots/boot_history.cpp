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
  while (!text.empty()) {
    const std::string_view line = TakeLine(text, LineEnds::kKept);
    lines.push_back({line, LineStart(line)});
  }
  return lines;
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

// The records of the boots the log does not hold, in start order: a boot
// whose start lies within the tolerance of a start the log (or an earlier
// boot of the list) holds is there already.
std::vector<NewRecord> ChooseNewRecords(const std::vector<LogLine>& lines,
                                        std::vector<Boot> boots) {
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
  return records;
}

// For each record, the index of the line it goes before: the first line
// that starts later than it, else lines.size(), after every line; never
// past `last_position`.
std::vector<size_t> PositionRecords(const std::vector<LogLine>& lines,
                                    const std::vector<NewRecord>& records, size_t last_position) {
  // The latest start up to each line only grows, so the lines split in two
  // for each start.
  std::vector<std::optional<DateTime>> latest_until(lines.size());
  std::optional<DateTime> latest;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].start && (!latest || *lines[i].start > *latest)) latest = lines[i].start;
    latest_until[i] = latest;
  }
  std::vector<size_t> positions;
  positions.reserve(records.size());
  for (const NewRecord& record : records) {
    const auto later =
        std::partition_point(latest_until.begin(), latest_until.end(),
                             [&](const auto& value) { return !value || *value <= record.start; });
    positions.push_back(std::min(static_cast<size_t>(later - latest_until.begin()), last_position));
  }
  return positions;
}

// The log with each record before the line its position names; `mark` (a
// byte-order mark or nothing) first, every line with its bytes.
MergedLog EmitMerged(std::string_view mark, std::string_view body,
                     const std::vector<LogLine>& lines, const std::vector<NewRecord>& records,
                     const std::vector<size_t>& positions) {
  MergedLog merged;
  size_t size = mark.size() + body.size() + 2;
  for (const NewRecord& record : records) size += record.text.size();
  merged.text.reserve(size);
  merged.text.append(mark);
  size_t next = 0;
  for (size_t i = 0; i <= lines.size(); ++i) {
    const bool at_end = i == lines.size();
    // Records after every line: a last line cut off mid-line is ended
    // first, as the writer does.
    if (at_end && next < records.size() && !body.empty() && body.back() != '\n' &&
        body.back() != '\r') {
      merged.text += "\r\n";
    }
    // Positions grow with the starts, which are in order.
    while (next < records.size() && positions[next] <= i) {
      merged.text += records[next].text;
      merged.added.push_back(records[next].boot);
      merged.records.push_back(records[next].text);
      ++next;
    }
    if (!at_end) merged.text.append(lines[i].text);
  }
  return merged;
}

}  // namespace

std::string BootRecordText(const Boot& boot) {
  const int64_t last_seen = std::max(boot.last_seen, boot.start);
  return SessionRecordText(LocalDateTimeAt(boot.start), LocalDateTimeAt(last_seen),
                           DurationText(static_cast<double>(last_seen - boot.start)));
}

MergedLog MergeBoots(std::string_view log, std::vector<Boot> boots, size_t running_boot_line) {
  // A byte-order mark belongs to the file, not to its first line: it stays
  // first whatever goes before that line.
  const std::string_view mark = log.substr(0, ByteOrderMarkLength(log));
  const std::string_view body = log.substr(mark.size());
  const std::vector<LogLine> lines = SplitLines(body);
  // The running boot's line, by its index: nothing goes after it, even
  // where a clock set wrong at its start put that start before a past boot's.
  size_t last_position = lines.size();
  for (size_t i = 0, offset = mark.size(); i < lines.size(); offset += lines[i].text.size(), ++i) {
    if (offset == running_boot_line) last_position = i;
  }
  const std::vector<NewRecord> records = ChooseNewRecords(lines, std::move(boots));
  return EmitMerged(mark, body, lines, records, PositionRecords(lines, records, last_position));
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
