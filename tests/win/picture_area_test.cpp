/*
 * Drives the program's picture area through file drops, the zoom buttons and its decoder, using
 * pictures built byte by byte or through WIC so that a header can declare far more than its data
 * holds. The builders return Bytes. The fixture writes them into a per-process temp directory,
 * posts WM_DROPFILES and pumps, then reads the area's client size, the labels 标签1 and 标签4, and the
 * bytes the area holds. Refusal tests first show a good 200 x 150 JPEG and require that state to
 * survive each bad file. ConvertedByWic supplies the reference pixels that DecodeToDib is compared
 * against.
 */
#include <windows.h>
#include <shlobj.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/jpeg_encoder.h"
#include "platform/win32/pictures.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

using gui::Bytes;
using gui::win32::Com;

// Bitwise CRC-32 as PNG chunks use it: the register starts all ones, each byte is folded in and
// shifted out one bit at a time, and the result is inverted. 0u - (c & 1u) is all ones when the
// low bit is set and zero otherwise, so the constant is xored in only then, without a branch.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Appends v as four bytes, most significant first, as PNG stores integers: 60000 gives 00 00 EA
// 60.
void PutBig(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

// A chunk is length, type, data and CRC. The length counts only the data, and the CRC covers type
// and data, which is why start is taken after the length is written.
void Chunk(Bytes& png, const char* type, const Bytes& data) {
  PutBig(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig(png, Crc32(png.data() + start, png.size() - start));
}

// A well-formed PNG header that declares 60000 x 60000 pixels in a few bytes.
Bytes BombPng() {
  // The eight-byte PNG signature.
  Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  PutBig(ihdr, 60000);
  PutBig(ihdr, 60000);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  // A few bytes of image data, far short of what 60000 x 60000 pixels need.
  Chunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  Chunk(png, "IEND", {});
  return png;
}

// Writes the low 16 bits, low byte first; higher bits are dropped.
void PutLe16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, giving a little-endian 32-bit value.
void PutLe32(Bytes& b, std::uint32_t v) {
  PutLe16(b, v & 0xFFFF);
  PutLe16(b, v >> 16);
}

// The files below are built byte by byte so that a header may declare far more
// than the real picture data that follows it: `pixels` or `rows` say how much.

// A GIF whose LZW codes are all 8 bits wide: 128 colours, and a clear code before
// the table would need a ninth bit, so every code is one plain pixel value.
Bytes GifFile(int w, int h, std::size_t pixels) {
  Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
  PutLe16(gif, w);
  PutLe16(gif, h);
  // After the sides come the flags, background index and aspect byte; then 128 three-byte entries,
  // entry i being grey i * 2.
  gif.insert(gif.end(), {0xF6, 0, 0});  // global table of 128 entries
  for (int i = 0; i < 128; ++i) gif.insert(gif.end(), 3, static_cast<std::uint8_t>(i * 2));
  // The image descriptor: origin 0,0 and the same sides as the screen.
  gif.push_back(0x2C);
  PutLe16(gif, 0);
  PutLe16(gif, 0);
  PutLe16(gif, w);
  PutLe16(gif, h);
  gif.insert(gif.end(), {0, 7});  // no local table; LZW minimum code size 7
  Bytes codes;
  // Minimum code size 7 makes codes start 8 bits wide, with clear at 128 and end at 129, so a
  // fresh table has 130 entries. The 100 codes after each clear add at most 99 entries, reaching
  // 229, below the 256 at which codes would widen. Writing fewer than w * h pixels leaves the rest
  // of the frame without data.
  for (std::size_t k = 0; k < pixels; ++k) {
    if (k % 100 == 0) codes.push_back(128);  // clear
    // The value is (x + y) % 128 for the pixel at column x, row y: with w = 41, k = 42 is x 1, y
    // 1, value 2.
    codes.push_back(static_cast<std::uint8_t>((k % w + k / w) % 128));
  }
  codes.push_back(129);  // end of information
  // Splits the codes into sub-blocks of at most 255 bytes, each led by its length; 300 code bytes
  // become blocks of 255 and 45.
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
    gif.push_back(static_cast<std::uint8_t>(n));
    gif.insert(gif.end(), codes.begin() + at, codes.begin() + at + n);
  }
  // A zero-length block ends the image data, and 0x3B ends the file.
  gif.insert(gif.end(), {0, 0x3B});
  return gif;
}

// 24-bit BMP with an info header; a negative height stores rows top-down.
Bytes BmpFile(int w, int h, int rows, bool topDown) {
  // Rows are padded to a multiple of 4 bytes: w = 31 gives 93 bytes, rounded up to 96.
  const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  Bytes bmp{'B', 'M'};
  // The file size counts only the rows actually written, after the 54 header bytes: 14 for the
  // file header and 40 for the info header.
  PutLe32(bmp, 54 + stride * rows);
  PutLe32(bmp, 0);
  PutLe32(bmp, 54);
  PutLe32(bmp, 40);
  PutLe32(bmp, static_cast<std::uint32_t>(w));
  // A negative height is written as its two's-complement bits.
  PutLe32(bmp, static_cast<std::uint32_t>(topDown ? -h : h));
  PutLe16(bmp, 1);
  PutLe16(bmp, 24);
  for (int i = 0; i < 6; ++i) PutLe32(bmp, 0);  // BI_RGB, size left to the reader, resolution, palette
  // Only `rows` rows are written, padding bytes included, so an h above rows declares more than
  // the file carries.
  for (int y = 0; y < rows; ++y)
    for (std::uint32_t x = 0; x < stride; ++x) bmp.push_back(static_cast<std::uint8_t>(x * 7 + y * 3));
  return bmp;
}

// Little-endian, uncompressed 8-bit grey TIFF in one strip.
Bytes TiffFile(int w, int h, int rows) {
  // "II" marks little-endian, 42 follows, and the first directory sits at offset 8.
  Bytes tiff{'I', 'I', 42, 0};
  PutLe32(tiff, 8);
  // The pixels follow the directory: 8 header bytes, a 2-byte count, 9 entries of 12 bytes and a
  // 4-byte next offset, so 122.
  const std::uint32_t dataAt = 8 + 2 + 9 * 12 + 4;
  // Each entry is tag, type and value. The entry holding dataAt points at the one strip, the one
  // holding h makes every row part of that strip, and the byte count comes from the declared w * h
  // whatever rows is.
  const std::uint32_t entries[9][3] = {
      {256, 4, static_cast<std::uint32_t>(w)}, {257, 4, static_cast<std::uint32_t>(h)},
      {258, 3, 8},                             {259, 3, 1},  // no compression
      {262, 3, 1},                             {273, 4, dataAt},
      {277, 3, 1},                             {278, 4, static_cast<std::uint32_t>(h)},
      {279, 4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(w) * h)},
  };
  PutLe16(tiff, 9);
  for (const auto& e : entries) {
    PutLe16(tiff, e[0]);
    PutLe16(tiff, e[1]);
    // Every entry holds one value. Type 3 values fill the 4-byte slot as 16 bits plus two zero
    // bytes; the others use all 32 bits.
    PutLe32(tiff, 1);
    if (e[1] == 3) {
      PutLe16(tiff, e[2]);
      PutLe16(tiff, 0);
    } else {
      PutLe32(tiff, e[2]);
    }
  }
  // A next offset of 0: this is the only directory.
  PutLe32(tiff, 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < w; ++x) tiff.push_back(static_cast<std::uint8_t>(x + y));
  return tiff;
}

