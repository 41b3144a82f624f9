// The FLTK widgets that stand for our controls and windows. Each keeps a
// pointer back to its model object in user_data() (a Control*, or for a
// window its FormState), cleared when the model object goes away, so an
// event that arrives late finds nothing to report to.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>

#include <functional>
#include <memory>

#include "gui/fltk/window_system.h"
#include "gui/gui.h"

namespace kestrova::gui::fltk {

// Label types that draw the text as it is ('@' is no symbol), the second
// one underlined. '&' still marks an access key where the widget asks for it.
inline constexpr Fl_Labeltype kPlainLabel = FL_FREE_LABELTYPE;
inline constexpr Fl_Labeltype kUnderlinedLabel = static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE + 1);
// Registers both with FLTK; once per process.
void RegisterLabelTypes();

// The control a widget stands for, or null once the control is gone.
Control* ControlOf(const Fl_Widget* widget);

// A label: reports every mouse button pressed and released over it, and a
// left click. One that takes the focus (a link) takes it when clicked and
// shows it with a dotted rectangle round its text.
class LabelWidget : public Fl_Box {
 public:
  LabelWidget(int x, int y, int w, int h);
  int handle(int event) override;
  // Whether its caption is one plain line the window may draw through its
  // own context (DrawText).
  bool DrawnDirectly() const;
  // Draws the caption through `text`, where the toolkit would put it.
  void DrawText(DirectText& text);

 protected:
  void draw() override;

 private:
  bool TakesFocus() const;
};

// Command button, check box and option button: only the left button works
// them, as on the desktops users know; the callback reports the click.
template <typename Base>
class ButtonWidget : public Base {
 public:
  ButtonWidget(int x, int y, int w, int h) : Base(x, y, w, h) {}
  int handle(int event) override {
    if ((event == FL_PUSH || event == FL_RELEASE || event == FL_DRAG) &&
        Fl::event_button() != FL_LEFT_MOUSE) {
      return 1;
    }
    return Base::handle(event);
  }
};

// A frame: an engraved rectangle with its caption on the top edge.
class FrameWidget : public Fl_Group {
 public:
  FrameWidget(int x, int y, int w, int h);

 protected:
  void draw() override;
};

// A top-level window. `on_moved` runs when the window manager moved it
// (not when our own code did).
class FormWindow : public Fl_Double_Window {
 public:
  FormWindow(int w, int h);
  ~FormWindow() override;
  void hide() override;
  void resize(int x, int y, int w, int h) override;
  int handle(int event) override;
  using Fl_Double_Window::force_position;  // a position set by code must be kept

  // Our own moves and resizes run inside this, so they are not reported.
  void ResizeFromCode(int x, int y, int w, int h);
  // Draws what is damaged and hands it to the display server; then
  // on_painted runs.
  void flush() override;
  // Drawn straight into the window instead of through a back buffer: for a
  // window that repaints only a line of text each second, where the back
  // buffer's copy to the screen would cost the display server more than the
  // text. `text`, where the window system gives one, paints its plain labels.
  void set_single_buffered(std::unique_ptr<DirectText> text) {
    single_buffered_ = true;
    direct_text_ = std::move(text);
  }

  std::function<void()> on_moved;
  std::function<void()> on_painted;

  // The form it stands for; null once the form is gone.
  Form* form = nullptr;
  // Draws a dotted outline round the window while it has the keyboard
  // focus, and takes the focus when clicked.
  bool outline_focus = false;

 protected:
  void draw() override;

 private:
  // A window of plain one-line labels, drawn straight to the screen and
  // without the focus, paints its background and texts through its own
  // context (two requests, where the toolkit's way changes its graphics
  // context three times). False where the toolkit must paint it.
  bool DrawDirectly();

  bool resizing_from_code_ = false;
  bool single_buffered_ = false;
  std::unique_ptr<DirectText> direct_text_;  // null: the toolkit paints
};

}  // namespace kestrova::gui::fltk
