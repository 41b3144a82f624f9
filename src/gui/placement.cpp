#include "gui/placement.h"

#include "gui/units.h"

namespace kestrova::gui {

Rect RectInForm(const Control& control) {
  Rect rect = control.rect();
  for (const Control* outer = control.container(); outer != nullptr; outer = outer->container()) {
    rect.left += outer->rect().left;
    rect.top += outer->rect().top;
  }
  return rect;
}

void VisiblePosition(const WindowReport& report, int& left, int& top) {
  left = report.client_left;
  top = report.client_top;
  if (!report.framed) return;
  if (report.extents_declared) {
    left -= report.extent_left;
    top -= report.extent_top;
  } else if (report.reparented) {
    left = report.holder_left;
    top = report.holder_top;
  }
}

bool KnownPosition::TakeFromModel(const Form& form) {
  if (!form.position_set()) return false;
  if (known_ && form.rect().left == left_ && form.rect().top == top_) return false;
  known_ = true;
  left_ = form.rect().left;
  top_ = form.rect().top;
  return true;
}

void KnownPosition::ReportPixels(Form& form, int left, int top, double dpi) {
  if (known_ && TwipsToPixels(left_, dpi) == left && TwipsToPixels(top_, dpi) == top) return;
  known_ = true;
  left_ = PixelsToTwips(left, dpi);
  top_ = PixelsToTwips(top, dpi);
  form.MovedByUser(left_, top_);
}

}  // namespace kestrova::gui