// A real JPEG with its frame header's sides overwritten; the scan data stays as it was.
Bytes WithJpegFrameSize(Bytes jpeg, std::uint16_t w, std::uint16_t h) {
  // Walks the marker segments after the start marker: byte i is 0xFF, i + 1 is the marker, and i +
  // 2 holds a big-endian length that counts itself but not the marker, so the next segment is at i
  // + 2 + length. The bound keeps i + 8, the last byte overwritten, inside the buffer.
  for (std::size_t i = 2; i + 9 < jpeg.size(); i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3])) {
    if (jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2) {
      // In the frame header, precision is at i + 4, then height at i + 5..6 and width at i + 7..8,
      // both big-endian.
      jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(h);
      jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(w);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header in the JPEG";
  return jpeg;
}

// A real PNG with its IHDR sides overwritten and the chunk's CRC made right again.
Bytes WithPngSize(Bytes png, std::uint32_t w, std::uint32_t h) {
  Bytes sides;
  PutBig(sides, w);
  PutBig(sides, h);
  // Offset 16 is where the IHDR data starts, after the 8-byte signature, 4-byte length and 4-byte
  // type; IHDR is the first chunk in every PNG.
  std::copy(sides.begin(), sides.end(), png.begin() + 16);
  Bytes crc;
  // The CRC covers the type and the 13 data bytes, so 17 bytes from offset 12, and it is stored at
  // 29, right after them.
  PutBig(crc, Crc32(png.data() + 12, 17));
  std::copy(crc.begin(), crc.end(), png.begin() + 29);
  return png;
}

// An opaque gradient: red rises across the width, green down the height, and blue stays fixed. At
// w = 640, x = 320 gives red 127.
std::unique_ptr<gui::win32::Dib> Gradient(int w, int h) {
  auto dib = gui::win32::Dib::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      dib->pixels()[y * w + x] = 0xFF000000u | static_cast<std::uint32_t>((x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x40);
  return dib;
}

// A half-transparent PNG through WIC's own encoder.
Bytes AlphaPng(int w, int h) {
  Com<IWICImagingFactory> f;
  ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(f.put()));
  Com<IStream> stream;
  ::CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
  Com<IWICBitmapEncoder> enc;
  f->CreateEncoder(GUID_ContainerFormatPng, nullptr, enc.put());
  enc->Initialize(stream.get(), WICBitmapEncoderNoCache);
  Com<IWICBitmapFrameEncode> frame;
  enc->CreateNewFrame(frame.put(), nullptr);
  frame->Initialize(nullptr);
  frame->SetSize(w, h);
  WICPixelFormatGUID fmt = GUID_WICPixelFormat32bppBGRA;
  frame->SetPixelFormat(&fmt);
  // Every pixel is blue with its top, alpha, byte at 0x80.
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0x800000FFu);
  frame->WritePixels(h, w * 4, w * 4 * h, reinterpret_cast<BYTE*>(px.data()));
  frame->Commit();
  enc->Commit();
  HGLOBAL mem = nullptr;
  ::GetHGlobalFromStream(stream.get(), &mem);
  STATSTG st{};
  // The written length is taken from the stream, and the bytes are copied out before the stream
  // releases its memory.
  stream->Stat(&st, STATFLAG_NONAME);
  auto* p = static_cast<const std::uint8_t*>(::GlobalLock(mem));
  Bytes out(p, p + st.cbSize.QuadPart);
  ::GlobalUnlock(mem);
  return out;
}

