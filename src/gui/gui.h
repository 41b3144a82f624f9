// Our window-and-control layer: plain objects holding what the windows show.
// The windows are written once against these; a backend (FLTK, Win32, or the
// headless one the tests use) mirrors them on screen and reports the user's
// actions back into them. The model is the single source of truth.
//
// Positions and sizes are in twips (1/1440 inch), font sizes in points; the
// backend scales them by the screen's real dpi.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::gui {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  friend bool operator==(const Color&, const Color&) = default;
};

struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;  // points
  bool bold = false;
  bool underline = false;

  friend bool operator==(const Font&, const Font&) = default;
};

// Button codes as mouse events report them.
enum class MouseButton { kLeft = 1, kRight = 2, kMiddle = 4 };

enum class ControlKind {
  kLabel,
  kCommandButton,
  kCheckBox,
  kOptionButton,
  kTextBox,
  kFrame,
  kChart,
};

// What a chart control shows: bars from left to right standing on a value
// axis that runs from 0 to axis_max, with a labelled line across it at each
// tick. The backend lays it out with LayOutChart (chart_layout.h) and
// paints it in the control's font.
struct ChartBar {
  double value = 0;     // axis units; shown within 0..axis_max
  std::string label;    // under the bar; empty for none
  std::string tooltip;  // named while the mouse is over the bar's column
  // How much of `value` the bar's top part is, drawn in a fainter shade of
  // the bar's colour (a day's time asleep); 0 for a bar of one colour.
  double faint = 0;

  friend bool operator==(const ChartBar&, const ChartBar&) = default;
};

struct ChartTick {
  double value = 0;
  std::string label;  // left of the axis; empty for a bare line

  friend bool operator==(const ChartTick&, const ChartTick&) = default;
};

struct Chart {
  std::vector<ChartBar> bars;
  double axis_max = 1;
  std::vector<ChartTick> ticks;
  // Unset: the system's selection colour, so a dark look brings its own.
  std::optional<Color> bar_color;
  // The text alternative: what the chart shows, in words, for the control's
  // accessible name and for its tooltip away from the bars.
  std::string description;

  friend bool operator==(const Chart&, const Chart&) = default;
};

enum class Alignment { kLeft, kCenter };

// Keys that mean something in our windows, as a backend reports them.
// kContextMenu is the Menu key and Shift+F10; kBackTab is Shift+Tab.
enum class Key { kTab, kBackTab, kEnter, kSpace, kEscape, kContextMenu, kUp, kDown, kLeft, kRight };

// What changed on a control or a form, so a backend updates just that.
enum class Property {
  kText,   // control text or form caption
  kValue,  // check box or option button value
  kRect,   // control position and size, or form outer position and size
  kFont,
  kColor,
  kTooltip,
  kVisible,
  kEnabled,
  kTopMost,  // form only
  kChart,    // a chart's bars, ticks or texts
  kFocus,    // form only: the control with the keyboard focus
};

class Form;

