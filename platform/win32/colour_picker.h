#pragma once
// The colour picker: a button showing the picked colour that opens the colour
// dialog when pressed with the mouse, Space or Enter.
#include <windows.h>

#include <functional>
#include <optional>
#include <unordered_set>

#include "platform/control.h"

namespace gui::win32 {

class ColourPickers {
 public:
  // `changed(hwnd)` is told whenever a picker looks different.
  explicit ColourPickers(std::function<void(HWND)> changed) : changed_(std::move(changed)) {}
  // `owner` owns the colour dialog.
  std::optional<LRESULT> Message(HWND hwnd, Control& c, HWND owner, UINT msg, WPARAM wp, LPARAM lp);
  void Paint(HWND hwnd, HDC dc, const Control& c) const;
  void Forget(HWND hwnd) { pressed_.erase(hwnd); }

 private:
  void Pick(HWND hwnd, Control& c, HWND owner);
  void Redraw(HWND hwnd);
  std::function<void(HWND)> changed_;
  std::unordered_set<HWND> pressed_;  // pressed with the mouse and not yet released
};

}  // namespace gui::win32
