// The chart control on FLTK: paints the chart as chart_layout.h places it,
// in the palette's colours, and names the bar under the mouse in its tooltip.
#pragma once

#include <FL/Fl_Widget.H>

#include <string>

#include "gui/chart_layout.h"
#include "gui/gui.h"

namespace kestrova::gui::fltk {

class ChartWidget : public Fl_Widget {
 public:
  ChartWidget(int x, int y, int w, int h);

  void SetChart(const Chart& chart);

  // Where the parts stand now, from the widget's corner; for tests too.
  ChartLayout Layout() const;
  // The tooltip the mouse brought up last: a bar's, or the description.
  const std::string& tip() const { return tip_; }

 protected:
  void draw() override;
  int handle(int event) override;

 private:
  // Shows the tooltip of the point (x, y) from the widget's corner.
  void TipAt(int x, int y);

  Chart chart_;
  int tip_column_ = -2;  // the column the tooltip names, -1 for none, -2 not yet shown
  std::string tip_;
};

}  // namespace kestrova::gui::fltk
