#pragma once
// What some system controls last showed on screen, kept so they can be shown
// again without painting themselves. A list box's border and scroll bar take
// Wine several milliseconds to draw, and Wine prints neither, so a caption
// moving over the list would otherwise have it repaint on every step, and the
// caption's backdrop would not show the list as it is.
#include <windows.h>

#include <unordered_map>

#include "platform/win32/handles.h"

namespace gui::win32 {

class LooksCache {
 public:
  // Starts keeping the looks of `hwnd`; nothing is held until it paints wholly visible.
  void Keep(HWND hwnd) { entries_[hwnd]; }
  void Drop(HWND hwnd) { entries_.erase(hwnd); }
  bool Kept(HWND hwnd) const { return entries_.count(hwnd) != 0; }
  // True when an image of `hwnd` as it looks now is held.
  bool Has(HWND hwnd) const;
  // After the control painted itself: takes its whole window as the screen shows
  // it, if nothing covers any of it. True when a new image was taken.
  bool Capture(HWND hwnd);
  // The control's looks may have changed; true when an image was dropped.
  bool Forget(HWND hwnd);
  // Takes the image now when none is held and the control has nothing left to
  // paint: some controls draw a change straight away, without a paint message.
  // True when a new image was taken.
  bool Refresh(HWND hwnd);
  // Answers WM_PAINT or WM_NCPAINT from the image; false when none is held.
  bool Paint(HWND hwnd, UINT msg);
  // Draws the whole window's image with its top-left at (x, y); false when none is held.
  bool Draw(HWND hwnd, HDC dc, int x, int y) const;

 private:
  struct Image {
    Bitmap bitmap;
    int width = 0, height = 0;
    bool valid = false;
  };
  const Image* Current(HWND hwnd) const;
  std::unordered_map<HWND, Image> entries_;
  // Kept: making a memory DC for every capture or draw costs more than the blit.
  mutable MemoryDc source_;
};

// Messages after which a control looks as it did before: painting, printing,
// questions and moves.
bool LeavesLooks(UINT msg);

}  // namespace gui::win32
