/*
 * Keeps, checks and draws copies of what kept controls showed on screen. Capture copies a window's
 * pixels from a window DC clipped by its siblings into that window's bitmap, recording the
 * window's looks version and a fresh stamp. Current accepts the image only while that version and
 * the window's present size still match, and Has, Stamp and Draw all go through it. Refresh calls
 * Capture only for a kept window with no current image and no paint pending. Capture and Draw
 * share one memory DC, made when first needed.
 */
#include "platform/win32/looks_cache.h"

namespace gui::win32 {

namespace {
SIZE WindowSize(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}
}  // namespace

// Null for a window never kept, one with nothing taken, one whose version moved on, or one resized
// since.
const LooksCache::Image* LooksCache::Current(HWND hwnd) const {
  auto it = entries_.find(hwnd);
  if (it == entries_.end() || it->second.stamp == 0 || it->second.version != versions_.Of(hwnd)) return nullptr;
  const SIZE size = WindowSize(hwnd);
  return size.cx == it->second.width && size.cy == it->second.height ? &it->second : nullptr;
}

std::uint64_t LooksCache::Stamp(HWND hwnd) const {
  const Image* image = Current(hwnd);
  return image ? image->stamp : 0;
}

bool LooksCache::Capture(HWND hwnd) {
  auto it = entries_.find(hwnd);
  if (it == entries_.end()) return false;
  Image& image = it->second;
  const SIZE size = WindowSize(hwnd);
  if (size.cx <= 0 || size.cy <= 0 || !::IsWindowVisible(hwnd)) return false;
  // Only a window nothing covers shows all of itself: its visible region is then
  // its whole rectangle. A covered one keeps what was taken before, which still
  // stands for it as long as its version has not moved on.
  WindowDc screen(hwnd, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
  RECT visible{};
  if (!screen || ::GetClipBox(screen.get(), &visible) != SIMPLEREGION || visible.left != 0 || visible.top != 0 ||
      visible.right != size.cx || visible.bottom != size.cy)
    return false;
  // The stamp is cleared before the new bitmap is made, so if making it or the copy fails, nothing
  // passes as current.
  if (!image.bitmap || image.width != size.cx || image.height != size.cy) {
    image.stamp = 0;
    image.bitmap.reset(::CreateCompatibleBitmap(screen.get(), size.cx, size.cy));
    image.width = size.cx;
    image.height = size.cy;
  }
  if (!source_) source_.reset(::CreateCompatibleDC(nullptr));
  if (!image.bitmap || !source_) return false;
  Selected into(source_.get(), image.bitmap.get());
  if (!::BitBlt(source_.get(), 0, 0, size.cx, size.cy, screen.get(), 0, 0, SRCCOPY)) {
    image.stamp = 0;
    return false;
  }
  image.version = versions_.Of(hwnd);
  // Pre-incremented, so the first image gets 1 and 0 keeps meaning none.
  image.stamp = ++taken_;
  return true;
}

bool LooksCache::Refresh(HWND hwnd) {
  // A nonzero update rectangle means a paint is still pending and the screen may not show the
  // control's state yet, so nothing is taken.
  if (!Kept(hwnd) || Current(hwnd) || ::GetUpdateRect(hwnd, nullptr, FALSE)) return false;
  return Capture(hwnd);
}

bool LooksCache::Draw(HWND hwnd, HDC dc, int x, int y) const {
  const Image* image = Current(hwnd);
  if (!image) return false;
  if (!source_) source_.reset(::CreateCompatibleDC(nullptr));
  if (!source_) return false;
  Selected from(source_.get(), image->bitmap.get());
  return ::BitBlt(dc, x, y, image->width, image->height, source_.get(), 0, 0, SRCCOPY) != FALSE;
}

}  // namespace gui::win32
