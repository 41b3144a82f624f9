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

#include "gui/fltk/widgets.h"
#include "gui/fltk/wm_hints.h"
#include "gui/text_lines.h"
#include "gui/units.h"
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

struct Choice {
  const char* label;
  int answer;
};

// Where everything goes, in pixels, before any widget is made.
struct Layout {
  std::string text;  // wrapped into the lines it shows
  int font_size = 0;
  int margin = 0;
  int icon_size = 0;  // 0: no icon
  int text_x = 0;
  int text_y = 0;
  int text_w = 0;
  int text_h = 0;
  std::vector<Choice> choices;
  int button_w = 0;
  int button_h = 0;
  int gap = 0;
  int row_x = 0;  // the first button's left
  int buttons_y = 0;
  int win_x = 0;
  int win_y = 0;
  int win_w = 0;
  int win_h = 0;
};

Layout LayOut(const std::string& text, MessageButtons buttons, MessageIcon icon, double dpi) {
  auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
  Layout layout;
  layout.margin = px(kMarginTwips);
  layout.font_size = PointsToPixels(kTextPoints, dpi);
  const int margin = layout.margin;

  int screen_x, screen_y, screen_w, screen_h;
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h, Fl::event_x_root(),
                       Fl::event_y_root());

  fl_font(FL_HELVETICA, layout.font_size);
  const int max_text_w = std::min(px(kMaxTextWidthTwips), screen_w - 4 * margin);
  // Line ends as the text gives them (CR LF), shown as lines.
  layout.text = WrapLines(LineFeedsOnly(text), max_text_w);
  fl_measure(layout.text.c_str(), layout.text_w, layout.text_h, 0);
  layout.text_w += 1;  // measured widths are rounded down

  const bool question = icon == MessageIcon::kQuestion;
  layout.icon_size = question ? px(kIconTwips) : 0;
  layout.text_x = margin + (question ? layout.icon_size + margin : 0);
  const int content_h = std::max(layout.text_h, layout.icon_size);
  // Centre a short text on the icon's height.
  layout.text_y = margin + (content_h - layout.text_h) / 2;

  if (buttons == MessageButtons::kYesNo) {
    layout.choices = {{"&Yes", kAnswerYes}, {"&No", kAnswerNo}};
  } else {
    layout.choices = {{"OK", kAnswerOk}};
  }
  // Buttons of one width, wide enough for the longest label.
  layout.button_w = px(kButtonWidthTwips);
  for (const Choice& choice : layout.choices) {
    layout.button_w =
        std::max(layout.button_w, TextWidth(choice.label) + 2 * px(kButtonPaddingTwips));
  }
  layout.button_h = std::max(px(kButtonHeightTwips), fl_height() + px(kMarginTwips) / 2);
  layout.gap = px(kButtonGapTwips);
  const int row_w =
      static_cast<int>(layout.choices.size()) * (layout.button_w + layout.gap) - layout.gap;

  layout.win_w = std::max(layout.text_x + layout.text_w + margin, row_w + 2 * margin);
  layout.buttons_y = margin + content_h + px(kTextToButtonsTwips);
  layout.win_h = layout.buttons_y + layout.button_h + margin;
  // At the right, as the desktop's dialogs have them.
  layout.row_x = layout.win_w - margin - row_w;
  layout.win_x = screen_x + (screen_w - layout.win_w) / 2;
  layout.win_y = screen_y + (screen_h - layout.win_h) / 2;
  return layout;
}

std::unique_ptr<Dialog> Build(const Layout& layout, const std::string& title, bool ok_only) {
  Fl_Group::current(nullptr);
  auto dialog = std::make_unique<Dialog>(layout.win_w, layout.win_h, ok_only);
  dialog->copy_label(title.c_str());
  dialog->xclass(kAppTitle);
  if (layout.icon_size > 0) {
    dialog->add(new QuestionIcon(layout.margin, layout.margin, layout.icon_size));
  }
  // FLTK draws a left-aligned label 3 pixels inside its box.
  constexpr int kLabelInset = 3;
  auto* message = new Fl_Box(layout.text_x - kLabelInset, layout.text_y,
                             layout.text_w + 2 * kLabelInset, layout.text_h);
  message->labeltype(kPlainLabel);
  message->labelfont(FL_HELVETICA);
  message->labelsize(layout.font_size);
  message->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
  message->copy_label(layout.text.c_str());
  dialog->add(message);
  int x = layout.row_x;
  for (const Choice& choice : layout.choices) {
    auto* button = new Fl_Button(x, layout.buttons_y, layout.button_w, layout.button_h);
    button->labeltype(kPlainLabel);
    button->labelfont(FL_HELVETICA);
    button->labelsize(layout.font_size);
    button->copy_label(choice.label);
    button->callback(OnButton, reinterpret_cast<void*>(static_cast<intptr_t>(choice.answer)));
    dialog->add(button);
    dialog->buttons.push_back(button);
    x += layout.button_w + layout.gap;
  }
  dialog->callback(OnClose);
  dialog->set_modal();
  dialog->position(layout.win_x, layout.win_y);
  return dialog;
}

// Shows the dialog and waits for its answer.
int Run(Dialog& dialog, Window owner) {
  dialog.show();
  FrameHints hints;
  hints.close_button = dialog.ok_only();
  hints.dialog = true;
  hints.owner = owner;
  AnnounceFrameHints(fl_display, fl_xid(&dialog), hints);
  RaiseAndActivate(fl_display, fl_xid(&dialog), fl_event_time);
  dialog.buttons.front()->take_focus();
  while (dialog.shown()) Fl::wait();
  return dialog.answer;
}

}  // namespace

int RunMessageBox(const std::string& text, const std::string& title, MessageButtons buttons,
                  MessageIcon icon, double dpi, unsigned long owner) {
  const Layout layout = LayOut(text, buttons, icon, dpi);
  const std::unique_ptr<Dialog> dialog = Build(layout, title, buttons == MessageButtons::kOk);
  return Run(*dialog, owner);
}

}  // namespace kestrova::gui::fltk
