// What the window manager is told, read back from the X server: the frame,
// the taskbar entry, the band above other windows, the icon.

// clang-format off
// GoogleTest before any X11 header: X11 defines None, which GoogleTest uses.
#include <gtest/gtest.h>
// clang-format on

#include "gui/fltk/wm_hints.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fltk_test_support.h"

namespace kestrova::gui::fltk::testing {
namespace {

std::vector<long> CardinalProperty(Window window, const char* name, Atom type, long length) {
  std::vector<long> values;
  Atom actual_type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, window, XInternAtom(fl_display, name, False), 0, length, False,
                         type, &actual_type, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + count);
    XFree(data);
  }
  return values;
}

std::vector<std::string> AtomNames(const std::vector<long>& atoms) {
  std::vector<std::string> names;
  for (long atom : atoms) {
    char* name = XGetAtomName(fl_display, static_cast<Atom>(atom));
    names.emplace_back(name);
    XFree(name);
  }
  return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

Window XidOf(const Form& form) { return fl_xid(FltkBackend::WindowOf(form)->as_window()); }

std::vector<std::string> State(const Form& form) { return NetWmState(fl_display, XidOf(form)); }

// What the manager lets the user do with the window, as it says itself.
std::vector<std::string> AllowedActions(const Form& form) {
  return AtomNames(CardinalProperty(XidOf(form), "_NET_WM_ALLOWED_ACTIONS", XA_ATOM, 32));
}

// _MOTIF_WM_HINTS functions, when the hints give them.
constexpr long kMove = 4;
constexpr long kClose = 32;
long MotifFunctions(const Form& form) {
  const Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  std::vector<long> hints = CardinalProperty(XidOf(form), "_MOTIF_WM_HINTS", atom, 5);
  if (hints.size() != 5 || !(hints[0] & 1)) return -1;
  return hints[1];
}

class WmHintsTest : public FltkTest {};

struct FrameCase {
  const char* what;
  BorderStyle style;
  bool control_box;
  bool show_in_taskbar;
  // expected
  bool title_bar;
  bool close;
};

constexpr FrameCase kFrames[] = {
    // the main display
    {"no border", BorderStyle::kNone, false, false, false, true},
    // the Options window
    {"fixed single, no control box", BorderStyle::kFixedSingle, false, true, true, false},
    // the Statistics window
    {"fixed dialog with close", BorderStyle::kFixedDialog, true, false, true, true},
};

TEST_F(WmHintsTest, FramesTaskbarEntriesAndButtonsAsTheFormAsks) {
  for (const FrameCase& frame : kFrames) {
    SCOPED_TRACE(frame.what);
    Form form("frmHints");
    form.border_style = frame.style;
    form.control_box = frame.control_box;
    form.show_in_taskbar = frame.show_in_taskbar;
    form.SetClientSize(3000, 1500);
    ShowAndWait(form);

    std::vector<std::string> state = State(form);
    EXPECT_EQ(Has(state, "_NET_WM_STATE_SKIP_TASKBAR"), !frame.show_in_taskbar);
    std::vector<long> extents = CardinalProperty(XidOf(form), "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_EQ(extents[2] > 0, frame.title_bar) << "top frame " << extents[2];
    // Our request: move, and close only where the form has a close button
    // or no frame at all. (This manager keeps its close button regardless,
    // so the close function is read from what we asked.)
    EXPECT_EQ(MotifFunctions(form), frame.close ? kMove | kClose : kMove);
    std::vector<std::string> actions = AllowedActions(form);
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MOVE"));
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_RESIZE"));

    // A new size makes FLTK rewrite the frame hints; ours must survive it.
    form.SetClientSize(4500, 1500);
    Pump(0.3);
    EXPECT_EQ(MotifFunctions(form), frame.close ? kMove | kClose : kMove);
    EXPECT_EQ(CardinalProperty(XidOf(form), "_NET_FRAME_EXTENTS", XA_CARDINAL, 4)[2] > 0,
              frame.title_bar);
    EXPECT_FALSE(Has(AllowedActions(form), "_NET_WM_ACTION_RESIZE"));
  }
}

TEST_F(WmHintsTest, KeepOnTopFollowsTheModelAndSurvivesHiding) {
  Form form("frmTop");
  form.border_style = BorderStyle::kNone;
  form.show_in_taskbar = false;
  form.SetClientSize(1215, 255);
  form.SetTopMost(true);  // before the window exists
  ShowAndWait(form);
  EXPECT_TRUE(Has(State(form), "_NET_WM_STATE_ABOVE"));

  form.SetTopMost(false);
  EXPECT_TRUE(PumpUntil([&] { return !Has(State(form), "_NET_WM_STATE_ABOVE"); }));
  EXPECT_TRUE(Has(State(form), "_NET_WM_STATE_SKIP_TASKBAR"));
  form.SetTopMost(true);
  EXPECT_TRUE(PumpUntil([&] { return Has(State(form), "_NET_WM_STATE_ABOVE"); }));

  // Hidden and shown again: a new X window, told the same.
  form.Hide();
  Pump();
  ShowAndWait(form);
  EXPECT_TRUE(Has(State(form), "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(Has(State(form), "_NET_WM_STATE_SKIP_TASKBAR"));
}

// The X window `window` belongs to (WM_TRANSIENT_FOR), or 0.
Window OwnerOf(const Form& form) {
  Window owner = 0;
  return XGetTransientForHint(fl_display, XidOf(form), &owner) ? owner : 0;
}

std::vector<std::string> WindowType(const Form& form) {
  return AtomNames(CardinalProperty(XidOf(form), "_NET_WM_WINDOW_TYPE", XA_ATOM, 8));
}

bool Viewable(const Form& form) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(fl_display, XidOf(form), &attributes) &&
         attributes.map_state == IsViewable;
}

// The Options and Statistics windows are the display's dialogs to the
// manager: of the dialog type, owned by the display's window (whichever X
// window it has now), and minimised and brought back with it, never apart.
TEST_F(WmHintsTest, TitledWindowsAreDialogsOfTheMainWindow) {
  Form display("frmMain");
  display.border_style = BorderStyle::kNone;
  display.show_in_taskbar = false;
  display.SetClientSize(1215, 255);
  backend_.SetMainForm(display);
  ShowAndWait(display);
  Form options("frmOptions");
  options.control_box = false;
  options.SetClientSize(5460, 3840);
  ShowAndWait(options);

  EXPECT_TRUE(WindowType(display).empty());
  EXPECT_EQ(WindowType(options), (std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"}));
  EXPECT_EQ(OwnerOf(options), XidOf(display));
  EXPECT_FALSE(Has(AllowedActions(options), "_NET_WM_ACTION_MAXIMIZE_HORZ"));

  // Hidden (invisible mode) and shown again, the display is a new X window.
  display.Hide();
  Pump();
  ShowAndWait(display);
  EXPECT_TRUE(PumpUntil([&] { return OwnerOf(options) == XidOf(display); }));

  Xdotool("windowminimize --sync " + std::to_string(XidOf(options)));
  Pump();
  ASSERT_EQ(std::system(("wmctrl -i -a " + std::to_string(XidOf(options))).c_str()), 0);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(options) && Viewable(display); }));

  // A modal window keeps the same manners.
  Form stats("frmStats");
  stats.border_style = BorderStyle::kFixedDialog;
  stats.show_in_taskbar = false;
  stats.SetClientSize(2910, 4380);
  struct ModalProbe {
    Form* form;
    std::vector<std::string> type;
    Window owner = 0;
  } probe{&stats, {}, 0};
  Fl::add_timeout(
      0.3,
      [](void* data) {
        auto& seen = *static_cast<ModalProbe*>(data);
        seen.type = WindowType(*seen.form);
        seen.owner = OwnerOf(*seen.form);
        seen.form->Hide();
      },
      &probe);
  stats.ShowModal();
  EXPECT_EQ(probe.type, (std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"}));
  EXPECT_EQ(probe.owner, XidOf(display));
}

TEST_F(WmHintsTest, EveryWindowCarriesTheProgramIcon) {
  Form form("frmIcon");
  form.SetClientSize(3000, 1500);
  ShowAndWait(form);
  std::vector<long> icon = CardinalProperty(XidOf(form), "_NET_WM_ICON", XA_CARDINAL, 2 + 32 * 32);
  ASSERT_EQ(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32);
  EXPECT_EQ(icon[1], 32);
  // Transparent corners, an opaque middle.
  EXPECT_EQ((icon[2] >> 24) & 0xff, 0);
  EXPECT_EQ((icon[2 + 16 * 32 + 16] >> 24) & 0xff, 0xff);
}

}  // namespace
}  // namespace kestrova::gui::fltk::testing
