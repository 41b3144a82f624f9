// The model side of our window-and-control layer: it keeps the state and
// tells the backend what changed (see Backend in gui.h for when).

#include "gui/gui.h"

#include <stdexcept>
#include <utility>

#include "gui/headless_backend.h"
#include "gui/placement.h"

namespace kestrova::gui {
namespace {

Backend* g_backend = nullptr;
const Form* g_main_form = nullptr;

// The framed styles draw a 3-pixel frame and an 18-pixel title bar at 96 dpi.
constexpr int kFrameTwips = 45;
constexpr int kCaptionTwips = 270;

// The forms whose handlers are running, innermost last; a form destroyed
// meanwhile leaves a null in its place.
std::vector<Form*>& OpeningForms() {
  static auto* forms = new std::vector<Form*>;
  return *forms;
}

// Runs a handler of `form` from a copy: a handler may destroy the window
// that holds it (OK on the statistics window, a close that unloads), and the
// copy keeps the running function alive until it returns.
template <typename... Args>
void RunHandler(Form& form, const std::function<void(Args...)>& handler, Args... args) {
  if (!handler) return;
  const std::function<void(Args...)> running = handler;
  OpeningForms().push_back(&form);
  struct Pop {
    ~Pop() { OpeningForms().pop_back(); }
  } pop;
  running(args...);
}

}  // namespace

Backend& CurrentBackend() {
  static HeadlessBackend headless;
  return g_backend != nullptr ? *g_backend : headless;
}

void SetBackend(Backend* backend) { g_backend = backend; }

Form* OpeningForm() {
  const std::vector<Form*>& forms = OpeningForms();
  return forms.empty() ? nullptr : forms.back();
}

void SetMainForm(const Form* form) { g_main_form = form; }

const Form* OwnerFor(const Form* dialog) {
  for (const Form* candidate : {static_cast<const Form*>(OpeningForm()), g_main_form}) {
    if (candidate != nullptr && candidate != dialog && candidate->visible()) return candidate;
  }
  return nullptr;
}

int ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                MessageIcon icon) {
  return CurrentBackend().ShowMessage(text, title, buttons, icon);
}

// --- Control ------------------------------------------------------------------

Control::Control(Form& form, ControlKind kind, std::string name, int index, Control* container)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index), container_(container) {}

void Control::Changed(Property property) {
  if (form_.native != nullptr) CurrentBackend().ControlChanged(*this, property);
}

void Control::Refresh() {
  if (form_.native != nullptr) CurrentBackend().Refresh(*this);
}

void Control::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed(Property::kText);
}

void Control::SetValue(int value) {
  if (kind_ == ControlKind::kCheckBox) {
    if (value != 0 && value != 1) throw std::invalid_argument("a check box holds 0 or 1");
  } else if (kind_ == ControlKind::kOptionButton) {
    value = value != 0 ? 1 : 0;
  }
  if (value == value_) return;
  value_ = value;
  Changed(Property::kValue);

  if (kind_ == ControlKind::kOptionButton) {
    if (value_ == 0) return;  // clearing an option runs nothing
    for (const auto& other : form_.controls()) {
      if (other.get() != this && other->kind_ == ControlKind::kOptionButton &&
          other->container_ == container_ && other->value_ != 0) {
        other->value_ = 0;
        other->Changed(Property::kValue);
      }
    }
  }
  RunHandler(form_, on_click);
}

void Control::SetRect(const Rect& rect) {
  if (rect == rect_) return;
  rect_ = rect;
  Changed(Property::kRect);
}

void Control::SetFont(const Font& font) {
  if (font == font_) return;
  font_ = font;
  Changed(Property::kFont);
}

void Control::SetForeColor(const Color& color) {
  if (color == fore_color_) return;
  fore_color_ = color;
  Changed(Property::kColor);
}

void Control::SetTooltip(std::string tooltip) {
  if (tooltip == tooltip_) return;
  tooltip_ = std::move(tooltip);
  Changed(Property::kTooltip);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed(Property::kVisible);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(Property::kEnabled);
}

void Control::SetChart(Chart chart) {
  if (chart == chart_) return;
  chart_ = std::move(chart);
  Changed(Property::kChart);
}

void Control::Click() {
  if (!enabled_) return;
  switch (kind_) {
    case ControlKind::kCheckBox:
      SetValue(value_ == 0 ? 1 : 0);
      break;
    case ControlKind::kOptionButton:
      SetValue(1);
      break;
    default:
      RunHandler(form_, on_click);
      break;
  }
}

void Control::MouseDown(MouseButton button) {
  if (enabled_) RunHandler(form_, on_mouse_down, button);
}

void Control::MouseUp(MouseButton button) {
  if (enabled_) RunHandler(form_, on_mouse_up, button);
}

void Control::UserEdited(std::string text) {
  if (enabled_) text_ = std::move(text);
}

// --- Timer --------------------------------------------------------------------

void Timer::SetInterval(int interval_ms) {
  interval_ms_ = interval_ms;
  CurrentBackend().TimerChanged(*this);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  CurrentBackend().TimerChanged(*this);
}

