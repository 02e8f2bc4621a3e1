#pragma once
// The real program's window, created in-process, for tests under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "platform/win32/handles.h"
#include "platform/win32/utf16.h"
#include "tests/win/screen.h"

namespace wintest {

// The desktop folder saves go to, and the pictures in it now.
std::wstring DesktopFolder();
std::set<std::wstring> DesktopPictures();
// A whole file; empty when it cannot be read.
gui::Bytes ReadFileBytes(const std::wstring& path);
// What Explorer hands a window when files are dropped onto it (WM_DROPFILES's wParam).
HGLOBAL DroppedFiles(const std::vector<std::wstring>& paths);

// Closes the font dialog as soon as it opens, with OK or Cancel; before OK it
// can pick a face and a size in the dialog's lists, as a user's clicks would.
class DialogCloser {
 public:
  explicit DialogCloser(WPARAM command, const wchar_t* face = nullptr, const wchar_t* size = nullptr);
  ~DialogCloser();
  DialogCloser(const DialogCloser&) = delete;
  DialogCloser& operator=(const DialogCloser&) = delete;

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp);
  static void Pick(HWND dialog, int id, const wchar_t* item);
  static inline WPARAM command_ = IDCANCEL;
  static inline const wchar_t* face_ = nullptr;
  static inline const wchar_t* size_ = nullptr;
  static inline HHOOK hook_ = nullptr;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND Hwnd(const gui::Control& c) const { return program->backend.HwndOf(c); }
  std::wstring Text(HWND h) const;
  // What a click on a list line does: the selection moves, the list tells its parent.
  void ChooseTemplate(int index);
  // Client-area pixel of a window, read from the screen.
  COLORREF ScreenPixel(HWND h, int x, int y) const;

  std::unique_ptr<gui::win32::ComInit> com;
  std::unique_ptr<app::Program> program;
};

}  // namespace wintest
