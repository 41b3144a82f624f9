#include "gui/win32/message_box.h"

#include "gui/win32/text.h"

namespace kestrova::gui::win32 {

static_assert(kAnswerOk == IDOK && kAnswerYes == IDYES && kAnswerNo == IDNO);

int RunMessageBox(HWND owner, const std::string& text, const std::string& title,
                  MessageButtons buttons, MessageIcon icon) {
  UINT type = buttons == MessageButtons::kYesNo ? MB_YESNO : MB_OK;
  if (icon == MessageIcon::kQuestion) type |= MB_ICONQUESTION;
  // Without an owner, every window of the program waits for the answer.
  if (owner == nullptr) type |= MB_TASKMODAL;
  return MessageBoxW(owner, Widen(text).c_str(), Widen(title).c_str(), type | MB_SETFOREGROUND);
}

}  // namespace kestrova::gui::win32
