#include "platform/win32/painting.h"

#include <algorithm>
#include <string>

#include "platform/win32/utf16.h"

namespace gui::win32 {

bool OffScreen::Make(HDC like, int w, int h) {
  dc.reset();  // lets go of the old bitmap before it is replaced
  width = height = 0;
  bitmap.reset(::CreateCompatibleBitmap(like, w, h));
  dc.reset(::CreateCompatibleDC(like));
  if (!bitmap || !dc) return false;
  ::SelectObject(dc.get(), bitmap.get());
  width = w;
  height = h;
  return true;
}

HDC Painter::Canvas(HDC like, int width, int height) {
  if (width > canvas_.width || height > canvas_.height) {
    if (!canvas_.Make(like, std::max(width, canvas_.width), std::max(height, canvas_.height))) return nullptr;
  }
  return canvas_.dc.get();
}

void Painter::PictureBox(HDC dc, const Control& c) {
  const int w = c.Width(), h = c.Height();
  const auto* picture = static_cast<const Win32Picture*>(c.Picture().get());
  RECT all{0, 0, w, h};
  if (!picture) {
    ::FillRect(dc, &all, face_.get());
    return;
  }
  const Dib& source = picture->dib();
  const bool scaled = c.Mode() == DisplayMode::Scaled;
  const int dw = scaled ? w : source.width(), dh = scaled ? h : source.height();
  // Background only where the picture does not reach.
  if (dw < w) {
    RECT right{dw, 0, w, h};
    ::FillRect(dc, &right, face_.get());
  }
  if (dh < h) {
    RECT below{0, dh, std::min(dw, w), h};
    ::FillRect(dc, &below, face_.get());
  }
  if (dw <= 0 || dh <= 0) return;
  const Dib* draw = &source;
  if (dw != source.width() || dh != source.height()) draw = ScaledPicture(c.Picture(), source, dw, dh);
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

const Dib* Painter::ScaledPicture(const std::shared_ptr<const DecodedPicture>& picture, const Dib& source,
                                  int width, int height) {
  // A few small pictures, or one large one: the pixels kept stay bounded.
  constexpr std::size_t kMaxEntries = 8;
  constexpr std::int64_t kMaxPixels = 8LL * 1024 * 1024;
  std::erase_if(scaled_, [](const ScaledEntry& s) { return s.source.expired(); });
  for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
    if (it->source.lock() == picture && it->width == width && it->height == height) {
      std::rotate(scaled_.begin(), it, it + 1);
      return scaled_.front().dib.get();
    }
  }
  auto dib = ScaleDib(imaging_, source, width, height);
  if (!dib) return nullptr;  // too large to hold resampled
  scaled_.insert(scaled_.begin(), {picture, width, height, std::move(dib)});
  std::int64_t pixels = 0;
  std::size_t keep = 0;
  for (; keep < scaled_.size() && keep < kMaxEntries; ++keep) {
    pixels += static_cast<std::int64_t>(scaled_[keep].width) * scaled_[keep].height;
    if (keep > 0 && pixels > kMaxPixels) break;
  }
  scaled_.resize(keep);
  return scaled_.front().dib.get();
}

void Painter::Frame(HWND hwnd, HDC dc, const Control& c) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  Brush own;
  HBRUSH back = face_.get();
  if (c.style().hasBackColour) {
    own.reset(::CreateSolidBrush(c.style().backColour));
    back = own.get();
  }
  ::FillRect(dc, &r, back);
  Selected font(dc, fonts_.For(c));
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  RECT edge = r;
  edge.top += tm.tmHeight / 2;
  ::DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  const std::wstring text = Widen(c.Text());
  // Text layout is the costly part; skip it when only the frame's inside is being drawn.
  RECT clip{}, titleBand{0, 0, r.right, tm.tmHeight}, hit{};
  if (text.empty() || (::GetClipBox(dc, &clip) != NULLREGION && !::IntersectRect(&hit, &clip, &titleBand))) return;
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  RECT title{8, 0, std::min<LONG>(8 + extent.cx + 4, r.right - 4), tm.tmHeight};
  ::FillRect(dc, &title, back);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0, 0, 0));
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &title, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

