// The window-and-control model: values, option groups, clicks, what the
// backend is told, and windows created on first use.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gui/first_use.h"
#include "gui/gui.h"
#include "gui/headless_backend.h"

namespace kestrova::gui {
namespace {

// Counts what reaches the backend, to check when it is told.
class CountingBackend : public HeadlessBackend {
 public:
  void FormChanged(Form& form, Property property) override {
    ++form_changes;
    HeadlessBackend::FormChanged(form, property);
  }
  void ControlChanged(Control&, Property) override { ++control_changes; }
  void TimerChanged(Timer&) override { ++timer_changes; }

  int form_changes = 0;
  int control_changes = 0;
  int timer_changes = 0;
};

class GuiModelTest : public ::testing::Test {
 protected:
  GuiModelTest() { SetBackend(&backend_); }
  ~GuiModelTest() override { SetBackend(nullptr); }

  CountingBackend backend_;
};

TEST_F(GuiModelTest, OptionGroupsAreTheirContainers) {
  Form form("frmTest");
  Control& frame_a = form.AddControl(ControlKind::kFrame, "frmA", {}, "A");
  Control& frame_b = form.AddControl(ControlKind::kFrame, "frmB", {}, "B");
  std::vector<Control*> a, b;
  std::vector<std::string> clicks;
  for (int i = 0; i < 3; ++i) {
    a.push_back(&form.AddControl(ControlKind::kOptionButton, "optA", {}, "", &frame_a, i));
    b.push_back(&form.AddControl(ControlKind::kOptionButton, "optB", {}, "", &frame_b, i));
    a[i]->on_click = [&clicks, i] { clicks.push_back("A" + std::to_string(i)); };
    b[i]->on_click = [&clicks, i] { clicks.push_back("B" + std::to_string(i)); };
  }
  a[1]->SetValue(1);
  b[0]->SetValue(1);
  a[2]->SetValue(-1);  // any non-zero value selects
  EXPECT_EQ(a[0]->value(), 0);
  EXPECT_EQ(a[1]->value(), 0);  // cleared by its neighbour, no click for it
  EXPECT_EQ(a[2]->value(), 1);
  EXPECT_EQ(b[0]->value(), 1);  // the other frame is another group
  EXPECT_EQ(clicks, (std::vector<std::string>{"A1", "B0", "A2"}));

  clicks.clear();
  a[2]->SetValue(1);  // already selected: nothing
  a[2]->Click();      // the user clicking the selected one: nothing either
  a[2]->SetValue(0);  // clearing runs nothing and leaves none selected
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(a[0]->value() + a[1]->value() + a[2]->value(), 0);

  a[0]->Click();
  EXPECT_EQ(a[0]->value(), 1);
  EXPECT_EQ(clicks, std::vector<std::string>{"A0"});
}

TEST_F(GuiModelTest, CheckBoxRunsItsClickOnEveryChange) {
  Form form("frmTest");
  Control& check = form.AddControl(ControlKind::kCheckBox, "chkTest", {}, "Test");
  std::vector<int> seen;  // the value on_click sees
  check.on_click = [&] { seen.push_back(check.value()); };

  check.SetValue(1);
  check.SetValue(1);  // unchanged: no click
  check.Click();      // the user unchecks it
  check.Click();
  check.SetValue(0);
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0}));

  // A check box holds 0 or 1; anything else is refused and changes nothing.
  for (int bad : {-1, 2, 5}) {
    EXPECT_THROW(check.SetValue(bad), std::invalid_argument) << bad;
    EXPECT_EQ(check.value(), 0);
  }
  EXPECT_EQ(seen.size(), 4u);

  check.SetEnabled(false);
  check.Click();
  EXPECT_EQ(check.value(), 0);
}

TEST_F(GuiModelTest, UserActionsReachTheirHandlers) {
  Form form("frmTest");
  Control& label = form.AddControl(ControlKind::kLabel, "lblTest", {}, "x");
  Control& text = form.AddControl(ControlKind::kTextBox, "txtTest", {}, "7");
  std::vector<std::string> seen;
  label.on_click = [&] { seen.push_back("click"); };
  label.on_mouse_down = [&](MouseButton b) { seen.push_back("down" + std::to_string(int(b))); };
  label.on_mouse_up = [&](MouseButton b) { seen.push_back("up" + std::to_string(int(b))); };
  text.on_click = [&] { seen.push_back("text click"); };

  label.MouseDown(MouseButton::kRight);
  label.MouseUp(MouseButton::kRight);
  label.Click();
  text.UserEdited("45");
  EXPECT_EQ(seen, (std::vector<std::string>{"down2", "up2", "click"}));
  EXPECT_EQ(text.text(), "45");
}

