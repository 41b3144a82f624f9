// A message box's parts, laid out from the text's measures: as large as its
// text needs, the buttons at its bottom right.
#include "gui/message_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova::gui {
namespace {

// A face whose every character is 6 pixels wide, its lines 13 high (9 and
// 20 at one and a half times the pixels).
TextMeasure Face(double dpi) {
  const bool large = dpi > 96;
  return {
      [large](std::string_view text) { return static_cast<int>(text.size()) * (large ? 9 : 6); },
      large ? 20 : 13};
}

const std::vector<std::string> kYesNo = {"&Yes", "&No"};
const std::vector<std::string> kOk = {"OK"};

TEST(MessageLayoutTest, TheBoxIsAsLargeAsItsTextAndButtonsNeed) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> labels;
    bool icon;
    double dpi;
    int width, height;
    Rect text_rect;
    std::vector<Rect> buttons;
  };
  const Case cases[] = {
      {"a one-line question: the text's width and margins",
       "This will erase all log entries.  Are you sure?",  // 47 characters
       kYesNo,
       false,
       96,
       306,
       80,
       {12, 12, 282, 13},
       {{116, 43, 85, 25}, {209, 43, 85, 25}}},
      {"two lines, CR LF between: as wide as the longer",
       "Short.\r\nA second, longer line.",
       kOk,
       false,
       96,
       156,
       93,
       {12, 12, 132, 26},
       {{59, 56, 85, 25}}},
      {"a text narrower than the buttons: the buttons decide",
       "Go?",
       kYesNo,
       false,
       96,
       202,
       80,
       {12, 12, 18, 13},
       {{12, 43, 85, 25}, {105, 43, 85, 25}}},
      {"an icon: the text right of it, in the middle of its height",
       "Switch?",
       kYesNo,
       true,
       96,
       202,
       99,
       {56, 21, 42, 13},
       {{12, 62, 85, 25}, {105, 62, 85, 25}}},
      {"at 144 dpi everything grows by half",
       "This will erase all log entries.  Are you sure?",
       kYesNo,
       false,
       144,
       459,
       121,
       {18, 18, 423, 20},
       {{173, 65, 128, 38}, {313, 65, 128, 38}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MessageLayout layout = LayOutMessage(c.text, c.labels, c.icon, c.dpi, 1280, Face(c.dpi));
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    EXPECT_EQ(layout.text_rect, c.text_rect);
    EXPECT_EQ(layout.buttons, c.buttons);
    EXPECT_EQ(layout.icon.width > 0, c.icon);
  }
}

TEST(MessageLayoutTest, ALongTextWrapsAtBlanksWithinItsWidth) {
  const std::string text =
      "Switch to invisible mode?\r\n\r\nRunning in invisible mode makes the display invisible to "
      "the user, even though the program is still running.  Averyveryveryveryverylongword "
      "Averyveryveryveryveryveryveryveryveryveryveryveryveryveryveryveryveryveryverylongerword";
  const MessageLayout layout = LayOutMessage(text, kYesNo, true, 96, 288, Face(96));
  std::istringstream lines(layout.text);
  std::vector<std::string> shown;
  for (std::string line; std::getline(lines, line);) shown.push_back(line);
  ASSERT_GE(shown.size(), 6u) << layout.text;
  EXPECT_EQ(shown[0], "Switch to invisible mode?");
  EXPECT_EQ(shown[1], "");
  int widest = 0;
  for (const std::string& line : shown) {
    const int width = static_cast<int>(line.size()) * 6;
    // Only a word longer than the width makes a longer line.
    const bool one_word = line.find(' ') == std::string::npos;
    EXPECT_TRUE(width <= 240 || one_word) << line;
    EXPECT_TRUE(line.empty() || (line.front() != ' ' && line.back() != ' ')) << line;
    widest = std::max(widest, width);
  }
  EXPECT_EQ(
      shown.back(),
      "Averyveryveryveryveryveryveryveryveryveryveryveryveryveryveryveryveryveryverylongerword");
  EXPECT_EQ(layout.text_rect.width, widest);
  EXPECT_EQ(layout.text_rect.height, static_cast<int>(shown.size()) * 13);
  EXPECT_EQ(layout.width, 56 + widest + 12);
}

}  // namespace
}  // namespace kestrova::gui
