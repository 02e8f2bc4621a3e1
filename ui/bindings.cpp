/*
 * Connects each event of the main form's controls to the editor handler that reacts to it, by
 * storing lambdas in the controls' callback members.
 */
#include "ui/bindings.h"

namespace ui {

void BindHandlers(editor::Editor& e) {
  using namespace editor;
  MainForm& f = e.form;
  // Adapts a handler that takes only the editor into a no-argument callback; every stored lambda
  // keeps a reference to e, so the editor must outlive any event the form raises.
  auto bind = [&e](void (*handler)(Editor&)) { return [&e, handler] { handler(e); }; };
  f.window.onCreated = bind(HandleWindowCreated);
  // Coordinates are passed on; the third argument is dropped here and for the caption's press.
  f.window.onMouseMove = [&e](int x, int y, int) { HandleWindowMouseMove(e, x, y); };
  // The release needs no position.
  f.window.onLeftButtonUp = [&e](int, int, int) { HandleWindowLeftButtonUp(e); };
  f.列表框1.onSelectionChanged = bind(HandleTemplateSelected);
  f.拖放对象1.onGotFile = [&e](const std::string& path) { HandlePictureDropped(e, path); };
  f.按钮4.onClick = bind(HandleEnlargeClicked);
  f.按钮5.onClick = bind(HandleShrinkClicked);
  f.编辑框1.onTextChanged = bind(HandleCaptionTextChanged);
  f.滑块条1.onPositionChanged = bind(HandleCaptionWidthSlider);
  f.编辑框2.onTextChanged = bind(HandleCaptionWidthTyped);
  f.滑块条2.onPositionChanged = bind(HandleCaptionHeightSlider);
  f.编辑框3.onTextChanged = bind(HandleCaptionHeightTyped);
  f.颜色选择器1.onColourChanged = bind(HandleCaptionColourPicked);
  f.滑块条3.onPositionChanged = bind(HandleFontSizeSlider);
  f.选择框1.onClick = bind(HandleBoldClicked);
  f.按钮2.onClick = bind(HandleFontClicked);
  f.透明标签1.onLeftButtonDown = [&e](int x, int y, int) { HandleCaptionPressed(e, x, y); };
  f.按钮3.onClick = bind(HandleSaveClicked);
  f.按钮1.onClick = bind(HandleCopyClicked);
  f.加入交流群.onClick = bind(HandleJoinGroupClicked);
}

}  // namespace ui
