#include "gui/message_layout.h"

#include <algorithm>

#include "gui/text_lines.h"
#include "gui/units.h"

namespace kestrova::gui {
namespace {

constexpr int kMarginTwips = 180;
constexpr int kIconTwips = 480;
constexpr int kTextToButtonsTwips = 270;
constexpr int kButtonWidthTwips = 1275;
constexpr int kButtonHeightTwips = 375;
constexpr int kButtonGapTwips = 120;
constexpr int kButtonPaddingTwips = 240;  // either side of a long button label
constexpr int kMaxTextWidthTwips = 7200;

std::string WithoutAmpersands(const std::string& label) {
  std::string shown;
  for (char c : label) {
    if (c != '&') shown += c;
  }
  return shown;
}

}  // namespace

std::string WrapLines(std::string_view text, int max_width,
                      const std::function<int(std::string_view)>& width) {
  std::string wrapped;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (width(line) > max_width) {
      // The last blank at which the line still fits, else the first blank.
      size_t cut = std::string_view::npos;
      for (size_t blank = line.find(' '); blank != std::string_view::npos;
           blank = line.find(' ', blank + 1)) {
        if (width(line.substr(0, blank)) > max_width) break;
        cut = blank;
      }
      if (cut == std::string_view::npos) cut = line.find(' ');
      if (cut == std::string_view::npos || cut == 0) break;
      // The blanks at the break go with it: none ends a line or starts one.
      const size_t next = line.find_first_not_of(' ', cut);
      wrapped.append(line.substr(0, line.find_last_not_of(' ', cut) + 1));
      wrapped += '\n';
      line = next == std::string_view::npos ? std::string_view() : line.substr(next);
    }
    wrapped.append(line);
    if (end == text.size()) break;
    wrapped += '\n';
    start = end + 1;
  }
  return wrapped;
}

MessageLayout LayOutMessage(std::string_view text, const std::vector<std::string>& labels,
                            bool icon, double dpi, int screen_width, const TextMeasure& measure) {
  const auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
  MessageLayout layout;
  const int margin = px(kMarginTwips);

  const int max_text_width = std::min(px(kMaxTextWidthTwips), screen_width - 4 * margin);
  layout.text = WrapLines(LineFeedsOnly(std::string(text)), max_text_width, measure.width);
  int lines = 1;
  int text_width = 0;
  size_t start = 0;
  for (size_t end; (end = layout.text.find('\n', start)) != std::string::npos; start = end + 1) {
    text_width = std::max(text_width,
                          measure.width(std::string_view(layout.text).substr(start, end - start)));
    ++lines;
  }
  text_width = std::max(text_width, measure.width(std::string_view(layout.text).substr(start)));
  const int text_height = lines * measure.line_height;

  const int icon_size = icon ? px(kIconTwips) : 0;
  if (icon) layout.icon = {margin, margin, icon_size, icon_size};
  const int content_height = std::max(text_height, icon_size);
  // A short text stands in the middle of the icon's height.
  layout.text_rect = {margin + (icon ? icon_size + margin : 0),
                      margin + (content_height - text_height) / 2, text_width, text_height};

  // Buttons of one width, wide enough for the longest label.
  int button_width = px(kButtonWidthTwips);
  for (const std::string& label : labels) {
    button_width = std::max(button_width,
                            measure.width(WithoutAmpersands(label)) + 2 * px(kButtonPaddingTwips));
  }
  const int button_height = std::max(px(kButtonHeightTwips), measure.line_height + margin / 2);
  const int gap = px(kButtonGapTwips);
  const int count = static_cast<int>(labels.size());
  const int row_width = count > 0 ? count * (button_width + gap) - gap : 0;

  layout.width = std::max(layout.text_rect.left + text_width + margin, row_width + 2 * margin);
  const int buttons_top = margin + content_height + px(kTextToButtonsTwips);
  layout.height = buttons_top + button_height + margin;
  int left = layout.width - margin - row_width;
  for (int i = 0; i < count; ++i) {
    layout.buttons.push_back({left, buttons_top, button_width, button_height});
    left += button_width + gap;
  }
  return layout;
}

}  // namespace kestrova::gui
