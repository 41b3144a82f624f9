// What every backend must do, written once and run against each of them
// (FLTK under Xvfb, Win32 under Wine): a form of every kind of control
// shows where and as the model says, follows the model's changes, and
// reports the user's actions back.
//
// A backend's test file defines a probe: a GoogleTest fixture that makes its
// backend current at a known dpi and reads what the screen shows. It needs
//   void ShowAndWait(Form&);                 shown, and mapped by the system
//   Rect PlaceOf(const Control&);            pixels in the form's client area
//   Rect ClientOf(const Form&);              the client area's width and height
//   std::string ShownText(const Control&);   a caption, or a text box's text
//   std::string TitleOf(const Form&);
//   std::string TooltipOf(const Control&);
//   int FontPixels(const Control&);          the text's height in pixels
//   bool Bold(const Control&);  bool Underlined(const Control&);
//   int ShownValue(const Control&);          a check box's or option's mark
//   bool ShownEnabled(const Control&);  bool ShownVisible(const Control&);
//   void ClickWithMouse(Control&);           the left button, as a user clicks
//   void PressAndRelease(Control&, MouseButton);
//   const void* NativeWindowOf(const Form&);  bool WindowGone(const void*);
//   bool ShownWindow(const Form&);           its window is on the screen
//   bool PumpUntil(const std::function<bool()>&, double seconds = 5);
//   void Pump(double seconds);               events, timers and deferred work
//   static constexpr char kLineBreak[];      how its texts break lines
//   int CaptionNeeds(const Control&);        pixels its caption takes as drawn:
//                                            the text, and a mark or edges
//   Rect ScreenPlaceOf(const Form&);         a borderless window's pixels on screen
//   void MoveFromOutside(Form&, int x, int y);  the system moves it (pixels)
//   void CloseFromOutside(Form&);            the window manager's (or task list's) close
//   void PressKey(Form&, Key);               a key as the keyboard sends it
//   void PressAccessKey(Form&, char letter); Alt and the letter
//   void Type(Control& text_box, const std::string&);  the user replaces its text
//   static constexpr Rect kScreenPixels;     the test's one screen, no panels
// and instantiates the suites with its probe, the one at 144 dpi for
// BackendContractAt144DpiTest.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "support/caption_forms.h"

namespace kestrova::gui::testing {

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
                               "&Next", frame, 1);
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
  // left, top, width, height in pixels within the client area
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

// The client area is 4500 x 3000 twips, and each control stands where the
// table says at this dpi.
template <typename Probe>
void ExpectPlaced(Probe& probe, const TestForm& test, bool at96) {
  const Rect client = probe.ClientOf(test.form);
  EXPECT_EQ(client.width, at96 ? 300 : 450);
  EXPECT_EQ(client.height, at96 ? 200 : 300);
  for (const Placement& placement : kPlacements) {
    SCOPED_TRACE(std::string(placement.name) + "(" + std::to_string(placement.index) + ")");
    const Control* control = test.form.Find(placement.name, placement.index);
    ASSERT_NE(control, nullptr);
    const Rect place = probe.PlaceOf(*control);
    const int* expected = at96 ? placement.at96 : placement.at144;
    EXPECT_EQ(place.left, expected[0]);
    EXPECT_EQ(place.top, expected[1]);
    EXPECT_EQ(place.width, expected[2]);
    EXPECT_EQ(place.height, expected[3]);
  }
}

template <typename Probe>
class BackendContractTest : public Probe {};
TYPED_TEST_SUITE_P(BackendContractTest);

template <typename Probe>
class BackendContractAt144DpiTest : public Probe {};
TYPED_TEST_SUITE_P(BackendContractAt144DpiTest);