// The pixels WIC's own converter makes of a file, as 32-bit BGR.
std::vector<std::uint32_t> ConvertedByWic(const Bytes& file, UINT& w, UINT& h) {
  Com<IWICImagingFactory> f;
  ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(f.put()));
  Com<IWICStream> stream;
  f->CreateStream(stream.put());
  stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()));
  Com<IWICBitmapDecoder> decoder;
  f->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put());
  Com<IWICBitmapFrameDecode> frame;
  decoder->GetFrame(0, frame.put());
  Com<IWICFormatConverter> converter;
  f->CreateFormatConverter(converter.put());
  converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                        WICBitmapPaletteTypeCustom);
  converter->GetSize(&w, &h);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  converter->CopyPixels(nullptr, w * 4, w * 4 * h, reinterpret_cast<BYTE*>(px.data()));
  return px;
}

class PictureAreaTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    wchar_t temp[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, temp);
    // The non-ASCII, space-holding directory name puts every file the tests drop on such a path.
    // The process id keeps concurrent runs apart.
    dir = std::wstring(temp) + L"gw drop 测试 " + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ::CreateDirectoryW(dir.c_str(), nullptr);
  }
  void TearDown() override {
    WIN32_FIND_DATAW found{};
    HANDLE h = ::FindFirstFileW((dir + L"*").c_str(), &found);
    // Deletes every entry found directly in the directory; the one test that nests folders removes
    // them itself before this runs.
    for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(h, &found))
      ::DeleteFileW((dir + found.cFileName).c_str());
    if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
    ::RemoveDirectoryW(dir.c_str());
    ProgramTest::TearDown();
  }
  std::wstring Write(const std::wstring& name, const Bytes& bytes) {
    const std::wstring path = dir + name;
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD wrote = 0;
    // An empty Bytes leaves an empty file, because WriteFile is skipped.
    if (!bytes.empty()) ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
    ::CloseHandle(h);
    return path;
  }
  // What Explorer posts when files are dropped onto a window.
  void Drop(HWND target, const std::vector<std::wstring>& paths) {
    // DroppedFiles builds the block. Because the message is posted, Pump is needed before any
    // result is read.
    HGLOBAL h = DroppedFiles(paths);
    ::PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(h), 0);
    Pump(30);
  }
  SIZE Area() {
    RECT r{};
    ::GetClientRect(Hwnd(program->form.图片框1), &r);
    return {r.right, r.bottom};
  }
  std::wstring dir;
};

