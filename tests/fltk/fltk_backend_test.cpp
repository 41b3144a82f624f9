// The FLTK backend against small forms made here: what the widgets show,
// where they are, what the user's clicks and keys report back.

// clang-format off
// GoogleTest before any X11 header: X11 defines None, which GoogleTest uses.
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fltk_test_support.h"
#include "gui/fltk/widgets.h"

namespace kestrova::gui::fltk::testing {
namespace {

// One window with a control of every kind, some in a frame.
struct TestForm {
  TestForm() : form("frmTest") {
    form.SetCaption("Layout");
    form.border_style = BorderStyle::kFixedSingle;
    form.SetClientSize(4500, 3000);
    label = &form.AddControl(ControlKind::kLabel, "lblText", {150, 300, 1500, 510},
                             "Line one\r\nLine two");
    label->SetFont({"Tahoma", 9, true, false});
    label->SetForeColor({0, 0, 64});
    button = &form.AddControl(ControlKind::kCommandButton, "cmdGo", {1500, 1500, 1125, 375}, "&Go");
    frame = &form.AddControl(ControlKind::kFrame, "frmGroup", {120, 840, 3615, 1215}, "Group");
    check = &form.AddControl(ControlKind::kCheckBox, "chkCheck", {120, 480, 1320, 195}, "&Check",
                             frame);
    option0 = &form.AddControl(ControlKind::kOptionButton, "optPick", {1800, 240, 855, 255},
                               "&First", frame, 0);
    option1 = &form.AddControl(ControlKind::kOptionButton, "optPick", {1800, 480, 855, 255},
                               "&Second", frame, 1);
    text = &form.AddControl(ControlKind::kTextBox, "txtNumber", {3240, 2400, 615, 285}, "7");
  }

