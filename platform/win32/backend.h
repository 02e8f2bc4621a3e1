#pragma once
// Mirrors the control model onto real Win32 windows and turns user input back
// into model updates, raising each event once.
#include <windows.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/control.h"
#include "platform/win32/handles.h"
#include "platform/win32/pictures.h"
#include "ui/main_form.h"

namespace gui::win32 {

class Win32Backend : public Backend {
 public:
  Win32Backend(ui::MainForm& form, const Imaging& imaging);
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  // Creates the main window and every control, raises created, shows the window.
  bool Create(HINSTANCE instance, int show);
  HWND MainWindow() const { return main_; }
  HWND HwndOf(const Control& c) const;
  Control* ControlOf(HWND hwnd) const;

  // The area drawn off-screen: itself, its children, and caption boxes lying over it.
  std::unique_ptr<Dib> RenderSnapshot(HWND area, int width, int height);

  void PropertyWritten(Control& control, Prop prop) override;
  NativeHandle HandleOf(const Control& control) const override;
  bool BindDropTarget(Control& target, NativeHandle window) override;
  bool ShowFontDialog(Control& dialog, FontChoice& choice) override;

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK StandardControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                              DWORD_PTR data);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  bool RouteNotification(UINT msg, WPARAM wp, LPARAM lp);
  bool CreateControl(HINSTANCE instance, Control& c);
  void Register(HINSTANCE instance);

  void PaintPictureBox(HDC dc, const Control& c);
  void PaintFrame(HWND hwnd, HDC dc, const Control& c);
  void PaintColourPicker(HWND hwnd, HDC dc, const Control& c);
  void PaintCaption(HWND hwnd);
  void DrawCaptionText(HDC dc, const Control& c, RECT box);
  void PaintTree(HDC dc, const Control& c, int x, int y, RECT clip);
  std::vector<const Control*> SiblingsBehind(const Control& c) const;
  std::vector<const Control*> SiblingsInFront(const Control& c) const;
  void PickColour(Control& c);
  void InvalidateCaptionsOver(HWND changed);
  // Invalidates a control of ours whose looks changed outside the model, and the captions over it.
  void Repaint(HWND hwnd);
  void FlushGeometry();
  HFONT FontFor(const Control& c) const;
  void RebuildFont(const Control& c);
  static Font MakeFont(const ControlFont& f);

  ui::MainForm& form_;
  const Imaging& imaging_;
  HWND main_ = nullptr;
  std::unordered_map<const Control*, HWND> hwnds_;
  std::unordered_map<HWND, Control*> controls_;
  std::unordered_map<HWND, Control*> dropTargets_;
  std::unordered_map<const Control*, std::vector<const Control*>> childrenBackToFront_;
  std::unordered_map<const Control*, Font> fonts_;
  Font defaultFont_;
  Brush faceBrush_;
  int suppressEvents_ = 0;
  // Geometry written while a message is being handled is applied once, when it
  // returns: a handler that sets left then top, or width then height, moves the window once.
  int dispatchDepth_ = 0;
  std::vector<Control*> pendingGeometry_;
  bool colourPickerPressed_ = false;

  struct ScaledCache {
    // Held, not just pointed at: a new picture may reuse a freed one's address.
    std::shared_ptr<const DecodedPicture> source;
    int width = 0, height = 0;
    std::unique_ptr<Dib> dib;
  } scaled_;
};

}  // namespace gui::win32
