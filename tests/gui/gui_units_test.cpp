// The model's units and line breaks as every backend shows them.
#include <gtest/gtest.h>

#include <string>

#include "gui/text_lines.h"
#include "gui/units.h"

namespace kestrova::gui {
namespace {

TEST(UnitsTest, TwipsAndPointsToPixels) {
  struct Case {
    int twips;
    double dpi;
    int pixels;
  };
  for (const Case& c :
       {Case{1440, 96, 96}, Case{15, 96, 1}, Case{1185, 96, 79}, Case{10, 96, 1}, Case{7, 96, 0},
        Case{1185, 144, 119}, Case{1500, 120, 125}, Case{-45, 96, -3}}) {
    EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
  }
  EXPECT_EQ(PixelsToTwips(79, 96), 1185);
  EXPECT_EQ(PixelsToTwips(119, 144), 1190);
  struct PointCase {
    double points;
    double dpi;
    int pixels;
  };
  for (const PointCase& c : {PointCase{8.25, 96, 11}, PointCase{9.75, 96, 13}, PointCase{6, 96, 8},
                             PointCase{10, 96, 13}, PointCase{12, 96, 16}, PointCase{8.25, 144, 17},
                             PointCase{12, 192, 32}}) {
    EXPECT_EQ(PointsToPixels(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi;
  }
}

TEST(TextLinesTest, EachCrLfAndLoneCrBecomesOneLf) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"one line", "one line"},
      {"Line one\r\nLine two", "Line one\nLine two"},
      {"a\rb", "a\nb"},              // a lone CR still breaks the line
      {"a\nb", "a\nb"},              // a lone LF stays
      {"a\r\n\r\nb\r", "a\n\nb\n"},  // a blank line, and a CR at the very end
      {"a\r\r\nb", "a\n\nb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LineFeedsOnly(c.text), c.shown);
  }
}

}  // namespace
}  // namespace kestrova::gui
