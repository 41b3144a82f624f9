#include "gui/chart_layout.h"

#include <algorithm>
#include <cmath>

namespace kestrova::gui {
namespace {

int Round(double value) { return static_cast<int>(std::lround(value)); }

// Pixels from the plot's bottom edge up to `value` on the axis.
int Rise(double value, double axis_max, int plot_height) {
  if (!(axis_max > 0) || !std::isfinite(value)) return 0;
  return Round(std::clamp(value / axis_max, 0.0, 1.0) * plot_height);
}

}  // namespace

ChartLayout LayOutChart(const Chart& chart, int width, int height, int text_height,
                        const std::function<int(std::string_view)>& text_width) {
  ChartLayout layout;
  const int pad = std::max(1, text_height / 4);
  int label_width = 0;
  for (const ChartTick& tick : chart.ticks) {
    if (!tick.label.empty()) label_width = std::max(label_width, text_width(tick.label));
  }
  const bool bar_labels = std::any_of(chart.bars.begin(), chart.bars.end(),
                                      [](const ChartBar& bar) { return !bar.label.empty(); });
  // Half a line above the plot, so the top tick's label fits; a line and
  // a gap under it for the bar labels.
  Rect& plot = layout.plot;
  plot.left = label_width > 0 ? label_width + pad : 0;
  plot.top = text_height / 2;
  plot.width = std::max(0, width - plot.left - pad);
  plot.height = std::max(0, height - plot.top - (bar_labels ? text_height + pad : pad));
  const int bottom = plot.top + plot.height;

  for (const ChartTick& tick : chart.ticks) {
    const int line = bottom - Rise(tick.value, chart.axis_max, plot.height);
    layout.tick_lines.push_back(line);
    if (tick.label.empty()) continue;
    const int w = text_width(tick.label);
    const int top = std::clamp(line - text_height / 2, 0, std::max(0, height - text_height));
    layout.texts.push_back({{label_width - w, top, w, text_height}, tick.label});
  }

  const int count = static_cast<int>(chart.bars.size());
  if (count == 0 || plot.width == 0) return layout;
  const double slot = static_cast<double>(plot.width) / count;
  // A gap between bars once they are wide enough to spare one.
  const int gap = slot >= 3 ? std::max(1, static_cast<int>(slot / 4)) : 0;
  for (int i = 0; i < count; ++i) {
    const int left = plot.left + Round(i * slot);
    const int right = plot.left + Round((i + 1) * slot);
    layout.columns.push_back({left, plot.top, right - left, plot.height});
    const int rise = Rise(chart.bars[i].value, chart.axis_max, plot.height);
    const int bar_left = std::min(left + gap, right);
    layout.bars.push_back({bar_left, bottom - rise, right - bar_left, rise});
  }

  // A tick label whose line is near the bottom reaches down into the row
  // of bar labels: they keep right of it.
  const int row_top = bottom + pad;
  int free_left = 0;
  for (const ChartText& tick : layout.texts) {
    if (tick.rect.top < row_top + text_height && row_top < tick.rect.top + tick.rect.height) {
      free_left = std::max(free_left, tick.rect.left + tick.rect.width + pad);
    }
  }

  // From the right, so the newest bar's label is the one kept.
  const size_t first_bar_label = layout.texts.size();
  int free_right = width + pad;  // labels placed so far start at or after this, less a gap
  for (int i = count - 1; i >= 0; --i) {
    const std::string& label = chart.bars[i].label;
    if (label.empty()) continue;
    const int w = text_width(label);
    const Rect& bar = layout.bars[i];
    const int left =
        std::clamp(bar.left + bar.width / 2 - w / 2, free_left, std::max(free_left, width - w));
    if (left + w + pad > free_right) continue;
    layout.texts.push_back({{left, row_top, w, text_height}, label});
    free_right = left;
  }
  // Left to right, as they read.
  std::reverse(layout.texts.begin() + static_cast<std::ptrdiff_t>(first_bar_label),
               layout.texts.end());
  return layout;
}

int ColumnAt(const ChartLayout& layout, int x, int y) {
  for (size_t i = 0; i < layout.columns.size(); ++i) {
    const Rect& column = layout.columns[i];
    if (x >= column.left && x < column.left + column.width && y >= column.top &&
        y < column.top + column.height) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool ChartIgnores(Property property) {
  return property == Property::kText || property == Property::kTooltip ||
         property == Property::kColor;
}

}  // namespace kestrova::gui
