// Our label: a child window that paints its control's text in its font and
// colour and reports every mouse button pressed and released over it, and a
// left click (pressed and released over it), to the model. The system's
// static control reports no right or middle button. A label that takes the
// focus (a link) takes it when clicked and shows it round its text.
#pragma once

#include <windows.h>

#include "gui/gui.h"

namespace kestrova::gui::win32 {

// The window class's name; registered on first use.
const wchar_t* LabelClassName();

// Points the label at its control, or at nothing once the control is gone.
void SetLabelControl(HWND label, Control* control);

// The tooltip window that shows the label's tip: the label hands it the
// mouse's moves and clicks itself. (Letting the tooltip subclass the label
// would put a property look-up, under Wine a call to its server, in front
// of every message the label gets, several each second for the display.)
void SetLabelTooltip(HWND label, HWND tooltip);

// The label's colour and whether it wraps its text at word breaks.
void SetLabelLook(HWND label, COLORREF color, bool wrap, bool centred);

// The label paints its window's background under its text itself, so a new
// text repaints the label alone, not the window too. Only for a label that
// no other control overlaps (the display's).
// A new text, font or look is painted at once, not in a paint message.
void SetLabelOpaque(HWND label);
bool IsLabelOpaque(HWND label);

// A dotted rectangle just inside `area`, drawn the same however often (the
// display's outline while it has the keyboard, painted by the window and
// by the label over it).
void DrawFocusOutline(HDC dc, const RECT& area);

}  // namespace kestrova::gui::win32