void Painter::ColourPicker(HWND hwnd, HDC dc, const Control& c, bool pressed) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  ::FillRect(dc, &r, face_.get());
  ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  RECT swatch = r;
  ::InflateRect(&swatch, -5, -5);
  Brush fill(::CreateSolidBrush(c.PickedColour()));
  ::FillRect(dc, &swatch, fill.get());
  ::FrameRect(dc, &swatch, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
  if (::GetFocus() == hwnd) {
    RECT focus = r;
    ::InflateRect(&focus, -3, -3);
    ::DrawFocusRect(dc, &focus);
  }
}

void Painter::CaptionText(HDC dc, const Control& c, RECT box) {
  SavedDc saved(dc);
  ::IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, c.TextColour());
  Selected font(dc, fonts_.For(c));
  const std::wstring text = Widen(c.Text());
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
}

// Geometry comes from the model, which the windows mirror (pending moves are
// applied before anything paints): asking Wine for every sibling's rectangle
// costs more than the drawing.
void Painter::Tree(HDC dc, const Control& c, int x, int y, RECT clip) {
  HWND hwnd = windows_.HwndOf(c);
  const RECT bounds{x, y, x + c.Width(), y + c.Height()};
  RECT visible{};
  if (!hwnd || !::IntersectRect(&visible, &bounds, &clip)) return;
  {
    SavedDc saved(dc);
    Region region(::CreateRectRgnIndirect(&visible));
    ::SelectClipRgn(dc, region.get());
    // A control whose looks are kept is drawn as the screen showed it; printing may differ.
    if (looks_.Draw(hwnd, dc, x, y)) return;
    ::SetViewportOrgEx(dc, x, y, nullptr);
    ::SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  }
  // Children are printed one by one, back to front: printing a parent does not
  // draw them here. Only borderless containers have children, so their client
  // area starts at (x, y).
  const auto& children = c.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    Tree(dc, **it, x + (*it)->Left(), y + (*it)->Top(), visible);
}

void Painter::CaptionComposite(HDC dc, const Control& c, const RECT& dirty) {
  if (c.Width() <= 0 || c.Height() <= 0 || !c.parent()) return;
  const RECT client{0, 0, c.Width(), c.Height()};
  HDC memory = Canvas(dc, client.right, client.bottom);
  if (!memory) return;
  // Only the dirty part is composed; the canvas may be larger than the box.
  SavedDc saved(memory);
  ::IntersectClipRect(memory, dirty.left, dirty.top, dirty.right, dirty.bottom);
  ::FillRect(memory, &client, face_.get());
  // What lies behind, bottom-most first (later siblings lie further back), then the text over it.
  Behind(memory, c, -c.Left(), -c.Top(), dirty, [](const Control&) { return true; });
  CaptionText(memory, c, client);
  ::BitBlt(dc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, memory, dirty.left,
           dirty.top, SRCCOPY);
}

Bytes Painter::SnapshotJpeg(const Control& area, int width, int height) {
  WindowDc screen(nullptr);
  MemoryDc memory(::CreateCompatibleDC(screen.get()));
  if (!memory) return {};
  // A picture box paints every pixel of itself; only what lies beyond it needs a background.
  const bool fill = area.kind() != Kind::PictureBox || width > area.Width() || height > area.Height();
  return EncodeJpeg(imaging_, width, height, [&](const Band& band, int top) {
    Selected s(memory.get(), band.bitmap);
    const RECT all{0, 0, band.width, band.height};
    if (fill) ::FillRect(memory.get(), &all, face_.get());
    Tree(memory.get(), area, 0, -top, all);
    // Caption boxes lying in front of the area, clipped to it.
    if (area.parent()) {
      for (const Control* over : area.parent()->children()) {
        if (over == &area) break;
        if (over->kind() != Kind::TransparentLabel) continue;
        const int left = over->Left() - area.Left(), y = over->Top() - area.Top() - top;
        SavedDc saved(memory.get());
        ::IntersectClipRect(memory.get(), 0, -top, width, height - top);
        CaptionText(memory.get(), *over, RECT{left, y, left + over->Width(), y + over->Height()});
      }
    }
    ::GdiFlush();
    return true;
  });
}

}  // namespace gui::win32
