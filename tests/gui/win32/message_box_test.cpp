// The system's message box as our windows ask for it: the text and title as
// given, OK or Yes and No, the question icon when asked, and the answer's code.

#include "gui/win32/message_box.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/win32_test_support.h"

namespace kestrova::gui::win32::testing {
namespace {

// What a user sees in the box, and the button they press.
struct Seen {
  std::wstring text;
  bool icon = false;
  bool yes = false;
  bool no = false;
  bool ok = false;
};

// From another thread: waits for the box titled `title`, reads it and
// presses `button`.
void Answer(const wchar_t* title, int button, Seen& seen) {
  HWND box = nullptr;
  for (int i = 0; i < 500 && box == nullptr; ++i) {
    box = FindWindowW(L"#32770", title);
    if (box == nullptr) Sleep(10);
  }
  if (box == nullptr) return;
  Sleep(50);
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[32];
    GetClassNameW(child, name, 32);
    if (_wcsicmp(name, L"Static") == 0) {
      const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
      if ((style & SS_TYPEMASK) == SS_ICON) {
        seen.icon = seen.icon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
      } else if (seen.text.empty()) {
        seen.text = TextOf(child);
      }
    }
  }
  seen.yes = GetDlgItem(box, IDYES) != nullptr;
  seen.no = GetDlgItem(box, IDNO) != nullptr;
  seen.ok = GetDlgItem(box, IDOK) != nullptr;
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

class MessageBoxTest : public Win32Test {};

TEST_F(MessageBoxTest, TheAnswerIsTheButtonsCode) {
  struct Case {
    const wchar_t* title;
    MessageButtons buttons;
    MessageIcon icon;
    int press;
    int answer;
  } cases[] = {
      {L"Confirm", MessageButtons::kYesNo, MessageIcon::kQuestion, IDYES, 6},
      {L"Confirm", MessageButtons::kYesNo, MessageIcon::kNone, IDNO, 7},
      {L"Warning", MessageButtons::kOk, MessageIcon::kNone, IDOK, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Seen seen;
    std::thread user(Answer, c.title, c.press, std::ref(seen));
    const std::string title = c.title == std::wstring(L"Warning") ? "Warning" : "Confirm";
    const int answer = ShowMessage("Switch?\r\n\r\nReally.", title, c.buttons, c.icon);
    user.join();
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(seen.text, L"Switch?\r\n\r\nReally.");
    EXPECT_EQ(seen.icon, c.icon == MessageIcon::kQuestion);
    EXPECT_EQ(seen.yes && seen.no, c.buttons == MessageButtons::kYesNo);
    EXPECT_EQ(seen.ok, c.buttons == MessageButtons::kOk);
  }
}

TEST_F(MessageBoxTest, TimersTickWhileTheBoxWaits) {
  Form form("frmTicking");
  Timer& timer = form.AddTimer();
  std::atomic<int> ticks = 0;
  timer.on_tick = [&] { ++ticks; };
  timer.SetInterval(20);
  timer.SetEnabled(true);
  Seen seen;
  std::thread user([&] {
    Sleep(300);
    Answer(L"Wait", IDOK, seen);
  });
  ShowMessage("Waiting.", "Wait", MessageButtons::kOk);
  user.join();
  EXPECT_GE(ticks.load(), 3);
}

}  // namespace
}  // namespace kestrova::gui::win32::testing
