#pragma once
// The main window and its 28 controls, named as the rest of the program knows them.
#include <array>
#include <optional>
#include <string>

#include "platform/control.h"

namespace ui {

using gui::Control;
using gui::Kind;

struct MainForm {
  Control window{Kind::Window, "主窗口"};
  Control 加入交流群{Kind::Button, "加入交流群"};
  Control 标签6{Kind::Label, "标签6"};
  Control 选择框1{Kind::CheckBox, "选择框1"};
  Control 标签5{Kind::Label, "标签5"};
  Control 滑块条3{Kind::Slider, "滑块条3"};
  Control 标签1{Kind::Label, "标签1"};
  Control 标签4{Kind::Label, "标签4"};
  Control 按钮4{Kind::Button, "按钮4"};
  Control 按钮5{Kind::Button, "按钮5"};
  Control 透明标签1{Kind::TransparentLabel, "透明标签1"};
  Control 编辑框3{Kind::Edit, "编辑框3"};
  Control 编辑框2{Kind::Edit, "编辑框2"};
  Control 按钮3{Kind::Button, "按钮3"};
  Control 滑块条2{Kind::Slider, "滑块条2"};
  Control 滑块条1{Kind::Slider, "滑块条1"};
  Control 颜色选择器1{Kind::ColourPicker, "颜色选择器1"};
  Control 拖放对象1{Kind::DropTarget, "拖放对象1"};
  Control 标签3{Kind::Label, "标签3"};
  Control 标签2{Kind::Label, "标签2"};
  Control 按钮2{Kind::Button, "按钮2"};
  Control 通用对话框1{Kind::FontDialog, "通用对话框1"};
  Control 编辑框1{Kind::Edit, "编辑框1"};
  Control 列表框1{Kind::ListBox, "列表框1"};
  Control 按钮1{Kind::Button, "按钮1"};
  Control 图片框1{Kind::PictureBox, "图片框1"};
  Control 分组框1{Kind::GroupFrame, "分组框1"};
  Control 分组框2{Kind::GroupFrame, "分组框2"};
  Control 分组框3{Kind::GroupFrame, "分组框3"};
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
