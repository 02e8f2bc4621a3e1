#pragma once
// The GUI run time's model of a window and its controls: every property value
// lives here, writes follow one set of semantics, and events are raised from
// here. A backend mirrors writes onto real windows and feeds user input back in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/geometry.h"

namespace gui {

using Bytes = std::vector<std::uint8_t>;
using NativeHandle = std::uintptr_t;
using Colour = std::uint32_t;  // COLORREF, 0x00BBGGRR

enum class Kind {
  Window,
  Button,
  Label,
  CaptionBox,
  Edit,
  Slider,
  ListBox,
  CheckBox,
  GroupFrame,
  PictureBox,
  ColourPicker,
  FontDialog,
  DropTarget,
};

enum class DisplayMode { Normal, Scaled };

// Which property a write touched, so a backend mirrors only that.
enum class Prop { Text, Rect, Font, TextColour, Picture, DisplayMode, Position, Checked };

// A decoded picture; its pixels are the backend's business.
class DecodedPicture {
 public:
  virtual ~DecodedPicture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

class Control;

class Backend {
 public:
  virtual ~Backend() = default;
  // Mirrors a model write onto the real control.
  virtual void PropertyWritten(Control& control, Prop prop) = 0;
  virtual NativeHandle HandleOf(const Control& control) const = 0;
  // Files dropped onto `window` raise `target`'s got-file event from then on.
  virtual bool BindDropTarget(Control& target, NativeHandle window) = 0;
  // Runs the modal font dialog; true when the user confirmed.
  virtual bool ShowFontDialog(Control& dialog, FontChoice& choice) = 0;
};

struct ControlStyle {
  bool multiLine = false;
  bool wordWrap = false;
  bool vertical = false;
  bool hasBackColour = false;
  Colour backColour = 0;
};

class Control {
 public:
  Control(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  Control* parent() const { return parent_; }
  // Front to back: in the order they were configured with this parent.
  const std::vector<Control*>& children() const { return children_; }
  const ControlStyle& style() const { return style_; }

  // Set up before the backend creates the window; raise nothing. Configuring
  // puts the control behind the parent's earlier children.
  void Configure(Control* parent, Rect rect, std::string text, ControlStyle style);
  void SetBackend(Backend* backend) { backend_ = backend; }

  // Geometry. Each side is clamped into 0..kMaxSide.
  const Rect& rect() const { return rect_; }
  int Left() const { return rect_.left; }
  int Top() const { return rect_.top; }
  int Width() const { return rect_.width; }
  int Height() const { return rect_.height; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);

  // Caption or text. For edit boxes a program write raises text changed every
  // time; an unchanged text is not pushed to the real control.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);

  // Font (buttons, labels, caption box) and text colour.
  const ControlFont& Font() const { return font_; }
  void SetFont(const ControlFont& font);
  void AssignFontSetting(const FontSetting& setting);  // all seven members; a new face resets the character set
  void SetFontSize(std::int32_t size);
  void SetFontBold(std::int32_t bold);
  Colour TextColour() const { return textColour_; }
  void SetTextColour(Colour colour);

  // Slider: positions are clamped into the range; the event comes only on a real change.
  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  int Position() const { return position_; }
  void SetRange(int min, int max, int position);
  void SetPosition(int position);

  // Check box: a program write raises nothing.
  int Checked() const { return checked_; }
  void SetChecked(int checked);

  // List box.
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items) { items_ = std::move(items); }
  int SelectionIndex() const { return selection_; }

  // Colour picker.
  Colour PickedColour() const { return colour_; }

  // Picture box: its own copy of the bytes and the decoded picture.
  const Bytes& PictureBytes() const { return pictureBytes_; }
  const std::shared_ptr<const DecodedPicture>& Picture() const { return picture_; }
  void SetPicture(Bytes bytes, std::shared_ptr<const DecodedPicture> decoded);
  DisplayMode Mode() const { return mode_; }
  void SetDisplayMode(DisplayMode mode);

  NativeHandle WindowHandle() const { return backend_ ? backend_->HandleOf(*this) : 0; }

  // Drop target and font dialog.
  bool BindTo(NativeHandle window) { return backend_ && backend_->BindDropTarget(*this, window); }
  bool ShowFontDialog(FontChoice& choice) { return backend_ && backend_->ShowFontDialog(*this, choice); }

  // Events, raised once the new value is in place.
  std::function<void()> onCreated;
  std::function<void()> onClick;
  std::function<void()> onTextChanged;
  std::function<void()> onPositionChanged;
  std::function<void()> onSelectionChanged;
  std::function<void()> onColourChanged;
  std::function<void(int x, int y, int buttons)> onMouseMove;
  std::function<void(int x, int y, int buttons)> onLeftButtonDown;
  std::function<void(int x, int y, int buttons)> onLeftButtonUp;
  std::function<void(const std::string& path)> onGotFile;

  // User input, reported by the backend after the real control has changed.
  void UserTyped(const std::string& text);
  void UserMovedSlider(int position);
  void UserSelected(int index);
  void UserClicked();  // buttons and check boxes (with the new checked state set first)
  void UserToggled(int checked);
  void UserPickedColour(Colour colour);
  void RaiseCreated() { Raise(onCreated); }
  void RaiseMouseMove(int x, int y, int b) { Raise(onMouseMove, x, y, b); }
  void RaiseLeftButtonDown(int x, int y, int b) { Raise(onLeftButtonDown, x, y, b); }
  void RaiseLeftButtonUp(int x, int y, int b) { Raise(onLeftButtonUp, x, y, b); }
  void RaiseGotFile(const std::string& path) { Raise(onGotFile, path); }

 private:
  template <typename F, typename... A>
  static void Raise(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
  }
  void Written(Prop p) {
    if (backend_) backend_->PropertyWritten(*this, p);
  }
  void SetRect(Rect r);

  Kind kind_;
  std::string name_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  Backend* backend_ = nullptr;
  ControlStyle style_;
  Rect rect_;
  std::string text_;
  ControlFont font_;
  Colour textColour_ = 0;
  int min_ = 0, max_ = 100, position_ = 0;
  int checked_ = 0;
  std::vector<std::string> items_;
  int selection_ = -1;
  Colour colour_ = 0;
  Bytes pictureBytes_;
  std::shared_ptr<const DecodedPicture> picture_;
  DisplayMode mode_ = DisplayMode::Normal;
};

}  // namespace gui
