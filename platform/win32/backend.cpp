#include "platform/win32/backend.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "platform/win32/dialogs.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/utf16.h"

namespace gui::win32 {

Win32Backend::Win32Backend(Control& window, const Imaging& imaging) : window_(window), imaging_(imaging) {}

Win32Backend::~Win32Backend() {
  if (main_ && ::IsWindow(main_)) ::DestroyWindow(main_);
}

void Win32Backend::RegisterClasses(const CreateArgs& args) {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES;
  ::InitCommonControlsEx(&icc);
  if (args.iconId) {
    icon_.reset(static_cast<HICON>(
        ::LoadImageW(args.instance, MAKEINTRESOURCEW(args.iconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    smallIcon_.reset(static_cast<HICON>(::LoadImageW(args.instance, MAKEINTRESOURCEW(args.iconId), IMAGE_ICON,
                                                     ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), 0)));
  }
  HCURSOR arrow = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  for (OwnClass own : kOwnClasses) {
    std::wstring& name = classNames_[static_cast<std::size_t>(own)];
    name = std::wstring(args.classPrefix) + OwnClassSuffix(own);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Win32Backend::WndProc;
    wc.hInstance = args.instance;
    wc.hCursor = own == OwnClass::Caption ? ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32646)) : arrow;  // the move cursor
    if (own == OwnClass::Main) {
      wc.hIcon = icon_.get();
      wc.hIconSm = smallIcon_.get();
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    }
    wc.lpszClassName = name.c_str();
    if (ATOM atom = ::RegisterClassExW(&wc)) classes_.emplace_back(WindowClassValue{atom, args.instance});
  }
}

bool Win32Backend::Create(const CreateArgs& args) {
  RegisterClasses(args);
  window_.SetBackend(this);
  // The window's own font is its controls' default; without one, the system's.
  fonts_.SetDefault(window_.Font().setting.faceName ? &window_.Font() : nullptr);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_CONTROLPARENT;
  RECT need{0, 0, args.minClientWidth, args.minClientHeight};
  ::AdjustWindowRectEx(&need, style, FALSE, exStyle);
  const int width = std::max(window_.Width(), static_cast<int>(need.right - need.left));
  const int height = std::max(window_.Height(), static_cast<int>(need.bottom - need.top));
  main_ = ::CreateWindowExW(exStyle, classNames_[static_cast<std::size_t>(OwnClass::Main)].c_str(),
                            Widen(window_.Text()).c_str(), style, window_.Left(), window_.Top(), width, height,
                            nullptr, nullptr, args.instance, this);
  if (!main_) return false;
  windows_.Add(window_, main_);
  ::GetClientRect(main_, &clientRect_);  // fixed: the window has no sizing border
  if (!CreateTree(args.instance, window_)) return false;

  window_.RaiseCreated();
  ::ShowWindow(main_, args.show);
  ::UpdateWindow(main_);
  return true;
}

// Parents before children; siblings then stacked front to back as the tree
// lists them (Wine puts a later child below earlier ones, Windows above).
bool Win32Backend::CreateTree(HINSTANCE instance, Control& parent) {
  for (Control* child : parent.children()) {
    child->SetBackend(this);
    if (!CreateControl(instance, *child)) return false;
  }
  HWND above = HWND_TOP;
  for (Control* child : parent.children()) {
    HWND h = HwndOf(*child);
    if (!h) continue;
    ::SetWindowPos(h, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = h;
  }
  for (Control* child : parent.children())
    if (!CreateTree(instance, *child)) return false;
  return true;
}

bool Win32Backend::CreateControl(HINSTANCE instance, Control& c) {
  const WindowKind kind = WindowKindOf(c);
  if (!kind.systemClass && kind.own == OwnClass::None) return true;  // no window of its own
  const wchar_t* cls = kind.systemClass ? kind.systemClass : classNames_[static_cast<std::size_t>(kind.own)].c_str();
  const gui::Rect& r = c.rect();
  HWND h = ::CreateWindowExW(kind.exStyle, cls, Widen(c.Text()).c_str(),
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.style, r.left, r.top, r.width, r.height,
                             HwndOf(*c.parent()), nullptr, instance, this);
  if (!h) return false;
  windows_.Add(c, h);
  if (c.Font().setting.faceName) fonts_.Rebuild(c);
  ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.For(c)), FALSE);
  FillWindow(c, h);
  // Watched from here on: filling it before any caption is shown needs no caption refreshed.
  if (kind.keepLooks) looks_.Keep(h);
  if (kind.systemClass)
    ::SetWindowSubclass(h, &Win32Backend::SystemControlProc, 0, reinterpret_cast<DWORD_PTR>(this));
  return true;
}

NativeHandle Win32Backend::HandleOf(const Control& c) const { return reinterpret_cast<NativeHandle>(HwndOf(c)); }

void Win32Backend::PropertyWritten(Control& c, Prop prop) {
  HWND h = HwndOf(c);
  if (!h) return;
  switch (prop) {
    case Prop::Text: {
      const std::wstring text = Widen(c.Text());
      ++suppressEvents_;
      ::SetWindowTextW(h, text.c_str());
      --suppressEvents_;
      // A box the user is typing in gets the whole new text selected, so typing replaces it.
      if (c.kind() == Kind::Edit && ::GetFocus() == h) ::SendMessageW(h, EM_SETSEL, 0, -1);
      if (c.kind() == Kind::TransparentLabel || c.kind() == Kind::GroupFrame) ::InvalidateRect(h, nullptr, FALSE);
      break;
    }
    case Prop::Rect:
      if (std::find(pendingGeometry_.begin(), pendingGeometry_.end(), &c) == pendingGeometry_.end())
        pendingGeometry_.push_back(&c);
      if (dispatchDepth_ == 0) FlushGeometry();
      return;
    case Prop::Font:
      fonts_.Rebuild(c);
      ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.For(c)), TRUE);
      ::InvalidateRect(h, nullptr, FALSE);
      break;
    case Prop::TextColour:
    case Prop::Picture:
    case Prop::DisplayMode:
      ::InvalidateRect(h, nullptr, FALSE);
      break;
    case Prop::Position:
      ::SendMessageW(h, TBM_SETPOS, TRUE, c.Position());
      break;
    case Prop::Checked:
      ::SendMessageW(h, BM_SETCHECK, c.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
  }
  if (c.kind() != Kind::TransparentLabel) InvalidateCaptionsOver(h);
}

