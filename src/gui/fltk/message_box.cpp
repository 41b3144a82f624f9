#include "gui/fltk/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/fltk/screen_dpi.h"
#include "gui/fltk/widgets.h"
#include "gui/fltk/wm_hints.h"

namespace kestrova::gui::fltk {
namespace {

// Layout in twips, the dialog's usual measures.
constexpr int kMarginTwips = 180;
constexpr int kIconTwips = 480;
constexpr int kButtonWidthTwips = 1125;
constexpr int kButtonHeightTwips = 345;
constexpr int kButtonGapTwips = 90;
constexpr int kMaxTextWidthTwips = 7200;
constexpr double kTextPoints = 8.25;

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

  fl_font(FL_HELVETICA, font_size);
  int text_w = px(kMaxTextWidthTwips), text_h = 0;
  fl_measure(shown.c_str(), text_w, text_h, 0);
  text_w = std::min(text_w, px(kMaxTextWidthTwips));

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
  const int button_w = px(kButtonWidthTwips), button_h = px(kButtonHeightTwips);
  const int gap = px(kButtonGapTwips);
  const int row_w = static_cast<int>(choices.size()) * (button_w + gap) - gap;

  const int win_w = std::max(text_x + text_w + margin, row_w + 2 * margin);
  const int buttons_y = margin + content_h + margin;
  const int win_h = buttons_y + button_h + margin;

  Fl_Group::current(nullptr);
  auto dialog = std::make_unique<Dialog>(win_w, win_h, buttons == MessageButtons::kOk);
  dialog->copy_label(title.c_str());
  dialog->xclass("Kestrova");
  if (question) dialog->add(new QuestionIcon(margin, margin, icon_size));
  // Centre a short text on the icon's height.
  const int text_y = margin + (content_h - text_h) / 2;
  auto* message = new Fl_Box(text_x, text_y, text_w, text_h);
  message->labeltype(kPlainLabel);
  message->labelfont(FL_HELVETICA);
  message->labelsize(font_size);
  message->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
  message->copy_label(shown.c_str());
  dialog->add(message);
  int x = (win_w - row_w) / 2;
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

  int screen_x, screen_y, screen_w, screen_h;
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h, Fl::event_x_root(),
                       Fl::event_y_root());
  dialog->position(screen_x + (screen_w - win_w) / 2, screen_y + (screen_h - win_h) / 2);

  dialog->show();
  FrameHints hints;
  hints.close_button = dialog->ok_only();
  AnnounceFrameHints(fl_display, fl_xid(dialog.get()), hints);
  dialog->buttons.front()->take_focus();

  while (dialog->shown()) Fl::wait();
  return dialog->answer;
}

}  // namespace kestrova::gui::fltk
