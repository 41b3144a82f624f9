// Where a window stands as the user sees it, from what different window
// managers report.
#include "gui/placement.h"

#include <gtest/gtest.h>

#include <vector>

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

// Two monitors side by side, each less a panel: the left one 1600 x 1000
// with a 40-pixel panel at its bottom, the right one 1280 x 1024 with a
// 30-pixel panel at its top.
const std::vector<Rect> kWorkAreas = {{0, 0, 1600, 960}, {1600, 30, 1280, 994}};

TEST(KeepInsideTest, AWindowMovesIntoTheWorkAreaItStandsMostOn) {
  struct Case {
    const char* what;
    Rect window;
    Rect kept;
  };
  const Case cases[] = {
      {"inside: stays", {100, 100, 459, 678}, {100, 100, 459, 678}},
      {"touching the edges: stays", {0, 282, 459, 678}, {0, 282, 459, 678}},
      {"grown past the panel: up", {300, 400, 459, 678}, {300, 282, 459, 678}},
      {"past the left and top edges", {-50, -20, 300, 200}, {0, 0, 300, 200}},
      {"under the other monitor's panel", {2000, 0, 300, 200}, {2000, 30, 300, 200}},
      {"across both, mostly on the right", {1500, 500, 300, 200}, {1600, 500, 300, 200}},
      {"across both, mostly on the left", {1400, 500, 300, 200}, {1300, 500, 300, 200}},
      {"past the right one's right edge", {2800, 900, 300, 200}, {2580, 824, 300, 200}},
      {"off every screen: the nearest", {-900, 300, 300, 200}, {0, 300, 300, 200}},
      {"off every screen below the right one", {2000, 3000, 300, 200}, {2000, 824, 300, 200}},
      {"taller than its area: top edge inside", {100, 300, 300, 1200}, {100, 0, 300, 1200}},
      {"wider than its area: left edge inside", {1700, 100, 1500, 200}, {1600, 100, 1500, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KeepInside(c.window, kWorkAreas), c.kept);
  }
  EXPECT_EQ(KeepInside({-50, -20, 300, 200}, {}), (Rect{-50, -20, 300, 200})) << "no screens";
}

TEST(KeepInsideTest, ABoxIsCentredOverItsOwnerAndKeptOnItsScreen) {
  struct Case {
    const char* what;
    Rect owner;
    Rect box;
  };
  const Case cases[] = {
      {"over the middle", {400, 300, 364, 256}, {482, 378, 200, 100}},
      {"an owner smaller than the box", {700, 500, 100, 20}, {650, 460, 200, 100}},
      {"an owner at the panel", {10, 900, 364, 60}, {92, 860, 200, 100}},
      {"on the right monitor", {2000, 40, 300, 50}, {2050, 30, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CentreOver(c.owner, 200, 100, kWorkAreas), c.box);
  }
}

}  // namespace
}  // namespace kestrova::gui
