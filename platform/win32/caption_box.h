#pragma once
// The caption box: a window of its own that shows only its text over whatever
// lies behind it among its siblings, and reports the left button going down on
// it. On screen it composes what lies behind it with its text off-screen and
// shows both in one blit; printed (a snapshot), it draws only its text.
#include <windows.h>

#include <optional>

#include "platform/control.h"
#include "platform/win32/fonts.h"
#include "platform/win32/painting.h"
#include "platform/win32/window_map.h"

namespace gui::win32 {

class CaptionBoxes {
 public:
  CaptionBoxes(const WindowMap& windows, const Fonts& fonts, Painter& painter)
      : windows_(windows), fonts_(fonts), painter_(painter) {}
  // `movedQuickly`: its window is being moved by a blit that already shows it in place.
  std::optional<LRESULT> Message(HWND hwnd, Control& c, UINT msg, WPARAM wp, LPARAM lp, bool movedQuickly);
  void Paint(HDC dc, const Control& c, const RECT& dirty, bool onScreen);
  // The text alone, in `box` (dc's coordinates), clipped to it.
  void Text(HDC dc, const Control& c, RECT box) const;
  // A caption box shows what lies behind it, so it repaints when that changes;
  // `part`, in the changed window's client coordinates, narrows what changed.
  void InvalidateOver(HWND changed, const RECT* part = nullptr) const;

 private:
  const WindowMap& windows_;
  const Fonts& fonts_;
  Painter& painter_;
};

}  // namespace gui::win32