TYPED_TEST_P(BackendContractTest, ControlsShowTheirTextsInTheirFontsAtTheirPlaces) {
  TestForm test;
  this->ShowAndWait(test.form);
  EXPECT_EQ(this->TitleOf(test.form), "Layout");
  ExpectPlaced(*this, test, true);

  EXPECT_EQ(this->ShownText(*test.label), std::string("Line one") + this->kLineBreak + "Line two");
  EXPECT_EQ(this->FontPixels(*test.label), 12);  // 9 points
  EXPECT_TRUE(this->Bold(*test.label));
  EXPECT_EQ(this->FontPixels(*test.button), 11);  // 8.25 points
  EXPECT_FALSE(this->Bold(*test.button));
  EXPECT_EQ(this->ShownText(*test.button), "&Go");
  EXPECT_EQ(this->ShownText(*test.frame), "Group");
  EXPECT_EQ(this->ShownText(*test.text), "7");
}

TYPED_TEST_P(BackendContractAt144DpiTest, PlacesAndFontsScaleWithTheScreen) {
  TestForm test;
  this->ShowAndWait(test.form);
  ExpectPlaced(*this, test, false);
  EXPECT_EQ(this->FontPixels(*test.label), 18);   // 9 points
  EXPECT_EQ(this->FontPixels(*test.button), 17);  // 8.25 points
}

TYPED_TEST_P(BackendContractTest, ModelChangesReachTheScreen) {
  TestForm test;
  this->ShowAndWait(test.form);
  Control& label = *test.label;

  label.SetText("01:02:03:04");
  EXPECT_EQ(this->ShownText(label), "01:02:03:04");
  label.SetTooltip("Started\r\nlong ago");
  EXPECT_EQ(this->TooltipOf(label), std::string("Started") + this->kLineBreak + "long ago");
  label.SetTooltip("Again");
  EXPECT_EQ(this->TooltipOf(label), "Again");
  label.SetFont({"MS Sans Serif", 8.25, true, true});
  EXPECT_TRUE(this->Underlined(label));
  label.SetFont({"MS Sans Serif", 6, false, false});
  EXPECT_FALSE(this->Underlined(label));
  EXPECT_FALSE(this->Bold(label));
  EXPECT_EQ(this->FontPixels(label), 8);
  label.SetFont({"MS Sans Serif", 6, false, true});
  EXPECT_TRUE(this->Underlined(label));
  EXPECT_EQ(this->FontPixels(label), 8);
  label.SetRect({150, 150, 1410, 225});
  const Rect place = this->PlaceOf(label);
  EXPECT_EQ(place.left, 10);
  EXPECT_EQ(place.top, 10);
  EXPECT_EQ(place.height, 15);

  test.check->SetValue(1);
  EXPECT_EQ(this->ShownValue(*test.check), 1);
  test.option1->SetValue(1);
  test.option0->SetValue(1);  // clears the other option in the frame
  EXPECT_EQ(this->ShownValue(*test.option0), 1);
  EXPECT_EQ(this->ShownValue(*test.option1), 0);
  test.text->SetText(" 14");
  EXPECT_EQ(this->ShownText(*test.text), " 14");
  this->Pump(0.1);
  EXPECT_EQ(test.text->text(), " 14");  // our own change is not taken for typing

  test.button->SetEnabled(false);
  EXPECT_FALSE(this->ShownEnabled(*test.button));
  test.button->SetVisible(false);
  EXPECT_FALSE(this->ShownVisible(*test.button));

  // Moving a frame carries its controls along.
  test.frame->SetRect({270, 840, 3615, 1215});
  EXPECT_EQ(this->PlaceOf(*test.check).left, 26);

  test.form.SetCaption("Renamed");
  EXPECT_EQ(this->TitleOf(test.form), "Renamed");
  test.form.SetClientSize(6000, 3000);
  EXPECT_TRUE(this->PumpUntil([&] { return this->ClientOf(test.form).width == 400; }));
}

