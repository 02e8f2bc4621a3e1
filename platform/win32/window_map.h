#pragma once
// Which window mirrors which control, both ways.
#include <windows.h>

#include <unordered_map>

#include "platform/control.h"

namespace gui::win32 {

class WindowMap {
 public:
  void Add(Control& control, HWND hwnd);
  // Forgets a window that is being destroyed.
  void Remove(HWND hwnd);
  HWND HwndOf(const Control& control) const;
  Control* ControlOf(HWND hwnd) const;
  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& [hwnd, control] : controls_) f(*control, hwnd);
  }

 private:
  std::unordered_map<const Control*, HWND> hwnds_;
  std::unordered_map<HWND, Control*> controls_;
};

}  // namespace gui::win32