TEST_F(PictureAreaTest, ADroppedPictureShowsAtItsOwnSizeWhateverItsPath) {
  HWND area = Hwnd(program->form.图片框1);
  const Bytes jpeg = gui::win32::EncodeJpeg(program->imaging, *Gradient(640, 480));
  ASSERT_FALSE(jpeg.empty());
  Drop(area, {Write(L"photo 640x480 😀 ą.jpg", jpeg)});
  EXPECT_EQ(Area().cx, 640);
  EXPECT_EQ(Area().cy, 480);
  EXPECT_EQ(Text(Hwnd(program->form.标签1)), L"图片宽度：640");
  EXPECT_EQ(Text(Hwnd(program->form.标签4)), L"图片高度：480");
  RECT r{};
  ::GetWindowRect(area, &r);
  ::MapWindowPoints(HWND_DESKTOP, program->backend.MainWindow(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 16);

  // Transparent parts of a PNG are laid over the area's background; only the first of several files counts.
  Drop(area, {Write(L"alpha.png", AlphaPng(120, 90)), Write(L"second.jpg", jpeg)});
  EXPECT_EQ(Area().cx, 120);
  EXPECT_EQ(Area().cy, 90);
}

TEST_F(PictureAreaTest, APathLongerThanTheClassicLimitStillOpens) {
  std::wstring deep = dir;
  for (int i = 0; i < 6; ++i) {
    deep += L"a folder with a rather long name number " + std::to_wstring(i) + L"\\";
    ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
  }
  const std::wstring path = deep + L"长路径的图片.jpg";
  ASSERT_GT(path.size(), static_cast<std::size_t>(MAX_PATH));
  const gui::Bytes jpeg = gui::win32::EncodeJpeg(program->imaging, *Gradient(123, 45));
  HANDLE h = ::CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD wrote = 0;
  ::WriteFile(h, jpeg.data(), static_cast<DWORD>(jpeg.size()), &wrote, nullptr);
  ::CloseHandle(h);
  Drop(Hwnd(program->form.图片框1), {path});
  EXPECT_EQ(Area().cx, 123);
  EXPECT_EQ(Area().cy, 45);
  ::DeleteFileW((L"\\\\?\\" + path).c_str());
  for (int i = 5; i >= 0; --i) {
    ::RemoveDirectoryW((L"\\\\?\\" + deep).c_str());
    // Cuts the deepest folder off deep by finding the backslash before the trailing one, so the
    // next pass removes its parent.
    deep.resize(deep.rfind(L'\\', deep.size() - 2) + 1);
  }
}

TEST_F(PictureAreaTest, ADropThatIsNoUsablePictureChangesNothing) {
  HWND area = Hwnd(program->form.图片框1);
  const Bytes jpeg = gui::win32::EncodeJpeg(program->imaging, *Gradient(200, 150));
  Drop(area, {Write(L"good.jpg", jpeg)});
  ASSERT_EQ(Area().cx, 200);
  const Bytes before = program->form.图片框1.PictureBytes();
  // The first half of the good JPEG, so its header is intact but the data ends early.
  const Bytes truncated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
  const std::vector<std::pair<std::wstring, std::wstring>> bad{
      {L"text", Write(L"notes.txt", Bytes{'h', 'e', 'l', 'l', 'o'})},
      {L"empty", Write(L"empty.jpg", {})},
      {L"truncated", Write(L"cut.jpg", truncated)},
      {L"bomb", Write(L"bomb.png", BombPng())},
      {L"folder", dir.substr(0, dir.size() - 1)},
      {L"missing", dir + L"not there.jpg"},
  };
  // Each bad drop must leave the 200 x 150 picture: size, width label and held bytes alike.
  for (const auto& [what, path] : bad) {
    SCOPED_TRACE(gui::win32::Narrow(what));
    Drop(area, {path});
    EXPECT_EQ(Area().cx, 200);
    EXPECT_EQ(Area().cy, 150);
    EXPECT_EQ(Text(Hwnd(program->form.标签1)), L"图片宽度：200");
    EXPECT_EQ(program->form.图片框1.PictureBytes(), before);
  }
}

// Each file carries all the rows it declares, and the area must end up holding exactly its bytes.
TEST_F(PictureAreaTest, EveryAcceptedFormatOpensAtItsOwnSize) {
  HWND area = Hwnd(program->form.图片框1);
  const struct {
    const wchar_t* name;
    Bytes bytes;
    int width, height;
  } pictures[] = {
      {L"photo.jpg", gui::win32::EncodeJpeg(program->imaging, *Gradient(64, 48)), 64, 48},
      {L"alpha.png", AlphaPng(37, 23), 37, 23},
      {L"still.gif", GifFile(41, 29, 41 * 29), 41, 29},
      {L"bottom-up.bmp", BmpFile(31, 17, 17, false), 31, 17},
      {L"top-down.bmp", BmpFile(33, 19, 19, true), 33, 19},
      {L"grey.tif", TiffFile(45, 27, 27), 45, 27},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(gui::win32::Narrow(p.name));
    Drop(area, {Write(p.name, p.bytes)});
    EXPECT_EQ(Area().cx, p.width);
    EXPECT_EQ(Area().cy, p.height);
    EXPECT_EQ(program->form.图片框1.PictureBytes(), p.bytes);
  }
}

TEST_F(PictureAreaTest, ThreeBytePixelsArriveAsTheDecoderGivesThemAndOpaque) {
  const struct {
    const char* what;
    Bytes bytes;
  } files[] = {
      // Tall enough to be taken in several bands of rows.
      {"photo.jpg", gui::win32::EncodeJpeg(program->imaging, *Gradient(1000, 1100))},
      {"bottom-up.bmp", BmpFile(31, 17, 17, false)},
      {"top-down.bmp", BmpFile(33, 19, 19, true)},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    UINT w = 0, h = 0;
    const std::vector<std::uint32_t> expected = ConvertedByWic(file.bytes, w, h);
    // DecodeToDib's result is set against WIC's converter at the same size, pixel for pixel in
    // row-major order.
    auto dib = gui::win32::DecodeToDib(program->imaging, file.bytes.data(), file.bytes.size(), RGB(1, 2, 3));
    ASSERT_TRUE(dib);
    ASSERT_EQ(dib->width(), static_cast<int>(w));
    ASSERT_EQ(dib->height(), static_cast<int>(h));
    int wrongColour = 0, notOpaque = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Only the low 24 bits, the colour, are compared; the top byte must be 0xFF in every pixel.
      wrongColour += (dib->pixels()[i] & 0xFFFFFFu) != (expected[i] & 0xFFFFFFu);
      notOpaque += (dib->pixels()[i] >> 24) != 0xFFu;
    }
    EXPECT_EQ(wrongColour, 0);
    EXPECT_EQ(notOpaque, 0);
  }
}

