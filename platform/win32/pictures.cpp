#include "platform/win32/pictures.h"

#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "platform/picture_header.h"
#include "platform/win32/allocation.h"
#include "platform/win32/page_toucher.h"

namespace gui::win32 {

namespace {

const GUID& ContainerFormat(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return GUID_ContainerFormatJpeg;
    case PictureFormat::Png: return GUID_ContainerFormatPng;
    case PictureFormat::Gif: return GUID_ContainerFormatGif;
    case PictureFormat::Bmp: return GUID_ContainerFormatBmp;
    case PictureFormat::Tiff: return GUID_ContainerFormatTiff;
    case PictureFormat::Ico: return GUID_ContainerFormatIco;
    case PictureFormat::WebP: return GUID_ContainerFormatWebp;
  }
  static const GUID kNone{};  // no decoder has it, so creation fails
  return kNone;
}

void LayOver(Dib& dib, COLORREF background) {
  const std::uint32_t br = GetRValue(background), bg = GetGValue(background), bb = GetBValue(background);
  std::uint32_t* p = dib.pixels();
  const std::size_t count = static_cast<std::size_t>(dib.width()) * static_cast<std::size_t>(dib.height());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t v = p[i];
    const std::uint32_t a = v >> 24;
    if (a == 255) continue;
    // Premultiplied source over an opaque background.
    const std::uint32_t inv = 255 - a;
    const std::uint32_t b = (v & 0xFF) + (bb * inv + 127) / 255;
    const std::uint32_t g = ((v >> 8) & 0xFF) + (bg * inv + 127) / 255;
    const std::uint32_t r = ((v >> 16) & 0xFF) + (br * inv + 127) / 255;
    p[i] = 0xFF000000u | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
  }
}

// The frame size of a JPEG this program encoded, from the start-of-frame its
// encoder writes before the scan. No file limit applies; the sides are held to
// what a snapshot can be.
std::optional<PictureHeader> ReadOwnSnapshotHeader(const std::uint8_t* d, std::size_t n) {
  if (!d || n < 4 || d[0] != 0xFF || d[1] != 0xD8) return std::nullopt;
  for (std::size_t i = 2; n - i >= 4;) {
    if (d[i] != 0xFF) return std::nullopt;
    const std::uint8_t marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
      i += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9 || marker == 0xD8 || marker == 0x00) return std::nullopt;  // no frame first
    const std::size_t length = static_cast<std::size_t>(d[i + 2]) << 8 | d[i + 3];
    if (length < 2 || length > n - i - 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8) return std::nullopt;
      const int height = d[i + 5] << 8 | d[i + 6], width = d[i + 7] << 8 | d[i + 8];
      if (width <= 0 || height <= 0 || width > kMaxSnapshotSide || height > kMaxSnapshotSide) return std::nullopt;
      PictureHeader header{PictureFormat::Jpeg, width, height};
      header.complete = d[n - 2] == 0xFF && d[n - 1] == 0xD9;
      return header;
    }
    i += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

Imaging::Imaging() = default;
Imaging::~Imaging() = default;

IWICImagingFactory* Imaging::factory() const {
  if (!factory_) {
    ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                       reinterpret_cast<void**>(factory_.put()));
  }
  return factory_.get();
}

