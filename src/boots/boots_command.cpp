// --boots: the log read a part at a time, the companion's facts looked up
// by each record's start.
#include "boots/boots_command.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "clock/Time_Functions.h"
#include "core/boot_facts.h"
#include "core/values.h"
#include "files/File_Functions.h"
#include "files/boot_file.h"
#include "files/file_text.h"
#include "i18n/translate.h"
#include "platform/platform.h"
#include "stats/log_lines.h"

namespace kestrova {
namespace {

struct BootRow {
  DateTime start = 0;
  DateTime last_seen = 0;
  int64_t up_seconds = 0;
  BootFacts facts;
};

// "2024-03-10T09:00:00", or with `separator` ' ' and no seconds for people.
std::string TimeText(DateTime time, char separator = 'T', bool seconds = true) {
  const CivilTime c = ToCivilTime(time);
  char text[32];
  if (seconds) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d", c.year, c.month, c.day,
                  separator, c.hour, c.minute, c.second);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d", c.year, c.month, c.day, separator,
                  c.hour, c.minute);
  }
  return text;
}

std::string NumberOrNull(const std::optional<int64_t>& value, const char* none) {
  return value ? std::to_string(*value) : none;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::optional<int64_t> Sleeps(const BootFacts& facts) {
  return facts.sleeps ? std::optional<int64_t>(*facts.sleeps) : std::nullopt;
}

std::string JsonText(const std::vector<BootRow>& rows) {
  std::string text = "{\n  \"boots\": [";
  for (size_t i = 0; i < rows.size(); ++i) {
    const BootRow& row = rows[i];
    const BootFacts& f = row.facts;
    text += i == 0 ? "\n" : ",\n";
    text += "    {\"start\": \"" + TimeText(row.start) + "\", \"last_seen\": \"" +
            TimeText(row.last_seen) + "\", \"up_seconds\": " + std::to_string(row.up_seconds) +
            ", \"awake_seconds\": " + NumberOrNull(f.awake_seconds, "null") +
            ", \"asleep_seconds\": " + NumberOrNull(f.asleep_seconds, "null") +
            ", \"sleeps\": " + NumberOrNull(Sleeps(f), "null") + ", \"ended\": \"" +
            std::string(BootEndWord(f.ended)) + "\", \"boot_type\": " +
            (f.boot_type == BootType::kUnknown ? std::string("null")
                                               : JsonString(BootTypeWord(f.boot_type))) +
            ", \"kernel\": " + (f.kernel.empty() ? std::string("null") : JsonString(f.kernel)) +
            "}";
  }
  text += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

std::string CsvText(const std::vector<BootRow>& rows) {
  std::string text =
      "start,last_seen,up_seconds,awake_seconds,asleep_seconds,sleeps,ended,boot_type,kernel\n";
  for (const BootRow& row : rows) {
    const BootFacts& f = row.facts;
    text += TimeText(row.start) + ',' + TimeText(row.last_seen) + ',' +
            std::to_string(row.up_seconds) + ',' + NumberOrNull(f.awake_seconds, "") + ',' +
            NumberOrNull(f.asleep_seconds, "") + ',' + NumberOrNull(Sleeps(f), "") + ',' +
            std::string(BootEndWord(f.ended)) + ',' + std::string(BootTypeWord(f.boot_type)) + ',' +
            CsvField(f.kernel) + '\n';
  }
  return text;
}

// A duration in six characters at most: "23h59m", "99d23h", "12345d".
std::string ShortDuration(std::optional<int64_t> seconds) {
  if (!seconds) return "-";
  const int64_t minutes = *seconds / 60;
  const int64_t hours = minutes / 60;
  const int64_t days = hours / 24;
  char text[32];
  if (days == 0) {
    std::snprintf(text, sizeof text, "%" PRId64 "h%02" PRId64 "m", hours, minutes % 60);
  } else if (days < 100) {
    std::snprintf(text, sizeof text, "%" PRId64 "d%02" PRId64 "h", days, hours % 24);
  } else {
    std::snprintf(text, sizeof text, "%" PRId64 "d", std::min<int64_t>(days, 99999));
  }
  return text;
}

std::string_view ShortType(BootType type) {
  switch (type) {
    case BootType::kCold:
      // TRANSLATORS: the --boots table's "Type" column, at most 4 characters:
      // a start from off, a fast start-up, a resume from hibernation.
      return Tr("cold");
    case BootType::kFastStartup:
      return Tr("fast");
    case BootType::kHibernateResume:
      return Tr("hib");
    case BootType::kUnknown:
      break;
  }
  return "-";
}

// How a boot ended, in the words of the table for people.
std::string_view EndedWord(BootEnd end) {
  switch (end) {
    case BootEnd::kClean:
      // TRANSLATORS: the --boots table's "Ended" column, at most 7 characters:
      // how a boot ended (shut down properly, or not), still running, or not known.
      return TrC("boot ended", "clean");
    case BootEnd::kUnclean:
      return TrC("boot ended", "unclean");
    case BootEnd::kRunning:
      return TrC("boot ended", "running");
    case BootEnd::kUnknown:
      break;
  }
  return TrC("boot ended", "unknown");
}

// `text` padded with blanks to `width` characters (not bytes: a translation
// may hold letters of two bytes and more), on the left when `right`.
std::string Column(std::string_view text, size_t width, bool right) {
  size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  const std::string blanks(characters < width ? width - characters : 0, ' ');
  return right ? blanks + std::string(text) : std::string(text) + blanks;
}

constexpr size_t kLineWidth = 80;

// Columns for people, within kLineWidth: the type only when some boot has
// one (only Windows records tell it), the kernel cut to what is left.
std::string PlainText(const std::vector<BootRow>& rows) {
  const bool types = std::any_of(rows.begin(), rows.end(), [](const BootRow& row) {
    return row.facts.boot_type != BootType::kUnknown;
  });
  const auto line = [&](std::string_view start, std::string_view seen, std::string_view up,
                        std::string_view awake, std::string_view asleep, std::string_view sleeps,
                        std::string_view ended, std::string_view type, std::string_view kernel) {
    std::string out = Column(start, 16, false) + ' ' + Column(seen, 11, false) + ' ' +
                      Column(up, 6, true) + ' ' + Column(awake, 6, true) + ' ' +
                      Column(asleep, 6, true) + ' ' + Column(sleeps, 6, true) + ' ' +
                      Column(ended, 7, false) + ' ';
    if (types) out += Column(type, 4, false) + ' ';
    const size_t room = kLineWidth - std::min(out.size(), kLineWidth - 1);
    if (kernel.size() > room) {
      out.append(kernel.substr(0, room - 1)) += '~';
    } else {
      out.append(kernel);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + '\n';
  };
  std::string text =
      // TRANSLATORS: the --boots table's heads, each at most as wide as its
      // column: Start 16 characters, Last seen 11, Up, Awake, Asleep and Sleeps
      // 6 (the times up, awake and asleep, the count of sleeps), Ended 7, Type 4.
      line(Tr("Start"), Tr("Last seen"), Tr("Up"), Tr("Awake"), Tr("Asleep"), Tr("Sleeps"),
           Tr("Ended"), Tr("Type"), Tr("Kernel"));
  for (const BootRow& row : rows) {
    const BootFacts& f = row.facts;
    const std::string seen = TimeText(row.last_seen, ' ', false).substr(5);
    const std::string sleeps = f.sleeps ? std::to_string(*f.sleeps) : "-";
    text += line(TimeText(row.start, ' ', false), seen, ShortDuration(row.up_seconds),
                 ShortDuration(f.awake_seconds), ShortDuration(f.asleep_seconds), sleeps,
                 EndedWord(f.ended), ShortType(f.boot_type), f.kernel.empty() ? "-" : f.kernel);
  }
  return text;
}

// Whether the boot that started at `start` (with `facts` from the
// companion, if any) is the one the system runs now.
class RunningBoot {
 public:
  RunningBoot() : identity_(CurrentPlatform().BootIdentity()) {
    const std::optional<RememberedBoot> remembered = RememberedBootNow();
    start_ = remembered && !identity_.empty() && remembered->identity == identity_
                 ? remembered->start
                 : WindowsStarted();
  }

  bool Is(DateTime start, const std::optional<BootFacts>& facts) const {
    if (facts && !facts->identity.empty() && !identity_.empty()) {
      return facts->identity == identity_;
    }
    return SameSession(start_, start);
  }

 private:
  std::string identity_;
  DateTime start_ = 0;
};

}  // namespace

std::string BootsUsage() {
  // TRANSLATORS: a part of --help; keep the switches, the words in capitals
  // (or translate them in both places), the indent and lines under 80 characters.
  return Tr(
      "  --boots [--json | --csv] [--log FILE]\n"
      "              print each boot of the log: its start, last seen, uptime,\n"
      "              awake and asleep time, sleeps, how it ended, boot type\n"
      "              and kernel (FILE: read that log and its .bootinfo file)\n");
}

std::string BootInfoPathFor(const std::string& log_path) {
  const size_t name = log_path.find_last_of("/\\");
  const size_t dot = log_path.rfind('.');
  const bool has_extension = dot != std::string::npos && (name == std::string::npos || dot > name);
  return (has_extension ? log_path.substr(0, dot) : log_path) + ".bootinfo";
}

int RunBoots(BootsFormat format, const std::string& log_path, std::string& out, std::string& err) {
  std::string path;
  std::vector<BootRow> rows;
  try {
    path = log_path.empty() ? LogPath() : log_path;
    // The companion's boots by start; the last line of a start counts. A
    // companion that cannot be read costs only its figures.
    std::unordered_map<std::string, BootFacts> known;
    ReadBootInfoFile(log_path.empty() ? BootInfoPath() : BootInfoPathFor(log_path),
                     [&](BootInfo&& info) { known[info.start] = std::move(info.facts); });
    const RunningBoot running;
    LogLines lines([&](std::string_view line) {
      const std::optional<SessionRecord> record = ReadSessionRecord(line);
      if (!record) return true;
      BootRow row{record->start, record->last_seen, record->seconds, {}};
      std::optional<BootFacts> facts;
      if (const auto found = known.find(DateTimeLiteral(record->start)); found != known.end()) {
        facts = found->second;
        row.facts = found->second;
      }
      const bool is_running = running.Is(record->start, facts);
      // Only the boot the system runs now runs (unless it is ending as
      // its line says); one whose program ended while its system ran on
      // ended as nothing here tells.
      if (is_running && (row.facts.ended == BootEnd::kUnknown || !facts)) {
        row.facts.ended = BootEnd::kRunning;
      } else if (!is_running && row.facts.ended == BootEnd::kRunning) {
        row.facts.ended = BootEnd::kUnknown;
      }
      rows.push_back(std::move(row));
      return true;
    });
    const FileRead read =
        ReadFileInParts(path, 64 * 1024, [&](std::string_view part) { return lines.Add(part); });
    lines.Finish();
    if (read == FileRead::kFailed || (read == FileRead::kMissing && !log_path.empty())) {
      err += Fill(Tr("Cannot read {file}."), {{"file", path}}) + "\n";
      return 1;
    }
  } catch (const std::exception&) {
    err += Fill(Tr("Cannot read {file}."), {{"file", path.empty() ? Tr("the log") : path}}) + "\n";
    return 1;
  }
  out += format == BootsFormat::kJson  ? JsonText(rows)
         : format == BootsFormat::kCsv ? CsvText(rows)
                                       : PlainText(rows);
  return 0;
}

}  // namespace kestrova
