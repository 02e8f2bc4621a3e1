#include "platform/win32/quick_caption_move.h"

namespace gui::win32 {

namespace {
RECT ToRect(const gui::Rect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }
bool OwnPainted(const Control& c) { return c.kind() == Kind::GroupFrame || c.kind() == Kind::PictureBox; }
}  // namespace

void QuickCaptionMove::SetWindow(HWND main, const Control& window, const RECT& client) {
  main_ = main;
  window_ = &window;
  client_ = client;
}

bool QuickCaptionMove::Move(const Control& c, const gui::Rect& to) {
  auto placed = placed_.find(&c);
  const bool sameSize = placed != placed_.end() && placed->second.width == to.width && placed->second.height == to.height;
  const gui::Rect from = sameSize ? placed->second : gui::Rect{};
  placed_[&c] = to;
  HWND h = windows_.HwndOf(c);
  if (!enabled_ || !sameSize || !h || c.parent() != window_ || to.width <= 0 || to.height <= 0) return false;
  RECT a = ToRect(from), b = ToRect(to), both{}, u{};
  ::UnionRect(&both, &a, &b);
  // Only what lies in the client area is ever seen.
  if (!::IntersectRect(&u, &both, &client_) || !CanMove(c, u)) return false;
  const std::vector<std::uint64_t> key = KeyBehind(c);
  if (key != backdropKey_ || !backdrop_.dc) {
    backdropKey_.clear();
    if (backdrop_.width != client_.right || backdrop_.height != client_.bottom) {
      WindowDc screen(main_);
      if (!screen || !backdrop_.Make(screen.get(), client_.right, client_.bottom)) return false;
    }
    HDC memory = backdrop_.dc.get();
    ::FillRect(memory, &client_, FaceBrush());
    painter_.Behind(memory, c, 0, 0, client_, [this](const Control& s) { return Drawn(s); });
    backdropKey_ = key;
  }

  moving_ = true;
  ::SetWindowPos(h, nullptr, to.left, to.top, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOCOPYBITS);
  moving_ = false;
  // The old and new places together, composed off-screen and shown in one blit
  // over the windows behind (a DC that does not clip the children).
  const int w = u.right - u.left, ht = u.bottom - u.top;
  {
    WindowDc screen(main_, DCX_CACHE);
    HDC canvas = screen ? painter_.Canvas(screen.get(), w, ht) : nullptr;
    if (canvas) {
      ::BitBlt(canvas, 0, 0, w, ht, backdrop_.dc.get(), u.left, u.top, SRCCOPY);
      captions_.Text(canvas, c, RECT{b.left - u.left, b.top - u.top, b.right - u.left, b.bottom - u.top});
      ::BitBlt(screen.get(), u.left, u.top, w, ht, canvas, 0, 0, SRCCOPY);
    }
  }
  ::ValidateRect(h, nullptr);
  return true;
}

// Nothing in front may overlap, and behind, only what the backdrop shows as it is.
bool QuickCaptionMove::CanMove(const Control& c, const RECT& area) {
  bool behind = false, overOurs = false;
  for (const Control* s : window_->children()) {
    if (s == &c) {
      behind = true;
      continue;
    }
    RECT r = ToRect(s->rect()), hit{};
    HWND h = windows_.HwndOf(*s);
    if (!h || !::IntersectRect(&hit, &r, &area)) continue;
    if (!behind) return false;
    // A control that drew a change without a paint message is taken again now.
    looks_.Refresh(h);
    if (!ShownAsOnScreen(*s, area)) return false;
    overOurs = true;
  }
  return overOurs;
}

// Whether the backdrop shows `c` within `area` (its parent's coordinates) as the
// screen does: our own controls draw the same off-screen, a system control only
// through the looks kept of it (printing it may differ), and whatever is hidden
// or elsewhere shows nothing.
bool QuickCaptionMove::ShownAsOnScreen(const Control& c, const RECT& area) const {
  HWND h = windows_.HwndOf(c);
  RECT r = ToRect(c.rect()), hit{};
  if (!h || !::IsWindowVisible(h) || !::IntersectRect(&hit, &r, &area) || looks_.Has(h)) return true;
  if (!OwnPainted(c)) return false;
  ::OffsetRect(&hit, -c.Left(), -c.Top());
  for (const Control* child : c.children())
    if (!ShownAsOnScreen(*child, hit)) return false;
  return true;
}

bool QuickCaptionMove::Drawn(const Control& c) const {
  return OwnPainted(c) || looks_.Has(windows_.HwndOf(c));
}

std::vector<std::uint64_t> QuickCaptionMove::KeyBehind(const Control& caption) const {
  std::vector<std::uint64_t> key{static_cast<std::uint64_t>(client_.right), static_cast<std::uint64_t>(client_.bottom),
                                 ::GetSysColor(COLOR_BTNFACE)};
  const auto& siblings = caption.parent()->children();
  for (auto it = siblings.rbegin(); it != siblings.rend() && *it != &caption; ++it)
    if (Drawn(**it)) AddKey(key, **it);
  return key;
}

void QuickCaptionMove::AddKey(std::vector<std::uint64_t>& key, const Control& c) const {
  HWND h = windows_.HwndOf(c);
  const gui::Rect& r = c.rect();
  key.insert(key.end(), {reinterpret_cast<std::uintptr_t>(&c), static_cast<std::uint64_t>(r.left) << 32 | static_cast<std::uint32_t>(r.top),
                         static_cast<std::uint64_t>(r.width) << 32 | static_cast<std::uint32_t>(r.height),
                         versions_.Of(h), looks_.Stamp(h), h && ::IsWindowVisible(h) ? 1u : 0u});
  for (const Control* child : c.children()) AddKey(key, *child);
}

}  // namespace gui::win32
