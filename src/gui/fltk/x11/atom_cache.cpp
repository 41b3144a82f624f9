#include "gui/fltk/x11/atom_cache.h"

#include <array>
#include <string>

namespace kestrova::gui::fltk {
namespace {

// The names the toolkit interns one by one as it opens the display, then
// those of our window hints and the desktop's settings.
constexpr std::array kAtomNames = {
    "WM_DELETE_WINDOW",
    "WM_PROTOCOLS",
    "_MOTIF_WM_HINTS",
    "TARGETS",
    "CLIPBOARD",
    "TIMESTAMP",
    "PRIMARY_TIMESTAMP",
    "CLIPBOARD_TIMESTAMP",
    "XdndAware",
    "XdndSelection",
    "XdndEnter",
    "XdndTypeList",
    "XdndPosition",
    "XdndLeave",
    "XdndDrop",
    "XdndStatus",
    "XdndActionCopy",
    "XdndFinished",
    "text/uri-list",
    "text/plain;charset=UTF-8",
    "text/plain;charset=utf-8",
    "text/plain",
    "TEXT",
    "COMPOUND_TEXT",
    "UTF8_STRING",
    "image/bmp",
    "image/png",
    "INCR",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_STATE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_FULLSCREEN_MONITORS",
    "_NET_WORKAREA",
    "_NET_WM_ICON",
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_PID",
    "_XSETTINGS_SETTINGS",
};

}  // namespace

void CacheAtoms(Display* display) {
  const std::string settings_selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
  std::array<char*, kAtomNames.size() + 1> names{};
  for (size_t i = 0; i < kAtomNames.size(); ++i) names[i] = const_cast<char*>(kAtomNames[i]);
  names.back() = const_cast<char*>(settings_selection.c_str());
  std::array<Atom, names.size()> atoms{};
  XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
}

}  // namespace kestrova::gui::fltk
