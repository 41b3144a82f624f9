// One key press reaches one window: its repeats and release do not follow
// the focus to the window that comes up when the press closed its own.

#include "gui/key_press_owner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova::gui {
namespace {

constexpr int kEscape = 27;
constexpr int kTab = 9;
const char kStats[] = "stats";
const char kOptions[] = "options";

struct Step {
  enum Kind { kDown, kRepeat, kUp, kUpBeforeRepeat } kind;
  int key;
  const char* window;
  bool passes;
};

TEST(KeyPressOwnerTest, APressStaysWithTheWindowItWentDownIn) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"Escape held: it closes Statistics, and Options hears nothing of it",
       {{Step::kDown, kEscape, kStats, true},
        {Step::kRepeat, kEscape, kOptions, false},
        {Step::kRepeat, kEscape, kOptions, false},
        {Step::kUp, kEscape, kOptions, false},
        {Step::kDown, kEscape, kOptions, true}}},
      {"the release a system sends before each repeat ends nothing",
       {{Step::kDown, kEscape, kStats, true},
        {Step::kUpBeforeRepeat, kEscape, kOptions, false},
        {Step::kRepeat, kEscape, kOptions, false},
        {Step::kUp, kEscape, kOptions, false},
        {Step::kDown, kEscape, kOptions, true}}},
      {"a key held in one window repeats there",
       {{Step::kDown, kTab, kOptions, true},
        {Step::kRepeat, kTab, kOptions, true},
        {Step::kUp, kTab, kOptions, true}}},
      {"a new press is the new window's, even when the last release was lost",
       {{Step::kDown, kEscape, kStats, true}, {Step::kDown, kEscape, kOptions, true}}},
      {"a repeat of a key pressed before we saw it is taken",
       {{Step::kRepeat, kEscape, kOptions, true}}},
      {"another key in between: the held one's release is no longer tracked",
       {{Step::kDown, kEscape, kStats, true},
        {Step::kDown, kTab, kOptions, true},
        {Step::kUp, kEscape, kOptions, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyPressOwner owner;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      bool passed;
      switch (step.kind) {
        case Step::kUp:
        case Step::kUpBeforeRepeat:
          passed = owner.Up(step.key, step.window, step.kind == Step::kUpBeforeRepeat);
          break;
        default:
          passed = owner.Down(step.key, step.window, step.kind == Step::kRepeat);
          break;
      }
      EXPECT_EQ(passed, step.passes) << "step " << i;
    }
  }
}

}  // namespace
}  // namespace kestrova::gui
