#include "gui/fltk/fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "gui/caption_fit.h"
#include "gui/chart_layout.h"
#include "gui/fltk/caption_width.h"
#include "gui/fltk/chart_widget.h"
#include "gui/fltk/keys.h"
#include "gui/fltk/look.h"
#include "gui/fltk/message_box.h"
#include "gui/fltk/program_icon.h"
#include "gui/fltk/widgets.h"
#include "gui/placement.h"
#include "gui/text_lines.h"
#include "gui/units.h"
#include "gui/user_click.h"
#include "version.h"

namespace kestrova::gui::fltk {

// What the backend keeps for a realised form; form.native points here.
struct FormState {
  Form* form = nullptr;  // null once the form is destroyed
  FormWindow* window = nullptr;
  NativeId announced = 0;  // the native window the system was told about
  KnownPosition position;
  std::weak_ptr<FormState> owner;  // a dialog's: the form it was opened from
  // The manager's window holding ours, whose moves we follow: moving it
  // moves ours without a word to us from some compositors.
  NativeId holder = 0;
};

// A timer is a timerfd on the boot clock, which counts a suspend: after the
// machine wakes, a tick that fell due meanwhile comes at once (a timeout on
// the monotonic clock would first wait out the rest of its interval).
struct TimerState {
  Timer* timer = nullptr;  // null once its form is destroyed
  int fd = -1;
  int tick_depth = 0;  // inside Tick(), possibly nested

