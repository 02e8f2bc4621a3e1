#include "platform/win32/backend.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

namespace gui::win32 {

namespace {

constexpr wchar_t kMainClass[] = L"GlimwickMainWindow";
constexpr wchar_t kFrameClass[] = L"GlimwickGroupFrame";
constexpr wchar_t kPictureClass[] = L"GlimwickPictureBox";
constexpr wchar_t kCaptionClass[] = L"GlimwickCaptionBox";
constexpr wchar_t kColourClass[] = L"GlimwickColourPicker";
constexpr int kAppIcon = 129;

// Messages after which a standard control may look different. Its own drawing
// never reaches a caption box in front of it (WS_CLIPSIBLINGS), and some of it
// goes straight to the screen without WM_PAINT (a list box's selection), so the
// caption is told to draw what lies behind it again.
bool MayChangeLooks(UINT msg, WPARAM wp) {
  switch (msg) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_TIMER:
    case WM_CAPTURECHANGED:
    case WM_MOUSELEAVE:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_UPDATEUISTATE:
    case WM_STYLECHANGED:
    case WM_THEMECHANGED:
      return true;
    case WM_MOUSEMOVE:
      return (wp & MK_LBUTTON) != 0;  // selecting or dragging a thumb; hover repaints through WM_PAINT
    default:
      // The controls' own requests: buttons, edit boxes, statics, list boxes, trackbars.
      return (msg >= 0x00F0 && msg <= 0x00F8) || (msg >= 0x00B0 && msg <= 0x00DA) ||
             (msg >= 0x0170 && msg <= 0x0174) || (msg >= 0x0180 && msg <= 0x01B3) ||
             (msg >= WM_USER && msg < WM_USER + 0x100);
  }
}

std::wstring WindowText(HWND hwnd) {
  const int n = ::GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  const int got = ::GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

}  // namespace

Win32Backend::Win32Backend(ui::MainForm& form, const Imaging& imaging) : form_(form), imaging_(imaging) {}

Win32Backend::~Win32Backend() {
  if (main_ && ::IsWindow(main_)) ::DestroyWindow(main_);
}

void Win32Backend::Register(HINSTANCE instance) {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES;
  ::InitCommonControlsEx(&icc);
  auto reg = [&](const wchar_t* name, UINT style, HICON icon, HICON small, HCURSOR cursor, HBRUSH bg) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = &Win32Backend::WndProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hIconSm = small;
    wc.hCursor = cursor;
    wc.hbrBackground = bg;
    wc.lpszClassName = name;
    ::RegisterClassExW(&wc);
  };
  HCURSOR arrow = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  auto icon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kAppIcon), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  auto small = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kAppIcon), IMAGE_ICON,
                                               ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
  reg(kMainClass, 0, icon, small, arrow, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  reg(kFrameClass, 0, nullptr, nullptr, arrow, nullptr);
  reg(kPictureClass, 0, nullptr, nullptr, arrow, nullptr);
  reg(kCaptionClass, 0, nullptr, nullptr, ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32646)), nullptr);
  reg(kColourClass, 0, nullptr, nullptr, arrow, nullptr);
}

