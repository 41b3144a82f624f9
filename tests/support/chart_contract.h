// What every backend's chart control must do, written once and run against
// each (FLTK under Xvfb, Win32 under Wine): paint its bars at exactly the
// pixels the shared layout gives, at 96 and at 144 dpi, and name the bar
// under the mouse in its tooltip.
//
// A backend's test file defines a probe (a GoogleTest fixture that makes its
// backend current at a known dpi) with
//   void ShowAndWait(Form&);
//   Rect PlaceOf(const Control&);                   pixels in the client area
//   std::vector<Color> PixelsOf(const Control&);    painted, row by row
//   std::string TooltipAt(Control&, int x, int y);  with the mouse at a pixel of it
//   static constexpr int kDpi;
// and instantiates ChartContractTest with it at both dpis.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gui/gui.h"

namespace kestrova::gui::testing {

struct ChartForm {
  ChartForm() : form("frmChart") {
    form.SetCaption("Chart");
    form.border_style = BorderStyle::kFixedSingle;
    form.SetClientSize(3300, 1800);
    chart = &form.AddControl(ControlKind::kChart, "chtDays", {150, 150, 3000, 1500}, "");
    Chart content;
    content.axis_max = 24;
    content.bar_color = kBarColor;
    for (double hours : {24.0, 12.0, 0.0, 6.0}) {
      content.bars.push_back({hours, "", std::to_string(static_cast<int>(hours)) + " hours"});
    }
    // Lines without labels: the bars' places then depend on no face's widths.
    content.ticks = {{0, ""}, {12, ""}, {24, ""}};
    content.description = "Four days";
    chart->SetChart(content);
  }

  static constexpr Color kBarColor{200, 0, 0};
  Form form;
  Control* chart;
};

// Each bar in pixels from the chart's corner (left, top, width, height), as
// the layout places them in a control of 3000 x 1500 twips with a text of
// 8.25 points.
constexpr int kBarsAt96[4][4] = {
    {12, 5, 38, 93}, {62, 51, 37, 47}, {111, 98, 38, 0}, {161, 75, 37, 23}};
constexpr int kBarsAt144[4][4] = {
    {18, 8, 56, 138}, {92, 77, 56, 69}, {166, 146, 56, 0}, {240, 111, 56, 35}};

template <typename Probe>
class ChartContractTest : public Probe {};
TYPED_TEST_SUITE_P(ChartContractTest);

TYPED_TEST_P(ChartContractTest, PaintsItsBarsAtTheLayoutsPixels) {
  ChartForm test;
  this->ShowAndWait(test.form);
  const bool at96 = TypeParam::kDpi == 96;
  const Rect place = this->PlaceOf(*test.chart);
  EXPECT_EQ(place, (at96 ? Rect{10, 10, 200, 100} : Rect{15, 15, 300, 150}));
  const auto& bars = at96 ? kBarsAt96 : kBarsAt144;

  // Exactly the bars' pixels have the bars' colour.
  const std::vector<Color> pixels = this->PixelsOf(*test.chart);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(place.width * place.height));
  int wrong = 0;
  for (int y = 0; y < place.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      bool in_bar = false;
      for (const auto& bar : bars) {
        in_bar |= x >= bar[0] && x < bar[0] + bar[2] && y >= bar[1] && y < bar[1] + bar[3];
      }
      const bool painted = pixels[y * place.width + x] == ChartForm::kBarColor;
      if (painted != in_bar && wrong++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << (in_bar ? " not painted" : " painted");
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TYPED_TEST_P(ChartContractTest, TheTooltipNamesTheBarUnderTheMouse) {
  ChartForm test;
  this->ShowAndWait(test.form);
  const auto& bars = TypeParam::kDpi == 96 ? kBarsAt96 : kBarsAt144;
  // In the bar, and high above the bar of 0 hours: its column counts.
  EXPECT_EQ(this->TooltipAt(*test.chart, bars[1][0] + 3, bars[1][1] + 3), "12 hours");
  EXPECT_EQ(this->TooltipAt(*test.chart, bars[2][0] + 3, bars[0][1] + 3), "0 hours");
  EXPECT_EQ(this->TooltipAt(*test.chart, bars[0][0] + 3, bars[0][1] + 3), "24 hours");
  // Above the plot, the figures in words.
  EXPECT_EQ(this->TooltipAt(*test.chart, 20, 1), "Four days");
}

// The first bar, 24 hours, with its top 6 faint: the top quarter of the bar
// in one colour between the bar's and the background's, the rest the bar's.
TYPED_TEST_P(ChartContractTest, PaintsAFaintTopInAShadeBetweenTheBarAndTheBackground) {
  ChartForm test;
  Chart content = test.chart->chart();
  content.bars[0].faint = 6;
  test.chart->SetChart(content);
  this->ShowAndWait(test.form);
  const auto& bar = (TypeParam::kDpi == 96 ? kBarsAt96 : kBarsAt144)[0];
  // The bar is the plot's height: its faint part is what 18 of 24 leave.
  const int faint = bar[3] - static_cast<int>(std::lround(bar[3] * 0.75));
  const Rect place = this->PlaceOf(*test.chart);
  const std::vector<Color> pixels = this->PixelsOf(*test.chart);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(place.width * place.height));
  const auto at = [&](int x, int y) { return pixels[y * place.width + x]; };
  const Color background = at(bar[0] - 1, bar[1] + bar[3] - 1);  // the gap left of the bar
  const Color shade = at(bar[0], bar[1]);
  const auto between = [](int value, int a, int b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
  };
  EXPECT_FALSE(shade == ChartForm::kBarColor);
  EXPECT_FALSE(shade == background);
  EXPECT_TRUE(between(shade.red, ChartForm::kBarColor.red, background.red) &&
              between(shade.green, ChartForm::kBarColor.green, background.green) &&
              between(shade.blue, ChartForm::kBarColor.blue, background.blue));
  int wrong = 0;
  for (int y = bar[1]; y < bar[1] + bar[3]; ++y) {
    for (int x = bar[0]; x < bar[0] + bar[2]; ++x) {
      const Color expected = y < bar[1] + faint ? shade : ChartForm::kBarColor;
      if (!(at(x, y) == expected) && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

REGISTER_TYPED_TEST_SUITE_P(ChartContractTest, PaintsItsBarsAtTheLayoutsPixels,
                            TheTooltipNamesTheBarUnderTheMouse,
                            PaintsAFaintTopInAShadeBetweenTheBarAndTheBackground);

}  // namespace kestrova::gui::testing
