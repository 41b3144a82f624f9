// The FLTK backend's part in the event loop: the window system's own
// events about our windows (mapped, unmapped, moved), and a move the window
// manager drives, from its start to where the manager takes the pointer.
#include <FL/Fl.H>

#include "gui/fltk/fltk_backend.h"
#include "gui/fltk/form_state.h"

namespace kestrova::gui::fltk {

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

}  // namespace kestrova::gui::fltk
