// The FLTK backend: the contract every backend keeps (support/
// backend_contract.h), read from the widgets, and what only this one does.

// clang-format off
// GoogleTest before any X11 header: X11 defines None, which GoogleTest uses.
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/fltk/chart_widget.h"
#include "gui/fltk/look.h"
#include "gui/fltk/widgets.h"
#include "support/backend_contract.h"
#include "support/caption_forms.h"
#include "support/chart_contract.h"
#include "support/fltk_test_support.h"

namespace kestrova::gui::fltk::testing {
namespace {

using gui::testing::TestForm;

// What the FLTK widgets show, for the backend contract.
template <int kDpi>
class FltkProbe : public FltkTest {
 public:
  static constexpr char kLineBreak[] = "\n";

  FltkProbe() : FltkTest(kDpi) {}

  Rect PlaceOf(const Control& control) {
    const Fl_Widget& widget = WidgetOf(control);
    return {widget.x(), widget.y(), widget.w(), widget.h()};
  }
  Rect ClientOf(const Form& form) {
    const Fl_Window& window = *FltkBackend::WindowOf(form);
    return {0, 0, window.w(), window.h()};
  }
  std::string ShownText(const Control& control) {
    const Fl_Widget& widget = WidgetOf(control);
    if (control.kind() == ControlKind::kTextBox) {
      return static_cast<const Fl_Input&>(widget).value();
    }
    return widget.label() != nullptr ? widget.label() : "";
  }
  std::string TitleOf(const Form& form) {
    const char* label = FltkBackend::WindowOf(form)->label();
    return label != nullptr ? label : "";
  }
  std::string TooltipOf(const Control& control) {
    const char* tooltip = WidgetOf(control).tooltip();
    return tooltip != nullptr ? tooltip : "";
  }
  int FontPixels(const Control& control) { return WidgetOf(control).labelsize(); }
  bool Bold(const Control& control) {
    const Fl_Font face = WidgetOf(control).labelfont();
    return face == kDesktopBoldFace || face == kDesignBoldFace;
  }
  bool Underlined(const Control& control) {
    return WidgetOf(control).labeltype() == kUnderlinedLabel;
  }
  int ShownValue(const Control& control) {
    return static_cast<const Fl_Button&>(WidgetOf(control)).value();
  }
  bool ShownEnabled(const Control& control) { return WidgetOf(control).active() != 0; }
  bool ShownVisible(const Control& control) { return WidgetOf(control).visible() != 0; }
  void ClickWithMouse(Control& control) {
    // On a check box's square or an option button's circle; else the middle.
    switch (control.kind()) {
      case ControlKind::kCheckBox:
        ClickAt(WidgetOf(control), 6, 6);
        break;
      case ControlKind::kOptionButton:
        ClickAt(WidgetOf(control), 6, 8);
        break;
      default:
        ClickCentre(WidgetOf(control));
        break;
    }
  }
  void PressAndRelease(Control& control, MouseButton button) {
    const int x_button = button == MouseButton::kLeft ? 1 : button == MouseButton::kRight ? 3 : 2;
    ClickAt(WidgetOf(control), 5, 5, x_button);
  }
  const void* NativeWindowOf(const Form& form) { return FltkBackend::WindowOf(form); }
  bool ShownWindow(const Form& form) { return FltkBackend::WindowOf(form)->shown() != 0; }
  bool WindowGone(const void* window) {
    for (Fl_Window* shown = Fl::first_window(); shown != nullptr; shown = Fl::next_window(shown)) {
      if (shown == window) return false;
    }
    return true;
  }
  bool PumpUntil(const std::function<bool()>& done, double seconds = 5) {
    return fltk::testing::PumpUntil(done, seconds);
  }
  void Pump(double seconds) { fltk::testing::Pump(seconds); }

