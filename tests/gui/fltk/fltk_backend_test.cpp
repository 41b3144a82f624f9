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

// Every caption shows whole in the face its widget draws it in, within its
// frame: at 96 and 144 dpi, and after the Statistics window widens (its
// right-hand strip lies beyond the narrow window).
void ExpectCaptionsFit() {
  gui::testing::CaptionForms forms;
  forms.options.Show();
  forms.stats.Show();
  forms.Widen();
  Pump(0.1);
  for (const Control* control : forms.captions) {
    SCOPED_TRACE(control->text());
    const Fl_Widget& widget = WidgetOf(*control);
    fl_font(widget.labelfont(), widget.labelsize());
    const std::string shown = gui::testing::CaptionForms::Shown(*control);
    const int text = static_cast<int>(std::ceil(fl_width(shown.c_str())));
    switch (control->kind()) {
      case ControlKind::kCheckBox:
      case ControlKind::kOptionButton:
        // FLTK draws the text a mark (as wide as the text is high) and two
        // gaps of two pixels in.
        EXPECT_GE(widget.w(), widget.labelsize() + 4 + text);
        break;
      case ControlKind::kCommandButton:
        EXPECT_GE(widget.w(), text + 6);  // the button's edges
        break;
      default:
        EXPECT_GE(widget.w(), text);
        break;
    }
    if (const Control* frame = control->container()) {
      EXPECT_LE(widget.x() + widget.w(), WidgetOf(*frame).x() + WidgetOf(*frame).w());
    }
  }
}

TEST_F(FltkBackendTest, CaptionsFitTheirControls) { ExpectCaptionsFit(); }

TEST_F(FltkBackendAt144DpiTest, CaptionsFitTheirControls) { ExpectCaptionsFit(); }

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
TEST_F(FltkBackendTest, KeysAndOtherButtonsReachTheModel) {
  TestForm test;
  int button_clicks = 0;
  test.button->on_click = [&] { ++button_clicks; };
  ShowAndWait(test.form);

  ClickCentre(WidgetOf(*test.button));
  EXPECT_TRUE(PumpUntil([&] { return button_clicks == 1; }));
  ClickCentre(WidgetOf(*test.button), 3);  // only the left button works a button
  ClickCentre(WidgetOf(*test.button), 2);
  Pump();
  EXPECT_EQ(button_clicks, 1);

  // Access keys: Alt and the letter after '&'.
  Xdotool("key alt+g");
  EXPECT_TRUE(PumpUntil([&] { return button_clicks == 2; }));
  Xdotool("key alt+c");
  EXPECT_TRUE(PumpUntil([&] { return test.check->value() == 1; }));
  Xdotool("key alt+n");
  EXPECT_TRUE(PumpUntil([&] { return test.option1->value() == 1; }));

  // Typing into a text box changes the model's text.
  ClickCentre(WidgetOf(*test.text));
  Xdotool("key End BackSpace 4 2");
  EXPECT_TRUE(PumpUntil([&] { return test.text->text() == "42"; })) << test.text->text();

  // A disabled control takes no click.
  test.button->SetEnabled(false);
  ClickCentre(WidgetOf(*test.button));
  Pump();
  EXPECT_EQ(button_clicks, 2);
}
TEST_F(FltkBackendTest, TheWindowManagersCloseBecomesACloseRequest) {
  for (BorderStyle style : {BorderStyle::kFixedDialog, BorderStyle::kNone}) {
    SCOPED_TRACE(static_cast<int>(style));
    Form form("frmClose");
    form.border_style = style;
    form.control_box = style != BorderStyle::kNone;
    form.SetClientSize(3000, 1500);
    int requests = 0;
    form.on_close_request = [&] { ++requests; };
    ShowAndWait(form);
    const Window xid = fl_xid(FltkBackend::WindowOf(form)->as_window());

    // Escape is no close request.
    ClickAt(*FltkBackend::WindowOf(form), 5, 5);
    Xdotool("key Escape");
    Pump();
    EXPECT_EQ(requests, 0);

    // The manager sends WM_DELETE_WINDOW; the window stays until the form
    // decides.
    ASSERT_EQ(std::system(("wmctrl -i -c " + std::to_string(xid)).c_str()), 0);
    EXPECT_TRUE(PumpUntil([&] { return requests == 1; }));
    EXPECT_TRUE(FltkBackend::WindowOf(form)->visible());
  }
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

TEST_F(FltkBackendTest, ShowModalReturnsWhenTheFormIsHiddenOrDestroyed) {
  Form owner("frmOwner");
  Timer& timer = owner.AddTimer();
  int ticks = 0;

  // Hidden by code while the modal loop runs; other timers keep ticking.
  Form dialog("frmDialog");
  dialog.SetClientSize(3000, 1500);
  timer.on_tick = [&] {
    if (++ticks == 5) dialog.Hide();
  };
  timer.SetInterval(20);
  timer.SetEnabled(true);
  dialog.ShowModal();
  EXPECT_EQ(ticks, 5);
  EXPECT_FALSE(FltkBackend::WindowOf(dialog)->shown());

  // Destroyed by its own button.
  timer.SetEnabled(false);
  auto doomed = std::make_unique<TestForm>();
  doomed->button->on_click = [&] { doomed.reset(); };
  timer.on_tick = [&] {
    timer.SetEnabled(false);
    ClickCentre(WidgetOf(*doomed->button));
  };
  timer.SetInterval(300);
  timer.SetEnabled(true);
  doomed->form.ShowModal();
  EXPECT_EQ(doomed, nullptr);
}

TEST_F(FltkBackendTest, WindowsStandWhereTheModelSaysAndReportMoves) {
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

  // Moved from outside.
  Xdotool("windowmove " + std::to_string(fl_xid(window.as_window())) + " 50 60");
  EXPECT_TRUE(PumpUntil([&] { return form.rect().left == 50 * 15; }));
  EXPECT_EQ(form.rect().top, 60 * 15);

  // Moved by code.
  form.SetPosition(1500, 1500);
  EXPECT_TRUE(PumpUntil([&] {
    RootPosition(window, 0, 0, x, y);
    return x == 100 && y == 100;
  }));
}

TEST_F(FltkBackendTest, ScreensAreReportedInTwips) {
  // The private X server is one 1280 x 1024 screen with no panels.
  EXPECT_EQ(backend_.ScreenRects(), (std::vector<Rect>{{0, 0, 1280 * 15, 1024 * 15}}));
}

}  // namespace
}  // namespace kestrova::gui::fltk::testing