bool Win32Backend::Create(HINSTANCE instance, int show) {
  Register(instance);
  Control& w = form_.window;
  // The window's own font is its controls' default; without one, the system's.
  if (w.Font().setting.faceName) {
    defaultFont_ = MakeFont(w.Font());
  } else {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    defaultFont_.reset(::CreateFontIndirectW(&metrics.lfMessageFont));
  }
  faceBrush_.reset(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)));

  w.SetBackend(this);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_CONTROLPARENT;
  // The stored outer size, grown where this system's frame would leave the controls too little room.
  RECT need{0, 0, ui::kMinClientWidth, ui::kMinClientHeight};
  ::AdjustWindowRectEx(&need, style, FALSE, exStyle);
  const int width = std::max(w.Width(), static_cast<int>(need.right - need.left));
  const int height = std::max(w.Height(), static_cast<int>(need.bottom - need.top));
  main_ = ::CreateWindowExW(exStyle, kMainClass, Widen(w.Text()).c_str(), style, w.Left(), w.Top(), width, height,
                            nullptr, nullptr, instance, this);
  if (!main_) return false;
  hwnds_[&w] = main_;
  controls_[main_] = &w;

  // Containers first, so every child finds its parent; then the z-order the table gives.
  for (int pass = 0; pass < 2; ++pass) {
    for (const ui::ControlRow& row : ui::kLayout) {
      Control& c = form_.*row.member;
      const bool container = c.kind() == Kind::GroupFrame || c.kind() == Kind::PictureBox;
      if ((pass == 0) != container) continue;
      c.SetBackend(this);
      if (!CreateControl(instance, c)) return false;
    }
  }
  std::unordered_map<HWND, HWND> lastInParent;
  for (const ui::ControlRow& row : ui::kLayout) {
    HWND h = HwndOf(form_.*row.member);
    if (!h) continue;
    HWND parent = ::GetParent(h);
    auto it = lastInParent.find(parent);
    ::SetWindowPos(h, it == lastInParent.end() ? HWND_TOP : it->second, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    lastInParent[parent] = h;
  }

  for (auto it = ui::kLayout.rbegin(); it != ui::kLayout.rend(); ++it) {
    const Control& child = form_.*it->member;
    if (HwndOf(child) && child.parent() != &w) childrenBackToFront_[child.parent()].push_back(&child);
  }

  w.RaiseCreated();
  ::ShowWindow(main_, show);
  ::UpdateWindow(main_);
  return true;
}

bool Win32Backend::CreateControl(HINSTANCE instance, Control& c) {
  if (c.kind() == Kind::DropTarget || c.kind() == Kind::FontDialog) return true;  // no window of their own
  HWND parent = HwndOf(*c.parent());
  const std::wstring text = Widen(c.Text());
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  DWORD ex = 0;
  const wchar_t* cls = nullptr;
  switch (c.kind()) {
    case Kind::Button:
      cls = L"BUTTON";
      style |= BS_PUSHBUTTON | WS_TABSTOP;
      break;
    case Kind::CheckBox:
      cls = L"BUTTON";
      style |= BS_AUTOCHECKBOX | WS_TABSTOP;
      break;
    case Kind::Label:
      cls = L"STATIC";
      style |= SS_NOPREFIX | (c.style().wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
      break;
    case Kind::Edit:
      cls = L"EDIT";
      ex = WS_EX_CLIENTEDGE;
      style |= WS_TABSTOP | (c.style().multiLine ? ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL
                                                 : ES_AUTOHSCROLL);
      break;
    case Kind::Slider:
      cls = TRACKBAR_CLASSW;
      style |= WS_TABSTOP | (c.style().vertical ? TBS_VERT : TBS_HORZ) | TBS_AUTOTICKS;
      break;
    case Kind::ListBox:
      cls = L"LISTBOX";
      ex = WS_EX_CLIENTEDGE;
      style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
      break;
    case Kind::GroupFrame:
      cls = kFrameClass;
      ex = WS_EX_CONTROLPARENT;
      style |= WS_CLIPCHILDREN;
      break;
    case Kind::PictureBox:
      cls = kPictureClass;
      ex = WS_EX_CONTROLPARENT;
      style |= WS_CLIPCHILDREN;
      break;
    case Kind::TransparentLabel:
      cls = kCaptionClass;
      break;
    case Kind::ColourPicker:
      cls = kColourClass;
      style |= WS_TABSTOP;
      break;
    default:
      return false;
  }
  const gui::Rect& r = c.rect();
  HWND h = ::CreateWindowExW(ex, cls, text.c_str(), style, r.left, r.top, r.width, r.height, parent, nullptr, instance,
                             this);
  if (!h) return false;
  hwnds_[&c] = h;
  controls_[h] = &c;
  if (cls != kFrameClass && cls != kPictureClass && cls != kCaptionClass && cls != kColourClass)
    ::SetWindowSubclass(h, &Win32Backend::StandardControlProc, 0, reinterpret_cast<DWORD_PTR>(this));
  if (c.Font().setting.faceName) RebuildFont(c);
  ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(c)), FALSE);
  if (c.kind() == Kind::Slider) {
    ::SendMessageW(h, TBM_SETRANGEMIN, FALSE, c.Minimum());
    ::SendMessageW(h, TBM_SETRANGEMAX, FALSE, c.Maximum());
    ::SendMessageW(h, TBM_SETTICFREQ, (c.Maximum() - c.Minimum()) / 10 + 1, 0);
    ::SendMessageW(h, TBM_SETPOS, TRUE, c.Position());
  } else if (c.kind() == Kind::ListBox) {
    for (const auto& item : c.Items()) ::SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
  }
  return true;
}

