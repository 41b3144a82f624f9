#include "gui/fltk/window_text.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

// The toolkit's current Xft font, set by fl_font(); declared by its headers
// for the toolkit's own sources only.
extern void* fl_xftfont;

namespace kestrova::gui::fltk {

bool WindowText::Draw(const char* text, int length, int x, int y) {
  auto* font = static_cast<XftFont*>(fl_xftfont);
  if (font == nullptr || fl_window == 0) return false;
  if (window_ != fl_window) {
    Release();
    draw_ = XftDrawCreate(fl_display, fl_window, fl_visual->visual, fl_colormap);
    if (draw_ == nullptr) return false;
    window_ = fl_window;
  }
  // No request at all while the clip stays the same (mostly none).
  XftDrawSetClip(draw_, fl_clip_region());
  // As the toolkit fills in the colour for its own text.
  uchar red = 0, green = 0, blue = 0;
  Fl::get_color(fl_color(), red, green, blue);
  XftColor color;
  color.pixel = fl_xpixel(fl_color());
  color.color.red = static_cast<unsigned short>(red * 0x101);
  color.color.green = static_cast<unsigned short>(green * 0x101);
  color.color.blue = static_cast<unsigned short>(blue * 0x101);
  color.color.alpha = 0xffff;
  XftDrawStringUtf8(draw_, &color, font, x, y, reinterpret_cast<const FcChar8*>(text), length);
  return true;
}

void WindowText::Release() {
  if (draw_ != nullptr) XftDrawDestroy(draw_);
  draw_ = nullptr;
  window_ = 0;
}

}  // namespace kestrova::gui::fltk
