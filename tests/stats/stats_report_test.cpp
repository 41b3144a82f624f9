// The --stats report: the periods start-up leaves in force, and the figures
// written for people, JSON and CSV.

#include "stats/stats_report.h"

#include <gtest/gtest.h>

#include <string>

#include "core/values.h"
#include "files/settings_file.h"

namespace kestrova {
namespace {

TEST(StatsReportTest, PeriodsInForceAreWhatStartUpStores) {
  // The file's values, and how many of its lines were read.
  const auto read = [](SettingsValues values, int count = kSettingLineCount) {
    return SettingsReading{.values = values, .count = count};
  };
  struct Case {
    SettingsReading settings;
    int16_t short_days, long_days;
  };
  const Case cases[] = {
      {read({.keep_log = 1, .short_days = 14, .long_days = 60}), 14, 60},
      // Halves to even; negative and zero periods are taken as they are.
      {read({.short_days = 7.5, .long_days = -5}), 8, -5},
      {read({.short_days = 6.5, .long_days = 0}), 6, 0},
      // Start-up never gets to the periods: the boxes' design values hold.
      {read({}, 0), 7, 30},
      {read({.short_days = 14}, kLongDaysLine), 7, 30},
      {read({.keep_log = 5, .short_days = 14, .long_days = 60}), 7, 30},  // 0 or 1 only
      {read({.on_top = -1, .short_days = 14, .long_days = 60}), 7, 30},
      {read({.short_days = 40000, .long_days = 60}), 7, 30},  // beyond 16 bits
      {read({.short_days = 14, .long_days = -32769}), 7, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "short " << c.settings.values.short_days << ", long "
                 << c.settings.values.long_days << ", lines " << c.settings.count);
    const std::array<int16_t, 2> periods = PeriodsInForce(c.settings);
    EXPECT_EQ(periods[0], c.short_days);
    EXPECT_EQ(periods[1], c.long_days);
  }
}

// Short period: two sessions, 301 seconds, one of them with its awake and
// asleep time known; long: none; all: three, with a total beyond what 32
// bits of seconds hold, two of them known. Of the days, the first is known,
// the second empty, the third half known.
StatsReport Sample() {
  StatsReport report;
  report.periods = {7, -5};
  report.totals.short_count = 2;
  report.totals.short_total = 301;
  report.totals.all_count = 3;
  report.totals.all_total = 2147483648.0 + 301;
  report.totals.oldest_age = 400;
  report.totals.short_awake = {.sessions = 1, .awake = 200, .asleep = 1};
  report.totals.all_awake = {.sessions = 2, .awake = 2147483000, .asleep = 900};
  const DateTime first = ParseDateTimeLiteral("2024-02-28");
  report.days = {
      {first, 86400, 1, 80000, 6400, 1}, {first + 1, 0, 0}, {first + 2, 301, 2, 200, 1, 1}};
  return report;
}

TEST(StatsReportTest, PlainTextWordsTheFiguresAsTheWindowDoes) {
  EXPECT_EQ(StatsReportText(Sample(), StatsFormat::kPlain),
            "Last 7 days:\n"
            "  Sessions: 2\n"
            "  Total: 00:00:05:01\n"
            "  Average: 00:00:02:30\n"  // 150.5 seconds, halves to even
            "Last -5 days:\n"
            "  Sessions: 0\n"
            "  Total: 00:00:00:00\n"
            "Last 400 days: (all days in log file)\n"
            "  Sessions: 3\n"
            "  Total: 24855:03:19:09\n"
            "  Average: 8285:01:06:23\n");
}

TEST(StatsReportTest, JsonAndCsvGiveTheFiguresAndTheDays) {
  EXPECT_EQ(StatsReportText(Sample(), StatsFormat::kJson),
            R"({
  "short": {"days": 7, "sessions": 2, "total_seconds": 301, "average_seconds": 150.5, "awake_seconds": 200, "asleep_seconds": 1, "awake_sessions": 1},
  "long": {"days": -5, "sessions": 0, "total_seconds": 0, "average_seconds": null, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0},
  "all": {"days": 400, "sessions": 3, "total_seconds": 2147483949, "average_seconds": 715827983, "awake_seconds": 2147483000, "asleep_seconds": 900, "awake_sessions": 2},
  "uptime_per_day": [
    {"date": "2024-02-28", "seconds": 86400, "sessions": 1, "awake_seconds": 80000, "asleep_seconds": 6400, "awake_sessions": 1},
    {"date": "2024-02-29", "seconds": 0, "sessions": 0, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0},
    {"date": "2024-03-01", "seconds": 301, "sessions": 2, "awake_seconds": 200, "asleep_seconds": 1, "awake_sessions": 1}
  ]
}
)");
  EXPECT_EQ(StatsReportText(Sample(), StatsFormat::kCsv),
            "period,days,sessions,total_seconds,average_seconds,awake_seconds,asleep_seconds,"
            "awake_sessions\n"
            "short,7,2,301,150.5,200,1,1\n"
            "long,-5,0,0,,,,0\n"
            "all,400,3,2147483949,715827983,2147483000,900,2\n"
            "\n"
            "date,seconds,sessions,awake_seconds,asleep_seconds,awake_sessions\n"
            "2024-02-28,86400,1,80000,6400,1\n"
            "2024-02-29,0,0,,,0\n"
            "2024-03-01,301,2,200,1,1\n");

  StatsReport no_days = Sample();
  no_days.days.clear();
  const std::string json = StatsReportText(no_days, StatsFormat::kJson);
  EXPECT_NE(json.find("\"uptime_per_day\": []\n}\n"), std::string::npos) << json;
}

}  // namespace
}  // namespace kestrova
