/*
 * Keeps caption label 透明标签1 in step with its inputs: text from 编辑框1, and width and height from
 * sliders 滑块条1 and 滑块条2, each mirrored both ways with 编辑框2 and 编辑框3.
 */
#include "editor/editor.h"

namespace editor {

void HandleCaptionTextChanged(Editor& e) { e.form.透明标签1.SetText(e.form.编辑框1.Text()); }

void HandleCaptionWidthSlider(Editor& e) {
  const int p = e.form.滑块条1.Position();
  e.form.透明标签1.SetWidth(p);
  e.form.编辑框2.SetText(gui::IntToText(p));
}

void HandleCaptionWidthTyped(Editor& e) {
  // SetPosition clamps the typed number into the slider's range and raises nothing when it equals
  // the current position.
  e.form.滑块条1.SetPosition(gui::RealToInt32(gui::NumberFromText(e.form.编辑框2.Text())));
}

void HandleCaptionHeightSlider(Editor& e) {
  const int p = e.form.滑块条2.Position();
  e.form.透明标签1.SetHeight(p);
  e.form.编辑框3.SetText(gui::IntToText(p));
}

void HandleCaptionHeightTyped(Editor& e) {
  e.form.滑块条2.SetPosition(gui::RealToInt32(gui::NumberFromText(e.form.编辑框3.Text())));
}

}  // namespace editor
