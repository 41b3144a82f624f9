// The keyboard in the model: which controls it reaches and in what order,
// the first focus, Enter, Escape, Space, the arrows and the access keys
// (several controls may share one).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui.h"
#include "gui/headless_backend.h"

namespace kestrova::gui {
namespace {

// A small dialog with every kind the keyboard treats differently. Client
// area 3000 x 2000 twips; `far` lies beyond its right edge.
struct Dialog {
  Form form{"frmDialog"};
  Control& link = form.AddControl(ControlKind::kLabel, "lblLink", {0, 0, 900, 255}, "a link");
  Control& sizes = form.AddControl(ControlKind::kFrame, "frmSizes", {0, 300, 1200, 900}, "Sizes");
  Control& small =
      form.AddControl(ControlKind::kOptionButton, "opt", {100, 100, 800, 200}, "Sma&ll", &sizes, 0);
  Control& medium = form.AddControl(ControlKind::kOptionButton, "opt", {100, 300, 800, 200},
                                    "&Medium", &sizes, 1);
  Control& large =
      form.AddControl(ControlKind::kOptionButton, "opt", {100, 500, 800, 200}, "&Large", &sizes, 2);
  Control& keep =
      form.AddControl(ControlKind::kCheckBox, "chkKeep", {1300, 300, 1200, 200}, "&Keep && save");
  Control& name = form.AddControl(ControlKind::kLabel, "lblName", {1300, 600, 600, 255}, "&Name:");
  Control& box = form.AddControl(ControlKind::kTextBox, "txtName", {1900, 600, 900, 285}, "");
  Control& far =
      form.AddControl(ControlKind::kCommandButton, "cmdFar", {3100, 0, 900, 375}, "&Far");
  Control& ok = form.AddControl(ControlKind::kCommandButton, "cmdOK", {1900, 1500, 900, 375}, "OK");
  std::vector<std::string> clicks;
  int close_requests = 0;

  Dialog() {
    form.SetClientSize(3000, 2000);
    form.default_button = &ok;
    form.escape_closes = true;
    link.SetTakesFocus(true);
    medium.SetValue(1);
    for (Control* control : {&link, &small, &medium, &large, &keep, &far, &ok}) {
      control->on_click = [this, control] {
        clicks.push_back(control->name() + std::to_string(control->index()));
      };
    }
    form.on_close_request = [this] { ++close_requests; };
  }
};

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() { SetBackend(&backend_); }
  ~KeyboardTest() override { SetBackend(nullptr); }

