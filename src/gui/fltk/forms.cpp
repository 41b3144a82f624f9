// The FLTK backend's forms: a form's window made, shown, hidden and
// destroyed, its place and size, its frame and state told to the window
// system, and the user's moves and close requests reported back.
#include <FL/Fl.H>

#include <memory>

#include "gui/fltk/accessibility_bridge.h"
#include "gui/fltk/fltk_backend.h"
#include "gui/fltk/form_state.h"
#include "gui/fltk/widgets.h"
#include "gui/placement.h"
#include "gui/text_lines.h"
#include "gui/units.h"

namespace kestrova::gui::fltk {
namespace {

FrameHints HintsOf(const Form& form) {
  FrameHints hints;
  hints.title_bar = form.border_style != BorderStyle::kNone;
  hints.close_button = form.control_box;
  hints.skip_taskbar = !form.show_in_taskbar;
  hints.above = form.top_most();
  return hints;
}

}  // namespace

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
  accessibility::FormShown(form);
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
  accessibility::FormShown(form);
  while (state->form != nullptr && state->window->shown()) Fl::wait();
  if (state->form != nullptr) state->window->clear_modal_states();
}

void FltkBackend::Hide(Form& form) {
  FormState* state = StateOf(form);
  if (state == nullptr) return;
  accessibility::FormHidden(form);
  state->window->hide();  // FLTK lets go of the native window here
  state->announced = 0;
  state->holder = 0;
}

void FltkBackend::Destroy(Form& form) {
  accessibility::FormDestroyed(form);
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

}  // namespace kestrova::gui::fltk
