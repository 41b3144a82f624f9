// Our message box, answered the way a user answers it.

// clang-format off
// GoogleTest before any X11 header: X11 defines None, which GoogleTest uses.
#include <gtest/gtest.h>
// clang-format on

#include "gui/fltk/message_box.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/units.h"
#include "i18n/translate.h"
#include "support/fltk_test_support.h"

namespace kestrova::gui::fltk::testing {
namespace {

// What the dialog showed, read while it was up.
struct Seen {
  std::string title;
  std::vector<std::string> labels;  // texts of the other widgets, in order
  std::vector<std::string> buttons;
  int width = 0;
  // The text's box and the buttons, in the window's pixels.
  Fl_Widget* text_box = nullptr;
  int text_x = 0, text_y = 0, text_w = 0, text_h = 0;
  int text_lines = 0;
  int drawn_lines = 0;  // as the box draws them: wrapped again if it wraps
  int widest_line = 0;  // pixels, in the box's font
  int line_height = 0;
  struct Box {
    int x, y, w, h;
    int label_width;
  };
  std::vector<Box> button_boxes;
  std::string window_type;
  Rect on_screen;  // the client area, in the root window's pixels
};

// Once a window titled `title` is up and mapped, reads it and runs `answer`.
class WhenShown {
 public:
  WhenShown(std::string title, std::function<void(Fl_Window&)> answer)
      : title_(std::move(title)), answer_(std::move(answer)) {
    Fl::add_timeout(0.05, Poll, this);
  }
  ~WhenShown() { Fl::remove_timeout(Poll, this); }

  const Seen& seen() const { return seen_; }

 private:
  static void Poll(void* data) {
    auto* self = static_cast<WhenShown*>(data);
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
      XWindowAttributes attributes;
      if (window->label() != nullptr && self->title_ == window->label() &&
          XGetWindowAttributes(fl_display, fl_xid(window), &attributes) &&
          attributes.map_state == IsViewable) {
        Pump(0.2);  // the manager's placing and focus
        self->Read(*window);
        self->answer_(*window);
        return;
      }
    }
    Fl::repeat_timeout(0.05, Poll, data);
  }

  void Read(Fl_Window& window) {
    seen_.title = window.label();
    seen_.width = window.w();
    seen_.on_screen.width = window.w();
    seen_.on_screen.height = window.h();
    RootPosition(window, 0, 0, seen_.on_screen.left, seen_.on_screen.top);
    for (int i = 0; i < window.children(); ++i) {
      Fl_Widget* child = window.child(i);
      const std::string label = child->label() != nullptr ? child->label() : "";
      fl_font(child->labelfont(), child->labelsize());
      if (dynamic_cast<Fl_Button*>(child) != nullptr) {
        seen_.buttons.push_back(label);
        seen_.button_boxes.push_back({child->x(), child->y(), child->w(), child->h(),
                                      static_cast<int>(fl_width(label.c_str()))});
      } else {
        seen_.labels.push_back(label);
        if (label.empty()) continue;  // the icon
        // FLTK draws a left-aligned label 3 pixels inside its box.
        const int inset = (child->align() & FL_ALIGN_LEFT) && child->w() > 11 ? 3 : 0;
        seen_.text_x = child->x() + inset;
        seen_.text_y = child->y();
        seen_.text_w = child->w() - 2 * inset;
        seen_.text_h = child->h();
        seen_.line_height = fl_height();
        int wrap_w = seen_.text_w, wrap_h = 0;
        fl_measure(label.c_str(), wrap_w, wrap_h, 0);
        std::istringstream lines(label);
        for (std::string line; std::getline(lines, line);) {
          ++seen_.text_lines;
          seen_.widest_line = std::max(seen_.widest_line, static_cast<int>(fl_width(line.c_str())));
        }
        seen_.drawn_lines =
            (child->align() & FL_ALIGN_WRAP) ? wrap_h / fl_height() : seen_.text_lines;
      }
    }
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(fl_display, fl_xid(&window),
                           XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE", False), 0, 1, False,
                           XA_ATOM, &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr) {
      if (count == 1) {
        char* name = XGetAtomName(fl_display, *reinterpret_cast<Atom*>(data));
        seen_.window_type = name;
        XFree(name);
      }
      XFree(data);
    }
  }

