#include "gui/fltk/fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>  // fl_open_display

#include <memory>
#include <string>
#include <vector>

#include "gui/caption_fit.h"
#include "gui/fltk/form_state.h"
#include "gui/fltk/keys.h"
#include "gui/fltk/look.h"
#include "gui/fltk/message_box.h"
#include "gui/fltk/program_icon.h"
#include "gui/fltk/widgets.h"
#include "gui/units.h"
#include "version.h"

namespace kestrova::gui::fltk {
namespace {

constexpr double kDefaultPoints = 8.25;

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
