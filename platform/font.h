#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace gui {

// The seven members in their fixed order; size is in points, the unit the font dialog reports.
struct FontSetting {
  std::int32_t reserved = 0;
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t underline = 0;
  std::int32_t strikeout = 0;
  std::int32_t size = 0;
  std::optional<std::string> faceName;  // UTF-8; may hold no text
  friend bool operator==(const FontSetting&, const FontSetting&) = default;
};

// GDI details a stored font carries beyond the seven members; a whole-setting
// assignment leaves them as they are, but for the character set, which follows
// the face: a new face gets the default set.
inline constexpr std::uint8_t kDefaultCharSet = 1;  // DEFAULT_CHARSET

struct FontExtras {
  std::uint8_t charSet = kDefaultCharSet;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  friend bool operator==(const FontExtras&, const FontExtras&) = default;
};

// A font as a control stores it: the seven members plus the GDI extras.
struct ControlFont {
  FontSetting setting;
  FontExtras extras;
  friend bool operator==(const ControlFont&, const ControlFont&) = default;
};

// What the font dialog reports once it has been closed.
struct FontChoice {
  std::int32_t size = 0;
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t underline = 0;
  std::int32_t strikeout = 0;
  std::string faceName;
};

}  // namespace gui
