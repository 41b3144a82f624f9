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

// The label's colour and whether it wraps its text at word breaks.
void SetLabelLook(HWND label, COLORREF color, bool wrap, bool centred);

// A dotted rectangle just inside `area`, drawn the same however often (the
// display's outline while it has the keyboard, painted by the window and
// by the label over it).
void DrawFocusOutline(HDC dc, const RECT& area);

}  // namespace kestrova::gui::win32
