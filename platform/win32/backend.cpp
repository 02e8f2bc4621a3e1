#include "platform/win32/backend.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "platform/win32/dialogs.h"
#include "platform/win32/group_frame.h"
#include "platform/win32/skipped_paints.h"
#include "platform/win32/snapshot.h"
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
    // A caption box shows the move cursor: it is dragged.
    wc.hCursor = own == OwnClass::CaptionBox ? ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32646)) : arrow;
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
  speedUps_ = args.speedUps;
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
  RECT client{};
  ::GetClientRect(main_, &client);  // fixed: the window has no sizing border
  quickMove_.SetWindow(main_, window_, client);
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
      if (c.kind() == Kind::CaptionBox || c.kind() == Kind::GroupFrame) ::InvalidateRect(h, nullptr, FALSE);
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
  if (c.kind() != Kind::CaptionBox) Changed(h);
}

void Win32Backend::FlushGeometry() {
  while (!pendingGeometry_.empty()) {
    Control* c = pendingGeometry_.front();
    pendingGeometry_.erase(pendingGeometry_.begin());
    HWND h = HwndOf(*c);
    if (!h) continue;
    const gui::Rect& r = c->rect();
    const bool caption = c->kind() == Kind::CaptionBox;
    if (caption && quickMove_.Move(*c, r)) continue;
    if (!caption) Changed(h);
    ::SetWindowPos(h, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    ::InvalidateRect(h, nullptr, FALSE);
    if (!caption) Changed(h);
  }
}

void Win32Backend::Changed(HWND hwnd) {
  versions_.Changed(hwnd);
  captions_.InvalidateOver(hwnd);
}

bool Win32Backend::BindDropTarget(Control& target, NativeHandle window) {
  HWND h = reinterpret_cast<HWND>(window);
  if (!h || !::IsWindow(h)) return false;
  pictureBoxes_.BindDropTarget(h, target);
  return true;
}

bool Win32Backend::ShowFontDialog(Control&, FontChoice& choice) { return ChooseFontDialog(main_, choice); }

Bytes Win32Backend::SnapshotJpeg(HWND area, int width, int height) {
  FlushGeometry();
  const Control* c = ControlOf(area);
  return c ? gui::win32::SnapshotJpeg(*c, width, height, painter_, captions_, imaging_, speedUps_.bandedEncode)
           : Bytes{};
}

namespace {
// Nothing may unwind through the system's frames (the process would end): a
// message whose handling failed is answered as handled, and a paint as done so
// it is not asked for again and again.
LRESULT AfterFailure(HWND hwnd, UINT msg) {
  if (msg == WM_PAINT) ::ValidateRect(hwnd, nullptr);
  return 0;
}
}  // namespace

LRESULT CALLBACK Win32Backend::SystemControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                                 DWORD_PTR data) {
  try {
    return reinterpret_cast<Win32Backend*>(data)->OnSystemControl(hwnd, msg, wp, lp, id);
  } catch (...) {
    return AfterFailure(hwnd, msg);
  }
}

LRESULT Win32Backend::OnSystemControl(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id) {
  if (msg == WM_NCDESTROY) {
    // System controls never pass through WndProc: forget them here.
    Forget(hwnd);
    ::RemoveWindowSubclass(hwnd, &Win32Backend::SystemControlProc, id);
    return ::DefSubclassProc(hwnd, msg, wp, lp);
  }
  if (msg == WM_NCPAINT && speedUps_.skippedPaints && HasNoFrame(hwnd)) return 0;
  const LooksAfter after = LooksAfterMessage(msg, wp);
  if (after == LooksAfter::Same) return ::DefSubclassProc(hwnd, msg, wp, lp);
  const bool kept = looks_.Kept(hwnd);
  const bool painting = msg == WM_PAINT;
  // Only what a repaint covers can change under a caption: the strip a moving
  // caption uncovers does not call for the caption again.
  RECT dirty{};
  if (painting && !::GetUpdateRect(hwnd, &dirty, FALSE)) return ::DefSubclassProc(hwnd, msg, wp, lp);
  const LRESULT result = ::DefSubclassProc(hwnd, msg, wp, lp);
  if (after == LooksAfter::MayDiffer) {
    Changed(hwnd);
  } else if (painting) {
    if (kept) looks_.Capture(hwnd);
    captions_.InvalidateOver(hwnd, &dirty);
  } else if (msg == WM_NCPAINT) {
    captions_.InvalidateOver(hwnd);
  }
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
    if (self) self->Forget(hwnd);
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
  Control* c = self ? self->ControlOf(hwnd) : nullptr;
  if (!c) return ::DefWindowProcW(hwnd, msg, wp, lp);
  ++self->dispatchDepth_;
  LRESULT result = 0;
  try {
    result = self->Handle(hwnd, *c, msg, wp, lp);
  } catch (...) {
    result = AfterFailure(hwnd, msg);
  }
  if (--self->dispatchDepth_ == 0 && !self->pendingGeometry_.empty()) {
    try {
      self->FlushGeometry();
    } catch (...) {
      self->pendingGeometry_.clear();
    }
  }
  return result;
}

