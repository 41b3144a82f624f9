#include "gui/fltk/caption_width.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

namespace kestrova::gui::fltk {

std::string ShownCaption(const std::string& text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

int CaptionPixels(ControlKind kind, const std::string& text, Fl_Font face, int size) {
  if (kind == ControlKind::kTextBox) return 0;
  fl_font(face, size);
  const std::string shown = ShownCaption(text);
  double widest = 0;
  size_t start = 0;
  while (start <= shown.size()) {
    size_t end = shown.find('\n', start);
    if (end == std::string::npos) end = shown.size();
    widest = std::max(widest, fl_width(shown.c_str() + start, static_cast<int>(end - start)));
    start = end + 1;
  }
  const int text_width = static_cast<int>(std::ceil(widest));
  switch (kind) {
    case ControlKind::kCheckBox:
    case ControlKind::kOptionButton:
      // FLTK draws the mark as wide as the text is high, 2 pixels in from
      // the edge, and the text 2 pixels after it.
      return size + 4 + text_width + 1;
    case ControlKind::kCommandButton:
      // The button's edge and some air either side.
      return text_width + size;
    case ControlKind::kFrame:
      // The caption starts two thirds of a line in and leaves the corner free.
      return size * 2 / 3 + text_width + size * 2 / 3;
    default:
      return text_width;
  }
}

}  // namespace kestrova::gui::fltk
