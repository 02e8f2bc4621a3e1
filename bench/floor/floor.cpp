// The platform's own floor for the photo job: WIC decodes the file into
// pixels in memory, in the decoder's own format, and WIC's JPEG encoder writes
// those pixels to a file. No window, no scaling, no caption, no conversion. Prints the time from before the decode to the closed
// output file, measured in this process.
//
//   gw_floor.exe IN.jpg OUT.jpg     prints "@floor_ms=", "@floor_decode_ms=", "@floor_size=WxH"
#include <windows.h>
#include <wincodec.h>

#include <cstdio>
#include <vector>

namespace {

double Now() {
  LARGE_INTEGER f, t;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

template <class T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

#define CHECK(expr)                                                          \
  do {                                                                       \
    const HRESULT hr_ = (expr);                                              \
    if (FAILED(hr_)) {                                                       \
      std::fprintf(stderr, "%s failed: 0x%08lx\n", #expr, static_cast<unsigned long>(hr_)); \
      return 3;                                                              \
    }                                                                        \
  } while (0)

int Job(const wchar_t* in, const wchar_t* out) {
  Com<IWICImagingFactory> factory;
  CHECK(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)));
  const double t0 = Now();
  Com<IWICBitmapDecoder> decoder;
  CHECK(factory->CreateDecoderFromFilename(in, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, &decoder));
  Com<IWICBitmapFrameDecode> frame;
  CHECK(decoder->GetFrame(0, &frame));
  // The pixels in memory, in the decoder's own layout: no conversion on either side.
  WICPixelFormatGUID format{};
  CHECK(frame->GetPixelFormat(&format));
  UINT w = 0, h = 0;
  CHECK(frame->GetSize(&w, &h));
  UINT bits = 0;
  {
    Com<IWICComponentInfo> info;
    CHECK(factory->CreateComponentInfo(format, &info));
    Com<IWICPixelFormatInfo> pixel;
    CHECK(info->QueryInterface(IID_PPV_ARGS(&pixel)));
    CHECK(pixel->GetBitsPerPixel(&bits));
  }
  const UINT stride = (w * bits + 31) / 32 * 4;
  std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * h);
  CHECK(frame->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()), pixels.data()));
  const double t1 = Now();

  {  // every encoder object released here, so the file is closed before the clock stops
  Com<IWICStream> stream;
  CHECK(factory->CreateStream(&stream));
  CHECK(stream->InitializeFromFilename(out, GENERIC_WRITE));
  Com<IWICBitmapEncoder> encoder;
  CHECK(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder));
  CHECK(encoder->Initialize(stream.p, WICBitmapEncoderNoCache));
  Com<IWICBitmapFrameEncode> target;
  Com<IPropertyBag2> options;
  CHECK(encoder->CreateNewFrame(&target, &options));
  PROPBAG2 name{};
  name.pstrName = const_cast<wchar_t*>(L"ImageQuality");
  VARIANT quality;
  ::VariantInit(&quality);
  quality.vt = VT_R4;
  quality.fltVal = 0.95f;
  options->Write(1, &name, &quality);  // the program's setting; Wine's encoder ignores it
  CHECK(target->Initialize(options.p));
  CHECK(target->SetSize(w, h));
  WICPixelFormatGUID asked = format;
  CHECK(target->SetPixelFormat(&asked));
  if (asked != format) {
    std::fprintf(stderr, "the encoder does not take the decoder's pixel format\n");
    return 3;
  }
  CHECK(target->WritePixels(h, stride, static_cast<UINT>(pixels.size()), pixels.data()));
  CHECK(target->Commit());
  CHECK(encoder->Commit());
  }
  const double t2 = Now();
  std::printf("@floor_ms=%.3f\n@floor_decode_ms=%.3f\n@floor_size=%ux%u\n", t2 - t0, t1 - t0, w, h);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: gw_floor IN.jpg OUT.jpg\n");
    return 1;
  }
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  const int rc = Job(argv[1], argv[2]);
  ::CoUninitialize();
  return rc;
}