void Win32Backend::FlushGeometry() {
  while (!pendingGeometry_.empty()) {
    Control* c = pendingGeometry_.front();
    pendingGeometry_.erase(pendingGeometry_.begin());
    HWND h = HwndOf(*c);
    if (!h) continue;
    const gui::Rect& r = c->rect();
    if (c->kind() == Kind::TransparentLabel) {
      auto placed = placed_.find(c);
      const bool moved = placed != placed_.end() && placed->second.width == r.width &&
                         placed->second.height == r.height && MoveCaptionQuickly(*c, placed->second, r);
      placed_[c] = r;
      if (moved) continue;
    } else {
      InvalidateCaptionsOver(h);
    }
    ::SetWindowPos(h, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    ::InvalidateRect(h, nullptr, FALSE);
    if (c->kind() != Kind::TransparentLabel) InvalidateCaptionsOver(h);
  }
}

namespace {
bool OwnPainted(const Control& c) { return c.kind() == Kind::GroupFrame || c.kind() == Kind::PictureBox; }

bool HasFrame(HWND hwnd) {
  RECT window{}, client{};
  ::GetWindowRect(hwnd, &window);
  ::GetClientRect(hwnd, &client);
  return window.right - window.left != client.right || window.bottom - window.top != client.bottom;
}

RECT ToRect(const gui::Rect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }
}  // namespace

bool Win32Backend::MoveCaptionQuickly(const Control& c, const gui::Rect& from, const gui::Rect& to) {
  HWND h = HwndOf(c);
  if (c.parent() != &window_ || !h || to.width <= 0 || to.height <= 0) return false;
  RECT a = ToRect(from), b = ToRect(to), both{}, u{};
  ::UnionRect(&both, &a, &b);
  // Only what lies in the client area is ever seen.
  if (!::IntersectRect(&u, &both, &clientRect_)) return false;
  // Nothing in front may overlap, and behind, only what the backdrop shows as it is.
  bool behind = false, overOurs = false;
  for (const Control* s : window_.children()) {
    if (s == &c) {
      behind = true;
      continue;
    }
    RECT r = ToRect(s->rect()), hit{};
    if (!HwndOf(*s) || !::IntersectRect(&hit, &r, &u)) continue;
    if (!behind) return false;
    // A control that drew a change without a paint message is taken again now.
    if (looks_.Refresh(HwndOf(*s))) backdrop_.valid = false;
    if (!ShownAsOnScreen(*s, u)) return false;
    overOurs = true;
  }
  if (!overOurs || (!backdrop_.valid && !RenderBackdrop(c))) return false;

  movingQuickly_ = true;
  ::SetWindowPos(h, nullptr, to.left, to.top, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOCOPYBITS);
  movingQuickly_ = false;
  // The old and new places together, composed off-screen and shown in one blit
  // over the windows behind (a DC that does not clip the children).
  const int w = u.right - u.left, ht = u.bottom - u.top;
  {
    WindowDc screen(main_, DCX_CACHE);
    HDC canvas = screen ? painter_.Canvas(screen.get(), w, ht) : nullptr;
    if (canvas) {
      ::BitBlt(canvas, 0, 0, w, ht, backdrop_.image.dc.get(), u.left, u.top, SRCCOPY);
      painter_.CaptionText(canvas, c, RECT{b.left - u.left, b.top - u.top, b.right - u.left, b.bottom - u.top});
      ::BitBlt(screen.get(), u.left, u.top, w, ht, canvas, 0, 0, SRCCOPY);
    }
  }
  ::ValidateRect(h, nullptr);
  return true;
}

// Whether the backdrop shows `c` within `area` (its parent's coordinates) as the
// screen does: our own controls draw the same off-screen, a system control only
// through the looks kept of it (printing it may differ), and whatever is hidden
// or elsewhere shows nothing.
bool Win32Backend::ShownAsOnScreen(const Control& c, const RECT& area) const {
  HWND h = HwndOf(c);
  RECT r = ToRect(c.rect()), hit{};
  if (!h || !::IsWindowVisible(h) || !::IntersectRect(&hit, &r, &area) || looks_.Has(h)) return true;
  if (!OwnPainted(c)) return false;
  ::OffsetRect(&hit, -c.Left(), -c.Top());
  for (const Control* child : c.children())
    if (!ShownAsOnScreen(*child, hit)) return false;
  return true;
}

bool Win32Backend::RenderBackdrop(const Control& caption) {
  const RECT& client = clientRect_;
  if (backdrop_.image.width != client.right || backdrop_.image.height != client.bottom) {
    WindowDc screen(main_);
    if (!screen || !backdrop_.image.Make(screen.get(), client.right, client.bottom)) return false;
  }
  HDC memory = backdrop_.image.dc.get();
  ::FillRect(memory, &client, painter_.FaceBrush());
  painter_.Behind(memory, caption, 0, 0, client,
                  [this](const Control& s) { return OwnPainted(s) || looks_.Has(HwndOf(s)); });
  backdrop_.valid = true;
  return true;
}

void Win32Backend::Repaint(HWND hwnd) {
  ::InvalidateRect(hwnd, nullptr, FALSE);
  InvalidateCaptionsOver(hwnd);
}

void Win32Backend::InvalidateCaptionsOver(HWND changed, const RECT* part) {
  // A caption box shows what lies behind it, so it repaints when that changes.
  backdrop_.valid = false;
  RECT changedRect{};
  if (part) {
    changedRect = *part;
    ::MapWindowPoints(changed, HWND_DESKTOP, reinterpret_cast<POINT*>(&changedRect), 2);
  } else {
    ::GetWindowRect(changed, &changedRect);
  }
  windows_.ForEach([&](const Control& control, HWND hwnd) {
    if (control.kind() != Kind::TransparentLabel || hwnd == changed) return;
    RECT caption{}, overlap{};
    ::GetWindowRect(hwnd, &caption);
    if (::IntersectRect(&overlap, &caption, &changedRect)) ::InvalidateRect(hwnd, nullptr, FALSE);
  });
}

bool Win32Backend::BindDropTarget(Control& target, NativeHandle window) {
  HWND h = reinterpret_cast<HWND>(window);
  if (!h || !::IsWindow(h)) return false;
  // What DragAcceptFiles does, without loading the shell at start-up.
  ::SetWindowLongPtrW(h, GWL_EXSTYLE, ::GetWindowLongPtrW(h, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
  dropTargets_[h] = &target;
  return true;
}

bool Win32Backend::ShowFontDialog(Control&, FontChoice& choice) { return ChooseFontDialog(main_, choice); }

void Win32Backend::PickColour(Control& c) {
  const std::optional<COLORREF> picked = ChooseColourDialog(main_, c.PickedColour());
  if (!picked) return;
  Repaint(HwndOf(c));
  c.UserPickedColour(*picked);
}

Bytes Win32Backend::SnapshotJpeg(HWND area, int width, int height) {
  FlushGeometry();
  const Control* c = ControlOf(area);
  return c ? painter_.SnapshotJpeg(*c, width, height) : Bytes{};
}

LRESULT CALLBACK Win32Backend::SystemControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                                 DWORD_PTR data) {
  if (msg == WM_NCDESTROY) {
    // System controls never pass through WndProc: forget them here.
    reinterpret_cast<Win32Backend*>(data)->windows_.Remove(hwnd);
    reinterpret_cast<Win32Backend*>(data)->looks_.Drop(hwnd);
    ::RemoveWindowSubclass(hwnd, &Win32Backend::SystemControlProc, id);
    return ::DefSubclassProc(hwnd, msg, wp, lp);
  }
  auto* self = reinterpret_cast<Win32Backend*>(data);
  // A control with no border or scroll bar has nothing outside its client area,
  // yet the default frame painting costs Wine about a millisecond a window.
  if (msg == WM_NCPAINT && !HasFrame(hwnd)) return 0;
  const bool kept = self->looks_.Kept(hwnd);
  if (kept) {
    if (msg == WM_PAINT || msg == WM_NCPAINT) {
      // Shown again as it was: nothing under a caption changes.
      if (self->looks_.Paint(hwnd, msg)) return 0;
    } else if (!LeavesLooks(msg) && self->looks_.Forget(hwnd)) {
      self->backdrop_.valid = false;
    }
  }
  // A repaint changes nothing under a caption unless what it repaints lies there:
  // the strip a moving caption uncovers does not call for the caption again.
  RECT dirty{};
  const bool painting = msg == WM_PAINT;
  if (painting && !::GetUpdateRect(hwnd, &dirty, FALSE)) return ::DefSubclassProc(hwnd, msg, wp, lp);
  const LRESULT result = ::DefSubclassProc(hwnd, msg, wp, lp);
  if (kept && painting && self->looks_.Capture(hwnd)) self->backdrop_.valid = false;
  if (MayChangeLooks(msg, wp)) self->InvalidateCaptionsOver(hwnd, painting ? &dirty : nullptr);
  return result;
}

LRESULT CALLBACK Win32Backend::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Backend*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCDESTROY) {
    // Nothing may reach the backend through this window once it is gone.
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (self) {
      self->windows_.Remove(hwnd);
      self->dropTargets_.erase(hwnd);
      if (hwnd == self->main_) self->main_ = nullptr;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
  Control* c = self ? self->ControlOf(hwnd) : nullptr;
  if (!c) return ::DefWindowProcW(hwnd, msg, wp, lp);
  ++self->dispatchDepth_;
  const LRESULT result = self->Handle(hwnd, *c, msg, wp, lp);
  if (--self->dispatchDepth_ == 0 && !self->pendingGeometry_.empty()) self->FlushGeometry();
  return result;
}

// Notifications go back to the control that sent them, whichever container
// receives them, so no frame swallows its children's.
bool Win32Backend::RouteNotification(UINT msg, WPARAM wp, LPARAM lp) {
  HWND from = reinterpret_cast<HWND>(lp);
  Control* sender = from ? ControlOf(from) : nullptr;
  if (!sender) return false;
  const WindowKind kind = WindowKindOf(*sender);
  if (!kind.notify) return false;
  // A write the program makes is mirrored, not reported back as the user's.
  if (suppressEvents_ == 0) kind.notify(*sender, from, msg, wp);
  return true;
}

LRESULT Win32Backend::Handle(HWND hwnd, Control& c, UINT msg, WPARAM wp, LPARAM lp) {
  if ((msg == WM_COMMAND || msg == WM_HSCROLL || msg == WM_VSCROLL) && lp && RouteNotification(msg, wp, lp)) return 0;
  if (msg == WM_GETFONT && c.kind() != Kind::Window) return reinterpret_cast<LRESULT>(fonts_.For(c));
  std::optional<LRESULT> handled;
  switch (c.kind()) {
    case Kind::Window:
      handled = OnMainWindow(c, msg, wp, lp);
      break;
    case Kind::PictureBox:
      handled = OnPictureBox(hwnd, msg, wp);
      if (!handled)
        handled = PaintMessage(hwnd, msg, wp, [&](HDC dc, const RECT&, bool) { painter_.PictureBox(dc, c); });
      break;
    case Kind::GroupFrame:
      handled = PaintMessage(hwnd, msg, wp, [&](HDC dc, const RECT&, bool) { painter_.Frame(hwnd, dc, c); });
      break;
    case Kind::TransparentLabel:
      handled = OnCaption(hwnd, c, msg, wp, lp);
      // On screen it shows what lies behind it; printed, only its text.
      if (!handled)
        handled = PaintMessage(hwnd, msg, wp, [&](HDC dc, const RECT& dirty, bool onScreen) {
          if (onScreen) {
            painter_.CaptionComposite(dc, c, dirty);
          } else {
            painter_.CaptionText(dc, c, RECT{0, 0, c.Width(), c.Height()});
          }
        });
      break;
    case Kind::ColourPicker:
      handled = OnColourPicker(hwnd, c, msg, wp, lp);
      if (!handled)
        handled = PaintMessage(hwnd, msg, wp, [&](HDC dc, const RECT&, bool) {
          painter_.ColourPicker(hwnd, dc, c, colourPickerPressed_);
        });
      break;
    default:
      break;
  }
  return handled ? *handled : ::DefWindowProcW(hwnd, msg, wp, lp);
}

std::optional<LRESULT> Win32Backend::OnMainWindow(Control& c, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      // A child's move leaves the parent invalid where the children behind it
      // show; it clips its children, so painting there draws nothing at all.
      if (!UpdateLiesUnderChildren(c)) return std::nullopt;
      ::ValidateRect(main_, nullptr);
      return 0;
    case WM_MOUSEMOVE:
      c.RaiseMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<int>(wp));
      return 0;
    case WM_LBUTTONUP:
      c.RaiseLeftButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<int>(wp));
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return std::nullopt;
  }
}

