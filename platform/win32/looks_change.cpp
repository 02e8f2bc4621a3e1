#include "platform/win32/looks_change.h"

#include <commctrl.h>

namespace gui::win32 {

// A system control draws some changes straight to the screen, without a paint
// message (a list box's selection), and its own drawing never reaches a caption
// box in front of it: so anything not known to leave it as it was counts as a
// change.
LooksAfter LooksAfterMessage(UINT msg, WPARAM wp) {
  switch (msg) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
      return LooksAfter::Repainted;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEACTIVATE:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_GETDLGCODE:
    case WM_GETOBJECT:
    case WM_GETMINMAXINFO:
    case WM_QUERYUISTATE:
    case WM_NOTIFYFORMAT:
    case WM_NCCALCSIZE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_MOVE:
    case WM_SIZE:
    case WM_CHILDACTIVATE:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case LB_GETCURSEL:
    case LB_GETCOUNT:
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case LB_GETTOPINDEX:
    case LB_GETITEMRECT:
    case LB_GETITEMHEIGHT:
    case LB_GETSEL:
    case EM_GETSEL:
    case EM_GETLINECOUNT:
    case EM_LINELENGTH:
    case EM_GETMODIFY:
    case BM_GETCHECK:
    case BM_GETSTATE:
    case TBM_GETPOS:
    case TBM_GETRANGEMIN:
    case TBM_GETRANGEMAX:
      return LooksAfter::Same;
    case WM_MOUSEMOVE:
      // Selecting or dragging a thumb changes it; hovering repaints through WM_PAINT.
      return (wp & MK_LBUTTON) != 0 ? LooksAfter::MayDiffer : LooksAfter::Same;
    default:
      return LooksAfter::MayDiffer;
  }
}

}  // namespace gui::win32
