#pragma once
// A caption box moved without making anything repaint: its window is moved with
// no redraw, and what it uncovers and where it lands are drawn in one blit from
// a backdrop, an off-screen image of the parent's client area as the controls
// behind the caption draw it. Under Wine an ordinary move costs about 60
// wineserver round trips and four window repaints per step; this, about 15 and
// none. On Windows it is sound for the same reason it is exact here: it is done
// only where the backdrop shows everything as the screen does.
//
// The backdrop is kept with the key it was drawn from (every control behind
// the caption, its place, its looks version and the kept image it was drawn
// from, and the client size), so anything that changes what lies behind is a
// miss, and a new backdrop is drawn.
#include <windows.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/control.h"
#include "platform/win32/caption_box.h"
#include "platform/win32/looks_cache.h"
#include "platform/win32/looks_change.h"
#include "platform/win32/painting.h"
#include "platform/win32/window_map.h"

namespace gui::win32 {

class QuickCaptionMove {
 public:
  QuickCaptionMove(const WindowMap& windows, LooksCache& looks, const LooksVersions& versions, Painter& painter,
                   const CaptionBoxes& captions, const bool& enabled)
      : windows_(windows), looks_(looks), versions_(versions), painter_(painter), captions_(captions),
        enabled_(enabled) {}
  // The top-level window whose children the caption boxes move among.
  void SetWindow(HWND main, const Control& window, const RECT& client);
  // The caption box's place in the model changed to `to`; true when its window was
  // moved there, false when the caller must move it the ordinary way.
  bool Move(const Control& caption, const gui::Rect& to);
  // A quick move is under way: the caption's window is already shown in place.
  bool Moving() const { return moving_; }

 private:
  bool CanMove(const Control& caption, const RECT& area);
  bool ShownAsOnScreen(const Control& c, const RECT& area) const;
  bool Drawn(const Control& c) const;
  std::vector<std::uint64_t> KeyBehind(const Control& caption) const;
  void AddKey(std::vector<std::uint64_t>& key, const Control& c) const;

  const WindowMap& windows_;
  LooksCache& looks_;
  const LooksVersions& versions_;
  Painter& painter_;
  const CaptionBoxes& captions_;
  const bool& enabled_;
  HWND main_ = nullptr;
  const Control* window_ = nullptr;
  RECT client_{};
  // Where each caption box's window stands now, in its parent's coordinates.
  std::unordered_map<const Control*, gui::Rect> placed_;
  OffScreen backdrop_;
  std::vector<std::uint64_t> backdropKey_;
  bool moving_ = false;
};

}  // namespace gui::win32