// Each file is well formed up to its header's 65000 x 65000 frame and carries real
// picture data after it; some decoders decode the whole frame while being created.
TEST_F(PictureAreaTest, AHugeDeclaredFrameIsRefusedAndThePictureStays) {
  HWND area = Hwnd(program->form.图片框1);
  Drop(area, {Write(L"good.jpg", gui::win32::EncodeJpeg(program->imaging, *Gradient(200, 150)))});
  ASSERT_EQ(Area().cx, 200);
  const Bytes before = program->form.图片框1.PictureBytes();
  const struct {
    const wchar_t* name;
    Bytes bytes;
  } bombs[] = {
      {L"bomb.jpg", WithJpegFrameSize(gui::win32::EncodeJpeg(program->imaging, *Gradient(256, 256)), 65000, 65000)},
      {L"bomb.png", WithPngSize(AlphaPng(64, 64), 65000, 65000)},
      {L"bomb.gif", GifFile(65000, 65000, 20000)},
      {L"bomb.bmp", BmpFile(65000, 65000, 4, false)},
      {L"bomb.tif", TiffFile(65000, 65000, 4)},
  };
  for (const auto& b : bombs) {
    SCOPED_TRACE(gui::win32::Narrow(b.name));
    Drop(area, {Write(b.name, b.bytes)});
    EXPECT_EQ(Area().cx, 200);
    EXPECT_EQ(Area().cy, 150);
    EXPECT_EQ(Text(Hwnd(program->form.标签1)), L"图片宽度：200");
    EXPECT_EQ(Text(Hwnd(program->form.标签4)), L"图片高度：150");
    EXPECT_EQ(program->form.图片框1.PictureBytes(), before);
  }
  // Still answering: a template choice takes effect.
  ChooseTemplate(27);
  EXPECT_EQ(Area().cx, 400);
  EXPECT_EQ(Area().cy, 400);
}

