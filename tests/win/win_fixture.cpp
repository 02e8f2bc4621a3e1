#include "tests/win/win_fixture.h"

namespace wintest {

void Pump(int ms) {
  const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (ms > 0) ::Sleep(5);
  } while (ms > 0 && static_cast<LONG>(end - ::GetTickCount()) > 0);
}

void ProgramTest::SetUp() {
  com = std::make_unique<gui::win32::ComInit>();
  program = std::make_unique<app::Program>(GW_INVITATION_ADDRESS);
  ASSERT_TRUE(program->Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL)) << "error " << ::GetLastError();
  ::SetForegroundWindow(program->backend.MainWindow());
  Pump(100);
}

void ProgramTest::TearDown() {
  program.reset();
  Pump();
  // Whatever the program made under COM is released before COM ends.
  EXPECT_EQ(gui::win32::OpenComPointers(), 0);
  com.reset();
}

void ProgramTest::ChooseTemplate(int index) {
  HWND list = Hwnd(program->form.列表框1);
  ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ::SendMessageW(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

std::wstring ProgramTest::Text(HWND h) const {
  wchar_t buf[512]{};
  ::GetWindowTextW(h, buf, 512);
  return buf;
}

COLORREF ProgramTest::ScreenPixel(HWND h, int x, int y) const {
  POINT p{x, y};
  ::ClientToScreen(h, &p);
  gui::win32::WindowDc screen(nullptr);
  return ::GetPixel(screen.get(), p.x, p.y);
}

}  // namespace wintest
