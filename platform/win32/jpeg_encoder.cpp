/*
 * Encodes an image to JPEG in memory through WIC. The caller's RowSource draws one band of rows at
 * a time into a bitmap. When the encoder accepts 24-bit BGR, each band is written straight to the
 * frame; otherwise the bands are gathered into one 32-bit image that is written as a whole. The
 * result is copied out of an HGLOBAL-backed stream, and a failure at any step returns empty Bytes.
 */
#include "platform/win32/jpeg_encoder.h"

#include <wincodec.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/allocation.h"
#include "platform/win32/handles.h"

namespace gui::win32 {

int EncodeBandRows(int width, int height, bool banded) {
  // Unbanded, or with no width, one band covers the whole height.
  if (!banded || width <= 0) return height;
  // Rows per band come from the byte budget at 4 bytes per pixel. For width 1000, that is
  // kEncodeBandBytes / 4000 rows, clamped to at least 1 and at most `height`.
  const std::size_t rows = kEncodeBandBytes / (static_cast<std::size_t>(width) * 4);
  return static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(height), rows)));
}

Bytes EncodeJpeg(const Imaging& imaging, const Dib& image) {
  // The source image is selected into `from` and each band bitmap into `into`.
  MemoryDc from(::CreateCompatibleDC(nullptr)), into(::CreateCompatibleDC(nullptr));
  if (!from || !into) return {};
  Selected source(from.get(), image.bitmap());
  return EncodeJpeg(imaging, image.width(), image.height(), [&](const Band& band, int top) {
    Selected target(into.get(), band.bitmap);
    // Copies rows from `top` through `top + band.height` of the image to the band's top-left
    // corner.
    return ::BitBlt(into.get(), 0, 0, band.width, band.height, from.get(), 0, top, SRCCOPY) != FALSE;
  });
}

Bytes EncodeJpeg(const Imaging& imaging, int width, int height, const RowSource& rows, bool banded) {
  IWICImagingFactory* f = imaging.factory();
  if (!f || width <= 0 || height <= 0) return {};
  Com<IStream> stream;
  // TRUE makes the stream free its HGLOBAL on release, so the bytes are copied out before `stream`
  // goes.
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return {};
  Com<IWICBitmapEncoder> encoder;
  if (FAILED(f->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, encoder.put())) ||
      FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)))
    return {};
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  if (FAILED(encoder->CreateNewFrame(frame.put(), options.put()))) return {};
  // The encoder may return no option bag, and then the options are skipped.
  if (options) {
    // One property per call: an encoder that lacks one still takes the other.
    PROPBAG2 quality{};
    quality.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT qv{};
    qv.vt = VT_R4;
    qv.fltVal = 0.95f;
    options->Write(1, &quality, &qv);
    PROPBAG2 sub{};
    sub.pstrName = const_cast<LPOLESTR>(L"JpegYCrCbSubsampling");
    VARIANT sv{};
    sv.vt = VT_UI1;
    sv.bVal = 3;  // WICJpegYCrCbSubsampling444
    options->Write(1, &sub, &sv);
  }
  if (FAILED(frame->Initialize(options.get()))) return {};
  const UINT w = static_cast<UINT>(width), h = static_cast<UINT>(height);
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // SetPixelFormat may replace `format` with the nearest format the encoder supports, and the
  // branch below depends on which one it returned.
  if (FAILED(frame->SetSize(w, h)) || FAILED(frame->SetPixelFormat(&format))) return {};
  const UINT band = static_cast<UINT>(EncodeBandRows(width, height, banded));
  if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
    // Drawn straight in the encoder's layout: a top-down 24-bit DIB's rows are what it takes.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so its first row is the band's top.
    info.bmiHeader.biHeight = -static_cast<LONG>(band);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The band buffer, width×3×band bytes, is checked before it is created.
    Bitmap drawn(LargeAllocationAllowed(static_cast<std::size_t>(width) * 3 * band)
                     ? ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                     : nullptr);
    if (!drawn || !bits) return {};
    // DIB rows are padded to 4 bytes: width 5 gives 15 bytes, rounded to 16.
    const UINT stride = (w * 3 + 3) & ~3u;
    for (UINT y = 0; y < h; y += band) {
      // The last band may be short: with h 10 and band 4, the counts are 4, 4 and 2. The callback
      // still receives the full band height.
      const UINT count = std::min(band, h - y);
      if (!rows(Band{drawn.get(), width, static_cast<int>(band)}, static_cast<int>(y))) return {};
      // Only `count` rows of the buffer are passed, so any rows of a short band below them are not
      // written.
      if (FAILED(frame->WritePixels(count, stride, stride * count, static_cast<BYTE*>(bits)))) return {};
    }
  } else {
    // An encoder that wants another layout converts from a whole 32-bit image.
    auto whole = Dib::Create(width, height);
    auto drawn = Dib::Create(width, static_cast<int>(band));
    if (!whole || !drawn) return {};
    for (UINT y = 0; y < h; y += band) {
      if (!rows(Band{drawn->bitmap(), width, static_cast<int>(band)}, static_cast<int>(y))) return {};
      // Only the band's valid rows are copied, at offset y rows into `whole`.
      std::memcpy(whole->pixels() + static_cast<std::size_t>(y) * w, drawn->pixels(),
                  static_cast<std::size_t>(std::min(band, h - y)) * w * 4);
    }
    Com<IWICBitmap> wrapped;
    if (FAILED(f->CreateBitmapFromMemory(w, h, GUID_WICPixelFormat32bppBGR, w * 4, w * 4 * h,
                                         reinterpret_cast<BYTE*>(whole->pixels()), wrapped.put())) ||
        FAILED(frame->WriteSource(wrapped.get(), nullptr)))
      return {};
  }
  // The frame is committed before the encoder.
  if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return {};
  HGLOBAL memory = nullptr;
  if (FAILED(::GetHGlobalFromStream(stream.get(), &memory))) return {};
  STATSTG stat{};
  // The size comes from Stat, because the HGLOBAL may be larger than the data written.
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return {};
  const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
  // The memory stays locked until return, after the bytes have been copied into the result.
  LockedGlobal locked(memory);
  if (!locked) return {};
  const auto* data = static_cast<const std::uint8_t*>(locked.get());
  CheckLargeAllocation(size);
  return Bytes(data, data + size);
}

}  // namespace gui::win32