  ~TimerState() {
    if (fd < 0) return;
    Fl::remove_fd(fd);
    close(fd);
  }
};

namespace {

constexpr double kDefaultPoints = 8.25;

// FormStates outlive their forms while a modal loop or a queued FLTK event
// may still look at them.
std::unordered_map<const FormState*, std::shared_ptr<FormState>>& States() {
  static auto* states = new std::unordered_map<const FormState*, std::shared_ptr<FormState>>;
  return *states;
}

FormState* StateOf(const Form& form) { return static_cast<FormState*>(form.native); }

FrameHints HintsOf(const Form& form) {
  FrameHints hints;
  hints.title_bar = form.border_style != BorderStyle::kNone;
  hints.close_button = form.control_box;
  hints.skip_taskbar = !form.show_in_taskbar;
  hints.above = form.top_most();
  return hints;
}

void OnButtonCallback(Fl_Widget* widget, void*) {
  Control* control = ControlOf(widget);
  if (control == nullptr) return;
  if (const auto value = UserClick(*control, [widget] { return ControlOf(widget); })) {
    static_cast<Fl_Button*>(widget)->value(*value);
  }
}

void OnInputCallback(Fl_Widget* widget, void*) {
  if (Control* control = ControlOf(widget)) {
    control->UserEdited(static_cast<Fl_Input*>(widget)->value());
  }
}

}  // namespace

FltkBackend::FltkBackend(WindowSystem& system, double dpi) : system_(system) {
  fl_open_display();
  dpi_ = dpi > 0 ? dpi : system_.ScreenDpi();
  RegisterLabelTypes();
  const DesktopLook desktop = ReadDesktopLook(system_);
  ApplyLook(ChooseColorScheme(desktop), FontFamily(desktop.font_name));
  Fl_Tooltip::font(kDesktopFace);
  Fl_Tooltip::size(PointsToPixels(kDefaultPoints, dpi_));
  Fl_Window::default_icon(&ProgramIcon());
  Fl_Window::default_xclass(kAppTitle);
  Fl::add_system_handler(OnSystemEvent, this);
  InstallKeyDispatch();
}

FltkBackend::~FltkBackend() {
  Fl::remove_system_handler(OnSystemEvent);
  Fl::event_dispatch(nullptr);
}

int FltkBackend::Px(int twips) const { return TwipsToPixels(twips, dpi_); }

bool FltkBackend::IsDialog(const Form& form) const { return form.role == WindowRole::kDialog; }

std::shared_ptr<FormState> FltkBackend::OwnerStateFor(const Form* dialog) const {
  const Form* owner = gui::OwnerFor(dialog);
  const FormState* state = owner != nullptr ? StateOf(*owner) : nullptr;
  return state != nullptr && state->window->shown() ? States().at(state) : nullptr;
}

Fl_Window* FltkBackend::WindowOf(const Form& form) {
  const FormState* state = StateOf(form);
  return state != nullptr ? state->window : nullptr;
}

// --- Forms ---------------------------------------------------------------------

FormState& FltkBackend::Realise(Form& form) {
  if (FormState* state = StateOf(form)) return *state;
  auto owned = std::make_shared<FormState>();
  FormState& state = *owned;
  States()[&state] = std::move(owned);
  state.form = &form;

  Fl_Group::current(nullptr);
  state.window = new FormWindow(Px(form.client_width()), Px(form.client_height()));
  FormWindow& window = *state.window;
  if (form.border_style == BorderStyle::kNone) {
    window.clear_border();
    // The borderless display repaints its one label every second.
    window.set_single_buffered(system_.NewDirectText());
  }
  window.form = &form;
  window.outline_focus = form.outline_focus;
  window.callback(OnWindowClose, &state);
  window.on_moved = [this, &state] { ReportMove(state); };
  window.on_painted = [this, &state] {
    if (on_painted && state.form != nullptr) on_painted(*state.form);
  };
  if (state.position.TakeFromModel(form)) {
    window.position(Px(form.rect().left), Px(form.rect().top));
    window.force_position(1);
  }
  form.native = &state;
  UpdateTitle(state);
  for (const auto& control : form.controls()) RealiseControl(*control);
  return state;
}

void FltkBackend::UpdateTitle(FormState& state) {
  state.window->copy_label(LineFeedsOnly(state.form->caption()).c_str());
}

void FltkBackend::MapWindow(FormState& state) {
  if (!state.window->shown() && state.position.known()) {
    // Hidden, the window let go of its native window; the new one goes back
    // where the old one stood, not where the manager would place a new one.
    state.window->position(Px(state.position.left()), Px(state.position.top()));
    state.window->force_position(1);
  }
  state.window->show();
  const NativeId id = system_.IdOf(*state.window);
  if (id != 0 && id != state.announced) {
    state.announced = id;
    FrameHints hints = HintsOf(*state.form);
    hints.dialog = IsDialog(*state.form);
    // With no owner shown, a modal one keeps the owner FLTK gave it.
    const std::shared_ptr<FormState> owner = state.owner.lock();
    hints.owner = hints.dialog && owner != nullptr && owner->window->shown()
                      ? system_.IdOf(*owner->window)
                      : 0;
    system_.AnnounceFrame(id, hints);
    // Shown again, a window is a new native window: its dialogs follow it.
    for (const auto& [key, other] : States()) {
      if (other->form != nullptr && other->owner.lock().get() == &state && other->window->shown()) {
        system_.SetOwner(system_.IdOf(*other->window), id);
      }
    }
  }
  if (id != 0 && IsDialog(*state.form)) system_.RaiseAndActivate(id);
}

void FltkBackend::Show(Form& form) {
  FormState& state = Realise(form);
  if (state.window->modal() && state.window->shown()) return;  // already up in its own loop
  state.window->clear_modal_states();
  if (IsDialog(form)) state.owner = OwnerStateFor(&form);
  MapWindow(state);
  ApplyFocus(state);
}

void FltkBackend::ShowModal(Form& form) {
  std::shared_ptr<FormState> state = States()[&Realise(form)];
  if (!state->window->modal() && state->window->shown()) {
    // FLTK takes a window as modal when it maps it.
    state->window->hide();
    state->announced = 0;
  }
  state->window->set_modal();
  if (IsDialog(form)) state->owner = OwnerStateFor(&form);
  MapWindow(*state);
  ApplyFocus(*state);
  while (state->form != nullptr && state->window->shown()) Fl::wait();
  if (state->form != nullptr) state->window->clear_modal_states();
}

void FltkBackend::Hide(Form& form) {
  FormState* state = StateOf(form);
  if (state == nullptr) return;
  state->window->hide();  // FLTK lets go of the native window here
  state->announced = 0;
  state->holder = 0;
}

void FltkBackend::Destroy(Form& form) {
  for (const auto& timer : form.timers()) {
    auto* timer_state = static_cast<TimerState*>(timer->native);
    if (timer_state == nullptr) continue;
    timer->native = nullptr;
    if (timer_state->tick_depth > 0) {
      Arm(*timer_state, 0);
      timer_state->timer = nullptr;  // OnTimerFd frees it on the way out
    } else {
      delete timer_state;
    }
  }
  FormState* state = StateOf(form);
  if (state == nullptr) return;
  for (const auto& control : form.controls()) {
    if (auto* widget = static_cast<Fl_Widget*>(control->native)) widget->user_data(nullptr);
    control->native = nullptr;
  }
  state->form = nullptr;
  state->window->form = nullptr;
  state->window->on_moved = nullptr;
  state->window->on_painted = nullptr;
  state->window->callback(static_cast<Fl_Callback*>(nullptr), nullptr);
  // We may be inside one of this window's callbacks: FLTK deletes it once
  // the event is done.
  Fl::delete_widget(state->window);
  form.native = nullptr;
  States().erase(state);
}

void FltkBackend::FormChanged(Form& form, Property property) {
  FormState* state = StateOf(form);
  if (state == nullptr) return;
  switch (property) {
    case Property::kText:
      UpdateTitle(*state);
      break;
    case Property::kRect:
      ApplyFormRect(*state);
      break;
    case Property::kTopMost:
      if (state->window->shown())
        system_.SetKeepAbove(system_.IdOf(*state->window), form.top_most());
      break;
    case Property::kFocus:
      ApplyFocus(*state);
      break;
    default:
      break;
  }
}

void FltkBackend::ApplyFocus(FormState& state) {
  if (!state.window->shown() || state.form == nullptr) return;
  const Control* control = state.form->focus();
  auto* widget = control != nullptr ? static_cast<Fl_Widget*>(control->native) : nullptr;
  if (widget == nullptr || widget == Fl::focus()) return;
  if (!widget->take_focus()) Fl::focus(widget);
}

void FltkBackend::ApplyFormRect(FormState& state) {
  const Form& form = *state.form;
  FormWindow& window = *state.window;
  const int w = Px(form.client_width());
  const int h = Px(form.client_height());
  if (state.position.TakeFromModel(form)) {
    window.force_position(1);
    window.ResizeFromCode(Px(form.rect().left), Px(form.rect().top), w, h);
  } else if (w != window.w() || h != window.h()) {
    window.ResizeFromCode(window.x(), window.y(), w, h);
  } else {
    return;
  }
  PlaceAgainAfterResize(form, [this](Control& control) { PlaceControl(control); });
  // A fixed-size window's new size made FLTK rewrite the frame hints.
  if (window.shown()) system_.RestateFrame(system_.IdOf(window), HintsOf(form));
}

void FltkBackend::ReportMove(FormState& state) {
  if (state.form == nullptr) return;
  if (!state.window->shown()) return;
  Form& form = *state.form;
  // Asked of the system: FLTK's place for the window comes from the
  // manager's reports, which some compositors give relative to their frame.
  const NativeId id = system_.IdOf(*state.window);
  const bool framed = form.border_style != BorderStyle::kNone;
  NativeId holder = id;
  WindowReport report = system_.ReadPlace(id, framed, holder);
  if (holder != id && holder != state.holder) {
    system_.FollowMoves(holder);
    state.holder = holder;
    // The manager may have moved its new holder before we listened to it
    // (openbox places it just after taking our window in): asked again, the
    // answer comes after we listen, so no move goes unseen.
    report = system_.ReadPlace(id, framed, holder);
  }
  int left, top;
  VisiblePosition(report, left, top);
  state.position.ReportPixels(form, left, top, dpi_);
}

void FltkBackend::OnWindowClose(Fl_Widget*, void* data) {
  // FLTK also calls this for Escape; our windows give Escape no meaning.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  auto* state = static_cast<FormState*>(data);
  if (state != nullptr && state->form != nullptr) state->form->RequestClose();
}

void FltkBackend::BeginMoveDrag(Form& form) {
  FormState* state = StateOf(form);
  if (state == nullptr || !state->window->shown()) return;
  pending_move_ = system_.IdOf(*state->window);
  system_.BeginManagerMove(pending_move_, Fl::event_x_root(), Fl::event_y_root());
  // The release goes to the manager now; FLTK must not wait for it, and the
  // control gets no release or click, as after a title-bar drag.
  Fl::pushed(nullptr);
}

int FltkBackend::OnSystemEvent(void* event, void* data) {
  auto* self = static_cast<FltkBackend*>(data);
  const SystemEvent decoded = self->system_.Decode(event);
  using Kind = SystemEvent::Kind;
  if (decoded.kind == Kind::kMapped || decoded.kind == Kind::kUnmapped ||
      decoded.kind == Kind::kMoved) {
    for (const auto& [key, state] : States()) {
      if (state->form == nullptr || !state->window->shown()) continue;
      const bool moved = decoded.kind == Kind::kMoved;
      const bool ours = self->system_.IdOf(*state->window) == decoded.window;
      const bool holder = state->holder != 0 && state->holder == decoded.window;
      if (!ours && !(holder && moved)) continue;
      if (moved) {
        // Every move is reported, also one whose report FLTK takes for no
        // move (a compositor reports the same place in its frame each time)
        // and one of the manager's window holding ours.
        self->ReportMove(*state);
      } else {
        // The window manager may take a shown window off the screen (another
        // workspace) and put it back; our own hiding is already in the model.
        state->form->MappedBySystem(decoded.kind == Kind::kMapped);
      }
      break;
    }
  }
  if (self->pending_move_ == 0) return 0;
  switch (decoded.kind) {
    case Kind::kButtonReleased:
      // A quick click: released before the manager took the pointer.
      self->system_.CancelManagerMove(self->pending_move_);
      self->pending_move_ = 0;
      break;
    case Kind::kButtonPressed:
    case Kind::kPointerTaken:  // the manager has it
      self->pending_move_ = 0;
      break;
    default:
      break;
  }
  return 0;  // FLTK handles the event as usual
}

// --- Controls ------------------------------------------------------------------

void FltkBackend::RealiseControl(Control& control) {
  if (control.native != nullptr) return;
  Fl_Group* parent = StateOf(control.form())->window;
  if (Control* container = control.container()) {
    RealiseControl(*container);
    parent = static_cast<Fl_Group*>(container->native);
  }
  Fl_Group::current(nullptr);
  Fl_Widget* widget = nullptr;
  switch (control.kind()) {
    case ControlKind::kLabel:
      widget = new LabelWidget(0, 0, 1, 1);
      break;
    case ControlKind::kCommandButton:
      widget = new ButtonWidget<Fl_Button>(0, 0, 1, 1);
      widget->callback(OnButtonCallback);
      break;
    case ControlKind::kCheckBox:
      widget = new ButtonWidget<Fl_Check_Button>(0, 0, 1, 1);
      widget->callback(OnButtonCallback);
      break;
    case ControlKind::kOptionButton:
      widget = new ButtonWidget<Fl_Round_Button>(0, 0, 1, 1);
      widget->callback(OnButtonCallback);
      break;
    case ControlKind::kTextBox: {
      auto* input = new Fl_Input(0, 0, 1, 1);
      input->when(FL_WHEN_CHANGED);
      input->callback(OnInputCallback);
      widget = input;
      break;
    }
    case ControlKind::kFrame:
      widget = new FrameWidget(0, 0, 1, 1);
      break;
    case ControlKind::kChart:
      widget = new ChartWidget(0, 0, 1, 1);
      break;
  }
  widget->user_data(&control);
  control.native = widget;
  parent->add(widget);
  // The font first: placing a caption opens the face it is measured in,
  // and each face opened at a size the control never shows would stay
  // loaded for nothing.
  for (Property property :
       {Property::kFont, Property::kText, Property::kRect, Property::kValue, Property::kColor,
        Property::kTooltip, Property::kVisible, Property::kEnabled, Property::kChart}) {
    ApplyControl(control, property);
  }
  widget->redraw();
}

void FltkBackend::ControlChanged(Control& control, Property property) {
  if (StateOf(control.form()) == nullptr) return;
  if (control.native == nullptr) {
    // Added after the form was realised.
    RealiseControl(control);
    return;
  }
  ApplyControl(control, property);
}

void FltkBackend::PlaceControl(Control& control) {
  const Rect rect = RectInForm(control);
  auto* widget = static_cast<Fl_Widget*>(control.native);
  const Span box{Px(rect.left), Px(rect.width)};
  const int size = PointsToPixels(control.font().size, dpi_);
  const bool bold = control.font().bold;
  // Where a caption does not fit its box in the desktop's face, the box
  // grows into the room its frame (or the window) leaves; where that is not
  // enough, the caption takes the face the window was laid out for.
  Fl_Font face = bold ? kDesktopBoldFace : kDesktopFace;
  int needed = CaptionPixels(control.kind(), control.text(), face, size);
  if (needed > CaptionRoom(control, box, dpi_)) {
    face = bold ? kDesignBoldFace : kDesignFace;
    needed = CaptionPixels(control.kind(), control.text(), face, size);
  }
  const auto [left, width] = GrowForCaption(control, box, needed, dpi_);
  if (widget->labelfont() != face) {
    widget->labelfont(face);
    if (control.kind() == ControlKind::kTextBox) static_cast<Fl_Input*>(widget)->textfont(face);
    widget->redraw_label();
    widget->redraw();
  }
  const int top = Px(rect.top);
  const int height = Px(rect.height);
  if (left == widget->x() && top == widget->y() && width == widget->w() && height == widget->h())
    return;
  // The label may have been transparent: the window repaints what it leaves.
  if (Fl_Window* window = widget->window()) window->damage(FL_DAMAGE_ALL);
  widget->resize(left, top, width, height);
}

void FltkBackend::AlignLabel(Control& control) {
  auto* widget = static_cast<Fl_Widget*>(control.native);
  Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_TOP;
  if (control.alignment() == Alignment::kLeft) align |= FL_ALIGN_LEFT;
  // A wrapping box cuts off what does not fit; a one-line box shows its
  // text whole: a word wrapped onto a line it cannot show would be lost.
  fl_font(widget->labelfont(), widget->labelsize());
  if (WrapsAtWordBreaks(widget->h(), fl_height())) align |= FL_ALIGN_WRAP | FL_ALIGN_CLIP;
  widget->align(align);
}

void FltkBackend::ApplyControl(Control& control, Property property) {
  auto* widget = static_cast<Fl_Widget*>(control.native);
  const bool is_input = control.kind() == ControlKind::kTextBox;
  if (control.kind() == ControlKind::kChart) {
    if (ChartIgnores(property)) return;
    if (property == Property::kChart) static_cast<ChartWidget*>(widget)->SetChart(control.chart());
  }
  switch (property) {
    case Property::kText:
      if (is_input) {
        static_cast<Fl_Input*>(widget)->value(control.text().c_str());
      } else {
        widget->copy_label(LineFeedsOnly(control.text()).c_str());
        PlaceControl(control);
        // A one-line label may run past its box; repaint the whole strip.
        Fl_Window* window = widget->window();
        if (window != nullptr && !(widget->align() & FL_ALIGN_CLIP)) {
          window->damage(FL_DAMAGE_ALL, 0, widget->y(), window->w(), widget->h());
        }
      }
      break;
    case Property::kValue:
      if (control.kind() == ControlKind::kCheckBox ||
          control.kind() == ControlKind::kOptionButton) {
        static_cast<Fl_Button*>(widget)->value(control.value());
      }
      break;
    case Property::kRect:
      PlaceControl(control);
      if (control.kind() == ControlKind::kFrame) {
        PlaceAgainInside(control, [this](Control& inside) { PlaceControl(inside); });
      }
      if (control.kind() == ControlKind::kLabel) AlignLabel(control);
      break;
    case Property::kFont: {
      const Font& font = control.font();
      // Every face the windows name is drawn in the desktop's face, or where
      // a caption needs it, the one the window was laid out for (PlaceControl).
      const int size = PointsToPixels(font.size, dpi_);
      widget->labelsize(size);
      widget->labeltype(font.underline ? kUnderlinedLabel : kPlainLabel);
      if (is_input) static_cast<Fl_Input*>(widget)->textsize(size);
      PlaceControl(control);
      if (control.kind() == ControlKind::kLabel) AlignLabel(control);
      widget->redraw_label();
      widget->redraw();
      break;
    }
    case Property::kColor: {
      const Color color = ShownTextColor(control.fore_color(), CurrentColorScheme());
      const Fl_Color fl_color = fl_rgb_color(color.red, color.green, color.blue);
      widget->labelcolor(fl_color);
      if (is_input) static_cast<Fl_Input*>(widget)->textcolor(fl_color);
      widget->redraw_label();
      widget->redraw();
      break;
    }
    case Property::kTooltip:
      widget->copy_tooltip(control.tooltip().empty() ? nullptr
                                                     : LineFeedsOnly(control.tooltip()).c_str());
      break;
    case Property::kVisible:
      if (control.visible()) {
        widget->show();
      } else {
        widget->hide();
      }
      break;
    case Property::kEnabled:
      if (control.enabled()) {
        widget->activate();
      } else {
        widget->deactivate();
      }
      break;
    case Property::kTopMost:
    case Property::kChart:
    case Property::kFocus:
      break;
  }
}

// --- Timers --------------------------------------------------------------------

void FltkBackend::Arm(TimerState& state, int interval_ms) {
  itimerspec when{};
  when.it_value.tv_sec = interval_ms / 1000;
  when.it_value.tv_nsec = (interval_ms % 1000) * 1'000'000L;
  // Periodic, counted from when each tick was due, so the period does not
  // drift; a tick that sets a new interval starts it from then.
  when.it_interval = when.it_value;
  timerfd_settime(state.fd, 0, &when, nullptr);
}

void FltkBackend::TimerChanged(Timer& timer) {
  auto* state = static_cast<TimerState*>(timer.native);
  if (state == nullptr) {
    state = new TimerState;
    state->timer = &timer;
    state->fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (state->fd >= 0) Fl::add_fd(state->fd, FL_READ, OnTimerFd, state);
    timer.native = state;
  }
  Arm(*state, timer.enabled() ? timer.interval_ms() : 0);
}

void FltkBackend::OnTimerFd(FL_SOCKET fd, void* data) {
  uint64_t expirations = 0;
  if (read(fd, &expirations, sizeof expirations) != sizeof expirations) return;
  auto* state = static_cast<TimerState*>(data);
  ++state->tick_depth;
  state->timer->Tick();
  --state->tick_depth;
  if (state->timer == nullptr && state->tick_depth == 0) delete state;
}

// --- Message boxes, screen areas, repainting ---------------------------------

int FltkBackend::ShowMessage(const std::string& text, const std::string& title,
                             MessageButtons buttons, MessageIcon icon) {
  const std::shared_ptr<FormState> owner = OwnerStateFor(nullptr);
  return RunMessageBox(system_, text, title, buttons, icon, dpi_,
                       owner ? system_.IdOf(*owner->window) : 0);
}

std::vector<Rect> FltkBackend::ScreenRects() {
  std::vector<Rect> screens;
  for (int n = 0; n < Fl::screen_count(); ++n) {
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h, n);
    screens.push_back({PixelsToTwips(x, dpi_), PixelsToTwips(y, dpi_), PixelsToTwips(w, dpi_),
                       PixelsToTwips(h, dpi_)});
  }
  return screens;
}

void FltkBackend::Refresh(Control& control) {
  auto* widget = static_cast<Fl_Widget*>(control.native);
  if (widget == nullptr) return;
  widget->redraw();
  Fl::flush();  // paints what is damaged and sends it to the display server now
}

}  // namespace kestrova::gui::fltk