bool Win32Backend::UpdateLiesUnderChildren(const Control& window) const {
  Region update(::CreateRectRgn(0, 0, 0, 0));
  // With nothing invalid inside the client area, what is left to paint is the
  // frame: that is the default painting's to do.
  const int inside = update ? ::GetUpdateRgn(main_, update.get(), FALSE) : ERROR;
  if (inside == ERROR || inside == NULLREGION) return false;
  for (const Control* child : window.children()) {
    HWND h = HwndOf(*child);
    if (!h || !::IsWindowVisible(h)) continue;
    const RECT r = ToRect(child->rect());
    Region covered(::CreateRectRgnIndirect(&r));
    if (!covered || ::CombineRgn(update.get(), update.get(), covered.get(), RGN_DIFF) == NULLREGION) return true;
  }
  return false;
}

std::optional<LRESULT> Win32Backend::OnPictureBox(HWND hwnd, UINT msg, WPARAM wp) {
  if (msg != WM_DROPFILES) return std::nullopt;
  Drop drop(reinterpret_cast<HDROP>(wp));
  auto it = dropTargets_.find(hwnd);
  // Several files at once: the first one counts.
  static const auto queryFile = LateBound<decltype(&::DragQueryFileW)>(L"shell32.dll", "DragQueryFileW");
  if (it == dropTargets_.end() || !queryFile || queryFile(drop.get(), 0xFFFFFFFF, nullptr, 0) == 0) return 0;
  const UINT length = queryFile(drop.get(), 0, nullptr, 0);
  std::wstring path(length + 1, L'\0');
  queryFile(drop.get(), 0, path.data(), length + 1);
  path.resize(length);
  Control* target = it->second;
  drop.reset();
  target->RaiseGotFile(Narrow(path));
  return 0;
}

std::optional<LRESULT> Win32Backend::OnCaption(HWND hwnd, Control& c, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOVE:
      if (!movingQuickly_) ::InvalidateRect(hwnd, nullptr, FALSE);
      return std::nullopt;
    case WM_LBUTTONDOWN:
      c.RaiseLeftButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<int>(wp));
      return 0;
    default:
      return std::nullopt;
  }
}

std::optional<LRESULT> Win32Backend::OnColourPicker(HWND hwnd, Control& c, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Repaint(hwnd);
      return std::nullopt;
    case WM_GETDLGCODE:
      return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
      ::SetFocus(hwnd);
      ::SetCapture(hwnd);
      colourPickerPressed_ = true;
      Repaint(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      if (!colourPickerPressed_) return 0;
      colourPickerPressed_ = false;
      ::ReleaseCapture();
      Repaint(hwnd);
      RECT r{};
      ::GetClientRect(hwnd, &r);
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (::PtInRect(&r, p)) PickColour(c);
      return 0;
    }
    case WM_KEYUP:
      if (wp == VK_SPACE || wp == VK_RETURN) PickColour(c);
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace gui::win32