  static constexpr Rect kScreenPixels{0, 0, 1280, 1024};
  int CaptionNeeds(const Control& control) {
    const Fl_Widget& widget = WidgetOf(control);
    fl_font(widget.labelfont(), widget.labelsize());
    const std::string shown = gui::testing::CaptionForms::Shown(control);
    const int text = static_cast<int>(std::ceil(fl_width(shown.c_str())));
    switch (control.kind()) {
      case ControlKind::kCheckBox:
      case ControlKind::kOptionButton:
        // The text stands a mark (as wide as the text is high) and two gaps
        // of two pixels in.
        return widget.labelsize() + 4 + text;
      case ControlKind::kCommandButton:
        return text + 6;  // the button's edges
      default:
        return text;
    }
  }
  Rect ScreenPlaceOf(const Form& form) {
    Fl_Window& window = *FltkBackend::WindowOf(form);
    int x, y;
    RootPosition(window, 0, 0, x, y);
    return {x, y, window.w(), window.h()};
  }
  void MoveFromOutside(Form& form, int x, int y) {
    Xdotool("windowmove " + std::to_string(XidOf(form)) + " " + std::to_string(x) + " " +
            std::to_string(y));
  }
  void CloseFromOutside(Form& form) {
    // The manager sends WM_DELETE_WINDOW.
    ASSERT_EQ(std::system(("wmctrl -i -c " + std::to_string(XidOf(form))).c_str()), 0);
  }
  void PressKey(Form& form, Key key) {
    const char* name = "";
    switch (key) {
      case Key::kTab:
        name = "Tab";
        break;
      case Key::kBackTab:
        name = "shift+Tab";
        break;
      case Key::kEnter:
        name = "Return";
        break;
      case Key::kSpace:
        name = "space";
        break;
      case Key::kEscape:
        name = "Escape";
        break;
      case Key::kContextMenu:
        name = "Menu";
        break;
      case Key::kUp:
        name = "Up";
        break;
      case Key::kDown:
        name = "Down";
        break;
      case Key::kLeft:
        name = "Left";
        break;
      case Key::kRight:
        name = "Right";
        break;
    }
    KeyTo(form, name);
  }
  void PressAccessKey(Form& form, char letter) { KeyTo(form, std::string("alt+") + letter); }
  void Type(Control& text_box, const std::string& text) {
    ClickCentre(WidgetOf(text_box));
    std::string keys = "key End";
    for (size_t i = 0; i < text_box.text().size(); ++i) keys += " BackSpace";
    Xdotool(keys);
    Xdotool("type " + text);
  }

 private:
  static unsigned long XidOf(const Form& form) {
    return fl_xid(FltkBackend::WindowOf(form)->as_window());
  }
  // The key goes to the form's window, whichever had the keyboard.
  void KeyTo(const Form& form, const std::string& name) {
    Xdotool("windowfocus --sync " + std::to_string(XidOf(form)) + " key " + name);
  }
};

// What a chart widget painted, and the tooltip the mouse brings up on it.
template <int kDots>
class FltkChartProbe : public FltkProbe<kDots> {
 public:
  static constexpr int kDpi = kDots;

  std::vector<Color> PixelsOf(const Control& control) {
    Fl_Widget& widget = WidgetOf(control);
    // The screen is read: no tooltip of an earlier test may lie over it.
    Xdotool("mousemove 1270 1010");
    this->Pump(0.2);
    Fl::flush();
    widget.window()->make_current();
    uchar* data = fl_read_image(nullptr, widget.x(), widget.y(), widget.w(), widget.h());
    std::vector<Color> pixels;
    for (int i = 0; i < widget.w() * widget.h(); ++i) {
      pixels.push_back({data[3 * i], data[3 * i + 1], data[3 * i + 2]});
    }
    delete[] data;
    return pixels;
  }
  std::string TooltipAt(Control& control, int x, int y) {
    auto& widget = static_cast<ChartWidget&>(WidgetOf(control));
    int root_x, root_y;
    RootPosition(widget, x, y, root_x, root_y);
    Xdotool("mousemove " + std::to_string(root_x) + " " + std::to_string(root_y));
    this->Pump(0.2);
    if (Fl_Tooltip::current() != &widget) return "(no tooltip)";
    // The tip must be the one on the screen: the toolkit sizes its window
    // to the text it shows.
    const std::string tip = widget.tip();
    const bool shown = this->PumpUntil([&] {
      const Fl_Window* window = TooltipWindow();
      return window != nullptr && window->w() == TooltipWidth(tip);
    });
    return shown ? tip : "(the tooltip window shows no \"" + tip + "\")";
  }

