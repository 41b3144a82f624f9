// How far a box grows for its caption, the same in every backend.
#include "gui/caption_fit.h"

#include <gtest/gtest.h>

namespace kestrova::gui {
namespace {

// At 96 dpi a pixel is 15 twips. The window's client area is 300 pixels
// wide; the frame stands from pixel 100 to 200, its inside from 102 to 198.
TEST(CaptionFitTest, ABoxGrowsIntoTheRoomItsFrameOrWindowLeaves) {
  struct Case {
    const char* what;
    ControlKind kind;
    bool in_frame;
    Alignment alignment;
    Span box;  // pixels in the client area
    int needed;
    Span grown;
  };
  const Case cases[] = {
      {"fits already", ControlKind::kLabel, false, Alignment::kLeft, {10, 50}, 50, {10, 50}},
      {"grows right", ControlKind::kCheckBox, false, Alignment::kLeft, {10, 50}, 80, {10, 80}},
      {"up to the window's edge",
       ControlKind::kLabel,
       false,
       Alignment::kLeft,
       {250, 40},
       90,
       {250, 50}},
      {"up to the frame's inside",
       ControlKind::kOptionButton,
       true,
       Alignment::kLeft,
       {150, 30},
       90,
       {150, 48}},
      {"centred: to both sides",
       ControlKind::kLabel,
       false,
       Alignment::kCenter,
       {100, 40},
       60,
       {90, 60}},
      {"centred: not past the frame's left",
       ControlKind::kLabel,
       true,
       Alignment::kCenter,
       {104, 40},
       60,
       {102, 60}},
      {"a button keeps its box",
       ControlKind::kCommandButton,
       false,
       Alignment::kLeft,
       {10, 50},
       80,
       {10, 50}},
      {"a text box keeps its box",
       ControlKind::kTextBox,
       false,
       Alignment::kLeft,
       {10, 50},
       80,
       {10, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form form("frmFit");
    form.border_style = BorderStyle::kNone;
    form.SetClientSize(300 * 15, 200 * 15);
    Control& frame =
        form.AddControl(ControlKind::kFrame, "fraRoom", {100 * 15, 0, 100 * 15, 1500}, "Room");
    const int left = c.in_frame ? c.box.left - 100 : c.box.left;
    Control& control = form.AddControl(c.kind, "ctlFit", {left * 15, 0, c.box.width * 15, 255},
                                       "Caption", c.in_frame ? &frame : nullptr);
    control.SetAlignment(c.alignment);
    EXPECT_EQ(GrowForCaption(control, c.box, c.needed, 96), c.grown);
    EXPECT_GE(CaptionRoom(control, c.box, 96), c.grown.width);
  }
}

TEST(CaptionFitTest, TwoLinesOfRoomWrapAtWordBreaks) {
  EXPECT_FALSE(WrapsAtWordBreaks(25, 13));
  EXPECT_TRUE(WrapsAtWordBreaks(26, 13));
}

}  // namespace
}  // namespace kestrova::gui