std::vector<const Control*> Win32Backend::SiblingsBehind(const Control& c) const {
  // Later rows lie further back; the caller paints from the back.
  std::vector<const Control*> out;
  for (auto it = ui::kLayout.rbegin(); it != ui::kLayout.rend(); ++it) {
    const Control& other = form_.*it->member;
    if (&other == &c) break;
    if (other.parent() == c.parent() && HwndOf(other)) out.push_back(&other);
  }
  return out;
}

std::vector<const Control*> Win32Backend::SiblingsInFront(const Control& c) const {
  std::vector<const Control*> out;
  for (const ui::ControlRow& row : ui::kLayout) {
    const Control& other = form_.*row.member;
    if (&other == &c) break;
    if (other.parent() == c.parent() && HwndOf(other)) out.push_back(&other);
  }
  return out;
}

HWND Win32Backend::HwndOf(const Control& c) const {
  auto it = hwnds_.find(&c);
  return it == hwnds_.end() ? nullptr : it->second;
}

Control* Win32Backend::ControlOf(HWND hwnd) const {
  auto it = controls_.find(hwnd);
  return it == controls_.end() ? nullptr : it->second;
}

NativeHandle Win32Backend::HandleOf(const Control& c) const { return reinterpret_cast<NativeHandle>(HwndOf(c)); }

HFONT Win32Backend::FontFor(const Control& c) const {
  auto it = fonts_.find(&c);
  return it != fonts_.end() ? it->second.get() : defaultFont_.get();
}

void Win32Backend::RebuildFont(const Control& c) { fonts_[&c] = MakeFont(c.Font()); }

Font Win32Backend::MakeFont(const ControlFont& f) {
  LOGFONTW lf{};
  WindowDc screen(nullptr);
  lf.lfHeight = f.setting.size > 0 ? -::MulDiv(f.setting.size, ::GetDeviceCaps(screen.get(), LOGPIXELSY), 72) : 0;
  lf.lfWeight = f.setting.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.setting.italic ? TRUE : FALSE;
  lf.lfUnderline = f.setting.underline ? TRUE : FALSE;
  lf.lfStrikeOut = f.setting.strikeout ? TRUE : FALSE;
  lf.lfCharSet = f.extras.charSet;
  lf.lfOutPrecision = f.extras.outPrecision;
  lf.lfClipPrecision = f.extras.clipPrecision;
  lf.lfQuality = f.extras.quality;
  lf.lfPitchAndFamily = f.extras.pitchAndFamily;
  const std::wstring face = Widen(f.setting.faceName.value_or(""));
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return Font(::CreateFontIndirectW(&lf));
}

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
      RebuildFont(c);
      ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(c)), TRUE);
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
    InvalidateCaptionsOver(h);
    ::SetWindowPos(h, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    ::InvalidateRect(h, nullptr, FALSE);
    if (c->kind() != Kind::TransparentLabel) InvalidateCaptionsOver(h);
  }
}

void Win32Backend::Repaint(HWND hwnd) {
  ::InvalidateRect(hwnd, nullptr, FALSE);
  InvalidateCaptionsOver(hwnd);
}

void Win32Backend::InvalidateCaptionsOver(HWND changed) {
  // A caption box shows what lies behind it, so it repaints when that changes.
  RECT changedRect{};
  ::GetWindowRect(changed, &changedRect);
  for (const auto& [control, hwnd] : hwnds_) {
    if (control->kind() != Kind::TransparentLabel || hwnd == changed) continue;
    RECT caption{}, overlap{};
    ::GetWindowRect(hwnd, &caption);
    if (::IntersectRect(&overlap, &caption, &changedRect)) ::InvalidateRect(hwnd, nullptr, FALSE);
  }
}

bool Win32Backend::BindDropTarget(Control& target, NativeHandle window) {
  HWND h = reinterpret_cast<HWND>(window);
  if (!h || !::IsWindow(h)) return false;
  ::DragAcceptFiles(h, TRUE);
  dropTargets_[h] = &target;
  return true;
}