 private:
  // The toolkit's one tooltip window, while it is up: the only menu window.
  static const Fl_Window* TooltipWindow() {
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
      if (dynamic_cast<Fl_Menu_Window*>(window) != nullptr && window->visible()) return window;
    }
    return nullptr;
  }

  static int TooltipWidth(const std::string& tip) {
    fl_font(Fl_Tooltip::font(), Fl_Tooltip::size());
    int width = Fl_Tooltip::wrap_width(), height = 0;
    fl_measure(tip.c_str(), width, height, FL_ALIGN_LEFT | FL_ALIGN_WRAP | FL_ALIGN_INSIDE);
    return width + 2 * Fl_Tooltip::margin_width();
  }
};

}  // namespace
}  // namespace kestrova::gui::fltk::testing

namespace kestrova::gui::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(Fltk, BackendContractTest, fltk::testing::FltkProbe<96>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fltk, BackendContractAt144DpiTest, fltk::testing::FltkProbe<144>);
using FltkChartProbes =
    ::testing::Types<fltk::testing::FltkChartProbe<96>, fltk::testing::FltkChartProbe<144>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Fltk, ChartContractTest, FltkChartProbes);

}  // namespace kestrova::gui::testing

namespace kestrova::gui::fltk::testing {
namespace {

using gui::testing::TestForm;

class FltkBackendTest : public FltkTest {};

class FltkBackendAt144DpiTest : public FltkTest {
 protected:
  FltkBackendAt144DpiTest() : FltkTest(144) {}
};

TEST_F(FltkBackendTest, LabelsTakeTheirColourAndFramesHoldTheirControls) {
  TestForm test;
  ShowAndWait(test.form);
  const Fl_Widget& label = WidgetOf(*test.label);
  EXPECT_EQ(label.labelfont(), FL_HELVETICA_BOLD);
  EXPECT_EQ(label.labelcolor(), fl_rgb_color(0, 0, 64));
  EXPECT_EQ(WidgetOf(*test.button).labelfont(), FL_HELVETICA);
  // Controls in a frame are the frame's children.
  EXPECT_EQ(WidgetOf(*test.check).parent(), &WidgetOf(*test.frame));
}
// The side in pixels of the white box (a check box's square, an option
// button's circle) that the control draws on screen; 0 when none is seen.
int DrawnBoxSide(Fl_Widget& widget) {
  Fl_Window* window = widget.window();
  Fl::flush();
  window->make_current();
  const int w = widget.w(), h = widget.h();
  uchar* pixels = fl_read_image(nullptr, widget.x(), widget.y(), w, h);
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w / 2; ++x) {  // the box is at the left, the text after it
      const uchar* pixel = pixels + 3 * (y * w + x);
      if (pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  delete[] pixels;
  return right < 0 ? 0 : std::max(right - left + 1, bottom - top + 1);
}

// Check boxes and option buttons draw their box as large as their text, at
// any dpi: the box's inside is the text's size less its edges.
void ExpectBoxesGrowWithTheirText(const std::vector<Control*>& controls, int text_pixels) {
  for (Control* control : controls) {
    SCOPED_TRACE(control->name());
    Fl_Widget& widget = WidgetOf(*control);
    EXPECT_EQ(widget.labelsize(), text_pixels);
    // The square's edges take two pixels a side, the circle's three.
    const int edges = control->kind() == ControlKind::kCheckBox ? 4 : 6;
    EXPECT_NEAR(DrawnBoxSide(widget), text_pixels - edges, 1);
  }
}

TEST_F(FltkBackendTest, CheckBoxesAndOptionButtonsAreAsLargeAsTheirText) {
  TestForm test;
  ShowAndWait(test.form);
  ExpectBoxesGrowWithTheirText({test.check, test.option0}, 11);
}

TEST_F(FltkBackendAt144DpiTest, CheckBoxesAndOptionButtonsGrowWithTheirText) {
  TestForm test;
  ShowAndWait(test.form);
  ExpectBoxesGrowWithTheirText({test.check, test.option0}, 17);
}

// Pixels of the window as it stands on screen that are near the label's
// dark blue text.
int TextPixels(Fl_Window& window) {
  Fl::flush();
  window.make_current();
  const int w = window.w(), h = window.h();
  uchar* pixels = fl_read_image(nullptr, 0, 0, w, h);
  int count = 0;
  for (int i = 0; i < w * h; ++i) {
    const uchar* pixel = pixels + 3 * i;
    if (pixel[0] < 96 && pixel[1] < 96) ++count;
  }
  delete[] pixels;
  return count;
}

// The borderless display draws straight into its window: a new text must
// still wipe out the old one, and a window that comes back must be painted.
TEST_F(FltkBackendTest, TheBorderlessDisplayRepaintsItsTextInPlace) {
  Form form("frmDisplay");
  form.border_style = BorderStyle::kNone;
  form.SetClientSize(1185, 255);
  Control& label = form.AddControl(ControlKind::kLabel, "Label1", {150, 0, 1000, 255}, "");
  label.SetFont({"MS Sans Serif", 9.75, true, false});
  label.SetForeColor({0, 0, 64});
  label.SetText("88:88:88:88");
  ShowAndWait(form);
  Fl_Window& window = *FltkBackend::WindowOf(form);
  EXPECT_GT(TextPixels(window), 20);

  label.SetText("");
  EXPECT_EQ(TextPixels(window), 0);

  label.SetText("88:88:88:88");
  form.Hide();
  Pump(0.1);
  ShowAndWait(form);  // a new X window, painted only when exposed
  EXPECT_GT(TextPixels(*FltkBackend::WindowOf(form)), 20);
}

// The window's pixels as they stand on screen, background and text.
std::vector<uchar> WindowPixels(Fl_Window& window) {
  Fl::flush();
  window.make_current();
  uchar* pixels = fl_read_image(nullptr, 0, 0, window.w(), window.h());
  std::vector<uchar> copy(pixels, pixels + 3 * window.w() * window.h());
  delete[] pixels;
  return copy;
}

// The borderless display draws its text through a context of its own; the
// text must stand exactly where the toolkit puts it in any other window.
TEST_F(FltkBackendTest, TheBorderlessDisplayDrawsItsTextAsTheToolkitDoes) {
  struct Case {
    const char* what;
    Alignment alignment;
    double points;
  };
  const Case cases[] = {
      {"left, medium", Alignment::kLeft, 9.75},
      {"left, small", Alignment::kLeft, 6},
      {"centred, large", Alignment::kCenter, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uchar> pixels[2];
    for (const BorderStyle border : {BorderStyle::kNone, BorderStyle::kFixedSingle}) {
      Form form("frmText");
      form.border_style = border;
      form.SetClientSize(1185, 255);
      Control& label = form.AddControl(ControlKind::kLabel, "Label1", {10, 10, 1160, 255}, "");
      label.SetAlignment(c.alignment);
      label.SetFont({"MS Sans Serif", c.points, true, false});
      label.SetForeColor({0, 0, 64});
      label.SetText("01:23:45:67");
      ShowAndWait(form);
      pixels[border == BorderStyle::kNone ? 0 : 1] = WindowPixels(*FltkBackend::WindowOf(form));
    }
    ASSERT_FALSE(pixels[0].empty());
    EXPECT_TRUE(pixels[0] == pixels[1]);
  }
}

TEST_F(FltkBackendTest, ModelChangesReachTheWidgets) {
  TestForm test;
  ShowAndWait(test.form);
  Fl_Widget& label = WidgetOf(*test.label);
  test.label->SetFont({"MS Sans Serif", 6, false, false});
  EXPECT_EQ(label.labeltype(), kPlainLabel);
  EXPECT_EQ(label.labelfont(), FL_HELVETICA);
  test.label->SetRect({150, 150, 1410, 225});
  EXPECT_EQ(label.w(), 94);
  test.label->SetForeColor({255, 0, 0});
  EXPECT_EQ(label.labelcolor(), fl_rgb_color(255, 0, 0));
}
TEST_F(FltkBackendTest, OnlyTheLeftButtonWorksAButton) {
  TestForm test;
  int button_clicks = 0;
  test.button->on_click = [&] { ++button_clicks; };
  ShowAndWait(test.form);

  ClickCentre(WidgetOf(*test.button));
  EXPECT_TRUE(PumpUntil([&] { return button_clicks == 1; }));
  ClickCentre(WidgetOf(*test.button), 3);
  ClickCentre(WidgetOf(*test.button), 2);
  Pump();
  EXPECT_EQ(button_clicks, 1);
}
TEST_F(FltkBackendTest, TimersTickAndFollowTheirInterval) {
  Form form("frmTimer");  // never shown: timers tick all the same
  Timer& timer = form.AddTimer();
  int ticks = 0;
  timer.on_tick = [&] { ++ticks; };
  timer.SetInterval(20);
  timer.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  timer.SetEnabled(false);
  const int stopped_at = ticks;
  Pump(0.15);
  EXPECT_EQ(ticks, stopped_at);

  // A new interval set from inside a tick decides when the next one comes:
  // a long wait, then a short one.
  ticks = 0;
  timer.on_tick = [&] {
    ++ticks;
    timer.SetInterval(ticks == 1 ? 60'000 : 20);
  };
  timer.SetInterval(20);
  timer.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks == 1; }));
  Pump(0.3);
  EXPECT_EQ(ticks, 1);
  timer.SetInterval(20);  // from outside a tick: counted from now
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }, 2));
}

