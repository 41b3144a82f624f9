// The FLTK backend's controls: a widget for each kind, the model's
// properties mirrored onto it, its place and face as the caption needs, and
// clicks and edits reported back.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "gui/caption_fit.h"
#include "gui/chart_layout.h"
#include "gui/fltk/accessibility_bridge.h"
#include "gui/fltk/caption_width.h"
#include "gui/fltk/chart_widget.h"
#include "gui/fltk/fltk_backend.h"
#include "gui/fltk/form_state.h"
#include "gui/fltk/look.h"
#include "gui/fltk/widgets.h"
#include "gui/placement.h"
#include "gui/text_lines.h"
#include "gui/units.h"
#include "gui/user_click.h"

namespace kestrova::gui::fltk {
namespace {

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
  accessibility::ControlChanged(control, property);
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

}  // namespace kestrova::gui::fltk
