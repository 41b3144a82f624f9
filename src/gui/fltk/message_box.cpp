#include "gui/fltk/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "gui/fltk/accessibility_bridge.h"
#include "gui/fltk/widgets.h"
#include "gui/message_layout.h"
#include "gui/placement.h"
#include "gui/units.h"
#include "i18n/translate.h"
#include "version.h"

namespace kestrova::gui::fltk {
namespace {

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

  Fl_Box* message = nullptr;
  std::string text;  // as given, before the layout broke its lines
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

std::vector<Choice> ChoicesFor(MessageButtons buttons) {
  if (buttons == MessageButtons::kYesNo) {
    // TRANSLATORS: a question's answers in a message box; "&" marks the
    // access key, which the two must not share.
    return {{Tr("&Yes"), kAnswerYes}, {Tr("&No"), kAnswerNo}};
  }
  return {{Tr("OK"), kAnswerOk}};
}

// The work areas of the screens, in pixels.
std::vector<Rect> WorkAreas() {
  std::vector<Rect> areas;
  for (int n = 0; n < Fl::screen_count(); ++n) {
    Rect area;
    Fl::screen_work_area(area.left, area.top, area.width, area.height, n);
    areas.push_back(area);
  }
  return areas;
}

// Where the box goes over: its owner's client area, or without one the work
// area under the pointer.
Rect OwnerRect(WindowSystem& system, NativeId owner) {
  if (owner != 0) {
    if (const std::optional<Rect> area = system.ClientArea(owner)) return *area;
  }
  Rect rect;
  Fl::screen_work_area(rect.left, rect.top, rect.width, rect.height, Fl::event_x_root(),
                       Fl::event_y_root());
  return rect;
}

std::unique_ptr<Dialog> Build(const MessageLayout& layout, const std::vector<Choice>& choices,
                              int font_size, const std::string& title, bool ok_only) {
  Fl_Group::current(nullptr);
  auto dialog = std::make_unique<Dialog>(layout.width, layout.height, ok_only);
  dialog->copy_label(title.c_str());
  dialog->xclass(kAppTitle);
  if (layout.icon.width > 0) {
    dialog->add(new QuestionIcon(layout.icon.left, layout.icon.top, layout.icon.width));
  }
  // FLTK draws a left-aligned label 3 pixels inside its box.
  constexpr int kLabelInset = 3;
  const Rect& text = layout.text_rect;
  auto* message =
      new Fl_Box(text.left - kLabelInset, text.top, text.width + 2 * kLabelInset, text.height);
  message->labeltype(kPlainLabel);
  message->labelfont(FL_HELVETICA);
  message->labelsize(font_size);
  message->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
  message->copy_label(layout.text.c_str());
  dialog->add(message);
  dialog->message = message;
  for (size_t i = 0; i < choices.size(); ++i) {
    const Rect& place = layout.buttons[i];
    auto* button = new Fl_Button(place.left, place.top, place.width, place.height);
    button->labeltype(kPlainLabel);
    button->labelfont(FL_HELVETICA);
    button->labelsize(font_size);
    button->copy_label(choices[i].label);
    button->callback(OnButton, reinterpret_cast<void*>(static_cast<intptr_t>(choices[i].answer)));
    dialog->add(button);
    dialog->buttons.push_back(button);
  }
  dialog->callback(OnClose);
  dialog->set_modal();
  return dialog;
}

// Shows the dialog and waits for its answer.
int Run(WindowSystem& system, Dialog& dialog, NativeId owner) {
  dialog.show();
  FrameHints hints;
  hints.close_button = dialog.ok_only();
  hints.dialog = true;
  hints.owner = owner;
  const NativeId id = system.IdOf(dialog);
  system.AnnounceFrame(id, hints);
  system.RaiseAndActivate(id);
  dialog.buttons.front()->take_focus();
  accessibility::MessageBoxShown(dialog, *dialog.message, dialog.text, dialog.buttons);
  while (dialog.shown()) Fl::wait();
  accessibility::MessageBoxClosed(dialog);
  return dialog.answer;
}

}  // namespace

int RunMessageBox(WindowSystem& system, const std::string& text, const std::string& title,
                  MessageButtons buttons, MessageIcon icon, double dpi, NativeId owner) {
  const int font_size = PointsToPixels(kTextPoints, dpi);
  fl_font(FL_HELVETICA, font_size);
  const TextMeasure measure{
      [](std::string_view line) {
        return static_cast<int>(std::ceil(fl_width(line.data(), static_cast<int>(line.size()))));
      },
      fl_height()};
  const std::vector<Choice> choices = ChoicesFor(buttons);
  std::vector<std::string> labels;
  for (const Choice& choice : choices) labels.push_back(choice.label);
  const Rect over = OwnerRect(system, owner);
  const std::vector<Rect> areas = WorkAreas();
  // Never wider than the screen the box opens on.
  Rect screen;
  Fl::screen_work_area(screen.left, screen.top, screen.width, screen.height,
                       over.left + over.width / 2, over.top + over.height / 2);
  const MessageLayout layout =
      LayOutMessage(text, labels, icon == MessageIcon::kQuestion, dpi, screen.width, measure);
  const std::unique_ptr<Dialog> dialog =
      Build(layout, choices, font_size, title, buttons == MessageButtons::kOk);
  dialog->text = text;
  const Rect place = CentreOver(over, layout.width, layout.height, areas);
  dialog->position(place.left, place.top);
  return Run(system, *dialog, owner);
}

}  // namespace kestrova::gui::fltk
