/*
 * Paints picture boxes and passes shell file drops to the control each window is bound to. Paint
 * fills the box with the face colour where the picture does not reach, then copies the picture
 * from a kept memory DC. A scaled picture comes from the resampled copy that scaled_ holds, or is
 * stretched by GDI when none is given.
 */
#include "platform/win32/picture_box.h"

#include <algorithm>

#include "platform/win32/drops.h"
#include "platform/win32/painting.h"
#include "platform/win32/utf16.h"

namespace gui::win32 {

void PictureBoxes::BindDropTarget(HWND hwnd, Control& target) {
  AcceptDrops(hwnd);
  dropTargets_[hwnd] = &target;
}

std::optional<LRESULT> PictureBoxes::Message(HWND hwnd, UINT msg, WPARAM wp) {
  if (msg != WM_DROPFILES) return std::nullopt;
  const std::optional<std::wstring> path = FirstDroppedFile(reinterpret_cast<HDROP>(wp));
  auto it = dropTargets_.find(hwnd);
  // WM_DROPFILES is answered with 0 even when no file was read or no target is bound.
  if (path && it != dropTargets_.end()) it->second->RaiseGotFile(Narrow(*path));
  return 0;
}

void PictureBoxes::Paint(HDC dc, const Control& c) {
  const int w = c.Width(), h = c.Height();
  const auto* picture = static_cast<const Win32Picture*>(c.Picture().get());
  RECT all{0, 0, w, h};
  if (!picture) {
    ::FillRect(dc, &all, FaceBrush());
    return;
  }
  const Dib& source = picture->dib();
  const bool scaled = c.Mode() == DisplayMode::Scaled;
  // Unscaled, a 150 x 80 picture in a 200 x 100 box fills a right strip from x 150 to 200, full
  // height, and a lower strip 150 wide from y 80 to 100.
  const int dw = scaled ? w : source.width(), dh = scaled ? h : source.height();
  // Background only where the picture does not reach.
  if (dw < w) {
    RECT right{dw, 0, w, h};
    ::FillRect(dc, &right, FaceBrush());
  }
  if (dh < h) {
    // Only as wide as the picture, since the right strip already covers the rest.
    RECT below{0, dh, std::min(dw, w), h};
    ::FillRect(dc, &below, FaceBrush());
  }
  if (dw <= 0 || dh <= 0) return;
  const Dib* draw = &source;
  // Null here means no resampled copy, which sends drawing to the stretch below.
  if (dw != source.width() || dh != source.height()) draw = scaled_.Get(c.Picture(), source, dw, dh);
  if (!source_) source_.reset(::CreateCompatibleDC(nullptr));
  HDC memory = source_.get();
  if (!memory) return;
  if (draw) {
    Selected s(memory, draw->bitmap());
    ::BitBlt(dc, 0, 0, dw, dh, memory, 0, 0, SRCCOPY);
  } else {
    // Too large to hold resampled: let GDI stretch just what is painted.
    Selected s(memory, source.bitmap());
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchBlt(dc, 0, 0, dw, dh, memory, 0, 0, source.width(), source.height(), SRCCOPY);
  }
}

}  // namespace gui::win32
