/*
 * Exports picture area 图片框1 by taking a snapshot of its window at its current width and height.
 * The snapshot is written to a new time-stamped file on the desktop or placed on the clipboard as
 * a bitmap, and each outcome is reported by rewriting a button's text.
 */
#include "editor/editor.h"

namespace editor {

namespace {
constexpr std::uint32_t kClipboardBitmap = 2;  // CF_BITMAP
// Caps the numbered-name search, so a desktop already holding every numbered name for this stamp
// ends as a failed save.
constexpr int kMaxSameNameSaves = 1000;
}  // namespace

gui::Bytes SnapshotPictureArea(Editor& e) {
  auto& area = e.form.图片框1;
  const gui::NativeHandle handle = area.WindowHandle();
  const int width = area.Width();
  const int height = area.Height();
  return e.services.SnapshotWindow(handle, width, height);
}

void HandleSaveClicked(Editor& e) {
  const auto desktop = e.services.DesktopFolder();
  const std::string stamp = gui::DateTimeText(e.services.Now());
  bool saved = false;
  if (desktop && !desktop->empty()) {
    const std::string stem = *desktop + "/" + stamp;
    const gui::Bytes snapshot = SnapshotPictureArea(e);
    // Never replace an earlier save: a name already taken gets " (2)", " (3)", ...
    for (int n = 1; !snapshot.empty() && n <= kMaxSameNameSaves; ++n) {
      // For n = 3 the path is stem + " (3).jpg"; only the first try has no number.
      const std::string path = n == 1 ? stem + ".jpg" : stem + " (" + gui::IntToText(n) + ").jpg";
      const auto result = e.services.WriteNewFile(path, snapshot);
      // Any result other than Exists or Written stops the search as a failure, without trying
      // further names.
      if (result == gui::Services::WriteResult::Exists) continue;
      saved = result == gui::Services::WriteResult::Written;
      break;
    }
  }
  e.form.按钮3.SetText(saved ? "保存成功!!" : "保存失败!!");
}

gui::NativeHandle GetForegroundFocusWindow(gui::User32& u) {
  // Focus belongs to a thread's input state, so for another thread's foreground window the two
  // input queues are joined just long enough to read it.
  const gui::NativeHandle foreground = u.GetForegroundWindow();
  const std::uint32_t self = u.GetCurrentThreadId();
  const std::uint32_t owner = u.GetWindowThreadProcessId(foreground);
  if (owner == self) return u.GetFocus();
  u.AttachThreadInput(owner, self, true);
  const gui::NativeHandle focus = u.GetFocus();
  u.AttachThreadInput(owner, self, false);
  return focus;
}

bool CopySnapshotToClipboard(Editor& e, const gui::Bytes& snapshot) {
  auto picture = e.services.MakePictureObject();
  const bool loaded = picture && picture->Load(snapshot);
  // GDI handles fit in 32 bits; sign-extend them back to a handle.
  const std::int32_t low = loaded ? gui::RealToInt32(picture->NumericProperty("Handle")) : 0;
  const auto bitmap = static_cast<gui::NativeHandle>(static_cast<std::intptr_t>(low));
  // With no bitmap to give, the user's clipboard is left as it is rather than emptied.
  if (bitmap == 0) return false;
  auto& u = e.user32;
  const gui::NativeHandle owner = GetForegroundFocusWindow(u);
  // From a successful open on, every path closes the clipboard; data is set only after emptying
  // succeeded.
  if (!u.OpenClipboard(owner)) return false;
  const bool emptied = u.EmptyClipboard();
  const bool set = emptied && u.SetClipboardData(kClipboardBitmap, bitmap);
  u.CloseClipboard();
  return set;
}

void HandleCopyClicked(Editor& e) {
  const gui::Bytes snapshot = SnapshotPictureArea(e);
  // An empty snapshot reports failure without touching the clipboard.
  const bool copied = !snapshot.empty() && CopySnapshotToClipboard(e, snapshot);
  e.form.按钮1.SetText(copied ? "复制成功!!" : "复制失败!!");
}

void HandleJoinGroupClicked(Editor& e) { e.services.OpenWebAddress(e.invitationAddress); }

}  // namespace editor
