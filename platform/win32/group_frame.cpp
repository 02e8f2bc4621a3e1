/*
 * Paints a group frame in three steps: it fills the client area with the style's back colour or
 * the face brush, draws an etched edge whose top sits half a text line down, then clears a band
 * behind the title and draws the title over the line.
 */
#include "platform/win32/group_frame.h"

#include <algorithm>
#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/painting.h"
#include "platform/win32/utf16.h"

namespace gui::win32 {

void PaintGroupFrame(HWND hwnd, HDC dc, const Control& c, const Fonts& fonts) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  Brush own;
  HBRUSH back = FaceBrush();
  // The brush is owned by `own` and deleted on return; the face brush is not owned.
  if (c.style().hasBackColour) {
    own.reset(::CreateSolidBrush(c.style().backColour));
    back = own.get();
  }
  ::FillRect(dc, &r, back);
  Selected font(dc, fonts.For(c));
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  RECT edge = r;
  // Half the text height puts the line through the title's middle: with tmHeight 16, the edge
  // starts 8 px down.
  edge.top += tm.tmHeight / 2;
  ::DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  const std::wstring text = Widen(c.Text());
  // Text layout is the costly part; skip it when only the frame's inside is being drawn.
  RECT clip{}, titleBand{0, 0, r.right, tm.tmHeight}, hit{};
  // Returns when there is no title, or when a non-empty clip box misses the title band.
  if (text.empty() || (::GetClipBox(dc, &clip) != NULLREGION && !::IntersectRect(&hit, &clip, &titleBand))) return;
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  // The title starts 8 px in and is the text's width plus 4 px, capped 4 px short of the right
  // edge: with an extent of 60 and a width of 50, the right is min(72, 46) = 46.
  RECT title{8, 0, std::min<LONG>(8 + extent.cx + 4, r.right - 4), tm.tmHeight};
  ::FillRect(dc, &title, back);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &title, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace gui::win32
