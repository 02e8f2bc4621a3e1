/*
 * Helpers that let tests of real windows settle and then read the screen: Pump delivers queued
 * messages, for a while if asked, and ClientPixels copies a window's client area from the screen
 * into a DIB.
 */
#include "tests/win/screen.h"

#include "platform/win32/handles.h"
#include "platform/win32/pictures.h"

namespace wintest {

void Pump(int ms) {
  // The deadline is checked as a signed difference, so it still holds when the tick count wraps.
  const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (ms > 0) ::Sleep(5);
  } while (ms > 0 && static_cast<LONG>(end - ::GetTickCount()) > 0);
}

std::vector<std::uint32_t> ClientPixels(HWND h) {
  RECT r{};
  ::GetClientRect(h, &r);
  POINT origin{0, 0};
  ::ClientToScreen(h, &origin);
  auto dib = gui::win32::Dib::Create(r.right, r.bottom);
  if (!dib) return {};
  gui::win32::WindowDc screen(nullptr);
  gui::win32::MemoryDc memory(::CreateCompatibleDC(screen.get()));
  {
    gui::win32::Selected s(memory.get(), dib->bitmap());
    ::BitBlt(memory.get(), 0, 0, r.right, r.bottom, screen.get(), origin.x, origin.y, SRCCOPY);
  }
  return std::vector<std::uint32_t>(dib->pixels(), dib->pixels() + static_cast<std::size_t>(r.right) * r.bottom);
}

}  // namespace wintest
