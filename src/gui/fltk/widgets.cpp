#include "gui/fltk/widgets.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova::gui::fltk {
namespace {

void DrawPlain(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(label->color);
  fl_draw(label->value, x, y, w, h, align, label->image, 0);
}

void MeasurePlain(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  fl_measure(label->value, w, h, 0);
}

// The text, then a line under each of its lines. A link label is one short
// line; wrapped text is underlined line by line as written.
void DrawUnderlined(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  DrawPlain(label, x, y, w, h, align);
  int text_w = 0, text_h = 0;
  fl_measure(label->value, text_w, text_h, 0);
  int top = y;
  if (!(align & FL_ALIGN_TOP))
    top = (align & FL_ALIGN_BOTTOM) ? y + h - text_h : y + (h - text_h) / 2;
  std::istringstream lines(label->value);
  std::string line;
  for (int row = 0; std::getline(lines, line); ++row) {
    int line_w = static_cast<int>(fl_width(line.c_str()));
    int left = x;
    if (align & FL_ALIGN_RIGHT) {
      left = x + w - line_w;
    } else if (!(align & FL_ALIGN_LEFT)) {
      left = x + (w - line_w) / 2;
    }
    int baseline = top + row * fl_height() + fl_height() - fl_descent() + 1;
    fl_line(left, baseline, left + line_w - 1, baseline);
  }
}

}  // namespace

void RegisterLabelTypes() {
  Fl::set_labeltype(kPlainLabel, DrawPlain, MeasurePlain);
  Fl::set_labeltype(kUnderlinedLabel, DrawUnderlined, MeasurePlain);
}

Control* ControlOf(const Fl_Widget* widget) { return static_cast<Control*>(widget->user_data()); }

// --- LabelWidget ---------------------------------------------------------------

