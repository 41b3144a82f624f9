#include "stats/days_chart.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace kestrova {
namespace {

constexpr int kHoursPerDay = 24;

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// 1899-12-30, day 0, was a Saturday.
const char* const kWeekdays[] = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};

std::string DayAndMonth(DateTime date) {
  const CivilTime day = ToCivilTime(date);
  return std::to_string(day.day) + " " + kMonths[(day.month - 1) % 12];
}

std::string Sessions(int32_t count) {
  return std::to_string(count) + (count == 1 ? " session" : " sessions");
}

std::string Tooltip(const DayUptime& day) {
  if (day.seconds == 0 && day.sessions == 0) return DayName(day.date) + ": not up";
  std::string tip = DayName(day.date) + ": " + HoursAndMinutes(day.seconds) + " up, ";
  if (day.awake_seconds) {
    // With sessions that tell nothing the day was awake longer than told.
    if (day.awake_sessions < day.sessions) tip += "at least ";
    tip += HoursAndMinutes(*day.awake_seconds) + " awake, ";
  }
  return tip + Sessions(day.sessions);
}

}  // namespace

std::string DayName(DateTime date) {
  const auto day = static_cast<int64_t>(std::floor(date));
  return std::string(kWeekdays[((day % 7) + 7) % 7]) + " " + DayAndMonth(date);
}

std::string HoursAndMinutes(int64_t seconds) {
  const int64_t minutes = seconds / 60;
  const std::string rest = std::to_string(minutes % 60) + " min";
  return minutes >= 60 ? std::to_string(minutes / 60) + " h " + rest : rest;
}

gui::Chart DaysChart(const std::vector<DayUptime>& days) {
  gui::Chart chart;
  chart.axis_max = kHoursPerDay;
  for (int hours = 0; hours <= kHoursPerDay; hours += 6) {
    chart.ticks.push_back({static_cast<double>(hours), std::to_string(hours) + " h"});
  }
  int64_t total = 0;
  std::optional<int64_t> asleep;
  const DayUptime* most = nullptr;
  const int count = static_cast<int>(days.size());
  for (int i = 0; i < count; ++i) {
    const DayUptime& day = days[i];
    const bool labelled = (count - 1 - i) % 7 == 0;
    // The time asleep is the bar's faint top; the rest of it was awake or
    // is not known to have slept.
    const double faint = day.asleep_seconds.value_or(0) / 3600.0;
    chart.bars.push_back(
        {day.seconds / 3600.0, labelled ? DayAndMonth(day.date) : "", Tooltip(day), faint});
    total += day.seconds;
    if (day.asleep_seconds) asleep = asleep.value_or(0) + *day.asleep_seconds;
    if (most == nullptr || day.seconds > most->seconds) most = &day;
  }
  if (days.empty()) {
    chart.description = "Uptime per day: no days in the period";
    return chart;
  }
  chart.description = "Uptime per day, " + DayAndMonth(days.front().date) + " to " +
                      DayAndMonth(days.back().date) + ": " + HoursAndMinutes(total) + " in all";
  if (most->seconds > 0) {
    chart.description +=
        ", the most " + HoursAndMinutes(most->seconds) + " on " + DayName(most->date);
  }
  if (asleep)
    chart.description += "; " + HoursAndMinutes(*asleep) + " asleep, the bars' faint tops";
  return chart;
}

}  // namespace kestrova