TYPED_TEST_P(BackendContractTest, ControlsAddedAfterShowingAppear) {
  Form form("frmLate");
  form.SetClientSize(3000, 1500);
  this->ShowAndWait(form);
  Control& late = form.AddControl(ControlKind::kLabel, "lblLate", {150, 150, 1500, 255}, "Late");
  ASSERT_NE(late.native, nullptr);
  EXPECT_EQ(this->ShownText(late), "Late");
  EXPECT_EQ(this->PlaceOf(late).left, 10);
}

TYPED_TEST_P(BackendContractTest, ClicksReachTheModelWhichDecidesTheMarks) {
  TestForm test;
  int button_clicks = 0, check_clicks = 0, option_clicks = 0;
  test.button->on_click = [&] { ++button_clicks; };
  test.check->on_click = [&] { ++check_clicks; };
  test.option0->on_click = [&] { ++option_clicks; };
  test.option1->on_click = [&] { ++option_clicks; };
  this->ShowAndWait(test.form);

  this->ClickWithMouse(*test.button);
  EXPECT_TRUE(this->PumpUntil([&] { return button_clicks == 1; }));

  this->ClickWithMouse(*test.check);
  EXPECT_TRUE(this->PumpUntil([&] { return test.check->value() == 1; }));
  EXPECT_EQ(check_clicks, 1);
  EXPECT_EQ(this->ShownValue(*test.check), 1);
  this->ClickWithMouse(*test.check);
  EXPECT_TRUE(this->PumpUntil([&] { return test.check->value() == 0; }));
  EXPECT_EQ(check_clicks, 2);
  EXPECT_EQ(this->ShownValue(*test.check), 0);

  this->ClickWithMouse(*test.option1);
  EXPECT_TRUE(this->PumpUntil([&] { return test.option1->value() == 1; }));
  this->ClickWithMouse(*test.option0);
  EXPECT_TRUE(this->PumpUntil([&] { return test.option0->value() == 1; }));
  EXPECT_EQ(test.option1->value(), 0);
  EXPECT_EQ(this->ShownValue(*test.option1), 0);
  EXPECT_EQ(option_clicks, 2);
  // A selected option stays selected and runs nothing.
  this->ClickWithMouse(*test.option0);
  this->Pump(0.2);
  EXPECT_EQ(test.option0->value(), 1);
  EXPECT_EQ(this->ShownValue(*test.option0), 1);
  EXPECT_EQ(option_clicks, 2);

  // A disabled control takes no click.
  test.button->SetEnabled(false);
  this->ClickWithMouse(*test.button);
  this->Pump(0.2);
  EXPECT_EQ(button_clicks, 1);
}

TYPED_TEST_P(BackendContractTest, LabelsReportEachMouseButton) {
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
  this->ShowAndWait(test.form);

  this->PressAndRelease(*test.label, MouseButton::kRight);
  this->PressAndRelease(*test.label, MouseButton::kMiddle);
  this->PressAndRelease(*test.label, MouseButton::kLeft);
  EXPECT_TRUE(this->PumpUntil([&] { return events.size() >= 7; }));
  EXPECT_EQ(events, (std::vector<std::string>{"down right", "up right", "down middle", "up middle",
                                              "down left", "up left", "click"}));
}

TYPED_TEST_P(BackendContractTest, AClickHandlerMayDestroyItsOwnWindow) {
  auto test = std::make_unique<TestForm>();
  bool destroyed = false;
  test->button->on_click = [&] {
    test.reset();
    destroyed = true;
  };
  this->ShowAndWait(test->form);
  const void* window = this->NativeWindowOf(test->form);
  this->ClickWithMouse(*test->button);
  EXPECT_TRUE(this->PumpUntil([&] { return destroyed; }));
  this->Pump(0.2);
  EXPECT_EQ(test, nullptr);
  EXPECT_TRUE(this->WindowGone(window));
}

