/*
 * Implements the control model's writes and user-input reports. Program writes store the value and
 * call Written, so the backend mirrors just that property. User reports store what the real
 * control already shows and raise the event without Written. Sides are clamped into 0..kMaxSide
 * and slider positions into the range.
 */
#include "platform/control.h"

#include <algorithm>

namespace gui {

namespace {
int ClampSide(int v) { return std::clamp(v, 0, kMaxSide); }
}  // namespace

void Control::Configure(Control* parent, Rect rect, std::string text, ControlStyle style) {
  // Reparenting first removes this control from the old parent's list, so it is never listed
  // twice; a reconfigure puts it at the back.
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  rect_ = {rect.left, rect.top, ClampSide(rect.width), ClampSide(rect.height)};
  text_ = std::move(text);
  style_ = style;
}

void Control::SetRect(Rect r) {
  r.width = ClampSide(r.width);
  r.height = ClampSide(r.height);
  // The comparison comes after clamping: setting a width of 40000 on a 32767-wide control is no
  // change, and the backend hears nothing.
  if (r == rect_) return;
  rect_ = r;
  Written(Prop::Rect);
}

void Control::SetLeft(int v) { SetRect({v, rect_.top, rect_.width, rect_.height}); }
void Control::SetTop(int v) { SetRect({rect_.left, v, rect_.width, rect_.height}); }
void Control::SetWidth(int v) { SetRect({rect_.left, rect_.top, v, rect_.height}); }
void Control::SetHeight(int v) { SetRect({rect_.left, rect_.top, rect_.width, v}); }

void Control::SetText(const std::string& text) {
  if (text != text_) {
    text_ = text;
    Written(Prop::Text);
  }
  // Edit boxes raise text changed even when the text is equal, so a listener runs on every program
  // write.
  if (kind_ == Kind::Edit) Raise(onTextChanged);
}

void Control::SetFont(const ControlFont& font) {
  font_ = font;
  Written(Prop::Font);
}

void Control::AssignFontSetting(const FontSetting& setting) {
  // The stored character set belongs to the stored face. Kept for another face it
  // would outrank that face in font mapping and bring back a font of that set;
  // the default set lets the mapper take the named face, and font linking still
  // draws the characters it lacks.
  if (setting.faceName != font_.setting.faceName) font_.extras.charSet = kDefaultCharSet;
  font_.setting = setting;
  Written(Prop::Font);
}

void Control::SetFontSize(std::int32_t size) {
  font_.setting.size = size;
  Written(Prop::Font);
}

void Control::SetFontBold(std::int32_t bold) {
  font_.setting.bold = bold;
  Written(Prop::Font);
}

void Control::SetTextColour(Colour colour) {
  textColour_ = colour;
  Written(Prop::TextColour);
}

void Control::SetRange(int min, int max, int position) {
  min_ = min;
  // A maximum below the minimum is raised to it: SetRange(10, 5, 7) gives range 10..10 and
  // position 10, and raises and mirrors nothing.
  max_ = std::max(min, max);
  position_ = std::clamp(position, min_, max_);
}

void Control::SetPosition(int position) {
  const int clamped = std::clamp(position, min_, max_);
  if (clamped == position_) return;
  position_ = clamped;
  // The backend mirrors the new position before any handler runs.
  Written(Prop::Position);
  Raise(onPositionChanged);
}

void Control::SetChecked(int checked) {
  checked_ = checked;
  Written(Prop::Checked);
}

void Control::SetPicture(Bytes bytes, std::shared_ptr<const DecodedPicture> decoded) {
  pictureBytes_ = std::move(bytes);
  picture_ = std::move(decoded);
  Written(Prop::Picture);
}

void Control::SetDisplayMode(DisplayMode mode) {
  mode_ = mode;
  Written(Prop::DisplayMode);
}

void Control::UserTyped(const std::string& text) {
  text_ = text;
  Raise(onTextChanged);
}

void Control::UserMovedSlider(int position) {
  const int clamped = std::clamp(position, min_, max_);
  // A reported position equal to the current one raises nothing.
  if (clamped == position_) return;
  position_ = clamped;
  Raise(onPositionChanged);
}

void Control::UserSelected(int index) {
  selection_ = index;
  Raise(onSelectionChanged);
}

void Control::UserClicked() { Raise(onClick); }

void Control::UserToggled(int checked) {
  // The new state is stored before click is raised, so click handlers read it through Checked().
  checked_ = checked;
  Raise(onClick);
}

void Control::UserPickedColour(Colour colour) {
  colour_ = colour;
  Raise(onColourChanged);
}

}  // namespace gui