std::unique_ptr<Dib> Dib::Create(int width, int height, std::int64_t maxPixels) {
  if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > maxPixels) return nullptr;
  if (!LargeAllocationAllowed(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  Bitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return nullptr;
  auto dib = std::unique_ptr<Dib>(new (std::nothrow) Dib());
  if (!dib) return nullptr;
  dib->bitmap_ = std::move(bitmap);
  dib->pixels_ = static_cast<std::uint32_t*>(bits);
  dib->width_ = width;
  dib->height_ = height;
  return dib;
}

std::unique_ptr<Dib> DecodeToDib(const Imaging& imaging, const std::uint8_t* data, std::size_t size,
                                 COLORREF background, PictureSource source, bool touchPagesAhead) {
  // Some decoders decode the whole frame while being created: the declared size
  // must pass before any of them sees the bytes, and only the decoder for the
  // format whose header was read may see them.
  const bool own = source == PictureSource::OwnSnapshot;
  const std::optional<PictureHeader> header = own ? ReadOwnSnapshotHeader(data, size) : ReadPictureHeader(data, size);
  if (!header) return nullptr;
  IWICImagingFactory* f = imaging.factory();
  if (!f || size > 0xFFFFFFFFu || !header->complete) return nullptr;
  // Made before the decoder runs, so its memory is ready when the decoder is done.
  auto dib = Dib::Create(header->width, header->height, own ? kMaxSnapshotPixels : kMaxDecodedPixels);
  if (!dib) return nullptr;
  PageToucher toucher(dib->pixels(), static_cast<std::size_t>(dib->stride()) * static_cast<std::size_t>(dib->height()),
                      touchPagesAhead);
  Com<IWICStream> stream;
  if (FAILED(f->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))))
    return nullptr;
  Com<IWICBitmapDecoder> decoder;
  if (FAILED(f->CreateDecoder(ContainerFormat(header->format), nullptr, decoder.put())) ||
      FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)))
    return nullptr;
  Com<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, frame.put()))) return nullptr;
  UINT w = 0, h = 0;
  if (FAILED(frame->GetSize(&w, &h)) || w != static_cast<UINT>(header->width) || h != static_cast<UINT>(header->height))
    return nullptr;
  toucher.Wait();
  const UINT stride = static_cast<UINT>(dib->stride());
  WICPixelFormatGUID native{};
  if (SUCCEEDED(frame->GetPixelFormat(&native)) && IsEqualGUID(native, GUID_WICPixelFormat24bppBGR)) {
    // Opaque three-byte pixels (every colour JPEG): taken as they are, a few rows
    // at a time, and widened here, which costs a fraction of a format converter.
    const UINT packedStride = (w * 3 + 3) & ~3u;
    const UINT band = std::max(1u, std::min(h, (1u << 20) / packedStride));
    CheckLargeAllocation(static_cast<std::size_t>(packedStride) * band);
    std::vector<BYTE> packed(static_cast<std::size_t>(packedStride) * band);
    for (UINT y = 0; y < h; y += band) {
      const UINT count = std::min(band, h - y);
      const WICRect rows{0, static_cast<INT>(y), static_cast<INT>(w), static_cast<INT>(count)};
      if (FAILED(frame->CopyPixels(&rows, packedStride, packedStride * count, packed.data()))) return nullptr;
      for (UINT r = 0; r < count; ++r) {
        const BYTE* src = packed.data() + static_cast<std::size_t>(r) * packedStride;
        std::uint32_t* dst = dib->pixels() + static_cast<std::size_t>(y + r) * w;
        for (UINT x = 0; x < w; ++x, src += 3)
          dst[x] = 0xFF000000u | static_cast<std::uint32_t>(src[2]) << 16 | static_cast<std::uint32_t>(src[1]) << 8 | src[0];
      }
    }
    return dib;
  }
  // A JPEG has no transparency: its pixels go straight in, with nothing to lay over.
  const bool opaque = header->format == PictureFormat::Jpeg;
  Com<IWICFormatConverter> converter;
  if (FAILED(f->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), opaque ? GUID_WICPixelFormat32bppBGR : GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom)))
    return nullptr;
  // Copied a band of rows at a time: a converter may hold a whole copy of what it
  // is asked for while it converts, and a large picture should not exist thrice.
  const UINT band = std::max(1u, std::min(h, (4u << 20) / stride));
  for (UINT y = 0; y < h; y += band) {
    const WICRect rows{0, static_cast<INT>(y), static_cast<INT>(w), static_cast<INT>(std::min(band, h - y))};
    auto* into = reinterpret_cast<BYTE*>(dib->pixels() + static_cast<std::size_t>(y) * w);
    if (FAILED(converter->CopyPixels(&rows, stride, stride * static_cast<UINT>(rows.Height), into))) return nullptr;
  }
  if (!opaque) LayOver(*dib, background);
  return dib;
}

std::unique_ptr<Dib> ScaleDib(const Imaging& imaging, const Dib& source, int width, int height) {
  IWICImagingFactory* f = imaging.factory();
  auto out = Dib::Create(width, height);
  if (!f || !out) return nullptr;
  Com<IWICBitmap> wrapped;
  const UINT srcStride = static_cast<UINT>(source.stride());
  if (FAILED(f->CreateBitmapFromMemory(static_cast<UINT>(source.width()), static_cast<UINT>(source.height()),
                                       GUID_WICPixelFormat32bppBGRA, srcStride, srcStride * source.height(),
                                       reinterpret_cast<BYTE*>(source.pixels()), wrapped.put())))
    return nullptr;
  Com<IWICBitmapScaler> scaler;
  if (FAILED(f->CreateBitmapScaler(scaler.put())) ||
      FAILED(scaler->Initialize(wrapped.get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                WICBitmapInterpolationModeFant)))
    return nullptr;
  const UINT stride = static_cast<UINT>(out->stride());
  if (FAILED(scaler->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(out->pixels()))))
    return nullptr;
  return out;
}

namespace {
// Picture objects alive, so the clipboard can take over the bitmap of the one that
// made it. Only the GUI thread makes them and copies.
std::vector<Win32PictureObject*>& LivePictureObjects() {
  static std::vector<Win32PictureObject*> live;
  return live;
}
}  // namespace

Win32PictureObject::Win32PictureObject(const Imaging& imaging, bool touchPagesAhead)
    : imaging_(imaging), touchPagesAhead_(touchPagesAhead) {
  LivePictureObjects().push_back(this);
}

Win32PictureObject::~Win32PictureObject() { std::erase(LivePictureObjects(), this); }

bool Win32PictureObject::Load(const Bytes& bytes) {
  bitmap_.reset();  // an earlier picture goes first
  try {
    auto dib = DecodeToDib(imaging_, bytes.data(), bytes.size(), RGB(255, 255, 255), PictureSource::OwnSnapshot,
                           touchPagesAhead_);
    if (!dib) return false;
    const int w = dib->width(), h = dib->height();
    if (!LargeAllocationAllowed(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)) return false;
    WindowDc screen(nullptr);
    if (!screen.get()) return false;
    Bitmap bitmap(::CreateCompatibleBitmap(screen.get(), w, h));
    if (!bitmap) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (::SetDIBits(screen.get(), bitmap.get(), 0, static_cast<UINT>(h), dib->pixels(), &info, DIB_RGB_COLORS) != h)
      return false;
    bitmap_ = std::move(bitmap);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void Win32PictureObject::GivenToClipboard(HBITMAP bitmap) {
  for (Win32PictureObject* object : LivePictureObjects()) {
    if (object->bitmap_.get() == bitmap) {
      object->bitmap_.release();
      return;
    }
  }
}

double Win32PictureObject::NumericProperty(const std::string& name) const {
  if (name != "Handle" || !bitmap_) return 0.0;
  // GDI handles carry their value in the low 32 bits.
  return static_cast<double>(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(bitmap_.get())));
}

}  // namespace gui::win32