class Control {
 public:
  Control(Form& form, ControlKind kind, std::string name, int index, Control* container);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& form() const { return form_; }
  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }               // place in a control array, 0 when alone
  Control* container() const { return container_; }  // the frame it sits in, or null

  // Caption of a label, button, check box, option button or frame; a text box's text.
  const std::string& text() const { return text_; }
  void SetText(std::string text);

  // Check box: 0 unchecked, 1 checked; any other value is refused with
  // std::invalid_argument and changes nothing. Option button: 1 selected, 0
  // not (any value other than 0 selects it).
  // Whether the user or code makes it, a change of a check box runs
  // on_click; an option button runs it when it becomes selected (not when
  // cleared). Selecting an option button clears the other option buttons in
  // the same container, running nothing for them. Setting the value a
  // control already has runs nothing.
  int value() const { return value_; }
  void SetValue(int value);

  // Relative to the container's client area (the frame's, else the form's).
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& rect);

  const Font& font() const { return font_; }
  void SetFont(const Font& font);

  const Color& fore_color() const { return fore_color_; }
  void SetForeColor(const Color& color);

  const std::string& tooltip() const { return tooltip_; }
  void SetTooltip(std::string tooltip);

  bool visible() const { return visible_; }
  void SetVisible(bool visible);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  Alignment alignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }

  // A chart control's content; empty for the other kinds.
  const Chart& chart() const { return chart_; }
  void SetChart(Chart chart);

  // A label that takes the keyboard focus (a link): Tab reaches it, and
  // Enter or Space click it. Design only. Other kinds know it by themselves.
  bool takes_focus() const;
  void SetTakesFocus(bool takes_focus) { label_takes_focus_ = takes_focus; }

  // The keyboard reaches it now: a kind that takes the focus, shown,
  // enabled, in a shown frame, inside its form's client area (not beyond
  // the edge of a narrowed window); of a group of option buttons only the
  // selected one (the arrow keys move inside the group).
  bool IsTabStop() const;

  // The letter after the '&' of the caption, lower case; 0 when none.
  char access_key() const;

  // What a screen reader calls a control that has no caption of its own (a
  // text box); design only.
  const std::string& accessible_name() const { return accessible_name_; }
  void SetAccessibleName(std::string name) { accessible_name_ = std::move(name); }

  // Paints the control now rather than when the handler returns, so that a
  // slow step after a change does not hold the change back on screen.
  void Refresh();

  // The user's actions, reported by the backend (and by tests). A disabled
  // control ignores them.
  // A click toggles a check box or selects an option button (through
  // SetValue, so on_click runs once, and not at all for an option button
  // already selected); other kinds just run on_click.
  void Click();
  void MouseDown(MouseButton button);
  void MouseUp(MouseButton button);
  // The user typed into a text box: the text changes without a click and
  // without telling the backend, which already shows it.
  void UserEdited(std::string text);

  std::function<void()> on_click;
  std::function<void(MouseButton)> on_mouse_down;
  std::function<void(MouseButton)> on_mouse_up;

  // Backend's handle to the native control; the model never looks inside.
  void* native = nullptr;

 private:
  void Changed(Property property);

  Form& form_;
  ControlKind kind_;
  std::string name_;
  int index_;
  Control* container_;
  std::string text_;
  int value_ = 0;
  Rect rect_;
  Font font_;
  Color fore_color_;
  std::string tooltip_;
  bool visible_ = true;
  bool enabled_ = true;
  Alignment alignment_ = Alignment::kLeft;
  Chart chart_;
  bool label_takes_focus_ = false;
  std::string accessible_name_;
};

class Timer {
 public:
  explicit Timer(Form& form) : form_(form) {}

  Form& form() const { return form_; }

  int interval_ms() const { return interval_ms_; }
  // Sets when the next tick comes, counted from now; also the period after it.
  void SetInterval(int interval_ms);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Called by the backend when the interval has passed; runs on_tick while
  // the timer is enabled. A timer ticks whether or not its form is shown.
  void Tick();

  std::function<void()> on_tick;

  void* native = nullptr;

 private:
  Form& form_;
  int interval_ms_ = 0;
  bool enabled_ = false;
};

enum class BorderStyle {
  kNone,         // no frame and no title bar
  kFixedSingle,  // fixed frame with a title bar
  kFixedDialog,  // dialog frame with a title bar
};

// What a window is to the window system beyond its frame.
enum class WindowRole {
  // A window of its own: placed where the system places new windows,
  // minimised and raised alone.
  kTopLevel,
  // Belongs to the window it was opened from (its owner): kept above it and
  // raised above it when shown, never in the taskbar on its own.
  kDialog,
};