  HeadlessBackend backend_;
  Dialog dialog_;
};

std::string NameOf(const Control* control) {
  return control == nullptr ? "none" : control->name() + std::to_string(control->index());
}

TEST_F(KeyboardTest, TabReachesOnlyWhatCanBeSeenAndUsedInTheWindowsOrder) {
  Dialog& d = dialog_;
  // Plain labels, frames, unselected options and the button past the edge
  // are passed over; the link is reached.
  std::vector<std::string> forward;
  const Control* at = nullptr;
  for (int i = 0; i < 6; ++i) forward.push_back(NameOf(at = d.form.NextTabStop(at, false)));
  EXPECT_EQ(forward, (std::vector<std::string>{"lblLink0", "opt1", "chkKeep0", "txtName0", "cmdOK0",
                                               "lblLink0"}));
  EXPECT_EQ(NameOf(d.form.NextTabStop(&d.link, true)), "cmdOK0");

  // Widened, the far button is reached; disabled or hidden things are not,
  // nor what sits in a hidden frame.
  d.form.SetClientSize(4200, 2000);
  EXPECT_TRUE(d.far.IsTabStop());
  d.keep.SetEnabled(false);
  d.box.SetVisible(false);
  EXPECT_EQ(NameOf(d.form.NextTabStop(&d.medium, false)), "cmdFar0");
  d.sizes.SetVisible(false);
  EXPECT_FALSE(d.medium.IsTabStop());

  // With no option selected, the group's first stands for it.
  Dialog fresh;
  fresh.medium.SetValue(0);
  EXPECT_TRUE(fresh.small.IsTabStop());
  EXPECT_FALSE(fresh.medium.IsTabStop());
}

TEST_F(KeyboardTest, TabAndShiftTabMoveTheFocus) {
  Dialog& d = dialog_;
  d.form.Show();
  ASSERT_EQ(d.form.focus(), &d.ok);
  EXPECT_TRUE(d.form.KeyPressed(Key::kTab));
  EXPECT_EQ(d.form.focus(), &d.link);
  EXPECT_TRUE(d.form.KeyPressed(Key::kBackTab));
  EXPECT_TRUE(d.form.KeyPressed(Key::kBackTab));
  EXPECT_EQ(d.form.focus(), &d.box);
  EXPECT_TRUE(d.clicks.empty());
}

TEST_F(KeyboardTest, FirstFocusIsTheDefaultButtonElseTheFirstReachable) {
  Dialog& d = dialog_;
  EXPECT_EQ(d.form.FirstFocus(), &d.ok);
  d.form.default_button = &d.far;  // beyond the edge
  EXPECT_EQ(d.form.FirstFocus(), &d.link);
  d.form.default_button = nullptr;
  d.link.SetVisible(false);
  EXPECT_EQ(d.form.FirstFocus(), &d.medium);

  // Each opening starts there; showing again while shown keeps a focus
  // the keyboard reaches.
  d.form.FocusedByUser(&d.keep);
  d.form.Show();
  EXPECT_EQ(d.form.focus(), &d.medium);
  d.form.FocusedByUser(&d.keep);
  d.form.Show();
  EXPECT_EQ(d.form.focus(), &d.keep);
  d.form.Hide();
  d.form.Show();
  EXPECT_EQ(d.form.focus(), &d.medium);

  // Narrowed under the focus, the window moves it where it can be seen.
  d.form.SetClientSize(4200, 2000);
  d.form.FocusedByUser(&d.far);
  d.form.SetClientSize(3000, 2000);
  EXPECT_EQ(d.form.focus(), &d.medium);

  Form empty("frmEmpty");
  empty.Show();
  EXPECT_EQ(empty.focus(), nullptr);
}

TEST_F(KeyboardTest, EnterSpaceAndEscape) {
  Dialog& d = dialog_;
  struct Case {
    Control* focus;
    Key key;
    bool handled;
    std::vector<std::string> clicks;
  } cases[] = {
      {nullptr, Key::kEnter, true, {"cmdOK0"}},
      {&d.box, Key::kEnter, true, {"cmdOK0"}},
      {&d.keep, Key::kEnter, true, {"cmdOK0"}},
      {&d.far, Key::kEnter, true, {"cmdFar0"}},  // a focused button is pressed instead
      {&d.far, Key::kSpace, true, {"cmdFar0"}},
      {&d.link, Key::kEnter, true, {"lblLink0"}},
      {&d.link, Key::kSpace, true, {"lblLink0"}},
      {&d.keep, Key::kSpace, true, {"chkKeep0"}},
      {&d.box, Key::kSpace, false, {}},  // typed into the box
      {nullptr, Key::kSpace, false, {}},
      {&d.ok, Key::kContextMenu, false, {}},
  };
  for (const Case& c : cases) {
    d.clicks.clear();
    d.form.FocusedByUser(c.focus);
    EXPECT_EQ(d.form.KeyPressed(c.key), c.handled) << NameOf(c.focus);
    EXPECT_EQ(d.clicks, c.clicks) << NameOf(c.focus);
  }
  EXPECT_EQ(d.keep.value(), 1);

  d.ok.SetEnabled(false);
  d.form.FocusedByUser(nullptr);
  EXPECT_FALSE(d.form.KeyPressed(Key::kEnter));

  EXPECT_TRUE(d.form.KeyPressed(Key::kEscape));
  EXPECT_EQ(d.close_requests, 1);
  d.form.escape_closes = false;
  EXPECT_FALSE(d.form.KeyPressed(Key::kEscape));
  EXPECT_EQ(d.close_requests, 1);
}

TEST_F(KeyboardTest, ArrowsSelectInsideAnOptionGroupAndElsewhereMoveLikeTab) {
  Dialog& d = dialog_;
  d.form.FocusedByUser(&d.medium);
  EXPECT_TRUE(d.form.KeyPressed(Key::kDown));
  EXPECT_EQ(d.form.focus(), &d.large);
  EXPECT_EQ(d.large.value(), 1);
  EXPECT_TRUE(d.form.KeyPressed(Key::kRight));  // wraps round the group
  EXPECT_EQ(d.form.focus(), &d.small);
  EXPECT_TRUE(d.form.KeyPressed(Key::kUp));
  EXPECT_EQ(d.form.focus(), &d.large);
  d.medium.SetEnabled(false);
  EXPECT_TRUE(d.form.KeyPressed(Key::kLeft));  // passes the disabled one
  EXPECT_EQ(d.form.focus(), &d.small);
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"opt2", "opt0", "opt2", "opt0"}));

  d.form.FocusedByUser(&d.keep);
  EXPECT_TRUE(d.form.KeyPressed(Key::kDown));
  EXPECT_EQ(d.form.focus(), &d.box);
  EXPECT_FALSE(d.form.KeyPressed(Key::kLeft));  // the caret's
  EXPECT_EQ(d.form.focus(), &d.box);
}

