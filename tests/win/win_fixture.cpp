/*
 * Shared helpers for tests that run the whole program: they find and read pictures saved to the
 * desktop, build a shell-style file-drop block, answer a dialog through a hook on the test's
 * thread, and provide ProgramTest, which starts the program under COM and checks on teardown that
 * no COM pointer is left open.
 */
#include "tests/win/win_fixture.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <cstring>

namespace wintest {

std::wstring DesktopFolder() {
  PWSTR p = nullptr;
  ::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &p);
  // If no path comes back, the result is an empty string rather than a null.
  std::wstring out = p ? p : L"";
  ::CoTaskMemFree(p);
  return out;
}

std::set<std::wstring> DesktopPictures() {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE h = ::FindFirstFileW((DesktopFolder() + L"\\*.jpg").c_str(), &found);
  // A failed search starts the loop with more false, so no name is read from found.
  for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(h, &found)) names.insert(found.cFileName);
  if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
  return names;
}

gui::Bytes ReadFileBytes(const std::wstring& path) {
  gui::Bytes bytes;
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(::GetFileSize(h, nullptr));
  DWORD got = 0;
  ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  ::CloseHandle(h);
  return bytes;
}

HGLOBAL DroppedFiles(const std::vector<std::wstring>& paths) {
  // One extra character for the empty string that ends the list; for example, one path of 10
  // characters needs 12.
  std::size_t chars = 1;
  for (const auto& p : paths) chars += p.size() + 1;
  HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* df = static_cast<DROPFILES*>(::GlobalLock(h));
  // The names start right after the header, and fWide marks them as UTF-16.
  df->pFiles = sizeof(DROPFILES);
  df->fWide = TRUE;
  auto* out = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(df) + sizeof(DROPFILES));
  for (const auto& p : paths) {
    std::memcpy(out, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
    out += p.size() + 1;
  }
  *out = 0;
  ::GlobalUnlock(h);
  return h;
}

DialogCloser::DialogCloser(WPARAM command, const wchar_t* face, const wchar_t* size) {
  command_ = command;
  face_ = face;
  size_ = size;
  // A CBT hook on this thread only, so it sees the dialog opened by a click sent from this thread.
  hook_ = ::SetWindowsHookExW(WH_CBT, &Proc, nullptr, ::GetCurrentThreadId());
}

DialogCloser::~DialogCloser() { ::UnhookWindowsHookEx(hook_); }

// Finds the item exactly in the dialog's combo box and selects it, then sends the change
// notification, since CB_SETCURSEL alone raises none.
void DialogCloser::Pick(HWND dialog, int id, const wchar_t* item) {
  HWND combo = ::GetDlgItem(dialog, id);
  const LRESULT at = ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
  ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

LRESULT CALLBACK DialogCloser::Proc(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE) {
    wchar_t cls[32]{};
    HWND dialog = reinterpret_cast<HWND>(wp);
    ::GetClassNameW(dialog, cls, 32);
    // Only dialogs of the standard dialog class are answered: face and size are picked, then
    // command is posted, so the dialog closes after its activation finishes.
    if (std::wstring(cls) == L"#32770") {
      if (face_) Pick(dialog, 0x470, face_);  // the face list
      if (size_) Pick(dialog, 0x472, size_);  // the size list
      ::PostMessageW(dialog, WM_COMMAND, command_, 0);
    }
  }
  return ::CallNextHookEx(hook_, code, wp, lp);
}

void ProgramTest::SetUp() {
  com = std::make_unique<gui::win32::ComInit>();
  program = std::make_unique<app::Program>(GW_INVITATION_ADDRESS);
  ASSERT_TRUE(program->Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL)) << "error " << ::GetLastError();
  ::SetForegroundWindow(program->backend.MainWindow());
  Pump(100);
}

void ProgramTest::TearDown() {
  // The program is released and its leftover messages are pumped before open COM pointers are
  // counted and COM is shut down.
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
