#pragma once
// The desktop folder and its file names, for the drivers that save through the program.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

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