TEST_F(GuiModelTest, BackendHearsOnlyOfRealisedFormsButAlwaysOfTimers) {
  Form form("frmTest");
  Control& label = form.AddControl(ControlKind::kLabel, "lblTest", {}, "x");
  Timer& timer = form.AddTimer();

  label.SetText("hidden");
  form.SetCaption("Caption");
  form.SetTopMost(true);
  form.BeginMoveDrag();
  form.Hide();
  timer.SetInterval(1000);
  timer.SetEnabled(true);
  EXPECT_EQ(backend_.control_changes, 0);
  EXPECT_EQ(backend_.form_changes, 0);
  EXPECT_EQ(backend_.timer_changes, 2);
  EXPECT_TRUE(backend_.events().empty());
  EXPECT_TRUE(form.top_most());  // kept, for the backend to read when it realises the form

  form.Show();
  ASSERT_NE(form.native, nullptr);
  label.SetText("shown");
  label.SetText("shown");  // unchanged: not told
  form.SetTopMost(true);   // told again, even unchanged
  form.BeginMoveDrag();
  form.Hide();
  EXPECT_EQ(backend_.control_changes, 1);
  // Realising it took on the top-most state set while it was hidden.
  EXPECT_EQ(backend_.events(),
            (std::vector<std::string>{"topmost frmTest 1", "show frmTest", "topmost frmTest 1",
                                      "drag frmTest", "hide frmTest"}));
}

TEST_F(GuiModelTest, TimerTicksOnlyWhileEnabled) {
  Form form("frmTest");
  Timer& timer = form.AddTimer();
  int ticks = 0;
  timer.on_tick = [&] { ++ticks; };
  timer.Tick();
  timer.SetEnabled(true);
  timer.Tick();
  timer.SetEnabled(false);
  timer.Tick();
  EXPECT_EQ(ticks, 1);
}

TEST_F(GuiModelTest, GeometryOfBorderStyles) {
  Form framed("frmFramed");
  framed.SetClientSize(5460, 3840);
  EXPECT_EQ(framed.frame_twips(), 45);
  EXPECT_EQ(framed.rect().width, 5460 + 90);
  EXPECT_EQ(framed.client_width(), 5460);
  EXPECT_EQ(framed.client_height(), 3840);
  EXPECT_FALSE(framed.position_set());  // a size alone leaves the placing to the system

  Form bare("frmBare");
  bare.border_style = BorderStyle::kNone;
  bare.SetClientSize(1185, 255);
  EXPECT_EQ(bare.frame_twips(), 0);
  EXPECT_EQ(bare.rect(), (Rect{0, 0, 1185, 255}));

  bare.SetPosition(300, 200);
  EXPECT_TRUE(bare.position_set());
  EXPECT_EQ(bare.rect(), (Rect{300, 200, 1185, 255}));
  bare.MovedByUser(600, 900);
  EXPECT_EQ(bare.rect(), (Rect{600, 900, 1185, 255}));
}

