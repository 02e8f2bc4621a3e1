#pragma once
// Shared by the drivers that work the program in-process: the desktop folder
// its saves go to, and the drop block a file drop delivers.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

inline std::wstring DesktopFolder() {
  PWSTR p = nullptr;
  std::wstring out;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &p))) out = p;
  ::CoTaskMemFree(p);
  return out;
}

inline std::set<std::wstring> FilesIn(const std::wstring& dir) {
  std::set<std::wstring> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.insert(e.path().filename().wstring());
  return names;
}

// The drop block lives in the program's own process, as the shell's own drops do.
inline HGLOBAL DropBlock(const std::wstring& path) {
  const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* df = static_cast<DROPFILES*>(::GlobalLock(h));
  df->pFiles = sizeof(DROPFILES);
  df->fWide = TRUE;
  std::copy(path.begin(), path.end(), reinterpret_cast<wchar_t*>(df + 1));
  ::GlobalUnlock(h);
  return h;
}
