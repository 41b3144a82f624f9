#include "gui/fltk/x11/window_text.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

// The toolkit's current Xft font, set by fl_font(); declared by its headers
// for the toolkit's own sources only.
extern void* fl_xftfont;

namespace kestrova::gui::fltk {

namespace {

// An FLTK colour as the toolkit hands it to Xft for its own text.
XftColor XftColorOf(Fl_Color fl_color_index) {
  uchar red = 0, green = 0, blue = 0;
  Fl::get_color(fl_color_index, red, green, blue);
  XftColor color;
  color.pixel = fl_xpixel(fl_color_index);
  color.color.red = static_cast<unsigned short>(red * 0x101);
  color.color.green = static_cast<unsigned short>(green * 0x101);
  color.color.blue = static_cast<unsigned short>(blue * 0x101);
  color.color.alpha = 0xffff;
  return color;
}

}  // namespace

bool WindowText::Begin() {
  if (fl_window == 0) return false;
  if (window_ != fl_window) {
    Release();
    draw_ = XftDrawCreate(fl_display, fl_window, fl_visual->visual, fl_colormap);
    if (draw_ == nullptr) return false;
    window_ = fl_window;
  }
  // No request at all while the clip stays the same (mostly none).
  XftDrawSetClip(draw_, fl_clip_region());
  return true;
}

bool WindowText::Fill(Fl_Color color, int x, int y, int w, int h) {
  if (!Begin()) return false;
  const XftColor fill = XftColorOf(color);
  XftDrawRect(draw_, &fill, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  return true;
}

bool WindowText::Draw(const char* text, int length, int x, int y) {
  auto* font = static_cast<XftFont*>(fl_xftfont);
  if (font == nullptr || !Begin()) return false;
  const XftColor color = XftColorOf(fl_color());
  XftDrawStringUtf8(draw_, &color, font, x, y, reinterpret_cast<const FcChar8*>(text), length);
  return true;
}

void WindowText::Release() {
  if (draw_ != nullptr) XftDrawDestroy(draw_);
  draw_ = nullptr;
  window_ = 0;
}

}  // namespace kestrova::gui::fltk
