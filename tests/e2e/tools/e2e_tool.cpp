// Outside helper for the end-to-end journeys: reads what a user would paste
// (the clipboard) and where the window is, without touching the program's own
// code. It must have the program's bitness: under Wine a bitmap that a 32-bit
// program copies reads as 0 x 0 from a 64-bit process. Files are dropped by a
// real X drag and drop (xdnd_drop.py), not from here.
//
//   e2e_tool clip OUT.bmp      writes the clipboard's bitmap as a BMP file
//   e2e_tool clear-clip        empties the clipboard
//   e2e_tool geometry          prints the main window's screen rectangle and client origin
//   e2e_tool select N          picks template N in the list, as a click on its line does
//   e2e_tool answers           exits 0 when the main window answers a message within 10 s
//   e2e_tool texts             prints the texts of the main window's controls, one a line (UTF-8)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool OpenClipboardRetrying() {
  for (int i = 0; i < 50; ++i) {
    if (::OpenClipboard(nullptr)) return true;
    ::Sleep(20);
  }
  return false;
}

int Clip(const char* outPath) {
  if (!OpenClipboardRetrying()) return 2;
  const bool hasBitmap = ::IsClipboardFormatAvailable(CF_BITMAP);
  HANDLE dib = hasBitmap ? ::GetClipboardData(CF_DIB) : nullptr;
  int rc = 0;
  if (!dib) {
    std::fprintf(stderr, "clipboard holds no bitmap\n");
    rc = 3;
  } else {
    const auto* info = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(dib));
    const SIZE_T size = ::GlobalSize(dib);
    DWORD colours = info->biClrUsed;
    if (colours == 0 && info->biBitCount <= 8) colours = 1u << info->biBitCount;
    const DWORD masks = info->biCompression == BI_BITFIELDS && info->biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfSize = static_cast<DWORD>(sizeof fh + size);
    fh.bfOffBits = static_cast<DWORD>(sizeof fh + info->biSize + masks + colours * 4);
    FILE* f = std::fopen(outPath, "wb");
    if (!f || std::fwrite(&fh, sizeof fh, 1, f) != 1 || std::fwrite(info, 1, size, f) != size) rc = 4;
    if (f) std::fclose(f);
    std::printf("%ld %ld %u\n", info->biWidth, std::labs(info->biHeight), info->biBitCount);
    ::GlobalUnlock(dib);
  }
  ::CloseClipboard();
  return rc;
}

int ClearClip() {
  if (!OpenClipboardRetrying()) return 2;
  const bool ok = ::EmptyClipboard();
  ::CloseClipboard();
  return ok ? 0 : 3;
}

// Where the window manager-less frame puts the client area, so clicks can aim at controls.
int Geometry() {
  HWND main = ::FindWindowW(nullptr, L"Glimwick Tarnvale");
  if (!main) return 2;
  RECT r{};
  ::GetWindowRect(main, &r);
  POINT origin{0, 0};
  ::ClientToScreen(main, &origin);
  std::printf("%ld %ld %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom, origin.x, origin.y);
  return 0;
}

int SelectTemplate(int index) {
  HWND main = ::FindWindowW(nullptr, L"Glimwick Tarnvale");
  HWND list = main ? ::FindWindowExW(main, nullptr, L"ListBox", nullptr) : nullptr;
  if (!list) return 2;
  ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ::SendMessageW(main, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  return 0;
}

// A window whose thread is stuck (or gone) does not reply; the timeout tells.
int Answers() {
  HWND main = ::FindWindowW(nullptr, L"Glimwick Tarnvale");
  if (!main) return 2;
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) ? 0 : 3;
}

BOOL CALLBACK PrintText(HWND hwnd, LPARAM) {
  wchar_t text[256]{};
  ::GetWindowTextW(hwnd, text, 256);
  char utf8[1024]{};
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  std::printf("%s\n", utf8);
  return TRUE;
}

int Texts() {
  HWND main = ::FindWindowW(nullptr, L"Glimwick Tarnvale");
  if (!main) return 2;
  ::EnumChildWindows(main, &PrintText, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "clip") == 0) return Clip(argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "clear-clip") == 0) return ClearClip();
  if (argc >= 2 && std::strcmp(argv[1], "geometry") == 0) return Geometry();
  if (argc >= 3 && std::strcmp(argv[1], "select") == 0) return SelectTemplate(std::atoi(argv[2]));
  if (argc >= 2 && std::strcmp(argv[1], "answers") == 0) return Answers();
  if (argc >= 2 && std::strcmp(argv[1], "texts") == 0) return Texts();
  std::fprintf(stderr, "usage: e2e_tool clip OUT.bmp | clear-clip | geometry | select N | answers | texts\n");
  return 1;
}
