#pragma once
// What some system controls last showed on screen, kept so that a caption box in
// front of the control, and the backdrop a quick caption move draws from, show it
// as the screen does: Wine prints neither a list box's border nor its scroll bar.
// The control always paints itself; the image is only ever a copy of that.
//
// An image is taken only when the control has painted itself with nothing in
// front of it, and it stands for the control while the control's looks version
// (looks_change.h) and size are those it was taken at: anything that may change
// the control makes it stale by that alone.
#include <windows.h>

#include <cstdint>
#include <unordered_map>

#include "platform/win32/handles.h"
#include "platform/win32/looks_change.h"

namespace gui::win32 {

class LooksCache {
 public:
  explicit LooksCache(const LooksVersions& versions) : versions_(versions) {}
  // Starts keeping the looks of `hwnd`; nothing is held until it paints wholly visible.
  void Keep(HWND hwnd) { entries_[hwnd]; }
  void Drop(HWND hwnd) { entries_.erase(hwnd); }
  bool Kept(HWND hwnd) const { return entries_.count(hwnd) != 0; }
  // True when an image of `hwnd` as it looks now is held.
  bool Has(HWND hwnd) const { return Current(hwnd) != nullptr; }
  // Which image is held: a new number for every image taken, 0 for none current.
  std::uint64_t Stamp(HWND hwnd) const;
  // After the control painted itself: takes its whole window as the screen shows
  // it, if nothing covers any of it. True when a new image was taken.
  bool Capture(HWND hwnd);
  // Takes the image now when none is current and the control has nothing left to
  // paint: some controls draw a change straight away, without a paint message.
  bool Refresh(HWND hwnd);
  // Draws the whole window's image with its top-left at (x, y); false when none is current.
  bool Draw(HWND hwnd, HDC dc, int x, int y) const;

 private:
  struct Image {
    Bitmap bitmap;
    int width = 0, height = 0;
    std::uint64_t version = 0, stamp = 0;  // stamp 0: nothing taken yet
  };
  const Image* Current(HWND hwnd) const;
  const LooksVersions& versions_;
  std::unordered_map<HWND, Image> entries_;
  std::uint64_t taken_ = 0;
  // Kept: making a memory DC for every capture or draw costs more than the blit.
  mutable MemoryDc source_;
};

}  // namespace gui::win32
