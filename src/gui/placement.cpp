#include "gui/placement.h"

#include <algorithm>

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

void PlaceAgainAfterResize(const Form& form, const std::function<void(Control&)>& place) {
  for (const auto& control : form.controls()) {
    if (control->native != nullptr) place(*control);
  }
}

void PlaceAgainInside(const Control& frame, const std::function<void(Control&)>& place) {
  for (const auto& control : frame.form().controls()) {
    if (control->native == nullptr) continue;
    for (const Control* outer = control->container(); outer != nullptr;
         outer = outer->container()) {
      if (outer == &frame) {
        place(*control);
        break;
      }
    }
  }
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

namespace {

// Overlap of a and b in square units, 0 when apart.
long long Overlap(const Rect& a, const Rect& b) {
  const long long w = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
  const long long h = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// How far a point is from the rectangle, squared; 0 inside.
long long DistanceSquared(int x, int y, const Rect& area) {
  const long long dx = std::max({area.left - x, 0, x - (area.left + area.width)});
  const long long dy = std::max({area.top - y, 0, y - (area.top + area.height)});
  return dx * dx + dy * dy;
}

// Moves [start, start + length) inside [low, low + room), or to low when
// it is longer than the room.
int Fit(int start, int length, int low, int room) {
  return std::max(low, std::min(start, low + room - length));
}

}  // namespace

Rect KeepInside(const Rect& window, const std::vector<Rect>& work_areas) {
  if (work_areas.empty()) return window;
  const Rect* best = &work_areas.front();
  long long best_overlap = -1;
  long long best_distance = 0;
  const int centre_x = window.left + window.width / 2;
  const int centre_y = window.top + window.height / 2;
  for (const Rect& area : work_areas) {
    const long long overlap = Overlap(window, area);
    const long long distance = DistanceSquared(centre_x, centre_y, area);
    if (overlap > best_overlap || (overlap == best_overlap && distance < best_distance)) {
      best = &area;
      best_overlap = overlap;
      best_distance = distance;
    }
  }
  Rect kept = window;
  kept.left = Fit(window.left, window.width, best->left, best->width);
  kept.top = Fit(window.top, window.height, best->top, best->height);
  return kept;
}

Rect CentreOver(const Rect& owner, int width, int height, const std::vector<Rect>& work_areas) {
  const Rect centred{owner.left + (owner.width - width) / 2,
                     owner.top + (owner.height - height) / 2, width, height};
  return KeepInside(centred, work_areas);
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