bool Win32Backend::ShowFontDialog(Control&, FontChoice& choice) {
  LOGFONTW lf{};
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = main_;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS;
  if (!::ChooseFontW(&cf)) return false;
  choice.size = cf.iPointSize / 10;
  choice.bold = lf.lfWeight >= FW_SEMIBOLD ? 1 : 0;
  choice.italic = lf.lfItalic ? 1 : 0;
  choice.underline = lf.lfUnderline ? 1 : 0;
  choice.strikeout = lf.lfStrikeOut ? 1 : 0;
  choice.faceName = Narrow(lf.lfFaceName);
  return true;
}

void Win32Backend::PickColour(Control& c) {
  static COLORREF custom[16]{};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = main_;
  cc.rgbResult = c.PickedColour();
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!::ChooseColorW(&cc)) return;
  Repaint(HwndOf(c));
  c.UserPickedColour(cc.rgbResult);
}

LRESULT CALLBACK Win32Backend::StandardControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                                   DWORD_PTR data) {
  if (msg == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, &Win32Backend::StandardControlProc, id);
    return ::DefSubclassProc(hwnd, msg, wp, lp);
  }
  const LRESULT result = ::DefSubclassProc(hwnd, msg, wp, lp);
  if (MayChangeLooks(msg, wp)) reinterpret_cast<Win32Backend*>(data)->InvalidateCaptionsOver(hwnd);
  return result;
}

LRESULT CALLBACK Win32Backend::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Backend*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (self) {
      if (Control* c = self->ControlOf(hwnd)) self->hwnds_.erase(c);
      self->controls_.erase(hwnd);
      self->dropTargets_.erase(hwnd);
      if (hwnd == self->main_) self->main_ = nullptr;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  ++self->dispatchDepth_;
  const LRESULT result = self->Handle(hwnd, msg, wp, lp);
  if (--self->dispatchDepth_ == 0 && !self->pendingGeometry_.empty()) self->FlushGeometry();
  return result;
}