TYPED_TEST_P(BackendContractTest, TimersTickShownOrNotAndStopWithTheirForm) {
  auto form = std::make_unique<Form>("frmTimer");  // never shown: timers tick all the same
  Timer& timer = form->AddTimer();
  int ticks = 0;
  timer.on_tick = [&] {
    ++ticks;
    timer.SetInterval(30);  // the next one counted from now
  };
  timer.SetInterval(20);
  timer.SetEnabled(true);
  EXPECT_TRUE(this->PumpUntil([&] { return ticks >= 3; }));
  timer.SetEnabled(false);
  const int stopped = ticks;
  this->Pump(0.15);
  EXPECT_EQ(ticks, stopped);
  timer.SetEnabled(true);
  EXPECT_TRUE(this->PumpUntil([&] { return ticks > stopped; }));
  form.reset();
  const int gone = ticks;
  this->Pump(0.15);
  EXPECT_EQ(ticks, gone);
}

TYPED_TEST_P(BackendContractTest, KeysReachTheModel) {
  TestForm test;
  test.form.default_button = test.button;
  test.form.escape_closes = true;
  int button_clicks = 0, close_requests = 0;
  test.button->on_click = [&] { ++button_clicks; };
  test.form.on_close_request = [&] { ++close_requests; };
  this->ShowAndWait(test.form);

  // Access keys: Alt and the letter after '&'.
  this->PressAccessKey(test.form, 'g');
  EXPECT_TRUE(this->PumpUntil([&] { return button_clicks == 1; }));
  this->PressAccessKey(test.form, 'c');
  EXPECT_TRUE(this->PumpUntil([&] { return test.check->value() == 1; }));
  this->PressAccessKey(test.form, 'n');
  EXPECT_TRUE(this->PumpUntil([&] { return test.option1->value() == 1; }));
  EXPECT_EQ(test.form.focus(), test.option1);
  // Enter presses the default button away from it; Escape asks to close.
  this->PressKey(test.form, Key::kEnter);
  EXPECT_TRUE(this->PumpUntil([&] { return button_clicks == 2; }));
  this->PressKey(test.form, Key::kEscape);
  EXPECT_TRUE(this->PumpUntil([&] { return close_requests == 1; }));

  // Typing into a text box changes the model's text.
  this->Type(*test.text, "42");
  EXPECT_TRUE(this->PumpUntil([&] { return test.text->text() == "42"; })) << test.text->text();
}

TYPED_TEST_P(BackendContractTest, TheWindowManagersCloseBecomesACloseRequest) {
  for (BorderStyle style : {BorderStyle::kFixedDialog, BorderStyle::kNone}) {
    SCOPED_TRACE(static_cast<int>(style));
    Form form("frmClose");
    form.border_style = style;
    form.control_box = style != BorderStyle::kNone;
    form.SetClientSize(3000, 1500);
    int requests = 0;
    form.on_close_request = [&] { ++requests; };
    this->ShowAndWait(form);

    // Escape is no close request unless the form says so.
    this->PressKey(form, Key::kEscape);
    this->Pump(0.2);
    EXPECT_EQ(requests, 0);

    // The window stays until the form decides.
    this->CloseFromOutside(form);
    EXPECT_TRUE(this->PumpUntil([&] { return requests == 1; }));
    EXPECT_TRUE(form.visible());
    EXPECT_FALSE(this->WindowGone(this->NativeWindowOf(form)));
  }
}

TYPED_TEST_P(BackendContractTest, ShowModalReturnsWhenTheFormIsHiddenOrDestroyed) {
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
  EXPECT_FALSE(this->ShownWindow(dialog));

  // Destroyed by its own button.
  timer.SetEnabled(false);
  auto doomed = std::make_unique<TestForm>();
  doomed->button->on_click = [&] { doomed.reset(); };
  timer.on_tick = [&] {
    timer.SetEnabled(false);
    this->ClickWithMouse(*doomed->button);
  };
  timer.SetInterval(300);
  timer.SetEnabled(true);
  doomed->form.ShowModal();
  EXPECT_EQ(doomed, nullptr);
}

