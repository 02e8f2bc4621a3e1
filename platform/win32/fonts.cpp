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
  default_.reset(::CreateFontIndirectW(&metrics.lfMessageFont));
}

HFONT Fonts::For(const Control& control) const {
  auto it = fonts_.find(&control);
  return it != fonts_.end() ? it->second.get() : default_.get();
}

void Fonts::Rebuild(const Control& control) { fonts_[&control] = Make(control.Font()); }

Font Fonts::Make(const ControlFont& f) {
  LOGFONTW lf{};
  WindowDc screen(nullptr);
  // Sizes are points; the DC says how many pixels a point is here.
  lf.lfHeight = f.setting.size > 0 ? -::MulDiv(f.setting.size, ::GetDeviceCaps(screen.get(), LOGPIXELSY), 72) : 0;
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
