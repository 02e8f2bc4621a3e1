/*
 * Keeps two maps, control to window and window to control, changed together so either side finds
 * the other; a lookup of an unknown key yields null.
 */
#include "platform/win32/window_map.h"

namespace gui::win32 {

void WindowMap::Add(Control& control, HWND hwnd) {
  hwnds_[&control] = hwnd;
  controls_[hwnd] = &control;
}

void WindowMap::Remove(HWND hwnd) {
  auto it = controls_.find(hwnd);
  if (it == controls_.end()) return;
  // The control pointer is taken from the entry before that entry is erased.
  hwnds_.erase(it->second);
  controls_.erase(it);
}

HWND WindowMap::HwndOf(const Control& control) const {
  auto it = hwnds_.find(&control);
  return it == hwnds_.end() ? nullptr : it->second;
}

Control* WindowMap::ControlOf(HWND hwnd) const {
  auto it = controls_.find(hwnd);
  return it == controls_.end() ? nullptr : it->second;
}

}  // namespace gui::win32