TYPED_TEST_P(BackendContractTest, WindowsStandWhereTheModelSaysAndReportMoves) {
  Form form("frmPlaced");
  form.border_style = BorderStyle::kNone;
  form.SetClientSize(1215, 255);
  // Shown where the system places it first: where a window manager places
  // a new window is its own affair (under Wine, openbox at times ignores
  // the place asked for a new borderless window).
  this->ShowAndWait(form);

  // Moved by code.
  form.SetPosition(3000, 1500);
  EXPECT_TRUE(this->PumpUntil([&] { return this->ScreenPlaceOf(form) == Rect{200, 100, 81, 17}; }));
  this->Pump(0.1);
  EXPECT_EQ(form.rect().left, 3000);  // no move reported for our own
  EXPECT_EQ(form.rect().top, 1500);

  // Moved from outside: the model hears of it.
  this->MoveFromOutside(form, 50, 60);
  EXPECT_TRUE(this->PumpUntil([&] { return form.rect().left == 50 * 15; }));
  EXPECT_EQ(form.rect().top, 60 * 15);

  // Moved by code again.
  form.SetPosition(1500, 1500);
  EXPECT_TRUE(this->PumpUntil([&] {
    const Rect place = this->ScreenPlaceOf(form);
    return place.left == 100 && place.top == 100;
  }));
}

TYPED_TEST_P(BackendContractTest, ScreensAreReportedInTwips) {
  // The test's screen has no panels: its work area is all of it.
  const Rect screen = TypeParam::kScreenPixels;
  EXPECT_EQ(CurrentBackend().ScreenRects(),
            (std::vector<Rect>{
                {screen.left * 15, screen.top * 15, screen.width * 15, screen.height * 15}}));
}

// Every caption shows whole in the face it is drawn in, within its frame;
// also once the Statistics window widens (its right-hand strip lay beyond
// the narrow window, with no room to grow into then).
template <typename Probe>
void ExpectCaptionsFit(Probe& probe) {
  CaptionForms forms;
  forms.options.Show();
  forms.stats.Show();
  forms.Widen();
  probe.Pump(0.2);
  for (const Control* control : forms.captions) {
    SCOPED_TRACE(control->text());
    const Rect place = probe.PlaceOf(*control);
    EXPECT_GE(place.width, probe.CaptionNeeds(*control));
    if (const Control* frame = control->container()) {
      const Rect inside = probe.PlaceOf(*frame);
      EXPECT_LE(place.left + place.width, inside.left + inside.width);
    }
  }
}

TYPED_TEST_P(BackendContractTest, CaptionsFitTheirControls) { ExpectCaptionsFit(*this); }

TYPED_TEST_P(BackendContractAt144DpiTest, CaptionsFitTheirControls) { ExpectCaptionsFit(*this); }

REGISTER_TYPED_TEST_SUITE_P(BackendContractTest, ControlsShowTheirTextsInTheirFontsAtTheirPlaces,
                            ModelChangesReachTheScreen, ControlsAddedAfterShowingAppear,
                            ClicksReachTheModelWhichDecidesTheMarks, LabelsReportEachMouseButton,
                            AClickHandlerMayDestroyItsOwnWindow,
                            TimersTickShownOrNotAndStopWithTheirForm, KeysReachTheModel,
                            TheWindowManagersCloseBecomesACloseRequest,
                            ShowModalReturnsWhenTheFormIsHiddenOrDestroyed,
                            WindowsStandWhereTheModelSaysAndReportMoves, ScreensAreReportedInTwips,
                            CaptionsFitTheirControls);
REGISTER_TYPED_TEST_SUITE_P(BackendContractAt144DpiTest, PlacesAndFontsScaleWithTheScreen,
                            CaptionsFitTheirControls);

}  // namespace kestrova::gui::testing
