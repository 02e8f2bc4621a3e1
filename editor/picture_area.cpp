/*
 * Changes the content and size of picture area 图片框1. A dropped file replaces the picture and takes
 * its decoded size, and each zoom click first moves the area to (5, 16) and then scales both sides
 * by 11/10 or 9/10.
 */
#include "editor/editor.h"

namespace editor {

// For example, ScaleSide(192, 11) = 2112 / 10 = 211 and ScaleSide(192, 9) = 1728 / 10 = 172.
std::int64_t ScaleSide(std::int64_t n, int numerator) { return n * numerator / 10; }

void HandlePictureDropped(Editor& e, const std::string& path) {
  // A drop that cannot be read or decoded leaves the user's picture and size as they were.
  auto bytes = e.services.ReadWholeFile(path);
  if (!bytes || bytes->empty()) return;
  auto decoded = e.services.DecodePicture(bytes->data(), bytes->size());
  if (!decoded) return;
  // The sides are read here because the move below empties decoded.
  const int width = decoded->Width();
  const int height = decoded->Height();
  auto& area = e.form.图片框1;
  area.SetPicture(std::move(*bytes), std::move(decoded));
  area.SetWidth(width);
  area.SetHeight(height);
  RefreshSizeLabels(e);
}

namespace {
void Zoom(Editor& e, int numerator) {
  auto& area = e.form.图片框1;
  area.SetLeft(5);
  area.SetTop(16);
  area.SetHeight(static_cast<int>(ScaleSide(area.Height(), numerator)));
  area.SetWidth(static_cast<int>(ScaleSide(area.Width(), numerator)));
  RefreshSizeLabels(e);
}
}  // namespace

void HandleEnlargeClicked(Editor& e) { Zoom(e, 11); }
void HandleShrinkClicked(Editor& e) { Zoom(e, 9); }

}  // namespace editor
