#pragma once
// The picture box: shows a decoded picture at its own size or scaled to the
// box, and takes files dropped from the shell when it is bound as a drop target.
#include <windows.h>

#include <optional>
#include <unordered_map>

#include "platform/control.h"
#include "platform/win32/handles.h"
#include "platform/win32/scaled_pictures.h"
#include "platform/win32/speed_ups.h"

namespace gui::win32 {

class PictureBoxes {
 public:
  PictureBoxes(const Imaging& imaging, const SpeedUps& speedUps) : scaled_(imaging, speedUps.scaledPictureCache) {}
  // Files dropped on `hwnd` are reported to `target`.
  void BindDropTarget(HWND hwnd, Control& target);
  void Forget(HWND hwnd) { dropTargets_.erase(hwnd); }
  // A picture box's own messages (a drop); nullopt for the rest.
  std::optional<LRESULT> Message(HWND hwnd, UINT msg, WPARAM wp);
  void Paint(HDC dc, const Control& c);

 private:
  std::unordered_map<HWND, Control*> dropTargets_;
  ScaledPictures scaled_;
  MemoryDc source_;  // pictures are selected into it to be drawn from
};

}  // namespace gui::win32