TEST_F(FltkBackendTest, ATickMayDestroyItsOwnForm) {
  auto form = std::make_unique<Form>("frmGone");
  Timer& timer = form->AddTimer();
  int ticks = 0;
  timer.on_tick = [&] {
    ++ticks;
    form.reset();
  };
  timer.SetInterval(20);
  timer.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks == 1; }));
  Pump(0.2);
  EXPECT_EQ(ticks, 1);
}

TEST_F(FltkBackendTest, TheLeftButtonDragsTheWindowAndAQuickClickDoesNot) {
  Form form("frmPlaced");
  form.border_style = BorderStyle::kNone;
  form.SetClientSize(1215, 255);
  form.SetPosition(3000, 1500);
  Control& label = form.AddControl(ControlKind::kLabel, "Label1", {10, 10, 1195, 255}, "drag me");
  label.on_mouse_down = [&](MouseButton button) {
    if (button == MouseButton::kLeft) form.BeginMoveDrag();
  };
  ShowAndWait(form);
  Fl_Widget& window = *FltkBackend::WindowOf(form);
  int x, y;
  RootPosition(window, 0, 0, x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(form.rect().left, 3000);  // no move reported for our own
  EXPECT_EQ(form.rect().top, 1500);

  // A quick click starts no move that outlives it.
  ClickAt(WidgetOf(label), 5, 5);
  Pump(0.2);
  Xdotool("mousemove 400 300");
  Pump(0.3);
  RootPosition(window, 0, 0, x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);

  // A drag with the left button: the window manager moves the window.
  Xdotool("mousemove 215 110 mousedown 1");
  Pump(0.2);
  Xdotool("mousemove 265 140");
  Pump(0.1);
  Xdotool("mousemove 315 170");
  Pump(0.1);
  Xdotool("mouseup 1");
  EXPECT_TRUE(PumpUntil([&] { return form.rect().left == 300 * 15; }))
      << form.rect().left << "," << form.rect().top;
  EXPECT_EQ(form.rect().top, 160 * 15);
  RootPosition(window, 0, 0, x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 160);
}

}  // namespace
}  // namespace kestrova::gui::fltk::testing