void Timer::Tick() {
  if (enabled_) RunHandler(form_, on_tick);
}

// --- Form ---------------------------------------------------------------------

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() {
  for (Form*& opening : OpeningForms()) {
    if (opening == this) opening = nullptr;
  }
  if (g_main_form == this) g_main_form = nullptr;
  CurrentBackend().Destroy(*this);
}

void Form::Changed(Property property) {
  if (native != nullptr) CurrentBackend().FormChanged(*this, property);
}

void Form::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed(Property::kText);
}

void Form::SetRect(const Rect& rect) {
  position_set_ = true;
  if (rect == rect_) return;
  rect_ = rect;
  Changed(Property::kRect);
}

void Form::SetPosition(int left, int top) { SetRect({left, top, rect_.width, rect_.height}); }

void Form::SetSize(int width, int height) {
  if (width == rect_.width && height == rect_.height) return;
  rect_.width = width;
  rect_.height = height;
  // Grown on the screen, it may now reach past the screen's edge.
  if (visible_) KeepOnScreen();
  Changed(Property::kRect);
  // A focus now past the edge of the window goes where it can be seen.
  if (visible_ && focus_ != nullptr && !focus_->IsTabStop()) SetFocus(FirstFocus());
}

void Form::SetClientSize(int width, int height) {
  SetSize(width + 2 * frame_twips(), height + 2 * frame_twips() + caption_twips());
}

int Form::client_width() const { return rect_.width - 2 * frame_twips(); }

int Form::client_height() const { return rect_.height - 2 * frame_twips() - caption_twips(); }

int Form::frame_twips() const { return border_style == BorderStyle::kNone ? 0 : kFrameTwips; }

int Form::caption_twips() const { return border_style == BorderStyle::kNone ? 0 : kCaptionTwips; }

Control& Form::AddControl(ControlKind kind, std::string name, const Rect& rect, std::string text,
                          Control* container, int index) {
  auto control = std::make_unique<Control>(*this, kind, std::move(name), index, container);
  control->SetRect(rect);
  control->SetText(std::move(text));
  controls_.push_back(std::move(control));
  return *controls_.back();
}

Control* Form::Find(const std::string& name, int index) const {
  for (const auto& control : controls_) {
    if (control->name() == name && control->index() == index) return control.get();
  }
  return nullptr;
}

Timer& Form::AddTimer() {
  timers_.push_back(std::make_unique<Timer>(*this));
  return *timers_.back();
}

void Form::TakeFirstFocus() {
  // Each opening starts afresh, so Enter means the default button again.
  if (!visible_ || focus_ == nullptr || !focus_->IsTabStop()) focus_ = FirstFocus();
}

bool Form::KeepOnScreen() {
  // Where the system places the window, it keeps it on the screen itself:
  // a window placed by no one here, or any window where the system alone
  // places them (the position then stays as asked, to be saved again).
  // The borderless display goes where the user drags it, partly off the
  // screen or over a panel as well: it only has to stay on some screen.
  if (!position_set_ || border_style == BorderStyle::kNone) return false;
  if (!CurrentBackend().Capabilities().place_windows) return false;
  const Rect kept = KeepInside(rect_, CurrentBackend().ScreenRects());
  if (kept == rect_) return false;
  rect_ = kept;
  return true;
}

void Form::BecomeVisible() {
  // Opening, not shown again where the user left it.
  if (!visible_ && KeepOnScreen()) Changed(Property::kRect);
  TakeFirstFocus();
  const bool was_on_screen = on_screen();
  visible_ = true;
  unmapped_ = false;
  if (!was_on_screen) RunHandler(*this, on_screen_changed);
}

void Form::Show() {
  BecomeVisible();
  CurrentBackend().Show(*this);
}

void Form::ShowModal() {
  BecomeVisible();
  CurrentBackend().ShowModal(*this);
}

void Form::Hide() {
  if (!visible_) return;
  const bool was_on_screen = on_screen();
  visible_ = false;
  if (native != nullptr) CurrentBackend().Hide(*this);
  if (was_on_screen) RunHandler(*this, on_screen_changed);
}

void Form::MappedBySystem(bool mapped) {
  const bool was_on_screen = on_screen();
  unmapped_ = !mapped;
  if (on_screen() != was_on_screen) RunHandler(*this, on_screen_changed);
}

void Form::SetTopMost(bool top_most) {
  top_most_ = top_most;
  // A system that decides alone what stays above is not asked. Elsewhere
  // the backend is told every time, even unchanged: the window manager may
  // have moved the window out of (or into) the band meanwhile.
  if (CurrentBackend().Capabilities().keep_on_top) Changed(Property::kTopMost);
}

void Form::BeginMoveDrag() {
  if (native != nullptr) CurrentBackend().BeginMoveDrag(*this);
}

void Form::RequestClose() { RunHandler(*this, on_close_request); }

void Form::MovedByUser(int left, int top) {
  rect_.left = left;
  rect_.top = top;
  position_set_ = true;
}

}  // namespace kestrova::gui
