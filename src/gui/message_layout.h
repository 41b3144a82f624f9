// Where a message box's parts go, in pixels from its corner: worked out here
// from the text's measures alone, so the box is as large as its text needs
// and no larger, and a test checks the numbers without a screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gui.h"

namespace kestrova::gui {

// How the box's font measures text, in pixels.
struct TextMeasure {
  std::function<int(std::string_view)> width;  // one line, no line breaks
  int line_height = 0;
};

struct MessageLayout {
  std::string text;           // broken into the lines the box shows, by "\n"
  Rect icon;                  // 0 x 0 when the box has none
  Rect text_rect;             // the lines, as wide as the widest
  std::vector<Rect> buttons;  // in the order of their labels, at the bottom right
  int width = 0;
  int height = 0;
};

// Breaks each line of `text` at blanks so that no line is wider than
// `max_width` (a single longer word keeps a line of its own).
std::string WrapLines(std::string_view text, int max_width,
                      const std::function<int(std::string_view)>& width);

// Lays out a box for `text` (line ends "\n" or CR LF), a question icon when
// `icon`, and buttons with `labels` (an ampersand marks an access key and
// takes no room), at `dpi`, for a screen `screen_width` pixels wide. As the
// desktop's own boxes space theirs: 12 pixels of margin at 96 dpi, the text
// 18 above the buttons, buttons 8 apart and at least 85 wide, lines no
// longer than 480 pixels nor than the screen less four margins.
MessageLayout LayOutMessage(std::string_view text, const std::vector<std::string>& labels,
                            bool icon, double dpi, int screen_width, const TextMeasure& measure);

}  // namespace kestrova::gui
