#include "gui/fltk/chart_widget.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>

namespace kestrova::gui::fltk {

ChartWidget::ChartWidget(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
  box(FL_FLAT_BOX);
  color(FL_BACKGROUND_COLOR);
}

void ChartWidget::SetChart(const Chart& chart) {
  // A tip shown now points into the texts about to be replaced.
  if (Fl_Tooltip::current() == this) Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
  chart_ = chart;
  // Away from the bars the tooltip gives the figures in words.
  copy_tooltip(chart_.description.empty() ? nullptr : chart_.description.c_str());
  tip_column_ = -2;
  redraw();
}

ChartLayout ChartWidget::Layout() const {
  fl_font(labelfont(), labelsize());
  return LayOutChart(chart_, w(), h(), labelsize(), [](std::string_view text) {
    return static_cast<int>(fl_width(text.data(), static_cast<int>(text.size())));
  });
}

void ChartWidget::draw() {
  draw_box();
  const ChartLayout layout = Layout();
  fl_push_clip(x(), y(), w(), h());
  // The palette's colours, so a dark look draws a dark chart.
  const Fl_Color text = active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR);
  const Rect& plot = layout.plot;
  fl_color(fl_color_average(text, color(), 0.3f));
  for (int line : layout.tick_lines) {
    if (plot.width > 0) fl_xyline(x() + plot.left, y() + line, x() + plot.left + plot.width - 1);
  }
  const Color* own = chart_.bar_color ? &*chart_.bar_color : nullptr;
  const Fl_Color bar_color =
      own != nullptr ? fl_rgb_color(own->red, own->green, own->blue) : FL_SELECTION_COLOR;
  fl_color(bar_color);
  for (const Rect& bar : layout.bars) {
    if (bar.width > 0 && bar.height > 0)
      fl_rectf(x() + bar.left, y() + bar.top, bar.width, bar.height);
  }
  // The faint tops: the bar's colour halfway to the background.
  fl_color(fl_color_average(bar_color, color(), 0.45f));
  for (const Rect& part : layout.faint) {
    if (part.width > 0 && part.height > 0)
      fl_rectf(x() + part.left, y() + part.top, part.width, part.height);
  }
  fl_color(text);
  fl_font(labelfont(), labelsize());
  for (const ChartText& label : layout.texts) {
    // Symbols off: '@' is a character here.
    fl_draw(label.text.c_str(), x() + label.rect.left, y() + label.rect.top, label.rect.width,
            label.rect.height, FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
  }
  fl_pop_clip();
}

void ChartWidget::TipAt(int x, int y) {
  const ChartLayout layout = Layout();
  const int column = ColumnAt(layout, x, y);
  if (column == tip_column_) return;
  tip_column_ = column;
  // The toolkit takes a tip at the same address for the tip it shows
  // already: each column hands over its own text, never one buffer
  // refilled, or the first bar's tip would stay up over every other.
  const std::string& tip = column >= 0 ? chart_.bars[column].tooltip : chart_.description;
  tip_ = tip;
  if (column >= 0) {
    const Rect& area = layout.columns[column];
    Fl_Tooltip::enter_area(this, this->x() + area.left, this->y() + area.top, area.width,
                           area.height, tip.empty() ? nullptr : tip.c_str());
  } else {
    Fl_Tooltip::enter_area(this, this->x(), this->y(), w(), h(),
                           tip.empty() ? nullptr : tip.c_str());
  }
}

int ChartWidget::handle(int event) {
  switch (event) {
    case FL_ENTER:
    case FL_MOVE:
      TipAt(Fl::event_x() - x(), Fl::event_y() - y());
      return 1;  // so the moves keep coming here
    case FL_LEAVE:
      tip_column_ = -2;
      return 1;
    default:
      return Fl_Widget::handle(event);
  }
}

}  // namespace kestrova::gui::fltk