bool Win32Backend::RouteNotification(UINT msg, WPARAM wp, LPARAM lp) {
  HWND from = reinterpret_cast<HWND>(lp);
  Control* c = from ? ControlOf(from) : nullptr;
  if (!c) return false;
  if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
    if (c->kind() != Kind::Slider) return false;
    c->UserMovedSlider(static_cast<int>(::SendMessageW(from, TBM_GETPOS, 0, 0)));
    return true;
  }
  const UINT code = HIWORD(wp);
  switch (c->kind()) {
    case Kind::Button:
      if (code == BN_CLICKED) c->UserClicked();
      return true;
    case Kind::CheckBox:
      if (code == BN_CLICKED)
        c->UserToggled(::SendMessageW(from, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
      return true;
    case Kind::Edit:
      if (code == EN_CHANGE && suppressEvents_ == 0) c->UserTyped(Narrow(WindowText(from)));
      return true;
    case Kind::ListBox:
      if (code == LBN_SELCHANGE) c->UserSelected(static_cast<int>(::SendMessageW(from, LB_GETCURSEL, 0, 0)));
      return true;
    default:
      return false;
  }
}

LRESULT Win32Backend::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Control* self = ControlOf(hwnd);
  switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lp && RouteNotification(msg, wp, lp)) return 0;
      break;
    default:
      break;
  }
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_GETFONT && self->kind() != Kind::Window) return reinterpret_cast<LRESULT>(FontFor(*self));

  switch (self->kind()) {
    case Kind::Window:
      switch (msg) {
        case WM_MOUSEMOVE:
          self->RaiseMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<int>(wp));
          return 0;
        case WM_LBUTTONUP:
          self->RaiseLeftButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<int>(wp));
          return 0;
        case WM_DESTROY:
          ::PostQuitMessage(0);
          return 0;
        default:
          break;
      }
      break;
    case Kind::PictureBox:
      switch (msg) {
        case WM_ERASEBKGND:
          return 1;
        case WM_PAINT: {
          PaintDc dc(hwnd);
          PaintPictureBox(dc.get(), *self);
          return 0;
        }
        case WM_PRINTCLIENT:
          PaintPictureBox(reinterpret_cast<HDC>(wp), *self);
          return 0;
        case WM_DROPFILES: {
          Drop drop(reinterpret_cast<HDROP>(wp));
          auto it = dropTargets_.find(hwnd);
          // Several files at once: the first one counts.
          if (it == dropTargets_.end() || ::DragQueryFileW(drop.get(), 0xFFFFFFFF, nullptr, 0) == 0) return 0;
          const UINT length = ::DragQueryFileW(drop.get(), 0, nullptr, 0);
          std::wstring path(length + 1, L'\0');
          ::DragQueryFileW(drop.get(), 0, path.data(), length + 1);
          path.resize(length);
          Control* target = it->second;
          drop.reset();
          target->RaiseGotFile(Narrow(path));
          return 0;
        }
        default:
          break;
      }
      break;
    case Kind::GroupFrame:
      switch (msg) {
        case WM_ERASEBKGND:
          return 1;
        case WM_PAINT: {
          PaintDc dc(hwnd);
          PaintFrame(hwnd, dc.get(), *self);
          return 0;
        }
        case WM_PRINTCLIENT:
          PaintFrame(hwnd, reinterpret_cast<HDC>(wp), *self);
          return 0;
        default:
          break;
      }
      break;
    case Kind::TransparentLabel:
      switch (msg) {
        case WM_ERASEBKGND:
          return 1;
        case WM_PAINT:
          PaintCaption(hwnd);
          return 0;
        case WM_PRINTCLIENT: {
          RECT r{};
          ::GetClientRect(hwnd, &r);
          DrawCaptionText(reinterpret_cast<HDC>(wp), *self, r);
          return 0;
        }
        case WM_MOVE:
          ::InvalidateRect(hwnd, nullptr, FALSE);
          break;
        case WM_LBUTTONDOWN:
          self->RaiseLeftButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<int>(wp));
          return 0;
        default:
          break;
      }
      break;
    case Kind::ColourPicker:
      switch (msg) {
        case WM_ERASEBKGND:
          return 1;
        case WM_PAINT: {
          PaintDc dc(hwnd);
          PaintColourPicker(hwnd, dc.get(), *self);
          return 0;
        }
        case WM_PRINTCLIENT:
          PaintColourPicker(hwnd, reinterpret_cast<HDC>(wp), *self);
          return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
          Repaint(hwnd);
          break;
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
          if (::PtInRect(&r, p)) PickColour(*self);
          return 0;
        }
        case WM_KEYUP:
          if (wp == VK_SPACE || wp == VK_RETURN) PickColour(*self);
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void Win32Backend::PaintPictureBox(HDC dc, const Control& c) {
  const int w = c.Width(), h = c.Height();
  const auto* picture = static_cast<const Win32Picture*>(c.Picture().get());
  RECT all{0, 0, w, h};
  if (!picture) {
    ::FillRect(dc, &all, faceBrush_.get());
    return;
  }
  const Dib& source = picture->dib();
  const bool scaled = c.Mode() == DisplayMode::Scaled;
  const int dw = scaled ? w : source.width(), dh = scaled ? h : source.height();
  // Background only where the picture does not reach.
  if (dw < w) {
    RECT right{dw, 0, w, h};
    ::FillRect(dc, &right, faceBrush_.get());
  }
  if (dh < h) {
    RECT below{0, dh, std::min(dw, w), h};
    ::FillRect(dc, &below, faceBrush_.get());
  }
  if (dw <= 0 || dh <= 0) return;
  const Dib* draw = &source;
  if (dw != source.width() || dh != source.height()) {
    if (scaled_.source != c.Picture() || scaled_.width != dw || scaled_.height != dh) {
      scaled_ = {c.Picture(), dw, dh, ScaleDib(imaging_, source, dw, dh)};
    }
    draw = scaled_.dib.get();
  }
  MemoryDc memory(::CreateCompatibleDC(dc));
  if (draw) {
    Selected s(memory.get(), draw->bitmap());
    ::BitBlt(dc, 0, 0, dw, dh, memory.get(), 0, 0, SRCCOPY);
  } else {
    // Too large to hold resampled: let GDI stretch just what is painted.
    Selected s(memory.get(), source.bitmap());
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchBlt(dc, 0, 0, dw, dh, memory.get(), 0, 0, source.width(), source.height(), SRCCOPY);
  }
}

