#pragma once
// Functions of libraries the program needs only now and then (the shell, the
// common dialogs), bound on first use: Wine loads and starts every imported
// library before the window can open, which costs start-up milliseconds.
#include <windows.h>

namespace gui::win32 {

// The function `name` of the system library `library` as type Fn (declare it as
// decltype(&::Name)), or null when either is missing. The library stays loaded.
template <typename Fn>
Fn LateBound(const wchar_t* library, const char* name) {
  // By its full path in the system directory: a same-named file beside the
  // program or in the working directory is never picked up.
  wchar_t path[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
  if (length == 0 || length + 1 + ::lstrlenW(library) >= MAX_PATH) return nullptr;
  path[length] = L'\\';
  ::lstrcpyW(path + length + 1, library);
  HMODULE module = ::LoadLibraryW(path);
  if (!module) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

}  // namespace gui::win32