LabelWidget::LabelWidget(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {
  box(FL_NO_BOX);
  // An '&' marks an access key in label text too, and shows underlined.
  set_flag(SHORTCUT_LABEL);
}

namespace {

MouseButton ButtonOfEvent() {
  switch (Fl::event_button()) {
    case FL_RIGHT_MOUSE:
      return MouseButton::kRight;
    case FL_MIDDLE_MOUSE:
      return MouseButton::kMiddle;
    default:
      return MouseButton::kLeft;
  }
}

}  // namespace

bool LabelWidget::TakesFocus() const {
  const Control* control = ControlOf(this);
  return control != nullptr && control->takes_focus();
}

bool LabelWidget::DrawnDirectly() const {
  const char* caption = label();
  // One plain line at the top, as the toolkit would place it; anything
  // else (an access key, several lines, a greyed caption) is the toolkit's.
  const Fl_Align placed = align() & ~(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  return caption != nullptr && *caption != '\0' && active_r() && labeltype() == kPlainLabel &&
         box() == FL_NO_BOX && placed == FL_ALIGN_TOP && std::strpbrk(caption, "\n&") == nullptr;
}

void LabelWidget::DrawText(DirectText& text) {
  const char* caption = label();
  fl_font(labelfont(), labelsize());
  fl_color(labelcolor());
  const int length = static_cast<int>(std::strlen(caption));
  const int width = static_cast<int>(fl_width(caption, length) + .5);
  // The toolkit keeps a caption set to one side 3 pixels off the edge.
  int box_left = x();
  int box_width = w();
  if (box_width > 11 && (align() & FL_ALIGN_LEFT)) {
    box_left += 3;
    box_width -= 6;
  }
  const int left = (align() & FL_ALIGN_LEFT) ? box_left : box_left + (box_width - width) / 2;
  text.Draw(caption, length, left, y() + fl_height() - fl_descent());
}

void LabelWidget::draw() {
  Fl_Box::draw();
  if (Fl::focus() != this) return;
  int text_w = 0, text_h = 0;
  measure_label(text_w, text_h);
  const int left = (align() & FL_ALIGN_LEFT) ? x() : x() + (w() - text_w) / 2;
  draw_focus(FL_NO_BOX, left - 2, y(), text_w + 4, std::min(h(), text_h + 2));
}

int LabelWidget::handle(int event) {
  switch (event) {
    case FL_FOCUS:
    case FL_UNFOCUS:
      if (!TakesFocus()) return 0;
      // Transparent: the window repaints what the focus mark leaves.
      if (Fl_Window* form_window = window()) {
        form_window->damage(FL_DAMAGE_ALL, x(), y(), w(), h());
      }
      return 1;
    case FL_PUSH:
      if (TakesFocus() && Fl::event_button() == FL_LEFT_MOUSE) take_focus();
      if (Control* control = ControlOf(this)) control->MouseDown(ButtonOfEvent());
      return 1;  // so the release comes here too
    case FL_RELEASE: {
      MouseButton button = ButtonOfEvent();
      if (Control* control = ControlOf(this)) control->MouseUp(button);
      // The handler may have destroyed the window: ask again.
      if (button == MouseButton::kLeft && Fl::event_inside(this)) {
        if (Control* control = ControlOf(this)) control->Click();
      }
      return 1;
    }
    case FL_DRAG:
    case FL_ENTER:
    case FL_LEAVE:
      return 1;
    default:
      return Fl_Box::handle(event);
  }
}

// --- FrameWidget ---------------------------------------------------------------

FrameWidget::FrameWidget(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  box(FL_FLAT_BOX);
  // The caption is ours to draw, on the frame line; FLTK would put a group's
  // label above the group.
  align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
  resizable(nullptr);  // children keep their place and size
  end();
}

void FrameWidget::draw() {
  if (damage() & ~FL_DAMAGE_CHILD) {
    fl_font(labelfont(), labelsize());
    const int half = fl_height() / 2;
    draw_box(FL_FLAT_BOX, x(), y(), w(), h(), color());
    draw_box(FL_ENGRAVED_FRAME, x(), y() + half, w(), h() - half, color());
    if (label() != nullptr && *label() != '\0') {
      int text_w = 0, text_h = 0;
      fl_measure(label(), text_w, text_h, 0);
      const int left = x() + labelsize() * 2 / 3;
      // The caption interrupts the top line.
      fl_color(color());
      fl_rectf(left - 2, y(), text_w + 4, text_h);
      fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
      fl_draw(label(), left, y(), text_w, text_h, FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    }
  }
  draw_children();
}

// --- FormWindow ----------------------------------------------------------------

FormWindow::FormWindow(int w, int h) : Fl_Double_Window(w, h) {
  resizable(nullptr);  // fixed size; controls keep their place
  end();
}

// The toolkit's destructor hides the window too, but no longer through ours.
FormWindow::~FormWindow() {
  if (direct_text_) direct_text_->Release();
}

void FormWindow::hide() {
  if (direct_text_) direct_text_->Release();
  Fl_Double_Window::hide();
}

void FormWindow::resize(int x, int y, int w, int h) {
  const bool moved = x != this->x() || y != this->y();
  Fl_Double_Window::resize(x, y, w, h);
  if (moved && !resizing_from_code_ && shown() && on_moved) on_moved();
}

int FormWindow::handle(int event) {
  if (outline_focus) {
    if (event == FL_FOCUS || event == FL_UNFOCUS) redraw();
    // A window manager that gives the focus only to framed windows is asked.
    if (event == FL_PUSH && !contains(Fl::focus())) Fl::focus(this);
  }
  return Fl_Double_Window::handle(event);
}

bool FormWindow::DrawDirectly() {
  if (!single_buffered_ || direct_text_ == nullptr || box() != FL_FLAT_BOX ||
      (Fl::focus() != nullptr && contains(Fl::focus()))) {
    return false;
  }
  std::vector<LabelWidget*> labels;
  for (int i = 0; i < children(); ++i) {
    auto* label = dynamic_cast<LabelWidget*>(child(i));
    if (label == nullptr) return false;
    if (!label->visible()) continue;
    if (!label->DrawnDirectly()) return false;
    labels.push_back(label);
  }
  if (!direct_text_->Fill(color(), 0, 0, w(), h())) return false;
  for (LabelWidget* label : labels) label->DrawText(*direct_text_);
  return true;
}

void FormWindow::draw() {
  if (DrawDirectly()) return;
  Fl_Double_Window::draw();
  if (outline_focus && Fl::focus() != nullptr && contains(Fl::focus())) {
    draw_focus(FL_NO_BOX, 0, 0, w(), h());
  }
}

void FormWindow::flush() {
  // The plain window's flush never makes the back buffer.
  if (single_buffered_) {
    Fl_Window::flush();
  } else {
    Fl_Double_Window::flush();
  }
  if (on_painted) on_painted();
}

void FormWindow::ResizeFromCode(int x, int y, int w, int h) {
  resizing_from_code_ = true;
  resize(x, y, w, h);
  resizing_from_code_ = false;
}

}  // namespace kestrova::gui::fltk
