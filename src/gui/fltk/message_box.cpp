#include "gui/fltk/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "gui/fltk/screen_dpi.h"
#include "gui/fltk/widgets.h"
#include "gui/fltk/wm_hints.h"
#include "version.h"

namespace kestrova::gui::fltk {
namespace {

// Layout in twips, as the desktop's own dialogs space theirs: 12 pixels of
// margin at 96 dpi, the text 18 pixels above the buttons, buttons 8 apart
// and at least 85 wide, a text line at most 480 pixels long.
constexpr int kMarginTwips = 180;
constexpr int kIconTwips = 480;
constexpr int kTextToButtonsTwips = 270;
constexpr int kButtonWidthTwips = 1275;
constexpr int kButtonHeightTwips = 375;
constexpr int kButtonGapTwips = 120;
constexpr int kButtonPaddingTwips = 240;  // either side of a long button label
constexpr int kMaxTextWidthTwips = 7200;
constexpr double kTextPoints = 8.25;

int TextWidth(const std::string& text) {
  return static_cast<int>(std::ceil(fl_width(text.c_str(), static_cast<int>(text.size()))));
}

// Breaks each line of `text` at blanks so that none is wider than
// `max_width` pixels in the current font (a single longer word keeps its
// own line). The box then shows exactly these lines: no second wrapping at
// draw time can push a word onto a line the box has no room for.
std::string WrapLines(const std::string& text, int max_width) {
  std::string wrapped;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (TextWidth(line) > max_width) {
      // The last blank at which the line still fits, else the first blank.
      size_t cut = std::string::npos;
      for (size_t blank = line.find(' '); blank != std::string::npos;
           blank = line.find(' ', blank + 1)) {
        if (TextWidth(line.substr(0, blank)) > max_width) break;
        cut = blank;
      }
      if (cut == std::string::npos) cut = line.find(' ');
      if (cut == std::string::npos || cut == 0) break;
      size_t next = line.find_first_not_of(' ', cut);
      wrapped += line.substr(0, cut) + '\n';
      line = next == std::string::npos ? "" : line.substr(next);
    }
    wrapped += line;
    if (end == text.size()) break;
    wrapped += '\n';
    start = end + 1;
  }
  return wrapped;
}

class QuestionIcon : public Fl_Widget {
 public:
  QuestionIcon(int x, int y, int size) : Fl_Widget(x, y, size, size) {}

  void draw() override {
    fl_color(fl_rgb_color(0, 0, 160));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_font(FL_HELVETICA_BOLD, h() * 3 / 4);
    fl_draw("?", x(), y(), w(), h(), FL_ALIGN_CENTER, nullptr, 0);
  }
};

class Dialog : public Fl_Double_Window {
 public:
  Dialog(int w, int h, bool ok_only) : Fl_Double_Window(w, h), ok_only_(ok_only) {}

  std::vector<Fl_Button*> buttons;
  int answer = 0;

  void Answer(int value) {
    answer = value;
    hide();
  }

  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      Fl_Button* pressed = buttons.front();
      for (Fl_Button* button : buttons) {
        if (Fl::focus() == button) pressed = button;
      }
      pressed->do_callback();
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

  bool ok_only() const { return ok_only_; }

 private:
  bool ok_only_;
};

void OnButton(Fl_Widget* button, void* answer) {
  static_cast<Dialog*>(button->window())
      ->Answer(static_cast<int>(reinterpret_cast<intptr_t>(answer)));
}

// Escape and the window manager's close.
void OnClose(Fl_Widget* window, void*) {
  auto* dialog = static_cast<Dialog*>(window);
  if (dialog->ok_only()) dialog->Answer(kAnswerOk);
}

}  // namespace

