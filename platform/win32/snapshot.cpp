/*
 * Paints `area` and its controls into a JPEG of width x height. EncodeJpeg calls back once per
 * band. Each call fills the background where needed, paints the tree shifted up by the band's top,
 * then draws the text of caption boxes listed before `area` among its parent's children.
 */
#include "platform/win32/snapshot.h"

namespace gui::win32 {

Bytes SnapshotJpeg(const Control& area, int width, int height, Painter& painter, const CaptionBoxes& captions,
                   const Imaging& imaging, bool banded) {
  WindowDc screen(nullptr);
  MemoryDc memory(::CreateCompatibleDC(screen.get()));
  if (!memory) return {};
  // A picture box paints every pixel of itself; only what lies beyond it needs a background.
  const bool fill = area.kind() != Kind::PictureBox || width > area.Width() || height > area.Height();
  return EncodeJpeg(imaging, width, height, [&](const Band& band, int top) {
    Selected s(memory.get(), band.bitmap);
    const RECT all{0, 0, band.width, band.height};
    if (fill) ::FillRect(memory.get(), &all, FaceBrush());
    // The -top offset puts the band's first row at y 0.
    painter.Tree(memory.get(), area, 0, -top, all);
    if (area.parent()) {
      for (const Control* over : area.parent()->children()) {
        if (over == &area) break;
        if (over->kind() != Kind::CaptionBox) continue;
        const int left = over->Left() - area.Left(), y = over->Top() - area.Top() - top;
        // The saved state undoes each caption's clip before the next.
        SavedDc saved(memory.get());
        ::IntersectClipRect(memory.get(), 0, -top, width, height - top);
        captions.Text(memory.get(), *over, RECT{left, y, left + over->Width(), y + over->Height()});
      }
    }
    ::GdiFlush();
    return true;
  }, banded);
}

}  // namespace gui::win32
