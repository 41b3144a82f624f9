// Where a window stands as the user sees it, from what different window
// managers report.
#include "gui/placement.h"

#include <gtest/gtest.h>

namespace kestrova::gui {
namespace {

TEST(VisiblePositionTest, TheFrameAsTheUserSeesItUnderEveryKindOfManager) {
  struct Case {
    const char* manager;
    WindowReport report;
    int left;
    int top;
  };
  const Case cases[] = {
      {"no manager, or one that adds nothing", {false, 200, 100}, 200, 100},
      {"reparenting, declares its frame", {true, 205, 124, true, 5, 24, true, 200, 100}, 200, 100},
      {"reparenting, declares nothing", {true, 204, 122, false, 0, 0, true, 200, 100}, 200, 100},
      {"non-reparenting, declares its frame", {true, 208, 130, true, 8, 30}, 200, 100},
      {"reparenting, frameless", {false, 200, 100, true, 0, 0, true, 200, 100}, 200, 100},
      // A compositor holding each window inside a larger holder with a
      // 32-pixel shadow margin on every side.
      {"compositor, frameless", {false, 232, 132, true, 0, 0, true, 200, 100}, 232, 132},
      {"compositor, frameless, says nothing",
       {false, 232, 132, false, 0, 0, true, 200, 100},
       232,
       132},
      {"compositor, framed", {true, 232, 158, true, 0, 26, true, 200, 100}, 232, 132},
  };
  for (const Case& c : cases) {
    int left = -1, top = -1;
    VisiblePosition(c.report, left, top);
    EXPECT_EQ(left, c.left) << c.manager;
    EXPECT_EQ(top, c.top) << c.manager;
  }
}

}  // namespace
}  // namespace kestrova::gui
