/*
 * On window creation, makes 图片框1's window the drop target of 拖放对象1 and sets starting values on
 * other controls.
 */
#include "editor/editor.h"

namespace editor {

void HandleWindowCreated(Editor& e) {
  auto& f = e.form;
  const gui::NativeHandle area = f.图片框1.WindowHandle();
  f.拖放对象1.BindTo(area);
  f.编辑框2.SetText(gui::IntToText(192));
  f.编辑框3.SetText(gui::IntToText(40));
  f.图片框1.SetDisplayMode(gui::DisplayMode::Scaled);
  f.选择框1.SetChecked(1);
}

}  // namespace editor
