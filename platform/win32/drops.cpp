#include "platform/win32/drops.h"

#include <shellapi.h>

#include "platform/win32/handles.h"
#include "platform/win32/late_bound.h"

namespace gui::win32 {

namespace {
constexpr UINT kCopyGlobalData = 0x0049;  // how the shell hands a drop's data across
constexpr DWORD kAllow = 1;               // MSGFLT_ALLOW
MessageFilterFn overridden = nullptr;
}  // namespace

void SetMessageFilterFunction(MessageFilterFn fn) { overridden = fn; }

void AcceptDrops(HWND hwnd) {
  // What DragAcceptFiles does, without loading the shell at start-up.
  ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
  // Windows 7 and later; older systems have no such filter to pass.
  static const auto system = LateBound<MessageFilterFn>(L"user32.dll", "ChangeWindowMessageFilterEx");
  const MessageFilterFn filter = overridden ? overridden : system;
  if (!filter) return;
  // Where it fails, drops from programs with the same rights still arrive.
  for (UINT message : {UINT{WM_DROPFILES}, UINT{WM_COPYDATA}, kCopyGlobalData}) filter(hwnd, message, kAllow, nullptr);
}

std::optional<std::wstring> FirstDroppedFile(HDROP handle) {
  Drop drop(handle);
  static const auto queryFile = LateBound<decltype(&::DragQueryFileW)>(L"shell32.dll", "DragQueryFileW");
  if (!queryFile || queryFile(drop.get(), 0xFFFFFFFF, nullptr, 0) == 0) return std::nullopt;
  const UINT length = queryFile(drop.get(), 0, nullptr, 0);
  std::wstring path(length + 1, L'\0');
  queryFile(drop.get(), 0, path.data(), length + 1);
  path.resize(length);
  return path;
}

}  // namespace gui::win32
