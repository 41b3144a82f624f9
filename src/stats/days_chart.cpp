#include "stats/days_chart.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "i18n/translate.h"

namespace kestrova {
namespace {

constexpr int kHoursPerDay = 24;

// TRANSLATORS: the months, abbreviated, under the chart's bars and in its
// tooltips ("3 Mar").
const char* const kMonths[] = {TR_NOOP("Jan"), TR_NOOP("Feb"), TR_NOOP("Mar"), TR_NOOP("Apr"),
                               TR_NOOP("May"), TR_NOOP("Jun"), TR_NOOP("Jul"), TR_NOOP("Aug"),
                               TR_NOOP("Sep"), TR_NOOP("Oct"), TR_NOOP("Nov"), TR_NOOP("Dec")};
// 1899-12-30, day 0, was a Saturday.
// TRANSLATORS: the days of the week, abbreviated, in the chart's tooltips
// ("Sun 3 Mar").
const char* const kWeekdays[] = {TR_NOOP("Sat"), TR_NOOP("Sun"), TR_NOOP("Mon"), TR_NOOP("Tue"),
                                 TR_NOOP("Wed"), TR_NOOP("Thu"), TR_NOOP("Fri")};

std::string DayAndMonth(DateTime date) {
  const CivilTime day = ToCivilTime(date);
  // TRANSLATORS: a day of the month and the month's abbreviation, "3 Mar".
  return Fill(Tr("{day} {month}"),
              {{"day", std::to_string(day.day)}, {"month", Tr(kMonths[(day.month - 1) % 12])}});
}

std::string Sessions(int32_t count) {
  // TRANSLATORS: a session is the time from one start of the computer to its end.
  return Fill(TrN("{count} session", "{count} sessions", count),
              {{"count", std::to_string(count)}});
}

std::string Tooltip(const DayUptime& day) {
  // TRANSLATORS: a bar's tooltip for a day the computer was never on; {day}
  // is "Sun 3 Mar".
  if (day.seconds == 0 && day.sessions == 0)
    return Fill(Tr("{day}: not up"), {{"day", DayName(day.date)}});
  // TRANSLATORS: a bar's tooltip, "Sun 3 Mar: 5 h 20 min up, ", then what
  // follows; "up" is switched on (awake or asleep).
  std::string tip = Fill(Tr("{day}: {time} up, "),
                         {{"day", DayName(day.date)}, {"time", HoursAndMinutes(day.seconds)}});
  if (day.awake_seconds) {
    // With sessions that tell nothing the day was awake longer than told.
    // TRANSLATORS: in a bar's tooltip, "at least 4 h 10 min awake, ", or
    // without "at least"; awake is on and not asleep (suspended).
    tip += Fill(
        day.awake_sessions < day.sessions ? Tr("at least {time} awake, ") : Tr("{time} awake, "),
        {{"time", HoursAndMinutes(*day.awake_seconds)}});
  }
  return tip + Sessions(day.sessions);
}

}  // namespace

std::string DayName(DateTime date) {
  const auto day = static_cast<int64_t>(std::floor(date));
  // TRANSLATORS: a weekday's abbreviation and a date, "Sun 3 Mar".
  return Fill(Tr("{weekday} {date}"),
              {{"weekday", Tr(kWeekdays[((day % 7) + 7) % 7])}, {"date", DayAndMonth(date)}});
}

std::string HoursAndMinutes(int64_t seconds) {
  const int64_t minutes = seconds / 60;
  // TRANSLATORS: minutes, abbreviated: "20 min".
  const std::string rest = Fill(Tr("{minutes} min"), {{"minutes", std::to_string(minutes % 60)}});
  // TRANSLATORS: hours, abbreviated, then minutes: "5 h 20 min".
  return minutes >= 60 ? Fill(Tr("{hours} h {minutes}"),
                              {{"hours", std::to_string(minutes / 60)}, {"minutes", rest}})
                       : rest;
}

gui::Chart DaysChart(const std::vector<DayUptime>& days) {
  gui::Chart chart;
  chart.axis_max = kHoursPerDay;
  for (int hours = 0; hours <= kHoursPerDay; hours += 6) {
    // TRANSLATORS: hours, abbreviated, on the chart's scale: "6 h".
    chart.ticks.push_back(
        {static_cast<double>(hours), Fill(Tr("{hours} h"), {{"hours", std::to_string(hours)}})});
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
    // TRANSLATORS: what screen readers say of an empty chart; "uptime" is the
    // time the computer was on.
    chart.description = Tr("Uptime per day: no days in the period");
    return chart;
  }
  // TRANSLATORS: what screen readers say of the chart (and its tooltip away
  // from the bars): "Uptime per day, 1 Mar to 30 Mar: 200 h 5 min in all".
  chart.description = Fill(Tr("Uptime per day, {first} to {last}: {time} in all"),
                           {{"first", DayAndMonth(days.front().date)},
                            {"last", DayAndMonth(days.back().date)},
                            {"time", HoursAndMinutes(total)}});
  if (most->seconds > 0) {
    // TRANSLATORS: continues the chart's description: ", the most 20 h on Sun 3 Mar".
    chart.description +=
        Fill(Tr(", the most {time} on {day}"),
             {{"time", HoursAndMinutes(most->seconds)}, {"day", DayName(most->date)}});
  }
  if (asleep) {
    // TRANSLATORS: ends the chart's description; the time asleep (suspended)
    // is drawn as a faint top on each bar.
    chart.description +=
        Fill(Tr("; {time} asleep, the bars' faint tops"), {{"time", HoursAndMinutes(*asleep)}});
  }
  return chart;
}

}  // namespace kestrova
