// Outside helper for the end-to-end journeys: does what a user's shell would
// (drop a file on the picture area) and reads what a user would paste (the
// clipboard), without touching the program's own code.
//
//   e2e_tool drop LISTFILE     posts WM_DROPFILES with the UTF-8 paths in LISTFILE
//   e2e_tool clip OUT.bmp      writes the clipboard's bitmap as a BMP file
//   e2e_tool clear-clip        empties the clipboard
//   e2e_tool geometry          prints the main window's screen rectangle and client origin
//   e2e_tool select N          picks template N in the list, as a click on its line does
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring Widen(const std::string& s) {
  if (s.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// Unix paths reach Windows programs through drive Z:.
std::wstring WindowsPath(const std::string& unixPath) {
  std::wstring w = Widen(unixPath);
  if (!w.empty() && w[0] == L'/') w = L"Z:" + w;
  for (auto& c : w)
    if (c == L'/') c = L'\\';
  return w;
}

// Named, not a lambda: Win32 calls it with the stdcall convention on x86.
BOOL CALLBACK FindPictureBoxChild(HWND h, LPARAM out) {
  wchar_t cls[64]{};
  ::GetClassNameW(h, cls, 64);
  if (std::wcscmp(cls, L"GlimwickPictureBox") != 0) return TRUE;
  *reinterpret_cast<HWND*>(out) = h;
  return FALSE;
}

HWND FindPictureArea() {
  HWND main = ::FindWindowW(nullptr, L"Glimwick Tarnvale");
  if (!main) return nullptr;
  HWND found = nullptr;
  ::EnumChildWindows(main, &FindPictureBoxChild, reinterpret_cast<LPARAM>(&found));
  return found;
}

int Drop(const char* listFile) {
  FILE* f = std::fopen(listFile, "rb");
  if (!f) return 2;
  std::vector<std::wstring> paths;
  char line[4096];
  while (std::fgets(line, sizeof line, f)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (!s.empty()) paths.push_back(WindowsPath(s));
  }
  std::fclose(f);
  HWND target = FindPictureArea();
  if (!target || paths.empty()) {
    std::fprintf(stderr, "no picture area or no paths\n");
    return 3;
  }
  std::size_t chars = 1;
  for (const auto& p : paths) chars += p.size() + 1;
  std::vector<char> block(sizeof(DROPFILES) + chars * sizeof(wchar_t), 0);
  auto* df = reinterpret_cast<DROPFILES*>(block.data());
  df->pFiles = sizeof(DROPFILES);
  df->fWide = TRUE;
  df->pt = {40, 40};
  auto* out = reinterpret_cast<wchar_t*>(block.data() + sizeof(DROPFILES));
  for (const auto& p : paths) {
    std::memcpy(out, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
    out += p.size() + 1;
  }
  // A memory handle means nothing in another process: the drop block must live in
  // the receiver's memory, as the shell's own drops do. A fixed block's handle is
  // its address.
  DWORD pid = 0;
  ::GetWindowThreadProcessId(target, &pid);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return 4;
  void* remote = ::VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  SIZE_T written = 0;
  const bool copied = remote && ::WriteProcessMemory(process, remote, block.data(), block.size(), &written) &&
                      written == block.size();
  ::CloseHandle(process);
  if (!copied) return 5;
  return ::PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0) ? 0 : 6;
}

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

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "drop") == 0) return Drop(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "clip") == 0) return Clip(argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "clear-clip") == 0) return ClearClip();
  if (argc >= 2 && std::strcmp(argv[1], "geometry") == 0) return Geometry();
  if (argc >= 3 && std::strcmp(argv[1], "select") == 0) return SelectTemplate(std::atoi(argv[2]));
  std::fprintf(stderr, "usage: e2e_tool drop LISTFILE | clip OUT.bmp | clear-clip | geometry | select N\n");
  return 1;
}
