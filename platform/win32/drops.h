#pragma once
// Files dropped from the shell onto a window.
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>

namespace gui::win32 {

// Lets the shell's drop messages through to `hwnd` when the program runs with
// more rights than the shell (run as administrator), where Windows otherwise
// filters them out; marks the window as taking drops.
void AcceptDrops(HWND hwnd);
// The first file of a WM_DROPFILES drop (several at once: the first counts);
// finishes the drop either way.
std::optional<std::wstring> FirstDroppedFile(HDROP drop);

// How the message filter is changed; tests put a recorder here. Null restores the system's.
using MessageFilterFn = BOOL(WINAPI*)(HWND hwnd, UINT message, DWORD action, void* status);
void SetMessageFilterFunction(MessageFilterFn fn);

}  // namespace gui::win32
