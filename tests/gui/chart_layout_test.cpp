// Where a chart's bars, lines and texts stand: the numbers every backend
// paints by.

#include "gui/chart_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace kestrova::gui {

void PrintTo(const Rect& rect, std::ostream* os) {
  *os << "{" << rect.left << ", " << rect.top << ", " << rect.width << ", " << rect.height << "}";
}

void PrintTo(const ChartText& text, std::ostream* os) {
  *os << "\"" << text.text << "\" at ";
  PrintTo(text.rect, os);
}

namespace {

// A face whose every character is 6 pixels wide.
int SixPixelsEach(std::string_view text) { return 6 * static_cast<int>(text.size()); }

Chart Bars(std::vector<double> values, double axis_max = 24) {
  Chart chart;
  chart.axis_max = axis_max;
  for (double value : values) chart.bars.push_back({value, "", ""});
  return chart;
}

struct LayoutCase {
  const char* what;
  Chart chart;
  int width, height, text_height;
  Rect plot;
  std::vector<Rect> bars;
  std::vector<int> tick_lines;
  std::vector<ChartText> texts;
};

std::vector<LayoutCase> Cases() {
  Chart hours = Bars({24, 12, 0, 6});
  hours.ticks = {{0, "0 h"}, {12, "12 h"}, {24, "24 h"}};
  hours.bars[0].label = "A";
  hours.bars[3].label = "Today";

  // Every bar labelled, more than there is room for: from the right, every
  // label that keeps a gap to the one after it.
  Chart crowded = Bars(std::vector<double>(10, 0));
  for (ChartBar& bar : crowded.bars) bar.label = "12";

  return {
      {"tick labels left of the plot, bar labels under it, the last one kept inside",
       hours,
       200,
       100,
       11,
       {26, 5, 172, 82},
       {{36, 5, 33, 82}, {79, 46, 33, 41}, {122, 87, 33, 0}, {165, 66, 33, 21}},
       {87, 46, 5},
       {{{6, 82, 18, 11}, "0 h"},
        {{0, 41, 24, 11}, "12 h"},
        {{0, 0, 24, 11}, "24 h"},
        {{49, 89, 6, 11}, "A"},
        {{166, 89, 30, 11}, "Today"}}},
      {"at one and a half times the pixels, the same chart scales",
       hours,
       300,
       150,
       17,
       {40, 8, 256, 121},
       {{56, 8, 48, 121}, {120, 68, 48, 61}, {184, 129, 48, 0}, {248, 99, 48, 30}},
       {129, 68, 8},
       {{{9, 121, 27, 17}, "0 h"},
        {{0, 60, 36, 17}, "12 h"},
        {{0, 0, 36, 17}, "24 h"},
        {{76, 133, 9, 17}, "A"},
        {{250, 133, 45, 17}, "Today"}}},
      {"crowded labels",
       crowded,
       100,
       40,
       11,
       {0, 5, 98, 22},
       {{2, 27, 8, 0},
        {12, 27, 8, 0},
        {22, 27, 7, 0},
        {31, 27, 8, 0},
        {41, 27, 8, 0},
        {51, 27, 8, 0},
        {61, 27, 8, 0},
        {71, 27, 7, 0},
        {80, 27, 8, 0},
        {90, 27, 8, 0}},
       {},
       {{{10, 29, 12, 11}, "12"},
        {{29, 29, 12, 11}, "12"},
        {{49, 29, 12, 11}, "12"},
        {{68, 29, 12, 11}, "12"},
        {{88, 29, 12, 11}, "12"}}},
      {"values below 0, above the axis or not numbers",
       Bars({-5, 100, std::nan("")}),
       30,
       30,
       11,
       {0, 5, 28, 23},
       {{2, 28, 7, 0}, {11, 5, 8, 23}, {21, 28, 7, 0}},
       {},
       {}},
      {"bars too narrow for a gap",
       Bars({24, 24, 24, 24, 24}),
       7,
       30,
       11,
       {0, 5, 5, 23},
       {{0, 5, 1, 23}, {1, 5, 1, 23}, {2, 5, 1, 23}, {3, 5, 1, 23}, {4, 5, 1, 23}},
       {},
       {}},
      {"an axis of 0 raises no bar",
       Bars({5}, 0),
       30,
       30,
       11,
       {0, 5, 28, 23},
       {{7, 28, 21, 0}},
       {},
       {}},
      {"no room at all", Bars({5, 6}), 0, 0, 11, {0, 5, 0, 0}, {}, {}, {}},
  };
}

TEST(ChartLayoutTest, PlacesBarsLinesAndTexts) {
  for (const LayoutCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // At 144 dpi the face is one and a half times as wide too.
    const auto measure = [&](std::string_view text) {
      return c.text_height == 17 ? SixPixelsEach(text) * 3 / 2 : SixPixelsEach(text);
    };
    const ChartLayout layout = LayOutChart(c.chart, c.width, c.height, c.text_height, measure);
    EXPECT_EQ(layout.plot, c.plot);
    EXPECT_EQ(layout.bars, c.bars);
    EXPECT_EQ(layout.tick_lines, c.tick_lines);
    EXPECT_EQ(layout.texts, c.texts);
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// A long period as the Statistics window charts it: a bar a day, every
// seventh labelled from the newest, so the oldest one is too.
TEST(ChartLayoutTest, NoTextRunsIntoAnother) {
  Chart days = Bars(std::vector<double>(92, 5));
  days.ticks = {{0, "0 h"}, {12, "12 h"}, {24, "24 h"}};
  for (int i = 0; i < 92; ++i) {
    if ((91 - i) % 7 == 0) days.bars[i].label = "12 Sep";
  }
  const struct {
    int width, height, text_height;
  } sizes[] = {{290, 120, 11}, {435, 180, 17}, {200, 60, 11}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const auto measure = [&](std::string_view text) {
      return size.text_height == 17 ? SixPixelsEach(text) * 3 / 2 : SixPixelsEach(text);
    };
    const ChartLayout layout =
        LayOutChart(days, size.width, size.height, size.text_height, measure);
    ASSERT_GT(layout.texts.size(), 4u);
    for (size_t a = 0; a < layout.texts.size(); ++a) {
      const Rect& rect = layout.texts[a].rect;
      EXPECT_TRUE(rect.left >= 0 && rect.left + rect.width <= size.width) << layout.texts[a].text;
      for (size_t b = a + 1; b < layout.texts.size(); ++b) {
        EXPECT_FALSE(Overlap(rect, layout.texts[b].rect))
            << ::testing::PrintToString(layout.texts[a]) << " and "
            << ::testing::PrintToString(layout.texts[b]);
      }
    }
  }
}

TEST(ChartLayoutTest, TheColumnUnderThePointNamesItsBar) {
  Chart chart = Bars({24, 12, 0, 6});
  chart.ticks = {{24, "24 h"}};
  chart.bars[0].label = "A";
  const ChartLayout layout = LayOutChart(chart, 200, 100, 11, SixPixelsEach);
  ASSERT_EQ(layout.plot, (Rect{26, 5, 172, 82}));
  const struct {
    int x, y, bar;
  } points[] = {
      {26, 5, 0},     // the first column's corner, in the gap left of its bar
      {68, 86, 0},    // its last pixel
      {69, 50, 1},    // the next column
      {130, 10, 2},   // high above a bar of 0
      {197, 5, 3},    // the last column's last pixel
      {25, 50, -1},   // left of the plot
      {198, 50, -1},  // right of it
      {100, 4, -1},   // above it
      {100, 87, -1},  // on the bar labels' line
  };
  for (const auto& point : points) {
    SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
    EXPECT_EQ(ColumnAt(layout, point.x, point.y), point.bar);
  }
}

TEST(ChartLayoutTest, AFaintTopStaysInsideItsBar) {
  Chart chart = Bars({24, 12, 6, 10, 5, 12});
  const struct {
    double faint;
    int top, height;  // of the faint part
  } cases[] = {
      {6, 5, 24},             // the top 6 of 24 hours
      {12, 53, 48},           // all of it
      {0, 77, 0},             // none
      {20, 61, 40},           // more than the bar: the bar
      {-3, 81, 0},            // less than none: none
      {std::nan(""), 53, 0},  // not a number: none
  };
  for (size_t i = 0; i < chart.bars.size(); ++i) chart.bars[i].faint = cases[i].faint;
  // The plot 96 pixels high, its bottom at 101: 4 pixels an hour.
  const ChartLayout layout = LayOutChart(chart, 240, 103, 10, SixPixelsEach);
  ASSERT_EQ(layout.plot, (Rect{0, 5, 238, 96}));
  ASSERT_EQ(layout.faint.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].faint);
    const Rect& bar = layout.bars[i];
    EXPECT_EQ(layout.faint[i], (Rect{bar.left, cases[i].top, bar.width, cases[i].height}));
    EXPECT_EQ(bar.top, cases[i].top);  // the top part, from the bar's top
  }
}

}  // namespace
}  // namespace kestrova::gui
