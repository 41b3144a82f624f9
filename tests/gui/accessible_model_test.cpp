// What a screen reader learns from the model: roles by kind, names without
// access-key marks, states through the frames around a control, and actions
// that act as a click does (and not on a control a click would not reach).

#include "gui/accessibility/accessible_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui.h"

namespace kestrova::gui::accessibility {
namespace {

struct Window {
  Form form{"frmWindow"};
  Control& frame = form.AddControl(ControlKind::kFrame, "frmSizes", {0, 0, 1200, 900}, "&Sizes");
  Control& small =
      form.AddControl(ControlKind::kOptionButton, "opt", {100, 100, 800, 200}, "Sma&ll", &frame, 0);
  Control& large =
      form.AddControl(ControlKind::kOptionButton, "opt", {100, 300, 800, 200}, "&Large", &frame, 1);
  Control& keep =
      form.AddControl(ControlKind::kCheckBox, "chkKeep", {1300, 0, 1200, 200}, "&Keep && save");
  Control& link = form.AddControl(ControlKind::kLabel, "lblLink", {1300, 300, 900, 255}, "guide");
  Control& label = form.AddControl(ControlKind::kLabel, "lblDays", {1300, 600, 600, 255}, "Days");
  Control& box = form.AddControl(ControlKind::kTextBox, "txtDays", {1900, 600, 900, 285}, "7");
  Control& chart = form.AddControl(ControlKind::kChart, "chtDays", {0, 1000, 2000, 900}, "");
  Control& ok = form.AddControl(ControlKind::kCommandButton, "cmdOK", {1900, 1500, 900, 375}, "OK");
  int ok_clicks = 0;

  Window() {
    link.SetTakesFocus(true);
    box.SetAccessibleName("Short period, days");
    Chart content;
    content.description = "Uptime per day, last 7 days";
    chart.SetChart(content);
    ok.on_click = [this] { ++ok_clicks; };
  }
};

TEST(AccessibleModelTest, EachKindHasItsRoleNameAndActions) {
  Window window;
  const struct {
    Control* control;
    KestrovaRole role;
    std::string name;
    std::vector<std::string> actions;
  } cases[] = {
      {&window.frame, kKestrovaRolePanel, "Sizes", {}},
      {&window.small, kKestrovaRoleRadioButton, "Small", {"select"}},
      {&window.keep, kKestrovaRoleCheckBox, "Keep & save", {"toggle"}},
      {&window.link, kKestrovaRoleLink, "guide", {"activate"}},
      {&window.label, kKestrovaRoleLabel, "Days", {}},
      // No caption of its own: named by its accessible name, not its text.
      {&window.box, kKestrovaRoleTextEntry, "Short period, days", {}},
      {&window.chart, kKestrovaRoleImage, "Uptime per day, last 7 days", {}},
      {&window.ok, kKestrovaRolePushButton, "OK", {"press"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->name());
    EXPECT_EQ(RoleOf(*c.control), c.role);
    EXPECT_EQ(NameOf(*c.control), c.name);
    EXPECT_EQ(ActionsOf(*c.control), c.actions);
  }
  EXPECT_EQ(RoleOf(window.form), kKestrovaRoleWindow);
  window.form.role = WindowRole::kDialog;
  EXPECT_EQ(RoleOf(window.form), kKestrovaRoleDialog);
}

TEST(AccessibleModelTest, FramesHoldTheirControlsInOrder) {
  Window window;
  EXPECT_EQ(ChildrenOf(window.form, &window.frame),
            (std::vector<Control*>{&window.small, &window.large}));
  const std::vector<Control*> top = ChildrenOf(window.form, nullptr);
  ASSERT_EQ(top.size(), 7u);
  EXPECT_EQ(top.front(), &window.frame);
  EXPECT_EQ(top.back(), &window.ok);
}

TEST(AccessibleModelTest, AHiddenOrDisabledFrameHidesOrDisablesWhatItHolds) {
  Window window;
  window.large.SetValue(1);
  const unsigned before = StatesOf(window.large, false);
  EXPECT_TRUE(before & kKestrovaStateChecked);
  EXPECT_TRUE(before & kKestrovaStateVisible);
  EXPECT_TRUE(before & kKestrovaStateEnabled);
  EXPECT_FALSE(StatesOf(window.small, false) & kKestrovaStateChecked);

  window.frame.SetEnabled(false);
  EXPECT_FALSE(StatesOf(window.large, false) & kKestrovaStateEnabled);
  window.frame.SetVisible(false);
  EXPECT_FALSE(StatesOf(window.large, false) & kKestrovaStateVisible);
  // Nor can a user act on it through the bridge.
  EXPECT_FALSE(DoAction(window.small, 0));
  EXPECT_EQ(window.large.value(), 1);
}

TEST(AccessibleModelTest, FocusedOnlyWhileItsWindowIsActive) {
  Window window;
  window.form.SetFocus(&window.ok);
  EXPECT_TRUE(StatesOf(window.ok, true) & kKestrovaStateFocused);
  EXPECT_FALSE(StatesOf(window.ok, false) & kKestrovaStateFocused);
  EXPECT_FALSE(StatesOf(window.keep, true) & kKestrovaStateFocused);
}

TEST(AccessibleModelTest, ActionsDoWhatAClickDoes) {
  Window window;
  EXPECT_TRUE(DoAction(window.keep, 0));
  EXPECT_EQ(window.keep.value(), 1);
  EXPECT_TRUE(DoAction(window.keep, 0));
  EXPECT_EQ(window.keep.value(), 0);
  EXPECT_TRUE(DoAction(window.ok, 0));
  EXPECT_EQ(window.ok_clicks, 1);
  EXPECT_FALSE(DoAction(window.ok, 1));  // no second action
  EXPECT_FALSE(DoAction(window.label, 0));
  window.ok.SetEnabled(false);
  EXPECT_FALSE(DoAction(window.ok, 0));
  EXPECT_EQ(window.ok_clicks, 1);

  EXPECT_TRUE(SetTextAsUser(window.box, "3"));
  EXPECT_EQ(window.box.text(), "3");
  EXPECT_FALSE(SetTextAsUser(window.label, "Weeks"));
  EXPECT_EQ(window.label.text(), "Days");
}

}  // namespace
}  // namespace kestrova::gui::accessibility
