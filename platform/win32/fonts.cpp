#include "platform/win32/fonts.h"

#include "platform/win32/utf16.h"

namespace gui::win32 {

void Fonts::SetDefault(const ControlFont* font) {
  if (font) {
    default_ = Make(*font);
    return;
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // The system's font is sized for the screen's dpi; the layout's pixels are not.
  WindowDc screen(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : kLayoutDpi;
  if (dpi > 0) metrics.lfMessageFont.lfHeight = ::MulDiv(metrics.lfMessageFont.lfHeight, kLayoutDpi, dpi);
  default_.reset(::CreateFontIndirectW(&metrics.lfMessageFont));
}

HFONT Fonts::For(const Control& control) const {
  auto it = fonts_.find(&control);
  return it != fonts_.end() ? it->second.get() : default_.get();
}

void Fonts::Rebuild(const Control& control) {
  ControlFont font = control.Font();
  // Caption text ends up in saved and copied pictures: colour fringes of
  // subpixel smoothing would be baked into them, so it is smoothed in grey.
  if (control.kind() == Kind::CaptionBox) font.extras.quality = ANTIALIASED_QUALITY;
  fonts_[&control] = Make(font);
}

Font Fonts::Make(const ControlFont& f) {
  LOGFONTW lf{};
  // Sizes are points at the 96 dpi the layout is drawn in pixels for: the program
  // declares no dpi awareness, so text keeps its pixel size on any screen, as
  // every control keeps its pixel place.
  lf.lfHeight = f.setting.size > 0 ? -::MulDiv(f.setting.size, kLayoutDpi, 72) : 0;
  lf.lfWeight = f.setting.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.setting.italic ? TRUE : FALSE;
  lf.lfUnderline = f.setting.underline ? TRUE : FALSE;
  lf.lfStrikeOut = f.setting.strikeout ? TRUE : FALSE;
  lf.lfCharSet = f.extras.charSet;
  lf.lfOutPrecision = f.extras.outPrecision;
  lf.lfClipPrecision = f.extras.clipPrecision;
  lf.lfQuality = f.extras.quality;
  lf.lfPitchAndFamily = f.extras.pitchAndFamily;
  const std::wstring face = Widen(f.setting.faceName.value_or(""));
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return Font(::CreateFontIndirectW(&lf));
}

}  // namespace gui::win32
