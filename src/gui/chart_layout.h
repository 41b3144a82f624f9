// Where a chart's parts stand, in pixels from the chart control's top left
// corner: worked out once here, so every backend paints the same bars and
// the tests check the same numbers. A backend fills the rectangles and
// writes the texts; it only measures text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gui.h"

namespace kestrova::gui {

// A text at its place: `rect` is as wide as the text and one line high.
struct ChartText {
  Rect rect;
  std::string text;

  friend bool operator==(const ChartText&, const ChartText&) = default;
};

struct ChartLayout {
  Rect plot;                     // the bars stand on its bottom edge
  std::vector<Rect> bars;        // one per bar; a value of 0 is 0 pixels high
  std::vector<Rect> columns;     // bar i's slot, the plot's height: where the mouse names it
  std::vector<int> tick_lines;   // the row of each tick's line across the plot
  std::vector<ChartText> texts;  // the tick labels, then the bar labels shown
};

// Lays `chart` out in a control of `width` x `height` pixels whose text is
// `text_height` pixels high; `text_width` measures a text in the control's
// font. Tick labels stand right-aligned left of the plot, centred on their
// line; bar labels centred under their bar, kept inside the control and
// right of a tick label that reaches down into their row, and left out
// where they would run into a label further right (the newest day's label
// wins).
ChartLayout LayOutChart(const Chart& chart, int width, int height, int text_height,
                        const std::function<int(std::string_view)>& text_width);

// A chart draws its own texts (its bars' and ticks') in the system's or
// the palette's colours: a change of the control's text, tooltip or colour
// leaves it as it is.
bool ChartIgnores(Property property);

// The bar whose column holds the point (x, y), or -1.
int ColumnAt(const ChartLayout& layout, int x, int y);

}  // namespace kestrova::gui