void Win32Backend::Forget(HWND hwnd) {
  windows_.Remove(hwnd);
  looks_.Drop(hwnd);
  versions_.Changed(hwnd);  // a later window with the same handle is another window
  pictureBoxes_.Forget(hwnd);
  colourPickers_.Forget(hwnd);
  if (hwnd == main_) main_ = nullptr;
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
  const bool skipFrame = speedUps_.skippedPaints;
  std::optional<LRESULT> handled;
  switch (c.kind()) {
    case Kind::Window:
      handled = OnMainWindow(c, msg, wp, lp);
      break;
    case Kind::PictureBox:
      handled = pictureBoxes_.Message(hwnd, msg, wp);
      if (!handled)
        handled = PaintMessage(hwnd, msg, wp, skipFrame, [&](HDC dc, const RECT&, bool) { pictureBoxes_.Paint(dc, c); });
      break;
    case Kind::GroupFrame:
      handled = PaintMessage(hwnd, msg, wp, skipFrame,
                             [&](HDC dc, const RECT&, bool) { PaintGroupFrame(hwnd, dc, c, fonts_); });
      break;
    case Kind::CaptionBox:
      handled = captions_.Message(hwnd, c, msg, wp, lp, quickMove_.Moving());
      if (!handled)
        handled = PaintMessage(hwnd, msg, wp, skipFrame, [&](HDC dc, const RECT& dirty, bool onScreen) {
          captions_.Paint(dc, c, dirty, onScreen);
        });
      break;
    case Kind::ColourPicker:
      handled = colourPickers_.Message(hwnd, c, main_, msg, wp, lp);
      if (!handled)
        handled = PaintMessage(hwnd, msg, wp, skipFrame,
                               [&](HDC dc, const RECT&, bool) { colourPickers_.Paint(hwnd, dc, c); });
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
      if (!speedUps_.skippedPaints || !UpdateLiesUnderChildren(main_, c, windows_)) return std::nullopt;
      ::ValidateRect(main_, nullptr);
      return 0;
    case WM_MOUSEMOVE:
      c.RaiseMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<int>(wp));
      return 0;
    case WM_LBUTTONUP:
      c.RaiseLeftButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<int>(wp));
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
      SystemLooksChanged(msg, wp, lp);
      return std::nullopt;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return std::nullopt;
  }
}

// Only top-level windows hear of new system colours, settings or a new theme;
// the controls learn of it from here. Every image kept of how something looked
// may now be wrong, so all of it is drawn afresh.
void Win32Backend::SystemLooksChanged(UINT msg, WPARAM wp, LPARAM lp) {
  std::vector<HWND> controls, captions;
  windows_.ForEach([&](const Control& c, HWND hwnd) {
    if (hwnd != main_) controls.push_back(hwnd);
    if (c.kind() == Kind::CaptionBox && ::IsWindowVisible(hwnd)) captions.push_back(hwnd);
  });
  for (HWND hwnd : controls) ::SendMessageW(hwnd, msg, wp, lp);
  versions_.AllChanged();
  // The caption boxes stand aside while the rest is drawn, so every control
  // shows all of itself once and its looks can be taken again.
  for (HWND hwnd : captions) ::ShowWindow(hwnd, SW_HIDE);
  ::RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  for (HWND hwnd : captions) ::ShowWindow(hwnd, SW_SHOWNA);
}

}  // namespace gui::win32