// A top-level window. Destroying it (deleting it) first hands it to the
// backend's Destroy, which releases its native window and timers.
class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }

  // --- Design: set before the form is first shown ---
  const std::string& caption() const { return caption_; }
  void SetCaption(std::string caption);
  BorderStyle border_style = BorderStyle::kFixedSingle;
  bool control_box = true;  // the close button
  bool show_in_taskbar = true;
  WindowRole role = WindowRole::kTopLevel;

  // Outer position and size. Until the position is set (by code or a
  // restored setting), the system places the window.
  const Rect& rect() const { return rect_; }
  bool position_set() const { return position_set_; }
  void SetRect(const Rect& rect);
  void SetPosition(int left, int top);
  void SetSize(int width, int height);
  // Sets the outer size from a client size, for this border style.
  void SetClientSize(int width, int height);
  int client_width() const;
  int client_height() const;
  // Frame thickness on each side for this border style, twips: 0 for kNone,
  // 45 (3 pixels) for the framed styles.
  int frame_twips() const;
  // Title bar height for this border style, twips: 0 for kNone, 270
  // (18 pixels) for the styles with a title bar.
  int caption_twips() const;

  // --- Controls and the timer ---
  Control& AddControl(ControlKind kind, std::string name, const Rect& rect, std::string text,
                      Control* container = nullptr, int index = 0);
  // The control `name`(`index`), or null.
  Control* Find(const std::string& name, int index = 0) const;
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  Timer& AddTimer();
  const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }

  // --- Showing ---
  bool visible() const { return visible_; }
  void Show();  // modeless
  // Returns once the form is hidden or destroyed; the caller must not touch
  // the form afterwards unless it knows the form still exists.
  void ShowModal();
  void Hide();

  // Shown, and not taken off the screen by the window system meanwhile (a
  // window manager unmaps the windows of another workspace, say).
  bool on_screen() const { return visible_ && !unmapped_; }
  // Called by the backend when the window system took a shown window off
  // the screen, or put it back.
  void MappedBySystem(bool mapped);
  // Runs whenever on_screen() changes; on showing, before the backend
  // realises the window, so what it shows first is already current.
  std::function<void()> on_screen_changed;

  // Keeps the window above all ordinary windows, or not.
  bool top_most() const { return top_most_; }
  void SetTopMost(bool top_most);

  // Lets the system move the window with the mouse until the button is
  // released, as if its title bar had been grabbed.
  void BeginMoveDrag();

  // The user or the system asks to close the window; runs on_close_request.
  // Any handler (this one, on_click, ...) may destroy its own form: the
  // model touches nothing of it once the handler returns.
  void RequestClose();
  std::function<void()> on_close_request;

  // Called by the backend after the user or the window manager moved the
  // window, or placed it when first shown. Tells the backend nothing back.
  void MovedByUser(int left, int top);

  // --- The keyboard ---
  // Enter presses this button unless the focus is on another command
  // button (which Enter then presses); design only.
  Control* default_button = nullptr;
  // Escape asks to close the window (RequestClose); design only.
  bool escape_closes = false;
  // The backend outlines the window while it has the keyboard focus (the
  // display, which has no control to show it); design only.
  bool outline_focus = false;

  // The control with the keyboard focus, or null (the window itself).
  Control* focus() const { return focus_; }
  // Moves the focus, and the backend's with it.
  void SetFocus(Control* control);
  // Called by the backend when the user moved the focus (a click, or the
  // system's own keys), and before it reports a key. Tells it nothing back.
  void FocusedByUser(Control* control);
  // Where the focus goes when the window is shown: the default button if
  // the keyboard reaches it, else the first control it reaches, else null.
  Control* FirstFocus() const;
  // The next (or previous) control the keyboard reaches after `from` in
  // the window's order, wrapping round; from null, the first (or last).
  Control* NextTabStop(const Control* from, bool backward) const;

  // A key pressed in the window; true when it meant something here (the
  // backend then keeps it from the native control). In order: on_key;
  // Tab and Shift+Tab move the focus; Enter or Space on a focused command
  // button or link clicks it, Space toggles a focused check box; Enter
  // presses the default button; Escape closes where escape_closes says so;
  // an arrow moves among the option buttons of a group, selecting, and
  // elsewhere (not in a text box) moves the focus as Tab does.
  bool KeyPressed(Key key);
  // An access key: the letter with Alt, or alone while the focus is not
  // in a text box. The one control with that letter acts: a command
  // button is clicked (the focus stays), a check box toggled and an option
  // selected (each focused), a label or frame gives the focus to the next
  // control the keyboard reaches. Several with the letter: each press
  // moves the focus to the next of them, selecting an option button,
  // clicking nothing else.
  bool AccessKeyPressed(char letter, bool with_alt);
  // Runs first for every key; true when it used it.
  std::function<bool(Key)> on_key;

  void* native = nullptr;

 private:
  friend class Control;
  friend class Timer;
  void Changed(Property property);
  // A window with a frame whose position is known moves, as little as it
  // takes, inside the work area of the screen it stands most on; called as
  // it opens and as it grows. True when it moved; tells the backend nothing.
  bool KeepOnScreen();
  // On showing a hidden window the focus goes to FirstFocus; showing a
  // shown one keeps it where the keyboard reaches. The backend reads it
  // when it shows the window.
  void TakeFirstFocus();
  // What Show and ShowModal do to the model before the backend shows it.
  void BecomeVisible();

  std::string name_;
  std::string caption_;
  Rect rect_;
  bool position_set_ = false;
  bool visible_ = false;
  bool unmapped_ = false;
  bool top_most_ = false;
  Control* focus_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<Timer>> timers_;
};

// --- Message boxes ---

enum class MessageButtons { kOk, kYesNo };
enum class MessageIcon { kNone, kQuestion };
enum MessageAnswer : int { kAnswerOk = 1, kAnswerYes = 6, kAnswerNo = 7 };

// The system's modal message box; gives the answer's code. It is a dialog of
// the form whose event asked for it (see OpeningForm).
int ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                MessageIcon icon = MessageIcon::kNone);

// The form whose event handler (a control's, the form's close request, a
// timer tick) is running, the innermost one when handlers nest; null outside
// any. A dialog or message box shown from a handler belongs to this form.
Form* OpeningForm();

// The program's main window (the display): a dialog or message box opened
// from no handler of ours belongs to it. Null for none; a destroyed form
// stops being it.
void SetMainForm(const Form* form);

