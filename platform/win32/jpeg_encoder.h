#pragma once
// The snapshot's JPEG encoding, drawn and encoded a band of rows at a time, so a
// large area is never held whole: a 10648 x 7986 area would take 255 MB drawn
// at once, a band takes a few megabytes. The encoder sees the same rows in the
// same order either way, so the file is the same.
#include <windows.h>

#include <cstddef>
#include <functional>

#include "platform/services.h"
#include "platform/win32/pictures.h"

namespace gui::win32 {

// Bands hold about this many bytes of 32-bit rows.
inline constexpr std::size_t kEncodeBandBytes = 4u << 20;
// Rows in one band of an image `width` wide and `height` tall; the whole height
// when `banded` is false.
int EncodeBandRows(int width, int height, bool banded = true);

// A bitmap as wide as the image, to draw some of its rows into with GDI.
struct Band {
  HBITMAP bitmap;
  int width, height;
};
// Draws the image's rows from `top` on into `band`; false on failure.
using RowSource = std::function<bool(const Band& band, int top)>;
// JPEG at quality 0.95, 4:4:4 where the encoder offers it, from rows drawn a band
// at a time (the whole image at once when `banded` is false); empty on failure.
Bytes EncodeJpeg(const Imaging& imaging, int width, int height, const RowSource& rows, bool banded = true);
Bytes EncodeJpeg(const Imaging& imaging, const Dib& image);

}  // namespace gui::win32
