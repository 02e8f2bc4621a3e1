#include <windows.h>

#include <string>
#include <vector>

#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

// What the font dialog's face list holds, read as soon as the dialog shows;
// the dialog is then cancelled.
struct FaceListReader {
  static inline std::vector<std::wstring> faces;
  static inline bool seen = false;
  static inline HHOOK hook = nullptr;
  static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_ACTIVATE) {
      wchar_t cls[32]{};
      HWND dialog = reinterpret_cast<HWND>(wp);
      ::GetClassNameW(dialog, cls, 32);
      if (std::wstring(cls) == L"#32770") {
        seen = true;
        HWND list = ::GetDlgItem(dialog, 0x470);  // cmb1, the face list
        const LRESULT count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
          const LRESULT length = ::SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
          if (length < 0) continue;
          std::wstring face(static_cast<std::size_t>(length) + 1, L'\0');
          ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(face.data()));
          face.resize(static_cast<std::size_t>(length));
          faces.push_back(face);
        }
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      }
    }
    return ::CallNextHookEx(hook, code, wp, lp);
  }
  FaceListReader() {
    faces.clear();
    seen = false;
    hook = ::SetWindowsHookExW(WH_CBT, &Proc, nullptr, ::GetCurrentThreadId());
  }
  ~FaceListReader() { ::UnhookWindowsHookEx(hook); }
};

int CALLBACK CountVertical(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM counter) {
  if (font->lfFaceName[0] == L'@') ++*reinterpret_cast<int*>(counter);
  return 1;
}

using FontDialogTest = ProgramTest;

// A vertical face draws the caption on its side: the dialog must not offer any,
// although the system has them (a Chinese Windows, and Wine with CJK fonts).
TEST_F(FontDialogTest, TheFaceListOffersNoVerticalFaces) {
  int vertical = 0;
  {
    gui::win32::WindowDc screen(nullptr);
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(screen.get(), &all, &CountVertical, reinterpret_cast<LPARAM>(&vertical), 0);
  }
  ASSERT_GT(vertical, 0) << "no vertical faces on this system: the check below would prove nothing";

  {
    FaceListReader reader;
    ::SendMessageW(Hwnd(program->form.按钮2), BM_CLICK, 0, 0);
  }
  ASSERT_TRUE(FaceListReader::seen);
  ASSERT_FALSE(FaceListReader::faces.empty());
  for (const std::wstring& face : FaceListReader::faces)
    EXPECT_TRUE(face.empty() || face[0] != L'@') << gui::win32::Narrow(face);
}

}  // namespace
}  // namespace wintest
