#pragma once
// Mirrors a tree of model controls onto real Win32 windows and turns user
// input back into model updates, raising each event once. It knows no
// particular window: it builds whatever tree it is given. What each kind of
// control does lives with that kind (caption_box, colour_picker, group_frame,
// picture_box); each speed-up has a home of its own (speed_ups.h lists them).
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/win32/caption_box.h"
#include "platform/win32/colour_picker.h"
#include "platform/win32/control_kinds.h"
#include "platform/win32/fonts.h"
#include "platform/win32/handles.h"
#include "platform/win32/looks_cache.h"
#include "platform/win32/looks_change.h"
#include "platform/win32/painting.h"
#include "platform/win32/picture_box.h"
#include "platform/win32/pictures.h"
#include "platform/win32/quick_caption_move.h"
#include "platform/win32/speed_ups.h"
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
  SpeedUps speedUps;  // SpeedUps::None() draws the same pixels the slow way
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
  const SpeedUps& speedUps() const { return speedUps_; }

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
  LRESULT OnSystemControl(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id);
  LRESULT Handle(HWND hwnd, Control& c, UINT msg, WPARAM wp, LPARAM lp);
  std::optional<LRESULT> OnMainWindow(Control& c, UINT msg, WPARAM wp, LPARAM lp);
  bool RouteNotification(UINT msg, WPARAM wp, LPARAM lp);
  void Forget(HWND hwnd);

  void RegisterClasses(const CreateArgs& args);
  bool CreateTree(HINSTANCE instance, Control& parent);
  bool CreateControl(HINSTANCE instance, Control& c);
  void FlushGeometry();
  // `hwnd` may look different: whatever was drawn from it is stale, and the caption
  // boxes over it repaint.
  void Changed(HWND hwnd);
  void SystemLooksChanged(UINT msg, WPARAM wp, LPARAM lp);

  Control& window_;
  const Imaging& imaging_;
  SpeedUps speedUps_;
  WindowMap windows_;
  Fonts fonts_;
  LooksVersions versions_;
  LooksCache looks_{versions_};
  Painter painter_{windows_, looks_};
  CaptionBoxes captions_{windows_, fonts_, painter_};
  QuickCaptionMove quickMove_{windows_, looks_, versions_, painter_, captions_, speedUps_.quickCaptionMoves};
  PictureBoxes pictureBoxes_{imaging_, speedUps_};
  ColourPickers colourPickers_{[this](HWND hwnd) { Changed(hwnd); }};
  std::array<std::wstring, kOwnClasses.size() + 1> classNames_;
  // Declared before the classes that use them, so the classes go first.
  Icon icon_, smallIcon_;
  std::vector<WindowClass> classes_;
  HWND main_ = nullptr;
  int suppressEvents_ = 0;
  // Geometry written while a message is being handled is applied once, when it
  // returns: a handler that sets left then top, or width then height, moves the window once.
  int dispatchDepth_ = 0;
  std::vector<Control*> pendingGeometry_;
};

}  // namespace gui::win32