  std::string title_;
  std::function<void(Fl_Window&)> answer_;
  Seen seen_;
};

Fl_Widget& Button(Fl_Window& window, const std::string& label) {
  for (int i = 0; i < window.children(); ++i) {
    if (window.child(i)->label() != nullptr && label == window.child(i)->label()) {
      return *window.child(i);
    }
  }
  ADD_FAILURE() << "no button " << label;
  return window;
}

class MessageBoxTest : public FltkTest {};

TEST_F(MessageBoxTest, AYesNoQuestionAnsweredByAClick) {
  struct Case {
    const char* click;
    int answer;
  };
  // In the language the test runs in: the buttons are the box's own words.
  for (const Case& c : {Case{Tr("&Yes"), kAnswerYes}, Case{Tr("&No"), kAnswerNo}}) {
    SCOPED_TRACE(c.click);
    WhenShown when("Confirm", [&](Fl_Window& window) { ClickCentre(Button(window, c.click)); });
    const int answer = ShowMessage("Switch?\r\n\r\nReally.", "Confirm", MessageButtons::kYesNo,
                                   MessageIcon::kQuestion);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(when.seen().title, "Confirm");
    // The icon (no text) and the text, its line ends as lines.
    EXPECT_EQ(when.seen().labels, (std::vector<std::string>{"", "Switch?\n\nReally."}));
    EXPECT_EQ(when.seen().buttons, (std::vector<std::string>{Tr("&Yes"), Tr("&No")}));
  }
}

TEST_F(MessageBoxTest, AnOkBoxWithoutIconShowsItsTextAsWritten) {
  // '&' and '@' are no markup here.
  const std::string text = "Can't display \"Keep Log File\" & stats @ all.";
  WhenShown when("Warning", [](Fl_Window& window) { ClickCentre(Button(window, "OK")); });
  EXPECT_EQ(ShowMessage(text, "Warning", MessageButtons::kOk), kAnswerOk);
  EXPECT_EQ(when.seen().labels, (std::vector<std::string>{text}));
  EXPECT_EQ(when.seen().buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(MessageBoxTest, KeysAnswerAsUsersExpect) {
  struct Case {
    MessageButtons buttons;
    const char* keys;
    int answer;
  };
  for (const Case& c : {Case{MessageButtons::kYesNo, "Return", kAnswerYes},
                        Case{MessageButtons::kYesNo, "Tab Return", kAnswerNo},
                        Case{MessageButtons::kYesNo, "alt+n", kAnswerNo},
                        Case{MessageButtons::kYesNo, "n", kAnswerNo},
                        Case{MessageButtons::kOk, "Escape", kAnswerOk},
                        Case{MessageButtons::kOk, "Return", kAnswerOk}}) {
    SCOPED_TRACE(c.keys);
    WhenShown when("Keys", [&](Fl_Window&) { Xdotool(std::string("key ") + c.keys); });
    EXPECT_EQ(ShowMessage("Press a key.", "Keys", c.buttons), c.answer);
  }
}

TEST_F(MessageBoxTest, AYesNoBoxCannotBeClosedOrEscaped) {
  WhenShown when("Stay", [](Fl_Window& window) {
    Xdotool("key Escape");
    ASSERT_EQ(std::system(("wmctrl -i -c " + std::to_string(fl_xid(&window))).c_str()), 0);
    Pump(0.3);
    EXPECT_TRUE(window.shown());
    ClickCentre(Button(window, "&No"));
  });
  EXPECT_EQ(ShowMessage("Still here?", "Stay", MessageButtons::kYesNo, MessageIcon::kQuestion),
            kAnswerNo);
}

TEST_F(MessageBoxTest, ALongTextWrapsInsteadOfWideningTheBox) {
  const std::string sentence = "Running in invisible mode makes the display invisible.  ";
  std::string text;
  for (int i = 0; i < 8; ++i) text += sentence;
  WhenShown when("Long", [](Fl_Window& window) { ClickCentre(Button(window, "&Yes")); });
  ShowMessage(text, "Long", MessageButtons::kYesNo, MessageIcon::kQuestion);
  EXPECT_LE(when.seen().width, 600);  // 7200 twips of text, the icon and margins
  EXPECT_GT(when.seen().width, 400);
  // Every line whole inside the text's box, and the box tall enough for all.
  EXPECT_GT(when.seen().text_lines, 3);
  EXPECT_EQ(when.seen().drawn_lines, when.seen().text_lines);
  EXPECT_LE(when.seen().widest_line, when.seen().text_w);
  EXPECT_GE(when.seen().text_h, when.seen().text_lines * when.seen().line_height);
}

// A short question as the desktop's own dialogs show one: on one line, with
// room around it, the buttons below it at the right, wide enough for their
// labels and apart. At 96 and 144 dpi.
TEST_F(MessageBoxTest, AShortQuestionStaysOnOneLineClearOfItsButtons) {
  const std::string text = "This will erase all log entries.  Are you sure?";
  for (double dpi : {96.0, 144.0}) {
    SCOPED_TRACE(dpi);
    const int margin = TwipsToPixels(180, dpi);  // 12 pixels at 96 dpi
    WhenShown when("Confirm", [](Fl_Window& window) { ClickCentre(Button(window, "&No")); });
    EXPECT_EQ(RunMessageBox(TestWindowSystem(), text, "Confirm", MessageButtons::kYesNo,
                            MessageIcon::kNone, dpi),
              kAnswerNo);
    const Seen& seen = when.seen();
    EXPECT_EQ(seen.labels, (std::vector<std::string>{text}));
    EXPECT_EQ(seen.text_lines, 1);
    EXPECT_EQ(seen.drawn_lines, 1);
    EXPECT_LE(seen.widest_line, seen.text_w);
    EXPECT_GE(seen.text_x, margin);
    EXPECT_GE(seen.text_y, margin);
    EXPECT_LE(seen.text_x + seen.text_w + margin, seen.width);
    EXPECT_EQ(seen.window_type, "_NET_WM_WINDOW_TYPE_DIALOG");
    ASSERT_EQ(seen.button_boxes.size(), 2u);
    const Seen::Box& yes = seen.button_boxes[0];
    const Seen::Box& no = seen.button_boxes[1];
    EXPECT_GE(yes.y, seen.text_y + seen.text_h + margin);  // clear of the text
    EXPECT_GE(no.x, yes.x + yes.w + margin / 2);           // apart
    EXPECT_EQ(no.x + no.w + margin, seen.width);           // at the right
    for (const Seen::Box& button : seen.button_boxes) {
      EXPECT_GE(button.w, button.label_width + margin);
      EXPECT_GE(button.h, seen.line_height);
    }
  }
}

// A box opens over the window it belongs to, in its middle, and stays on
// the screen when that window is near an edge (the screen is 1280 x 1024).
TEST_F(MessageBoxTest, ABoxOpensOverItsOwnerInsideTheScreen) {
  struct Case {
    const char* where;
    int left, top;
  };
  for (const Case& c : {Case{"top left", 40, 30}, Case{"middle", 500, 400},
                        Case{"past the bottom right corner", 1100, 900}}) {
    SCOPED_TRACE(c.where);
    Fl_Group::current(nullptr);
    Fl_Window owner(c.left, c.top, 364, 256, "Owner");
    owner.show();
    ASSERT_TRUE(PumpUntil([&] {
      XWindowAttributes attributes;
      return XGetWindowAttributes(fl_display, fl_xid(&owner), &attributes) &&
             attributes.map_state == IsViewable;
    }));
    Pump(0.2);
    Rect over{0, 0, owner.w(), owner.h()};
    RootPosition(owner, 0, 0, over.left, over.top);

    WhenShown when("Confirm", [](Fl_Window& window) { ClickCentre(Button(window, "&No")); });
    EXPECT_EQ(
        RunMessageBox(TestWindowSystem(), "This will erase all log entries.  Are you sure?",
                      "Confirm", MessageButtons::kYesNo, MessageIcon::kNone, 96, fl_xid(&owner)),
        kAnswerNo);
    const Rect box = when.seen().on_screen;
    const int box_right = box.left + box.width;
    const int box_bottom = box.top + box.height;
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box_right <= 1280 && box_bottom <= 1024)
        << box.left << "," << box.top << " " << box.width << "x" << box.height;
    // Its middle over the owner's middle, as far as the screen lets it.
    const int middle_x = std::min(over.left + over.width / 2, 1280 - box.width / 2);
    const int middle_y = std::min(over.top + over.height / 2, 1024 - box.height / 2);
    EXPECT_NEAR(box.left + box.width / 2, middle_x, 1);
    EXPECT_NEAR(box.top + box.height / 2, middle_y, 1);
    owner.hide();
  }
}

}  // namespace
}  // namespace kestrova::gui::fltk::testing
