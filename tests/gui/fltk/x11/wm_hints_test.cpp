// What the window manager is told, read back from the X server: the frame,
// the taskbar entry, the band above other windows, the icon.

// clang-format off
// GoogleTest before any X11 header: X11 defines None, which GoogleTest uses.
#include <gtest/gtest.h>
// clang-format on

#include "gui/fltk/x11/wm_hints.h"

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

// A top-level window is the manager's own to place and minimise: no owner,
// not a dialog, in the taskbar, and minimising it leaves the display shown.
// A dialog (Statistics, a message box) belongs to the window whose event
// opened it, whichever window is the main one. (Minimising Statistics is
// tried on the real program, tests/e2e/stacking_steps.sh.)
TEST_F(WmHintsTest, TopLevelWindowsStandAloneAndDialogsBelongToTheirOpener) {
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
  for (const std::string& type : WindowType(options)) EXPECT_EQ(type, "_NET_WM_WINDOW_TYPE_NORMAL");
  EXPECT_EQ(OwnerOf(options), 0u);
  EXPECT_FALSE(Has(State(options), "_NET_WM_STATE_SKIP_TASKBAR"));

  Xdotool("windowminimize --sync " + std::to_string(XidOf(options)));
  Pump(0.3);
  EXPECT_FALSE(Viewable(options));
  EXPECT_TRUE(Viewable(display));
  ASSERT_EQ(std::system(("wmctrl -i -a " + std::to_string(XidOf(options))).c_str()), 0);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(options); }));

  // Opened by a button of the Options window, as Show Stats does, and a box
  // opened by a button of the Statistics window.
  Form stats("frmStats");
  stats.border_style = BorderStyle::kFixedDialog;
  stats.show_in_taskbar = false;
  stats.role = WindowRole::kDialog;
  stats.SetClientSize(2910, 4380);
  Control& show_stats = options.AddControl(ControlKind::kCommandButton, "cmdStats",
                                           {150, 150, 1200, 375}, "Show Stats");
  show_stats.on_click = [&] { stats.ShowModal(); };
  Control& ask =
      stats.AddControl(ControlKind::kCommandButton, "cmdAsk", {150, 150, 1200, 375}, "Ask");
  ask.on_click = [&] { ShowMessage("Sure?", "Confirm", MessageButtons::kOk); };

  struct Seen {
    Form* stats = nullptr;
    Control* ask = nullptr;
    std::vector<std::string> stats_type;
    Window stats_xid = 0;
    Window stats_owner = 0;
    Window box_owner = 0;
  } seen;
  seen.stats = &stats;
  seen.ask = &ask;
  // Once Statistics is up: what it is, then its box, answered once read.
  Fl::add_timeout(
      0.5,
      [](void* data) {
        auto& seen = *static_cast<Seen*>(data);
        seen.stats_type = WindowType(*seen.stats);
        seen.stats_owner = OwnerOf(*seen.stats);
        seen.stats_xid = XidOf(*seen.stats);
        Fl::add_timeout(
            0.5,
            [](void* data) {
              auto& seen = *static_cast<Seen*>(data);
              if (Fl_Window* box = Fl::modal(); box != nullptr && box->label() != nullptr &&
                                                std::string(box->label()) == "Confirm") {
                XGetTransientForHint(fl_display, fl_xid(box), &seen.box_owner);
                box->hide();
              }
            },
            data);
        seen.ask->Click();  // returns once the box is answered
        seen.stats->Hide();
      },
      &seen);
  show_stats.Click();
  EXPECT_EQ(seen.stats_type, (std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"}));
  EXPECT_EQ(seen.stats_owner, XidOf(options));
  EXPECT_EQ(seen.box_owner, seen.stats_xid);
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
