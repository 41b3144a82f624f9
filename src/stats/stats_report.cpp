// The --stats report: the periods start-up leaves in force, and the three
// ways of writing the figures.
#include "stats/stats_report.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/values.h"
#include "i18n/translate.h"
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

// A day's figure, `none` when it has no value.
std::string Optional(const std::optional<int32_t>& value, const char* none) {
  return value ? std::to_string(*value) : none;
}

// A figure as scripts read it, `none` when it has no value.
std::string FigureText(const PeriodFigure& figure, const char* none) {
  return figure.value ? NumberText(*figure.value) : none;
}

std::string PlainText(const StatsReport& report) {
  std::string text;
  for (const PeriodSums& sums : PeriodSumsOf(report.totals, report.periods)) {
    text += PeriodHeader(sums.days);
    // TRANSLATORS: after "Last 120 days:" in --stats, for the whole log.
    if (sums.key == std::string_view("all")) text += Tr(" (all days in log file)");
    text += "\n";
    // A line without a figure is left out, as the window leaves it empty.
    for (const std::string& line : PeriodLines(sums)) {
      if (!line.empty()) text += "  " + line + "\n";
    }
  }
  return text;
}

std::string JsonText(const StatsReport& report) {
  std::string text = "{\n";
  for (const PeriodSums& sums : PeriodSumsOf(report.totals, report.periods)) {
    text += std::string("  \"") + sums.key + "\": {";
    const char* separator = "";
    for (const PeriodFigure& figure : PeriodFigures(sums)) {
      text += std::string(separator) + "\"" + figure.name + "\": " + FigureText(figure, "null");
      separator = ", ";
    }
    text += "},\n";
  }
  text += "  \"uptime_per_day\": [";
  for (size_t i = 0; i < report.days.size(); ++i) {
    const DayUptime& day = report.days[i];
    text += std::string(i == 0 ? "\n" : ",\n") + "    {\"date\": \"" + DateText(day.date) +
            "\", \"seconds\": " + std::to_string(day.seconds) +
            ", \"sessions\": " + std::to_string(day.sessions) +
            ", \"awake_seconds\": " + Optional(day.awake_seconds, "null") +
            ", \"asleep_seconds\": " + Optional(day.asleep_seconds, "null") +
            ", \"awake_sessions\": " + std::to_string(day.awake_sessions) + "}";
  }
  text += report.days.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

// Two tables, each with its header line, a blank line between them.
std::string CsvText(const StatsReport& report) {
  const PeriodSumsArray periods = PeriodSumsOf(report.totals, report.periods);
  std::string text = "period";
  for (const PeriodFigure& figure : PeriodFigures(periods[0]))
    text += std::string(",") + figure.name;
  text += "\n";
  for (const PeriodSums& sums : periods) {
    text += sums.key;
    for (const PeriodFigure& figure : PeriodFigures(sums)) text += "," + FigureText(figure, "");
    text += "\n";
  }
  text += "\ndate,seconds,sessions,awake_seconds,asleep_seconds,awake_sessions\n";
  for (const DayUptime& day : report.days) {
    text += DateText(day.date) + "," + std::to_string(day.seconds) + "," +
            std::to_string(day.sessions) + "," + Optional(day.awake_seconds, "") + "," +
            Optional(day.asleep_seconds, "") + "," + std::to_string(day.awake_sessions) + "\n";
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
