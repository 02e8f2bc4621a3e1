#pragma once

namespace gui {

// Width and height, not right and bottom: a RECT-style pair is a classic trap.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Largest side GDI can draw; control sides are clamped into 0..kMaxSide.
inline constexpr int kMaxSide = 32767;

}  // namespace gui
