// The --stats report: the periods start-up leaves in force, and the three
// ways of writing the figures.
#include "stats/stats_report.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/values.h"
#include "stats/stats_text.h"

namespace kestrova {
namespace {

// A figure as scripts read it: whole numbers without a fraction, others
// with the fewest digits that read back as the same double.
std::string NumberText(double value) {
  char text[40];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::string DateText(DateTime date) {
  const CivilTime civil = ToCivilTime(date);
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
  return text;
}

// One of the three blocks, as the statistics window's header and lines hold it.
struct Block {
  const char* key;  // its name for scripts
  int16_t days;
  int64_t count;  // as wide as the scan counts
  double total;
};

std::array<Block, 3> Blocks(const StatsReport& report) {
  const PeriodTotals& t = report.totals;
  return {{{"short", report.periods[0], t.short_count, t.short_total},
           {"long", report.periods[1], t.long_count, t.long_total},
           {"all", t.oldest_age, t.all_count, t.all_total}}};
}

// The average in double precision, as the window divides; none without sessions.
std::string AverageText(const Block& block, const char* none) {
  return block.count > 0 ? NumberText(block.total / block.count) : none;
}

std::string PlainText(const StatsReport& report) {
  std::string text;
  for (const Block& block : Blocks(report)) {
    text += "Last " + std::to_string(block.days) + " days:";
    if (block.key == std::string_view("all")) text += " (all days in log file)";
    text += "\n  Sessions: " + std::to_string(block.count) + "\n";
    text += "  Total: " + StatsDurationText(block.total) + "\n";
    if (block.count > 0)
      text += "  Average: " + StatsDurationText(block.total / block.count) + "\n";
  }
  return text;
}

std::string JsonText(const StatsReport& report) {
  std::string text = "{\n";
  for (const Block& block : Blocks(report)) {
    text += std::string("  \"") + block.key + "\": {\"days\": " + std::to_string(block.days) +
            ", \"sessions\": " + std::to_string(block.count) +
            ", \"total_seconds\": " + NumberText(block.total) +
            ", \"average_seconds\": " + AverageText(block, "null") + "},\n";
  }
  text += "  \"uptime_per_day\": [";
  for (size_t i = 0; i < report.days.size(); ++i) {
    const DayUptime& day = report.days[i];
    text += std::string(i == 0 ? "\n" : ",\n") + "    {\"date\": \"" + DateText(day.date) +
            "\", \"seconds\": " + std::to_string(day.seconds) +
            ", \"sessions\": " + std::to_string(day.sessions) + "}";
  }
  text += report.days.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

// Two tables, each with its header line, a blank line between them.
std::string CsvText(const StatsReport& report) {
  std::string text = "period,days,sessions,total_seconds,average_seconds\n";
  for (const Block& block : Blocks(report)) {
    text += std::string(block.key) + "," + std::to_string(block.days) + "," +
            std::to_string(block.count) + "," + NumberText(block.total) + "," +
            AverageText(block, "") + "\n";
  }
  text += "\ndate,seconds,sessions\n";
  for (const DayUptime& day : report.days) {
    text += DateText(day.date) + "," + std::to_string(day.seconds) + "," +
            std::to_string(day.sessions) + "\n";
  }
  return text;
}

}  // namespace

std::array<int16_t, 2> PeriodsInForce(const SettingsReading& settings) {
  const SettingsValues& values = settings.values;
  const auto check_box = [](int16_t value) { return value == 0 || value == 1; };
  if (!settings.Has(kLongDaysLine) || !check_box(values.keep_log) || !check_box(values.on_top)) {
    return {kDesignShortDays, kDesignLongDays};
  }
  try {
    return {RoundToInt16(values.short_days), RoundToInt16(values.long_days)};
  } catch (const OverflowError&) {
    return {kDesignShortDays, kDesignLongDays};
  }
}

std::string StatsReportText(const StatsReport& report, StatsFormat format) {
  switch (format) {
    case StatsFormat::kJson:
      return JsonText(report);
    case StatsFormat::kCsv:
      return CsvText(report);
    case StatsFormat::kPlain:
      break;
  }
  return PlainText(report);
}

}  // namespace kestrova