TEST_F(KeyboardTest, ASharedAccessKeyMovesToTheNextControlWithIt) {
  Dialog& d = dialog_;
  d.form.FocusedByUser(&d.medium);
  std::vector<std::string> reached;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(d.form.AccessKeyPressed('l', true));
    reached.push_back(NameOf(d.form.focus()));
  }
  EXPECT_EQ(reached, (std::vector<std::string>{"opt2", "opt0", "opt2"}));
  EXPECT_EQ(d.large.value(), 1);  // an option reached is selected
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"opt2", "opt0", "opt2"}));

  // Shared by two buttons, the key only moves the focus.
  Control& other =
      d.form.AddControl(ControlKind::kCommandButton, "cmdOther", {0, 1500, 900, 375}, "&Kill");
  d.clicks.clear();
  d.form.FocusedByUser(nullptr);
  EXPECT_TRUE(d.form.AccessKeyPressed('K', true));
  EXPECT_EQ(d.form.focus(), &d.keep);
  EXPECT_TRUE(d.form.AccessKeyPressed('k', true));
  EXPECT_EQ(d.form.focus(), &other);
  EXPECT_TRUE(d.clicks.empty());
  EXPECT_EQ(d.keep.value(), 0);
}

TEST_F(KeyboardTest, AUniqueAccessKeyActs) {
  Dialog& d = dialog_;
  d.large.SetValue(1);
  d.clicks.clear();
  EXPECT_TRUE(d.form.AccessKeyPressed('k', true));
  EXPECT_EQ(d.keep.value(), 1);
  EXPECT_EQ(d.form.focus(), &d.keep);
  EXPECT_TRUE(d.form.AccessKeyPressed('m', false));  // alone, away from a text box
  EXPECT_EQ(d.medium.value(), 1);
  EXPECT_EQ(d.form.focus(), &d.medium);
  // A label's key leads to the control after it.
  EXPECT_TRUE(d.form.AccessKeyPressed('n', true));
  EXPECT_EQ(d.form.focus(), &d.box);
  // In a text box a letter alone is typed; with Alt it is a key.
  EXPECT_FALSE(d.form.AccessKeyPressed('k', false));
  EXPECT_TRUE(d.form.AccessKeyPressed('k', true));
  EXPECT_EQ(d.keep.value(), 0);
  // A button is pressed where it is, the focus staying.
  d.form.SetClientSize(4200, 2000);
  EXPECT_TRUE(d.form.AccessKeyPressed('f', true));
  EXPECT_EQ(d.form.focus(), &d.keep);
  d.form.SetClientSize(3000, 2000);
  // Beyond the edge, unknown, or the "&&" of a shown ampersand: nothing.
  EXPECT_FALSE(d.form.AccessKeyPressed('f', true));
  EXPECT_FALSE(d.form.AccessKeyPressed('z', true));
  EXPECT_FALSE(d.form.AccessKeyPressed('&', true));
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"chkKeep0", "opt1", "chkKeep0", "cmdFar0"}));
}

TEST_F(KeyboardTest, TheWindowsOwnKeyHandlerComesFirst) {
  Dialog& d = dialog_;
  std::vector<Key> seen;
  d.form.on_key = [&seen](Key key) {
    seen.push_back(key);
    return key == Key::kEnter;
  };
  EXPECT_TRUE(d.form.KeyPressed(Key::kEnter));
  EXPECT_TRUE(d.clicks.empty());
  EXPECT_TRUE(d.form.KeyPressed(Key::kEscape));
  EXPECT_EQ(d.close_requests, 1);
  EXPECT_EQ(seen, (std::vector<Key>{Key::kEnter, Key::kEscape}));
}

}  // namespace
}  // namespace kestrova::gui
