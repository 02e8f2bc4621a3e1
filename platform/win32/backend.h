#pragma once
// Mirrors a tree of model controls onto real Win32 windows and turns user
// input back into model updates, raising each event once. It knows no
// particular window: it builds whatever tree it is given.
#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/control.h"
#include "platform/win32/control_kinds.h"
#include "platform/win32/fonts.h"
#include "platform/win32/handles.h"
#include "platform/win32/looks_cache.h"
#include "platform/win32/painting.h"
#include "platform/win32/pictures.h"
#include "platform/win32/window_map.h"

namespace gui::win32 {

struct CreateArgs {
  HINSTANCE instance = nullptr;
  int show = SW_SHOWNORMAL;
  int iconId = 0;  // the top-level window's icon resource; 0 for none
  // The outer size grows where this system's frame would leave less client area.
  int minClientWidth = 0;
  int minClientHeight = 0;
  const wchar_t* classPrefix = L"GuiRuntime";  // own window classes are named prefix + role
};

class Win32Backend : public Backend {
 public:
  // `window` is the top-level control; its children, and theirs, become child windows.
  Win32Backend(Control& window, const Imaging& imaging);
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  // Creates the top-level window and every control, raises created, shows the window.
  bool Create(const CreateArgs& args);
  HWND MainWindow() const { return main_; }
  HWND HwndOf(const Control& c) const { return windows_.HwndOf(c); }
  Control* ControlOf(HWND hwnd) const { return windows_.ControlOf(hwnd); }

  // The area drawn off-screen (itself, its children, and caption boxes lying over
  // it) and encoded as JPEG; empty on failure.
  Bytes SnapshotJpeg(HWND area, int width, int height);

  void PropertyWritten(Control& control, Prop prop) override;
  NativeHandle HandleOf(const Control& control) const override;
  bool BindDropTarget(Control& target, NativeHandle window) override;
  bool ShowFontDialog(Control& dialog, FontChoice& choice) override;

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK SystemControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
  LRESULT Handle(HWND hwnd, Control& c, UINT msg, WPARAM wp, LPARAM lp);
  std::optional<LRESULT> OnMainWindow(Control& c, UINT msg, WPARAM wp, LPARAM lp);
  bool UpdateLiesUnderChildren(const Control& window) const;
  std::optional<LRESULT> OnPictureBox(HWND hwnd, UINT msg, WPARAM wp);
  std::optional<LRESULT> OnCaption(HWND hwnd, Control& c, UINT msg, WPARAM wp, LPARAM lp);
  std::optional<LRESULT> OnColourPicker(HWND hwnd, Control& c, UINT msg, WPARAM wp, LPARAM lp);
  bool RouteNotification(UINT msg, WPARAM wp, LPARAM lp);

  void RegisterClasses(const CreateArgs& args);
  bool CreateTree(HINSTANCE instance, Control& parent);
  bool CreateControl(HINSTANCE instance, Control& c);
  void PickColour(Control& c);
  // `part`, in the changed window's client coordinates, narrows what changed.
  void InvalidateCaptionsOver(HWND changed, const RECT* part = nullptr);
  // Invalidates a control of ours whose looks changed outside the model, and the captions over it.
  void Repaint(HWND hwnd);
  void FlushGeometry();
  // Moves a caption box without making anything repaint: what it uncovers and
  // where it lands are drawn in one blit from a cached backdrop. Only where all
  // that lies behind is drawn by our own controls and nothing lies in front;
  // false when it cannot, and the caller moves it the ordinary way.
  bool MoveCaptionQuickly(const Control& c, const gui::Rect& from, const gui::Rect& to);
  bool RenderBackdrop(const Control& caption);
  bool ShownAsOnScreen(const Control& c, const RECT& area) const;

  Control& window_;
  const Imaging& imaging_;
  WindowMap windows_;
  Fonts fonts_;
  LooksCache looks_;
  Painter painter_{windows_, fonts_, imaging_, looks_};
  std::array<std::wstring, kOwnClasses.size() + 1> classNames_;
  // Declared before the classes that use them, so the classes go first.
  Icon icon_, smallIcon_;
  std::vector<WindowClass> classes_;
  HWND main_ = nullptr;
  RECT clientRect_{};
  std::unordered_map<HWND, Control*> dropTargets_;
  int suppressEvents_ = 0;
  // Geometry written while a message is being handled is applied once, when it
  // returns: a handler that sets left then top, or width then height, moves the window once.
  int dispatchDepth_ = 0;
  std::vector<Control*> pendingGeometry_;
  bool colourPickerPressed_ = false;
  // Where each caption box's window stands now, in its parent's coordinates.
  std::unordered_map<const Control*, gui::Rect> placed_;
  // The parent's client area as the controls behind the captions draw it; any
  // change that may alter what lies behind a caption makes it stale.
  struct Backdrop {
    OffScreen image;
    bool valid = false;
  } backdrop_;
  bool movingQuickly_ = false;
};

}  // namespace gui::win32
