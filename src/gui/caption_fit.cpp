#include "gui/caption_fit.h"

#include <algorithm>

#include "gui/placement.h"
#include "gui/units.h"

namespace kestrova::gui {
namespace {

// The pixels across a caption may take: a frame's inside keeps two pixels
// clear of its line on each side.
Span Room(const Control& control, double dpi) {
  if (const Control* frame = control.container()) {
    const int frame_left = TwipsToPixels(RectInForm(*frame).left, dpi);
    return {frame_left + 2, TwipsToPixels(frame->rect().width, dpi) - 4};
  }
  return {0, TwipsToPixels(control.form().client_width(), dpi)};
}

}  // namespace

bool CaptionMayGrow(ControlKind kind) {
  return kind == ControlKind::kLabel || kind == ControlKind::kCheckBox ||
         kind == ControlKind::kOptionButton;
}

int CaptionRoom(const Control& control, Span box, double dpi) {
  if (!CaptionMayGrow(control.kind())) return box.width;
  const Span room = Room(control, dpi);
  return std::max(box.width, room.left + room.width - box.left);
}

Span GrowForCaption(const Control& control, Span box, int needed, double dpi) {
  if (needed <= box.width || !CaptionMayGrow(control.kind())) return box;
  const int grow = std::min(needed, CaptionRoom(control, box, dpi)) - box.width;
  if (control.alignment() == Alignment::kCenter) {
    box.left = std::max(Room(control, dpi).left, box.left - grow / 2);
  }
  box.width += grow;
  return box;
}

bool WrapsAtWordBreaks(int box_height, int line_height) { return box_height >= 2 * line_height; }

}  // namespace kestrova::gui
