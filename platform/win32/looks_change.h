#pragma once
// When a system control may look different. One table answers it for the
// caption boxes that show the control and for the images kept of it; a count
// per window turns "it may have changed" into a key that drawn copies compare.
#include <windows.h>

#include <cstdint>
#include <unordered_map>

namespace gui::win32 {

enum class LooksAfter {
  Same,       // a question, printing, a hit test, a move: it looks as it did
  Repainted,  // it draws itself again as it looks
  MayDiffer,  // anything else may have changed its state, and so its looks
};

LooksAfter LooksAfterMessage(UINT msg, WPARAM wp);

// A number per window that moves on whenever the window may look different.
// Whatever was drawn from a window keeps the number it had then: once that
// differs from the window's number now, the copy is stale.
class LooksVersions {
 public:
  std::uint64_t Of(HWND hwnd) const {
    auto it = versions_.find(hwnd);
    return it != versions_.end() && it->second > everything_ ? it->second : everything_;
  }
  void Changed(HWND hwnd) { versions_[hwnd] = ++counter_; }
  // System colours, settings or the theme changed: every window may look different.
  void AllChanged() { everything_ = ++counter_; }

 private:
  std::unordered_map<HWND, std::uint64_t> versions_;
  std::uint64_t counter_ = 0, everything_ = 0;
};

}  // namespace gui::win32
