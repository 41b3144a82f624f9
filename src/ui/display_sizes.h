// The display's sizes, small, medium and large: the table every window and
// the settings count them from.
#pragma once

#include <iterator>

#include "files/settings_file.h"

namespace kestrova {

// Outer window size in twips, and the label's type.
struct DisplaySize {
  int width;
  int height;
  double font_points;
  bool bold;
  const char* caption;  // its option in the Options window
};

inline constexpr DisplaySize kDisplaySizes[] = {
    {960, 225, 6, false, "Sma&ll"},
    {1215, 255, 10, true, "&Medium"},
    {1500, 350, 12, true, "&Large"},
};

inline constexpr int kDisplaySizeCount = static_cast<int>(std::size(kDisplaySizes));

// The settings file keeps a line for each.
static_assert(kSizeLineCount == kDisplaySizeCount);

}  // namespace kestrova