  Form form;
  Control* label;
  Control* button;
  Control* frame;
  Control* check;
  Control* option0;
  Control* option1;
  Control* text;
};

struct Placement {
  const char* name;
  int index;
  // x, y, w, h in pixels within the window
  int at96[4];
  int at144[4];
};

// Controls in a frame are placed from the frame's corner.
constexpr Placement kPlacements[] = {
    {"lblText", 0, {10, 20, 100, 34}, {15, 30, 150, 51}},
    {"cmdGo", 0, {100, 100, 75, 25}, {150, 150, 113, 38}},
    {"frmGroup", 0, {8, 56, 241, 81}, {12, 84, 362, 122}},
    {"chkCheck", 0, {16, 88, 88, 13}, {24, 132, 132, 20}},
    {"optPick", 0, {128, 72, 57, 17}, {192, 108, 86, 26}},
    {"optPick", 1, {128, 88, 57, 17}, {192, 132, 86, 26}},
    {"txtNumber", 0, {216, 160, 41, 19}, {324, 240, 62, 29}},
};

class FltkBackendTest : public FltkTest {};

class FltkBackendAt144DpiTest : public FltkTest {
 protected:
  FltkBackendAt144DpiTest() : FltkTest(144) {}
};

void ExpectPlaced(const TestForm& test, bool at96) {
  for (const Placement& placement : kPlacements) {
    SCOPED_TRACE(std::string(placement.name) + "(" + std::to_string(placement.index) + ")");
    const Control* control = test.form.Find(placement.name, placement.index);
    ASSERT_NE(control, nullptr);
    const Fl_Widget& widget = WidgetOf(*control);
    const int* expected = at96 ? placement.at96 : placement.at144;
    EXPECT_EQ(widget.x(), expected[0]);
    EXPECT_EQ(widget.y(), expected[1]);
    EXPECT_EQ(widget.w(), expected[2]);
    EXPECT_EQ(widget.h(), expected[3]);
  }
}

TEST_F(FltkBackendTest, ControlsShowTheirTextsInTheirFontsAtTheirPlaces) {
  TestForm test;
  ShowAndWait(test.form);
  Fl_Window& window = *FltkBackend::WindowOf(test.form)->as_window();

  EXPECT_STREQ(window.label(), "Layout");
  EXPECT_EQ(window.w(), 300);  // the client area, 4500 x 3000 twips
  EXPECT_EQ(window.h(), 200);
  ExpectPlaced(test, true);

  const Fl_Widget& label = WidgetOf(*test.label);
  EXPECT_STREQ(label.label(), "Line one\nLine two");
  EXPECT_EQ(label.labelfont(), FL_HELVETICA_BOLD);
  EXPECT_EQ(label.labelsize(), 12);  // 9 points
  EXPECT_EQ(label.labelcolor(), fl_rgb_color(0, 0, 64));
  EXPECT_STREQ(WidgetOf(*test.button).label(), "&Go");
  EXPECT_EQ(WidgetOf(*test.button).labelfont(), FL_HELVETICA);
  EXPECT_EQ(WidgetOf(*test.button).labelsize(), 11);  // 8.25 points
  EXPECT_STREQ(WidgetOf(*test.frame).label(), "Group");
  EXPECT_STREQ(static_cast<Fl_Input&>(WidgetOf(*test.text)).value(), "7");
  // Controls in a frame are the frame's children.
  EXPECT_EQ(WidgetOf(*test.check).parent(), &WidgetOf(*test.frame));
}

TEST_F(FltkBackendAt144DpiTest, PlacesAndFontsScaleWithTheScreen) {
  TestForm test;
  ShowAndWait(test.form);
  const Fl_Window& window = *FltkBackend::WindowOf(test.form)->as_window();
  EXPECT_EQ(window.w(), 450);
  EXPECT_EQ(window.h(), 300);
  ExpectPlaced(test, false);
  EXPECT_EQ(WidgetOf(*test.label).labelsize(), 18);   // 9 points
  EXPECT_EQ(WidgetOf(*test.button).labelsize(), 17);  // 8.25 points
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

TEST_F(FltkBackendTest, ModelChangesReachTheWidgets) {
  TestForm test;
  ShowAndWait(test.form);
  Fl_Widget& label = WidgetOf(*test.label);

  test.label->SetText("01:02:03:04");
  EXPECT_STREQ(label.label(), "01:02:03:04");
  test.label->SetTooltip("Started\r\nlong ago");
  EXPECT_STREQ(label.tooltip(), "Started\nlong ago");
  test.label->SetFont({"MS Sans Serif", 8.25, true, true});
  EXPECT_EQ(label.labeltype(), kUnderlinedLabel);
  test.label->SetFont({"MS Sans Serif", 6, false, false});
  EXPECT_EQ(label.labeltype(), kPlainLabel);
  EXPECT_EQ(label.labelfont(), FL_HELVETICA);
  EXPECT_EQ(label.labelsize(), 8);
  test.label->SetRect({150, 150, 1410, 225});
  EXPECT_EQ(label.x(), 10);
  EXPECT_EQ(label.y(), 10);
  EXPECT_EQ(label.w(), 94);
  EXPECT_EQ(label.h(), 15);
  test.label->SetForeColor({255, 0, 0});
  EXPECT_EQ(label.labelcolor(), fl_rgb_color(255, 0, 0));

  test.check->SetValue(1);
  EXPECT_EQ(static_cast<Fl_Button&>(WidgetOf(*test.check)).value(), 1);
  test.option1->SetValue(1);
  test.option0->SetValue(1);  // clears the other option in the frame
  EXPECT_EQ(static_cast<Fl_Button&>(WidgetOf(*test.option0)).value(), 1);
  EXPECT_EQ(static_cast<Fl_Button&>(WidgetOf(*test.option1)).value(), 0);
  test.text->SetText(" 14");
  EXPECT_STREQ(static_cast<Fl_Input&>(WidgetOf(*test.text)).value(), " 14");

  test.button->SetEnabled(false);
  EXPECT_FALSE(WidgetOf(*test.button).active());
  test.button->SetVisible(false);
  EXPECT_FALSE(WidgetOf(*test.button).visible());

  // Moving a frame carries its controls along.
  test.frame->SetRect({270, 840, 3615, 1215});
  EXPECT_EQ(WidgetOf(*test.check).x(), 26);

  test.form.SetCaption("Renamed");
  EXPECT_STREQ(FltkBackend::WindowOf(test.form)->label(), "Renamed");
  test.form.SetClientSize(6000, 3000);
  EXPECT_TRUE(PumpUntil([&] { return FltkBackend::WindowOf(test.form)->w() == 400; }));
}

TEST_F(FltkBackendTest, ControlsAddedAfterShowingAppear) {
  Form form("frmLate");
  form.SetClientSize(3000, 1500);
  ShowAndWait(form);
  Control& late = form.AddControl(ControlKind::kLabel, "lblLate", {150, 150, 1500, 255}, "Late");
  ASSERT_NE(late.native, nullptr);
  EXPECT_STREQ(WidgetOf(late).label(), "Late");
  EXPECT_EQ(WidgetOf(late).x(), 10);
}

TEST_F(FltkBackendTest, ClicksAndKeysReachTheModel) {
  TestForm test;
  int button_clicks = 0, check_clicks = 0, option_clicks = 0;
  test.button->on_click = [&] { ++button_clicks; };
  test.check->on_click = [&] { ++check_clicks; };
  test.option0->on_click = [&] { ++option_clicks; };
  test.option1->on_click = [&] { ++option_clicks; };
  ShowAndWait(test.form);

  ClickCentre(WidgetOf(*test.button));
  EXPECT_TRUE(PumpUntil([&] { return button_clicks == 1; }));
  ClickCentre(WidgetOf(*test.button), 3);  // only the left button works a button
  ClickCentre(WidgetOf(*test.button), 2);
  Pump();
  EXPECT_EQ(button_clicks, 1);

  ClickAt(WidgetOf(*test.check), 6, 6);
  EXPECT_TRUE(PumpUntil([&] { return test.check->value() == 1; }));
  EXPECT_EQ(check_clicks, 1);
  ClickAt(WidgetOf(*test.check), 6, 6);
  EXPECT_TRUE(PumpUntil([&] { return test.check->value() == 0; }));
  EXPECT_EQ(check_clicks, 2);

  ClickAt(WidgetOf(*test.option1), 6, 8);
  EXPECT_TRUE(PumpUntil([&] { return test.option1->value() == 1; }));
  ClickAt(WidgetOf(*test.option0), 6, 8);
  EXPECT_TRUE(PumpUntil([&] { return test.option0->value() == 1; }));
  EXPECT_EQ(test.option1->value(), 0);
  EXPECT_EQ(static_cast<Fl_Button&>(WidgetOf(*test.option1)).value(), 0);
  EXPECT_EQ(option_clicks, 2);
  // A selected option stays selected and runs nothing.
  ClickAt(WidgetOf(*test.option0), 6, 8);
  Pump();
  EXPECT_EQ(test.option0->value(), 1);
  EXPECT_EQ(static_cast<Fl_Button&>(WidgetOf(*test.option0)).value(), 1);
  EXPECT_EQ(option_clicks, 2);

  // Access keys: Alt and the letter after '&'.
  Xdotool("key alt+g");
  EXPECT_TRUE(PumpUntil([&] { return button_clicks == 2; }));
  Xdotool("key alt+c");
  EXPECT_TRUE(PumpUntil([&] { return test.check->value() == 1; }));
  Xdotool("key alt+s");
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

TEST_F(FltkBackendTest, LabelsReportEachMouseButton) {
  TestForm test;
  std::vector<std::string> events;
  auto name = [](MouseButton button) {
    return button == MouseButton::kLeft    ? "left"
           : button == MouseButton::kRight ? "right"
                                           : "middle";
  };
  test.label->on_mouse_down = [&](MouseButton button) {
    events.push_back(std::string("down ") + name(button));
  };
  test.label->on_mouse_up = [&](MouseButton button) {
    events.push_back(std::string("up ") + name(button));
  };
  test.label->on_click = [&] { events.push_back("click"); };
  ShowAndWait(test.form);

  ClickAt(WidgetOf(*test.label), 5, 5, 3);
  ClickAt(WidgetOf(*test.label), 5, 5, 2);
  ClickAt(WidgetOf(*test.label), 5, 5, 1);
  EXPECT_TRUE(PumpUntil([&] { return events.size() >= 7; }));
  EXPECT_EQ(events, (std::vector<std::string>{"down right", "up right", "down middle", "up middle",
                                              "down left", "up left", "click"}));
}

TEST_F(FltkBackendTest, AClickHandlerMayDestroyItsOwnWindow) {
  auto form = std::make_unique<TestForm>();
  bool destroyed = false;
  form->button->on_click = [&] {
    form.reset();
    destroyed = true;
  };
  ShowAndWait(form->form);
  Fl_Widget* window = FltkBackend::WindowOf(form->form);
  ClickCentre(WidgetOf(*form->button));
  EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
  Pump();
  EXPECT_EQ(Fl::first_window() == window, false);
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

TEST_F(FltkBackendTest, AMirroredControlNamesTheWindow) {
  Form form("frmMirror");
  form.border_style = BorderStyle::kNone;
  form.SetCaption("Caption");
  form.SetClientSize(1215, 255);
  Control& label = form.AddControl(ControlKind::kLabel, "Label1", {10, 10, 1195, 255}, "UpTime");
  backend_.MirrorInTitle(label);
  ShowAndWait(form);
  EXPECT_STREQ(FltkBackend::WindowOf(form)->label(), "UpTime");
  label.SetText("00:00:00:01");
  EXPECT_STREQ(FltkBackend::WindowOf(form)->label(), "00:00:00:01");
}

}  // namespace
}  // namespace kestrova::gui::fltk::testing