TEST_F(PictureAreaTest, OnlyThePictureAreaTakesDrops) {
  // Reaches each control through its member pointer and skips any without a window. Only 图片框1 may
  // carry WS_EX_ACCEPTFILES.
  for (const ui::ControlRow& row : ui::kLayout) {
    HWND h = Hwnd(program->form.*row.member);
    if (!h) continue;
    const bool accepts = ::GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES;
    EXPECT_EQ(accepts, h == Hwnd(program->form.图片框1)) << (program->form.*row.member).name();
  }
  const SIZE before = Area();
  // A picture dropped on the list box must not change the area's width.
  Drop(Hwnd(program->form.列表框1), {Write(L"x.jpg", gui::win32::EncodeJpeg(program->imaging, *Gradient(50, 50)))});
  EXPECT_EQ(Area().cx, before.cx);
}

TEST_F(PictureAreaTest, ZoomButtonsScaleTheAreaFromItsCorner) {
  HWND enlarge = Hwnd(program->form.按钮4), shrink = Hwnd(program->form.按钮5);
  ::SendMessageW(enlarge, BM_CLICK, 0, 0);
  // One press of 按钮4 must give 416 x 422, and then one press of 按钮5 must give 374 x 379, with both
  // labels showing the new sides.
  EXPECT_EQ(Area().cx, 416);
  EXPECT_EQ(Area().cy, 422);
  ::SendMessageW(shrink, BM_CLICK, 0, 0);
  EXPECT_EQ(Area().cx, 374);
  EXPECT_EQ(Area().cy, 379);
  EXPECT_EQ(Text(Hwnd(program->form.标签1)), L"图片宽度：374");
  EXPECT_EQ(Text(Hwnd(program->form.标签4)), L"图片高度：379");
}

}  // namespace
}  // namespace wintest
