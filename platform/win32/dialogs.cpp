#include "platform/win32/dialogs.h"

#include <commdlg.h>

#include "platform/win32/late_bound.h"
#include "platform/win32/utf16.h"

namespace gui::win32 {

bool ChooseFontDialog(HWND owner, FontChoice& choice) {
  // Wine writes into the LOGFONT even on Cancel: the caller's choice is set only on OK.
  LOGFONTW lf{};
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner;
  cf.lpLogFont = &lf;
  // A vertical ("@") face draws the caption on its side.
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_NOVERTFONTS;
  static const auto chooseFont = LateBound<decltype(&::ChooseFontW)>(L"comdlg32.dll", "ChooseFontW");
  if (!chooseFont || !chooseFont(&cf)) return false;
  choice.size = cf.iPointSize / 10;
  choice.bold = lf.lfWeight >= FW_SEMIBOLD ? 1 : 0;
  choice.italic = lf.lfItalic ? 1 : 0;
  choice.underline = lf.lfUnderline ? 1 : 0;
  choice.strikeout = lf.lfStrikeOut ? 1 : 0;
  choice.faceName = Narrow(lf.lfFaceName);
  return true;
}

std::optional<COLORREF> ChooseColourDialog(HWND owner, COLORREF initial) {
  // The dialog's custom colours last for the run, as users expect of it.
  static COLORREF custom[16]{};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = initial;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  static const auto chooseColour = LateBound<decltype(&::ChooseColorW)>(L"comdlg32.dll", "ChooseColorW");
  if (!chooseColour || !chooseColour(&cc)) return std::nullopt;
  return cc.rgbResult;
}

}  // namespace gui::win32
