#pragma once
// Drawing shared by every kind the run time paints itself: the message plumbing
// of a borderless window that draws all of itself, and printing controls into
// an off-screen bitmap, which is how a caption box shows what lies behind it
// and how a snapshot is drawn.
#include <windows.h>

#include <optional>

#include "platform/control.h"
#include "platform/win32/handles.h"
#include "platform/win32/looks_cache.h"
#include "platform/win32/window_map.h"

namespace gui::win32 {

// WM_NCPAINT, WM_ERASEBKGND, WM_PAINT and WM_PRINTCLIENT for a borderless window
// that draws all of itself with paint(dc, dirty, onScreen); nullopt for any other
// message. Its frame paint is skipped (it has none) when `skipFrame` says so.
template <typename Paint>
std::optional<LRESULT> PaintMessage(HWND hwnd, UINT msg, WPARAM wp, bool skipFrame, Paint&& paint) {
  switch (msg) {
    case WM_NCPAINT:
      if (skipFrame) return 0;
      return std::nullopt;
    case WM_ERASEBKGND:
      return 1;  // painting covers it all; erasing first would flicker
    case WM_PAINT: {
      PaintDc dc(hwnd);
      paint(dc.get(), dc.ps().rcPaint, true);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT all{};
      ::GetClientRect(hwnd, &all);
      paint(reinterpret_cast<HDC>(wp), all, false);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

// The system's face colour, taken when painting and never kept: the user may
// change the system's colours while the program runs.
inline HBRUSH FaceBrush() { return ::GetSysColorBrush(COLOR_BTNFACE); }

// A bitmap kept selected into a memory DC of its own, made once and drawn into many times.
struct OffScreen {
  bool Make(HDC like, int width, int height);
  Bitmap bitmap;
  MemoryDc dc;  // declared after the bitmap, so it goes first and lets go of it
  int width = 0, height = 0;
};

class Painter {
 public:
  Painter(const WindowMap& windows, const LooksCache& looks) : windows_(windows), looks_(looks) {}

  // What lies behind `c` among its siblings, bottom-most first, drawn into dc with
  // the parent's origin at (x, y) and clipped to `clip`; only the siblings `take` accepts.
  template <typename Take>
  void Behind(HDC dc, const Control& c, int x, int y, RECT clip, Take&& take) {
    const auto& siblings = c.parent()->children();
    for (auto it = siblings.rbegin(); it != siblings.rend() && *it != &c; ++it)
      if (take(**it)) Tree(dc, **it, x + (*it)->Left(), y + (*it)->Top(), clip);
  }
  // Prints a control and its children into dc at (x, y), clipped to `clip`.
  void Tree(HDC dc, const Control& c, int x, int y, RECT clip);
  // Scratch of at least width x height to compose in off-screen, kept between uses:
  // making memory DCs and bitmaps costs more than most of what is drawn in them.
  HDC Canvas(HDC like, int width, int height);

 private:
  const WindowMap& windows_;
  const LooksCache& looks_;
  OffScreen canvas_;
};

}  // namespace gui::win32