void Win32Backend::PaintFrame(HWND hwnd, HDC dc, const Control& c) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  Brush own;
  HBRUSH back = faceBrush_.get();
  COLORREF backColour = ::GetSysColor(COLOR_BTNFACE);
  if (c.style().hasBackColour) {
    backColour = c.style().backColour;
    own.reset(::CreateSolidBrush(backColour));
    back = own.get();
  }
  ::FillRect(dc, &r, back);
  Selected font(dc, FontFor(c));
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

void Win32Backend::PaintColourPicker(HWND hwnd, HDC dc, const Control& c) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  ::FillRect(dc, &r, faceBrush_.get());
  ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (colourPickerPressed_ ? DFCS_PUSHED : 0));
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

void Win32Backend::DrawCaptionText(HDC dc, const Control& c, RECT box) {
  SavedDc saved(dc);
  ::IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, c.TextColour());
  Selected font(dc, FontFor(c));
  const std::wstring text = Widen(c.Text());
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
}

// Geometry comes from the model, which the windows mirror (the z-order never
// changes and pending moves are applied before anything paints): asking Wine
// for every sibling's rectangle costs more than the drawing.
void Win32Backend::PaintTree(HDC dc, const Control& c, int x, int y, RECT clip) {
  HWND hwnd = HwndOf(c);
  const RECT bounds{x, y, x + c.Width(), y + c.Height()};
  RECT visible{};
  if (!hwnd || !::IntersectRect(&visible, &bounds, &clip)) return;
  {
    SavedDc saved(dc);
    Region region(::CreateRectRgnIndirect(&visible));
    ::SelectClipRgn(dc, region.get());
    ::SetViewportOrgEx(dc, x, y, nullptr);
    ::SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  }
  // Children are printed one by one: printing a parent does not draw them here.
  // Only borderless containers have children, so their client area starts at (x, y).
  auto children = childrenBackToFront_.find(&c);
  if (children == childrenBackToFront_.end()) return;
  for (const Control* child : children->second) PaintTree(dc, *child, x + child->Left(), y + child->Top(), visible);
}

void Win32Backend::PaintCaption(HWND hwnd) {
  PaintDc paint(hwnd);
  Control* c = ControlOf(hwnd);
  if (!c || c->Width() <= 0 || c->Height() <= 0) return;
  const RECT client{0, 0, c->Width(), c->Height()};
  MemoryDc memory(::CreateCompatibleDC(paint.get()));
  Bitmap canvas(::CreateCompatibleBitmap(paint.get(), client.right, client.bottom));
  if (!memory || !canvas) return;
  {
    Selected s(memory.get(), canvas.get());
    ::FillRect(memory.get(), &client, faceBrush_.get());
    // What lies behind, bottom-most first, then the text over it.
    for (const Control* sibling : SiblingsBehind(*c))
      PaintTree(memory.get(), *sibling, sibling->Left() - c->Left(), sibling->Top() - c->Top(), client);
    DrawCaptionText(memory.get(), *c, client);
    const RECT& dirty = paint.ps().rcPaint;
    ::BitBlt(paint.get(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, memory.get(),
             dirty.left, dirty.top, SRCCOPY);
  }
}

std::unique_ptr<Dib> Win32Backend::RenderSnapshot(HWND area, int width, int height) {
  FlushGeometry();
  Control* c = ControlOf(area);
  auto image = Dib::Create(width, height);
  if (!c || !image) return nullptr;
  WindowDc screen(nullptr);
  MemoryDc memory(::CreateCompatibleDC(screen.get()));
  if (!memory) return nullptr;
  {
    Selected s(memory.get(), image->bitmap());
    const RECT all{0, 0, width, height};
    ::FillRect(memory.get(), &all, faceBrush_.get());
    PaintTree(memory.get(), *c, 0, 0, all);
    // Caption boxes lying in front of the area, clipped to it.
    for (const Control* over : SiblingsInFront(*c)) {
      if (over->kind() != Kind::TransparentLabel) continue;
      const RECT r{over->Left() - c->Left(), over->Top() - c->Top(), over->Left() - c->Left() + over->Width(),
                   over->Top() - c->Top() + over->Height()};
      SavedDc saved(memory.get());
      ::IntersectClipRect(memory.get(), 0, 0, width, height);
      DrawCaptionText(memory.get(), *over, r);
    }
    ::GdiFlush();
  }
  return image;
}

}  // namespace gui::win32
