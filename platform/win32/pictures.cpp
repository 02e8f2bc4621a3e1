#include "platform/win32/pictures.h"

#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "platform/picture_header.h"

namespace gui::win32 {

namespace {

const GUID& ContainerFormat(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return GUID_ContainerFormatJpeg;
    case PictureFormat::Png: return GUID_ContainerFormatPng;
    case PictureFormat::Gif: return GUID_ContainerFormatGif;
    case PictureFormat::Bmp: return GUID_ContainerFormatBmp;
    case PictureFormat::Tiff: return GUID_ContainerFormatTiff;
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

// Takes the page faults of a large picture's fresh memory on a thread of its
// own while the decoder works: a fault a page adds up, on some machines, to
// about as long as decoding. Waited for when it goes.
class PageToucher {
 public:
  PageToucher(void* memory, std::size_t bytes) : memory_(static_cast<std::uint8_t*>(memory)), bytes_(bytes) {
    if (bytes_ >= kWorthAThread) thread_ = ::CreateThread(nullptr, 0, &Run, this, 0, nullptr);
  }
  ~PageToucher() { Wait(); }
  PageToucher(const PageToucher&) = delete;
  PageToucher& operator=(const PageToucher&) = delete;
  void Wait() {
    if (!thread_) return;
    ::WaitForSingleObject(thread_, INFINITE);
    ::CloseHandle(thread_);
    thread_ = nullptr;
  }

 private:
  static constexpr std::size_t kWorthAThread = 8u << 20;
  static DWORD WINAPI Run(void* param) {
    auto* self = static_cast<PageToucher*>(param);
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize ? system.dwPageSize : 4096;
    // Fresh memory reads as zero; writing zero keeps it so.
    for (std::size_t i = 0; i < self->bytes_; i += page) static_cast<volatile std::uint8_t*>(self->memory_)[i] = 0;
    return 0;
  }
  std::uint8_t* memory_;
  std::size_t bytes_;
  HANDLE thread_ = nullptr;
};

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

std::unique_ptr<Dib> Dib::Create(int width, int height) {
  if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > kMaxDecodedPixels) return nullptr;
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
                                 COLORREF background) {
  // Some decoders decode the whole frame while being created: the declared size
  // must pass before any of them sees the bytes, and only the decoder for the
  // format whose header was read may see them.
  const std::optional<PictureHeader> header = ReadPictureHeader(data, size);
  if (!header) return nullptr;
  IWICImagingFactory* f = imaging.factory();
  if (!f || size > 0xFFFFFFFFu || !header->complete) return nullptr;
  // Made before the decoder runs, so its memory is ready when the decoder is done.
  auto dib = Dib::Create(header->width, header->height);
  if (!dib) return nullptr;
  PageToucher toucher(dib->pixels(), static_cast<std::size_t>(dib->stride()) * static_cast<std::size_t>(dib->height()));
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

Bytes EncodeJpeg(const Imaging& imaging, const Dib& image) {
  MemoryDc from(::CreateCompatibleDC(nullptr)), into(::CreateCompatibleDC(nullptr));
  if (!from || !into) return {};
  Selected source(from.get(), image.bitmap());
  return EncodeJpeg(imaging, image.width(), image.height(), [&](const Band& band, int top) {
    Selected target(into.get(), band.bitmap);
    return ::BitBlt(into.get(), 0, 0, band.width, band.height, from.get(), 0, top, SRCCOPY) != FALSE;
  });
}

Bytes EncodeJpeg(const Imaging& imaging, int width, int height, const RowSource& rows) {
  IWICImagingFactory* f = imaging.factory();
  if (!f || width <= 0 || height <= 0) return {};
  Com<IStream> stream;
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return {};
  Com<IWICBitmapEncoder> encoder;
  if (FAILED(f->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, encoder.put())) ||
      FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)))
    return {};
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  if (FAILED(encoder->CreateNewFrame(frame.put(), options.put()))) return {};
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
  if (FAILED(frame->SetSize(w, h)) || FAILED(frame->SetPixelFormat(&format))) return {};
  // Bands of a few megabytes: the image is drawn, packed and encoded in pieces.
  const UINT band = std::max(1u, std::min(h, (4u << 20) / (w * 4)));
  if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
    // Drawn straight in the encoder's layout: a top-down 24-bit DIB's rows are what it takes.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -static_cast<LONG>(band);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap drawn(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!drawn || !bits) return {};
    const UINT stride = (w * 3 + 3) & ~3u;
    for (UINT y = 0; y < h; y += band) {
      const UINT count = std::min(band, h - y);
      if (!rows(Band{drawn.get(), width, static_cast<int>(band)}, static_cast<int>(y))) return {};
      if (FAILED(frame->WritePixels(count, stride, stride * count, static_cast<BYTE*>(bits)))) return {};
    }
  } else {
    // An encoder that wants another layout converts from a whole 32-bit image.
    auto whole = Dib::Create(width, height);
    auto drawn = Dib::Create(width, static_cast<int>(band));
    if (!whole || !drawn) return {};
    for (UINT y = 0; y < h; y += band) {
      if (!rows(Band{drawn->bitmap(), width, static_cast<int>(band)}, static_cast<int>(y))) return {};
      std::memcpy(whole->pixels() + static_cast<std::size_t>(y) * w, drawn->pixels(),
                  static_cast<std::size_t>(std::min(band, h - y)) * w * 4);
    }
    Com<IWICBitmap> wrapped;
    if (FAILED(f->CreateBitmapFromMemory(w, h, GUID_WICPixelFormat32bppBGR, w * 4, w * 4 * h,
                                         reinterpret_cast<BYTE*>(whole->pixels()), wrapped.put())) ||
        FAILED(frame->WriteSource(wrapped.get(), nullptr)))
      return {};
  }
  if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return {};
  HGLOBAL memory = nullptr;
  if (FAILED(::GetHGlobalFromStream(stream.get(), &memory))) return {};
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return {};
  const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
  LockedGlobal locked(memory);
  if (!locked) return {};
  const auto* data = static_cast<const std::uint8_t*>(locked.get());
  return Bytes(data, data + size);
}

bool Win32PictureObject::Load(const Bytes& bytes) {
  dib_ = DecodeToDib(imaging_, bytes.data(), bytes.size(), RGB(255, 255, 255));
  return dib_ != nullptr;
}

double Win32PictureObject::NumericProperty(const std::string& name) const {
  if (name != "Handle" || !dib_) return 0.0;
  // GDI handles carry their value in the low 32 bits.
  return static_cast<double>(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(dib_->bitmap())));
}

}  // namespace gui::win32