int RunMessageBox(const std::string& text, const std::string& title, MessageButtons buttons,
                  MessageIcon icon, double dpi) {
  auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
  const int margin = px(kMarginTwips);
  const int font_size = PointsToPixels(kTextPoints, dpi);

  // Line ends as the text gives them (CR LF), shown as lines.
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      shown += '\n';
    } else {
      shown += text[i];
    }
  }

  int screen_x, screen_y, screen_w, screen_h;
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h, Fl::event_x_root(),
                       Fl::event_y_root());

  fl_font(FL_HELVETICA, font_size);
  const int max_text_w = std::min(px(kMaxTextWidthTwips), screen_w - 4 * margin);
  shown = WrapLines(shown, max_text_w);
  int text_w = 0, text_h = 0;
  fl_measure(shown.c_str(), text_w, text_h, 0);
  text_w += 1;  // measured widths are rounded down

  const bool question = icon == MessageIcon::kQuestion;
  const int icon_size = question ? px(kIconTwips) : 0;
  const int text_x = margin + (question ? icon_size + margin : 0);
  const int content_h = std::max(text_h, icon_size);

  struct Choice {
    const char* label;
    int answer;
  };
  std::vector<Choice> choices;
  if (buttons == MessageButtons::kYesNo) {
    choices = {{"&Yes", kAnswerYes}, {"&No", kAnswerNo}};
  } else {
    choices = {{"OK", kAnswerOk}};
  }
  // Buttons of one width, wide enough for the longest label.
  int button_w = px(kButtonWidthTwips);
  for (const Choice& choice : choices) {
    button_w = std::max(button_w, TextWidth(choice.label) + 2 * px(kButtonPaddingTwips));
  }
  const int button_h = std::max(px(kButtonHeightTwips), fl_height() + px(kMarginTwips) / 2);
  const int gap = px(kButtonGapTwips);
  const int row_w = static_cast<int>(choices.size()) * (button_w + gap) - gap;

  const int win_w = std::max(text_x + text_w + margin, row_w + 2 * margin);
  const int buttons_y = margin + content_h + px(kTextToButtonsTwips);
  const int win_h = buttons_y + button_h + margin;

  Fl_Group::current(nullptr);
  auto dialog = std::make_unique<Dialog>(win_w, win_h, buttons == MessageButtons::kOk);
  dialog->copy_label(title.c_str());
  dialog->xclass(kAppTitle);
  if (question) dialog->add(new QuestionIcon(margin, margin, icon_size));
  // Centre a short text on the icon's height.
  const int text_y = margin + (content_h - text_h) / 2;
  // FLTK draws a left-aligned label 3 pixels inside its box.
  constexpr int kLabelInset = 3;
  auto* message = new Fl_Box(text_x - kLabelInset, text_y, text_w + 2 * kLabelInset, text_h);
  message->labeltype(kPlainLabel);
  message->labelfont(FL_HELVETICA);
  message->labelsize(font_size);
  message->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
  message->copy_label(shown.c_str());
  dialog->add(message);
  // At the right, as the desktop's dialogs have them.
  int x = win_w - margin - row_w;
  for (const Choice& choice : choices) {
    auto* button = new Fl_Button(x, buttons_y, button_w, button_h);
    button->labeltype(kPlainLabel);
    button->labelfont(FL_HELVETICA);
    button->labelsize(font_size);
    button->copy_label(choice.label);
    button->callback(OnButton, reinterpret_cast<void*>(static_cast<intptr_t>(choice.answer)));
    dialog->add(button);
    dialog->buttons.push_back(button);
    x += button_w + gap;
  }
  dialog->callback(OnClose);
  dialog->set_modal();

  dialog->position(screen_x + (screen_w - win_w) / 2, screen_y + (screen_h - win_h) / 2);

  dialog->show();
  FrameHints hints;
  hints.close_button = dialog->ok_only();
  hints.dialog = true;  // its owner is the window it came from, as FLTK set it
  AnnounceFrameHints(fl_display, fl_xid(dialog.get()), hints);
  dialog->buttons.front()->take_focus();

  while (dialog->shown()) Fl::wait();
  return dialog->answer;
}

}  // namespace kestrova::gui::fltk
