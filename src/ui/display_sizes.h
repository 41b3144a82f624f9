// The display's sizes, small, medium and large: the table every window and
// the settings count them from.
#pragma once

#include <iterator>

#include "files/settings_file.h"
#include "i18n/translate.h"

namespace kestrova {

// Outer window size in twips, and the label's type.
struct DisplaySize {
  int width;
  int height;
  double font_points;
  bool bold;
  const char* caption;  // its option in the Options window, in English
};

inline constexpr DisplaySize kDisplaySizes[] = {
    // TRANSLATORS: the sizes of the uptime display; "&" marks the access key.
    {960, 225, 6, false, TR_NOOP("Sma&ll")},
    {1215, 255, 10, true, TR_NOOP("&Medium")},
    {1500, 350, 12, true, TR_NOOP("&Large")},
};

inline constexpr int kDisplaySizeCount = static_cast<int>(std::size(kDisplaySizes));

// The settings file keeps a line for each.
static_assert(kSizeLineCount == kDisplaySizeCount);

}  // namespace kestrova
