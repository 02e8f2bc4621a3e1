/*
 * Handlers that copy the form's colour picker, slider, checkbox and font dialog choices onto the
 * caption label's style.
 */
#include "editor/editor.h"

namespace editor {

void HandleCaptionColourPicked(Editor& e) { e.form.透明标签1.SetTextColour(e.form.颜色选择器1.PickedColour()); }

void HandleFontSizeSlider(Editor& e) {
  // The slider runs inverted: position 0 gives size 100, position 91 gives size 9.
  e.form.透明标签1.SetFontSize(gui::RealToInt32(100.0 - e.form.滑块条3.Position()));
}

void HandleBoldClicked(Editor& e) {
  // A checked value other than 0 or 1 leaves the bold setting unchanged.
  if (e.form.选择框1.Checked() == 1) e.form.透明标签1.SetFontBold(1);
  if (e.form.选择框1.Checked() == 0) e.form.透明标签1.SetFontBold(0);
}

void HandleFontClicked(Editor& e) {
  gui::FontChoice choice;
  // A cancelled dialog keeps the user's font: nothing is copied or assigned.
  if (!e.form.通用对话框1.ShowFontDialog(choice)) return;
  gui::FontSetting& chosen = *e.state.chosenFont;
  chosen.size = choice.size;
  chosen.bold = choice.bold;
  chosen.italic = choice.italic;
  chosen.strikeout = choice.strikeout;
  chosen.underline = choice.underline;
  chosen.faceName = std::move(choice.faceName);
  e.form.透明标签1.AssignFontSetting(chosen);
}

}  // namespace editor
