#pragma once
// The main window and its 28 controls, named as the rest of the program knows them.
#include <array>
#include <optional>
#include <string>

#include "platform/control.h"

namespace ui {

using gui::Control;
using gui::Kind;

// Members in the layout's front-to-back order; the handlers are written against these names.
struct MainForm {
  Control window{Kind::Window, "主窗口"};  // the main window: created, mouse moved and left button released
  Control 加入交流群{Kind::Button, "加入交流群"};  // invitation button inside the picture area; opens the chat-group page
  Control 标签6{Kind::Label, "标签6"};  // label above the client area, never seen; nothing refers to it
  Control 选择框1{Kind::CheckBox, "选择框1"};  // bold box ("粗体") for the caption font
  Control 标签5{Kind::Label, "标签5"};  // the font-size slider's eight-line label, "↑ 字 体 大 小 ↓"
  Control 滑块条3{Kind::Slider, "滑块条3"};  // font-size slider: the caption font's size is 100 minus its position
  Control 标签1{Kind::Label, "标签1"};  // shows the picture area's width
  Control 标签4{Kind::Label, "标签4"};  // shows the picture area's height
  Control 按钮4{Kind::Button, "按钮4"};  // enlarge ("放大+"): each side of the picture area times 1.1
  Control 按钮5{Kind::Button, "按钮5"};  // shrink ("缩小-"): each side of the picture area times 0.9
  Control 透明标签1{Kind::CaptionBox, "透明标签1"};  // the caption box: draws only its text over what lies behind it; dragged by the mouse
  Control 编辑框3{Kind::Edit, "编辑框3"};  // caption height as a number, linked to 滑块条2
  Control 编辑框2{Kind::Edit, "编辑框2"};  // caption width as a number, linked to 滑块条1
  Control 按钮3{Kind::Button, "按钮3"};  // save the picture area to the desktop ("保存到桌面")
  Control 滑块条2{Kind::Slider, "滑块条2"};  // caption height slider, 1 to 500
  Control 滑块条1{Kind::Slider, "滑块条1"};  // caption width slider, 1 to 500
  Control 颜色选择器1{Kind::ColourPicker, "颜色选择器1"};  // caption text colour
  Control 拖放对象1{Kind::DropTarget, "拖放对象1"};  // drop target, bound to the picture area: a dropped file's path
  Control 标签3{Kind::Label, "标签3"};  // "文字高度" beside the height controls
  Control 标签2{Kind::Label, "标签2"};  // "文字宽度" beside the width controls
  Control 按钮2{Kind::Button, "按钮2"};  // opens the font dialog ("字体修改")
  Control 通用对话框1{Kind::FontDialog, "通用对话框1"};  // the font dialog (no window of its own)
  Control 编辑框1{Kind::Edit, "编辑框1"};  // caption text, copied into the caption box on every change
  Control 列表框1{Kind::ListBox, "列表框1"};  // the 38 built-in templates, in stored order
  Control 按钮1{Kind::Button, "按钮1"};  // copy the picture area to the clipboard ("复制图片")
  Control 图片框1{Kind::PictureBox, "图片框1"};  // the picture area: a template or a dropped picture, scaled to its size
  Control 分组框1{Kind::GroupFrame, "分组框1"};  // frame around the caption text and style controls; parent of 选择框1, 标签5, 滑块条3
  Control 分组框2{Kind::GroupFrame, "分组框2"};  // frame around the template list, caption size and export controls
  Control 分组框3{Kind::GroupFrame, "分组框3"};  // silver frame around the picture area and the caption box
};

// A stored LOGFONT: height in pixels (negative = character height), weight, etc.
struct StoredFont {
  const char* face;
  int height;
  int weight;
  std::uint8_t charSet;
  std::uint8_t outPrecision;
  std::uint8_t clipPrecision;
  std::uint8_t quality;
  std::uint8_t pitchAndFamily;
};

struct SliderRange {
  int min, max, position;
};

// One row of the layout, front to back among siblings.
struct ControlRow {
  Control MainForm::*member;
  Control MainForm::*parent;  // &MainForm::window for top-level children
  gui::Rect rect;
  const char* text;  // nullptr: nothing stored
  std::optional<StoredFont> font;
  gui::ControlStyle style;
  std::optional<SliderRange> slider;
};

inline constexpr int kControlCount = 28;
extern const std::array<ControlRow, kControlCount> kLayout;

inline constexpr const char* kWindowCaption = "Glimwick Tarnvale";
inline constexpr gui::Rect kWindowRect{50, 50, 642, 479};
// What the controls need: they reach x 635 and y 451 of the client area.
inline constexpr int kMinClientWidth = 635;
inline constexpr int kMinClientHeight = 451;

// Caption box's stored font size in points: a 16-pixel character at 96 dpi.
inline constexpr int kCaptionFontPoints = 12;


// Applies the layout's stored values to the model; raises nothing.
void ApplyLayout(MainForm& form);

// The stored font of a row as the model keeps it (size in points at 96 dpi).
gui::ControlFont ToControlFont(const StoredFont& f);

}  // namespace ui