// The form a dialog opened now belongs to (for a message box, `dialog` is
// null): the opening form, else the main form, the first of them that is
// shown and is not the dialog itself; null when neither is. The one rule
// for every backend, whatever opened the dialog.
const Form* OwnerFor(const Form* dialog);

// --- Backends ---

// What a backend can do to a window beyond showing it. Some display systems
// keep these to themselves (the compositor alone places windows and decides
// what stays above); a backend for one says so here, and the windows leave
// those properties be instead of expecting them to take. The model does so
// itself: without place_windows it moves no window to keep it on a screen
// (the position stays as asked, to be saved again); without keep_on_top the
// backend is not told of Form::top_most, which the form still keeps.
struct BackendCapabilities {
  bool place_windows = true;  // a form's left and top are where it appears
  bool keep_on_top = true;    // Form::top_most keeps it above the others
};

// Realises forms on a screen. The contract is small on purpose:
// - A form is realised when the backend first shows it (Show or ShowModal),
//   from the model's whole state at that moment; the backend marks it by
//   setting Form::native (non-null). It may realise a form earlier if it needs.
// - FormChanged, ControlChanged, Hide and BeginMoveDrag come only for
//   realised forms; changes before that are simply read at realisation.
//   FormChanged(kFocus) asks it to give Form::focus() the keyboard focus;
//   on showing, it does so itself. It reports the user's own focus moves
//   and keys back (Form::FocusedByUser, KeyPressed, AccessKeyPressed).
// - TimerChanged comes for every timer, realised form or not: the main
//   display keeps ticking while it has never been shown.
// - Destroy comes for every form being deleted, realised or not (its timers
//   must stop); the form's members are still intact during the call.
class Backend {
 public:
  virtual ~Backend() = default;

  // Declared at the top of each backend: what it implements and what it lacks.
  virtual BackendCapabilities Capabilities() const { return {}; }

  virtual void FormChanged(Form& form, Property property) = 0;
  virtual void ControlChanged(Control& control, Property property) = 0;
  virtual void TimerChanged(Timer& timer) = 0;
  virtual void Show(Form& form) = 0;
  virtual void ShowModal(Form& form) = 0;
  virtual void Hide(Form& form) = 0;
  // The form is being destroyed: release everything native it holds.
  virtual void Destroy(Form& form) = 0;
  virtual void BeginMoveDrag(Form& form) = 0;
  virtual int ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                          MessageIcon icon) = 0;
  // Paint the control now (realised forms only); a backend that paints
  // nothing has nothing to do.
  virtual void Refresh(Control& /*control*/) {}
  // The work areas of the screens, in twips of the desktop's coordinates.
  // Empty when the backend cannot tell (then any position is accepted).
  virtual std::vector<Rect> ScreenRects() { return {}; }

  // Runs after a realised form's text was painted on screen, for tools that
  // follow what it shows (the window title never carries the uptime). A
  // backend that paints nothing never runs it.
  std::function<void(const Form&)> on_painted;
};

// What a backend shares with the others lives beside this file, so that a
// new one writes only what its toolkit needs: placement.h (a control's
// place through its frames, placing again after a resize, the window
// position it knows), units.h (twips, points, pixels), text_lines.h (CR LF
// as the toolkit's line break), user_click.h (the model decides a check
// box's mark after a click), caption_fit.h (how far a box grows for its
// caption, when a label wraps) and chart_layout.h (where a chart's bars and
// texts stand, which properties a chart ignores). Its tests run the backend
// contract in tests/support/backend_contract.h, and the chart's in
// tests/support/chart_contract.h.
//
// Each system's entry point (main_fltk_x11.cpp, main_win32.cpp) must, in this
// order:
// - run RunCommandLineAction (ui/command_line.h) before anything else, and
//   end with its status when it gives one: switches need no display;
// - open the display, or say in one line on stderr that there is none and
//   end with status 1;
// - make its backend, SetBackend it, and then route every way the system
//   asks the process to end into subExitProgram (ui/Utilities.h): signals
//   (handled between two events, never inside the handler), the session's
//   end (log-off, shut-down), and a display that is lost under it (the
//   exit routine then runs on the headless backend, touching no window);
// - SetArgumentText, then create frmMain (frmMain::Get()), which is the
//   start-up: a second copy ends inside that call. Then name it the main
//   form (SetMainForm);
// - where start-up is measured, note the first on_painted only, after the
//   first label is painted (KESTROVA_PAINT_LOG names the file);
// - run the event loop for ever: with no window shown (invisible mode)
//   the program still lives, and only the exit routine ends it.

// The backend in use; the headless one until the program or a test sets another.
Backend& CurrentBackend();
void SetBackend(Backend* backend);  // null restores the headless backend

}  // namespace kestrova::gui
