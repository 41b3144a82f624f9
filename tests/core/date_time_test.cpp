#include "core/date_time.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

// Days since 1899-12-30, the fraction being the time of day; earlier dates
// lie on the same line, so differences stay plain day counts.
TEST(DateTimeTest, CalendarDatesBothSidesOfTheZeroDate) {
  const struct {
    CivilTime civil;
    double days;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 0},      {{1899, 12, 31, 0, 0, 0}, 1},
      {{1900, 1, 1, 0, 0, 0}, 2},        {{1900, 3, 1, 0, 0, 0}, 61},  // 1900 had no 29 February
      {{2000, 1, 1, 12, 0, 0}, 36526.5}, {{1899, 12, 29, 6, 0, 0}, -0.75},
      {{1899, 12, 29, 18, 0, 0}, -0.25}, {{1800, 1, 1, 0, 0, 0}, -36522},
      {{1600, 2, 29, 0, 0, 0}, -109512}, {{1, 1, 1, 0, 0, 0}, -693593},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.civil.year << "-" << c.civil.month << "-" << c.civil.day
                                    << " " << c.civil.hour);
    EXPECT_DOUBLE_EQ(ToDateTime(c.civil), c.days);
    EXPECT_EQ(ToCivilTime(c.days), c.civil);
  }
}

TEST(DateTimeTest, EverySecondOfADayRoundTrips) {
  for (const int year : {1899, 2024}) {
    for (int second = 0; second < 86400; ++second) {
      const CivilTime civil{year, 12, 29, second / 3600, second / 60 % 60, second % 60};
      ASSERT_EQ(ToCivilTime(ToDateTime(civil)), civil) << year << " " << second;
    }
  }
}

TEST(DateTimeTest, ConversionToTheCalendarRoundsToTheNearestSecond) {
  const DateTime noon = ToDateTime({2024, 3, 10, 12, 0, 0});
  EXPECT_EQ(ToCivilTime(noon + 0.4 / 86400), (CivilTime{2024, 3, 10, 12, 0, 0}));
  EXPECT_EQ(ToCivilTime(noon + 0.6 / 86400), (CivilTime{2024, 3, 10, 12, 0, 1}));
  // Just before midnight rounds into the next day, also before the zero date.
  EXPECT_EQ(ToCivilTime(ToDateTime({1899, 12, 30, 0, 0, 0}) - 0.2 / 86400),
            (CivilTime{1899, 12, 30, 0, 0, 0}));
  EXPECT_EQ(ToCivilTime(ToDateTime({1899, 12, 29, 23, 59, 59})),
            (CivilTime{1899, 12, 29, 23, 59, 59}));
}

}  // namespace
}  // namespace kestrova
