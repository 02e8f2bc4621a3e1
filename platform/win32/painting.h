#pragma once
// Everything the run time draws itself: its own controls, the caption box's
// composite of what lies behind it, and the off-screen snapshot. One painter
// for screen, print and snapshot.
#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/control.h"
#include "platform/win32/fonts.h"
#include "platform/win32/handles.h"
#include "platform/win32/looks_cache.h"
#include "platform/win32/pictures.h"
#include "platform/win32/window_map.h"

namespace gui::win32 {

// WM_NCPAINT, WM_ERASEBKGND, WM_PAINT and WM_PRINTCLIENT for a borderless window
// that draws all of itself with paint(dc, dirty, onScreen); nullopt for any other message.
template <typename Paint>
std::optional<LRESULT> PaintMessage(HWND hwnd, UINT msg, WPARAM wp, Paint&& paint) {
  switch (msg) {
    case WM_NCPAINT:
      return 0;  // no border: there is nothing outside the client area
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

// A bitmap kept selected into a memory DC of its own, made once and drawn into many times.
struct OffScreen {
  bool Make(HDC like, int width, int height);
  Bitmap bitmap;
  MemoryDc dc;  // declared after the bitmap, so it goes first and lets go of it
  int width = 0, height = 0;
};

class Painter {
 public:
  Painter(const WindowMap& windows, const Fonts& fonts, const Imaging& imaging, const LooksCache& looks)
      : windows_(windows), fonts_(fonts), imaging_(imaging), looks_(looks), face_(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE))) {}

  void PictureBox(HDC dc, const Control& c);
  void Frame(HWND hwnd, HDC dc, const Control& c);
  void ColourPicker(HWND hwnd, HDC dc, const Control& c, bool pressed);
  void CaptionText(HDC dc, const Control& c, RECT box);
  // The caption box on screen: what lies behind it, then its text, in one blit.
  void CaptionComposite(HDC dc, const Control& c, const RECT& dirty);
  // What lies behind `c` among its siblings, bottom-most first, drawn into dc with
  // the parent's origin at (x, y) and clipped to `clip`; only the siblings `take` accepts.
  template <typename Take>
  void Behind(HDC dc, const Control& c, int x, int y, RECT clip, Take&& take) {
    const auto& siblings = c.parent()->children();
    for (auto it = siblings.rbegin(); it != siblings.rend() && *it != &c; ++it)
      if (take(**it)) Tree(dc, **it, x + (*it)->Left(), y + (*it)->Top(), clip);
  }
  HBRUSH FaceBrush() const { return face_.get(); }
  // Scratch of at least width x height to compose in off-screen, kept between uses:
  // making memory DCs and bitmaps costs more than most of what is drawn in them.
  HDC Canvas(HDC like, int width, int height);
  // `area` drawn off-screen at width x height, with the caption boxes in front of
  // it, clipped, and encoded as JPEG a band of rows at a time; empty on failure.
  Bytes SnapshotJpeg(const Control& area, int width, int height);

 private:
  // Prints a control and its children into dc at (x, y), clipped to `clip`.
  void Tree(HDC dc, const Control& c, int x, int y, RECT clip);

  const WindowMap& windows_;
  const Fonts& fonts_;
  const Imaging& imaging_;
  const LooksCache& looks_;
  Brush face_;
  OffScreen canvas_;
  MemoryDc source_;  // pictures are selected into it to be drawn from
  // Pictures resampled to the sizes they were shown at, most recent first, so
  // switching back and forth between pictures does not resample each time.
  const Dib* ScaledPicture(const std::shared_ptr<const DecodedPicture>& picture, const Dib& source, int width,
                           int height);
  struct ScaledEntry {
    // Watched, not just pointed at: a new picture may reuse a freed one's address.
    std::weak_ptr<const DecodedPicture> source;
    int width = 0, height = 0;
    std::unique_ptr<Dib> dib;
  };
  std::vector<ScaledEntry> scaled_;
};

}  // namespace gui::win32
