// The bare peer the benchmark compares the program with: a plain Win32 window
// of the program's outer size and style, with two children placed where the
// program has its template list and picture area: a LISTBOX of the same size,
// styles, font and 38 items, and an area that repaints a filled rectangle for
// the chosen item. Nothing else: no pictures, no layout model, no handlers.
#include <windows.h>

#include <string>

#include "assets/templates/template_table.h"

namespace {

HWND g_list = nullptr;
HWND g_area = nullptr;
int g_choice = -1;

std::wstring Widen(const char* s) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s, -1, w.data(), n);
  return w;
}

LRESULT CALLBACK AreaProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(h, &ps);
    RECT all{};
    ::GetClientRect(h, &all);
    ::FillRect(dc, &all, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (g_choice >= 0) {
      const auto& t = templates::templateTable[static_cast<std::size_t>(g_choice)];
      RECT pic{0, 0, t.displayWidth, t.displayHeight};
      HBRUSH b = ::CreateSolidBrush(RGB(37 * g_choice % 256, 91 * g_choice % 256, 53 * g_choice % 256));
      ::FillRect(dc, &pic, b);
      ::DeleteObject(b);
    }
    ::EndPaint(h, &ps);
    return 0;
  }
  return ::DefWindowProcW(h, msg, wp, lp);
}

LRESULT CALLBACK MainProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lp) == g_list && HIWORD(wp) == LBN_SELCHANGE) {
        g_choice = static_cast<int>(::SendMessageW(g_list, LB_GETCURSEL, 0, 0));
        ::InvalidateRect(g_area, nullptr, FALSE);
      }
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"BareMainWindow";
  ::RegisterClassExW(&wc);
  wc.lpfnWndProc = AreaProc;
  wc.hbrBackground = nullptr;
  wc.lpszClassName = L"BareArea";
  ::RegisterClassExW(&wc);

  // The program's main window: same style, same outer rectangle.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  HWND main = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"BareMainWindow", L"Bare window", style, 50, 50, 642, 479,
                                nullptr, nullptr, instance, nullptr);
  if (!main) return 1;
  g_area = ::CreateWindowExW(0, L"BareArea", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 5, 16, 379, 384, main,
                             nullptr, instance, nullptr);
  g_list = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY |
                                 LBS_NOINTEGRALHEIGHT,
                             404, 144, 220, 168, main, reinterpret_cast<HMENU>(1), instance, nullptr);
  // The program's default control font: 9-point Song, GB2312.
  HFONT font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
  ::SendMessageW(g_list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const auto& t : templates::templateTable)
    ::SendMessageW(g_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(t.listText).c_str()));
  ::ShowWindow(main, show);
  ::UpdateWindow(main);
  MSG m;
  while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (::IsDialogMessageW(main, &m)) continue;
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  ::DeleteObject(font);
  return 0;
}
