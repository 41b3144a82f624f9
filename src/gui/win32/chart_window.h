// The chart control on Win32: a child window of our own class that paints
// the chart as chart_layout.h places it, in the system's colours, and names
// the bar under the mouse in its own tooltip. Its window text is the
// chart's description, which the system's accessibility reads as its name.
#pragma once

#include <windows.h>

#include "gui/gui.h"

namespace kestrova::gui::win32 {

// The window class's name; registered on first use.
const wchar_t* ChartClassName();

// What the chart shows.
void SetChartContent(HWND chart, const Chart& content);

// The chart's tooltip window, for tests; null before it has content.
HWND ChartTooltipOf(HWND chart);

}  // namespace kestrova::gui::win32
