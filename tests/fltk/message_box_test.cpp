// Our message box, answered the way a user answers it.

// clang-format off
// GoogleTest before any X11 header: X11 defines None, which GoogleTest uses.
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>
#include <vector>

#include "fltk_test_support.h"

namespace kestrova::gui::fltk::testing {
namespace {

// What the dialog showed, read while it was up.
struct Seen {
  std::string title;
  std::vector<std::string> labels;  // texts of the other widgets, in order
  std::vector<std::string> buttons;
  int width = 0;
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
        self->Read(*window);
        Pump(0.2);  // the manager's placing and focus
        self->answer_(*window);
        return;
      }
    }
    Fl::repeat_timeout(0.05, Poll, data);
  }

  void Read(Fl_Window& window) {
    seen_.title = window.label();
    seen_.width = window.w();
    for (int i = 0; i < window.children(); ++i) {
      Fl_Widget* child = window.child(i);
      const std::string label = child->label() != nullptr ? child->label() : "";
      if (dynamic_cast<Fl_Button*>(child) != nullptr) {
        seen_.buttons.push_back(label);
      } else {
        seen_.labels.push_back(label);
      }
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
  for (const Case& c : {Case{"&Yes", kAnswerYes}, Case{"&No", kAnswerNo}}) {
    SCOPED_TRACE(c.click);
    WhenShown when("Confirm", [&](Fl_Window& window) { ClickCentre(Button(window, c.click)); });
    const int answer = ShowMessage("Switch?\r\n\r\nReally.", "Confirm", MessageButtons::kYesNo,
                                   MessageIcon::kQuestion);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(when.seen().title, "Confirm");
    // The icon (no text) and the text, its line ends as lines.
    EXPECT_EQ(when.seen().labels, (std::vector<std::string>{"", "Switch?\n\nReally."}));
    EXPECT_EQ(when.seen().buttons, (std::vector<std::string>{"&Yes", "&No"}));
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
}

}  // namespace
}  // namespace kestrova::gui::fltk::testing