// The Statistics window at 144 dpi on a 1600 x 1000 screen less a 40-pixel
// panel at its bottom (10 twips to the pixel): it opens narrow, where the
// system or the user put it, then grows by its chart.
TEST_F(GuiModelTest, AFramedWindowOpensAndGrowsInsideTheWorkArea) {
  backend_.set_screens({{0, 0, 16000, 9600}});
  struct Case {
    const char* what;
    BorderStyle border;
    int left, top;  // where it stood before it was shown
    Rect opened;
    Rect grown;
  };
  const Case cases[] = {
      {"placed well inside: grows up from the panel",
       BorderStyle::kFixedDialog,
       3000,
       3000,
       {3000, 3000, 3000, 4620},
       {3000, 2580, 4680, 7020}},
      {"left partly under the panel and off the right edge: comes inside",
       BorderStyle::kFixedDialog,
       14000,
       8000,
       {13000, 4980, 3000, 4620},
       {11320, 2580, 4680, 7020}},
      {"the borderless display stays where the user put it",
       BorderStyle::kNone,
       14000,
       8000,
       {14000, 8000, 3000, 4620},
       {14000, 8000, 4680, 7020}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form form("frmStats");
    form.border_style = c.border;
    form.SetSize(3000, 4620);
    form.MovedByUser(c.left, c.top);
    form.Show();
    EXPECT_EQ(form.rect(), c.opened);
    form.SetSize(4680, 7020);
    EXPECT_EQ(form.rect(), c.grown);
  }

  // Placed by the system, it is left to the system until it reports where.
  Form placed("frmPlaced");
  placed.SetSize(3000, 4620);
  placed.Show();
  EXPECT_FALSE(placed.position_set());
  // A hidden window that grows moves when it opens, not before.
  Form hidden("frmHidden");
  hidden.SetSize(3000, 4620);
  hidden.MovedByUser(3000, 6000);
  hidden.SetSize(3000, 7020);
  EXPECT_EQ(hidden.rect().top, 6000);
  hidden.ShowModal();
  EXPECT_EQ(hidden.rect().top, 2580);
  // Shown again while open, it stays where the user dragged it.
  Form open("frmOpen");
  open.SetSize(3000, 4620);
  open.Show();
  open.MovedByUser(14000, 8000);
  open.Show();
  EXPECT_EQ(open.rect(), (Rect{14000, 8000, 3000, 4620}));
}

TEST_F(GuiModelTest, MessageBoxesAnswerFromTheScript) {
  backend_.QueueAnswer(kAnswerYes);
  EXPECT_EQ(ShowMessage("Sure?", "Confirm", MessageButtons::kYesNo, MessageIcon::kQuestion),
            kAnswerYes);
  // Unscripted: OK for an OK box, No for a question.
  EXPECT_EQ(ShowMessage("Sure?", "Confirm", MessageButtons::kYesNo), kAnswerNo);
  EXPECT_EQ(ShowMessage("Gone", "Warning", MessageButtons::kOk), kAnswerOk);
  ASSERT_EQ(backend_.message_boxes().size(), 3u);
  EXPECT_EQ(backend_.message_boxes()[0].title, "Confirm");
  EXPECT_EQ(backend_.message_boxes()[0].icon, MessageIcon::kQuestion);
  EXPECT_EQ(backend_.message_boxes()[2].text, "Gone");
  EXPECT_EQ(backend_.message_boxes()[2].buttons, MessageButtons::kOk);
}

// A dialog or message box belongs to the form whose event opened it: the
// innermost handler's form, none outside handlers, and none once that form
// is gone.
TEST_F(GuiModelTest, TheOpeningFormIsTheOneWhoseHandlerRuns) {
  EXPECT_EQ(OpeningForm(), nullptr);
  Form options("frmOptions");
  Form stats("frmStats");
  Control& show = options.AddControl(ControlKind::kCommandButton, "cmdStats", {}, "Show");
  Control& ask = stats.AddControl(ControlKind::kCommandButton, "cmdAsk", {}, "Ask");
  Timer& timer = options.AddTimer();
  std::vector<const Form*> seen;
  ask.on_click = [&] { seen.push_back(OpeningForm()); };
  show.on_click = [&] {
    seen.push_back(OpeningForm());
    ask.Click();  // nested, as from inside a modal window's loop
    seen.push_back(OpeningForm());
  };
  timer.on_tick = [&] { seen.push_back(OpeningForm()); };
  timer.SetEnabled(true);
  show.Click();
  timer.Tick();
  EXPECT_EQ(seen, (std::vector<const Form*>{&options, &stats, &options, &options}));
  EXPECT_EQ(OpeningForm(), nullptr);

  auto* doomed = new Form("frmDoomed");
  Control& close = doomed->AddControl(ControlKind::kCommandButton, "cmdClose", {}, "Close");
  const Form* after = doomed;
  close.on_click = [&] {
    delete doomed;
    after = OpeningForm();
  };
  close.Click();
  EXPECT_EQ(after, nullptr);
}

// Every backend gives a dialog the same owner: the shown opening form, else
// the shown main form, never the dialog itself.
TEST_F(GuiModelTest, ADialogBelongsToTheShownOpenerElseTheShownMainForm) {
  Form display("frmMain");
  Form options("frmOptions");
  Form stats("frmStats");
  SetMainForm(&display);
  Control& open = options.AddControl(ControlKind::kCommandButton, "cmdStats", {}, "Show");
  const Form* owner = &stats;
  open.on_click = [&] { owner = OwnerFor(&stats); };

  EXPECT_EQ(OwnerFor(nullptr), nullptr);  // the main form is hidden
  display.Show();
  EXPECT_EQ(OwnerFor(nullptr), &display);
  EXPECT_EQ(OwnerFor(&display), nullptr);
  open.Click();  // from a hidden form's handler
  EXPECT_EQ(owner, &display);
  options.Show();
  open.Click();
  EXPECT_EQ(owner, &options);

  {
    Form gone("frmGone");
    gone.Show();
    SetMainForm(&gone);
  }
  EXPECT_EQ(OwnerFor(nullptr), nullptr);  // a destroyed main form is none
}

TEST_F(GuiModelTest, HandlersMayDestroyTheirOwnForm) {
  // As OK on the statistics window or a close that unloads: the handler's
  // captures must outlive its own form (checked under the address sanitizer).
  auto* form = new Form("frmGone");
  Control& ok = form->AddControl(ControlKind::kCommandButton, "cmdOK", {}, "OK");
  std::string trace = "start";
  ok.on_click = [form, &trace, tail = std::string(64, 'x')] {
    delete form;
    trace += tail.substr(0, 1);  // the lambda's own state, after its form died
  };
  ok.Click();
  EXPECT_EQ(trace, "startx");

  form = new Form("frmGone");
  form->on_close_request = [form, &trace, tail = std::string(64, 'y')] {
    delete form;
    trace += tail.substr(0, 1);
  };
  form->RequestClose();
  EXPECT_EQ(trace, "startxy");
  EXPECT_EQ(backend_.Count("destroy frmGone"), 2);
}

// A form that uses itself from inside its own creation, as the statistics
// window's recompute reads its own boxes.
class frmSelfUse : public Form {
 public:
  static frmSelfUse& Get() { return FirstUse<frmSelfUse>::Get(); }
  static bool Exists() { return FirstUse<frmSelfUse>::Exists(); }
  static void Unload() { FirstUse<frmSelfUse>::Unload(); }

  Control& txtBox;
  static inline int creations = 0;
  static inline std::string seen_in_creation;

 private:
  friend class FirstUse<frmSelfUse>;
  frmSelfUse()
      : Form("frmSelfUse"), txtBox(AddControl(ControlKind::kTextBox, "txtBox", {}, "design")) {}
  void OnCreate() {
    ++creations;
    seen_in_creation = Get().txtBox.text();
    txtBox.SetText("created");
  }
};

TEST_F(GuiModelTest, FirstUseCreatesOnceAndAnewAfterUnload) {
  frmSelfUse::creations = 0;
  EXPECT_FALSE(frmSelfUse::Exists());
  EXPECT_EQ(frmSelfUse::Get().txtBox.text(), "created");
  EXPECT_EQ(frmSelfUse::seen_in_creation, "design");
  EXPECT_FALSE(frmSelfUse::Get().visible());  // created hidden
  frmSelfUse::Get().txtBox.UserEdited("45");
  EXPECT_EQ(frmSelfUse::Get().txtBox.text(), "45");
  EXPECT_EQ(frmSelfUse::creations, 1);

  frmSelfUse::Get().Show();
  frmSelfUse::Unload();
  EXPECT_FALSE(frmSelfUse::Exists());
  EXPECT_EQ(backend_.Count("destroy frmSelfUse"), 1);
  frmSelfUse::Unload();  // nothing left to destroy
  EXPECT_EQ(backend_.Count("destroy frmSelfUse"), 1);

  EXPECT_EQ(frmSelfUse::Get().txtBox.text(), "created");  // the edit died with the window
  EXPECT_EQ(frmSelfUse::creations, 2);
  frmSelfUse::Unload();
}

}  // namespace
}  // namespace kestrova::gui
