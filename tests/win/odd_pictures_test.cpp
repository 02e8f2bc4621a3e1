// Pictures as they come from the wild (tests/fixtures/make_odd_pictures.py), dropped
// onto the real window: each is shown at the size the platform's own decoder gives
// it, or refused with nothing changed.
#include <windows.h>
#include <shlobj.h>
#include <wincodec.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/jpeg_encoder.h"
#include "platform/win32/pictures.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

using gui::Bytes;
using gui::win32::Com;

// Reads a whole file into memory. It returns nullopt when the file cannot be opened, when its size
// cannot be read, or when fewer bytes arrive than that size. An empty file skips ReadFile and
// still succeeds with an empty buffer, since got and the size are both zero.
std::optional<Bytes> ReadFileBytes(const std::wstring& path) {
  gui::win32::File file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size{};
  if (!file || !::GetFileSizeEx(file.get(), &size)) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  if (!bytes.empty() && !::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
    return std::nullopt;
  if (got != bytes.size()) return std::nullopt;
  return bytes;
}

// Picks the WIC container from the text after the last dot, compared case-sensitively, so "a.jpg"
// gives JPEG. Any other extension falls back to BMP. So does a name without a dot: rfind gives
// npos, npos + 1 wraps to 0, and the whole name becomes the extension.
const GUID& ContainerOf(const std::string& name) {
  const std::string ext = name.substr(name.rfind('.') + 1);
  if (ext == "jpg") return GUID_ContainerFormatJpeg;
  if (ext == "ico") return GUID_ContainerFormatIco;
  if (ext == "tif") return GUID_ContainerFormatTiff;
  if (ext == "gif") return GUID_ContainerFormatGif;
  if (ext == "png") return GUID_ContainerFormatPng;
  return GUID_ContainerFormatBmp;
}

// The first frame's size, when the platform's decoder for the file's format reads all of its pixels.
std::optional<SIZE> DecodedByWic(const Bytes& file, const GUID& container) {
  Com<IWICImagingFactory> f;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICFormatConverter> converter;
  UINT w = 0, h = 0;
  // The calls run in order and || stops at the first failure, so no later call touches an
  // interface that was never filled. The decoder is made for the given container rather than
  // sniffed from the bytes, so a file must really be in the format its extension names.
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(f.put()))) ||
      FAILED(f->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()))) ||
      FAILED(f->CreateDecoder(container, nullptr, decoder.put())) ||
      FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&w, &h)) ||
      FAILED(f->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return std::nullopt;
  // Four bytes per pixel with a stride of w * 4, so 41 x 29 needs 4756 bytes. CopyPixels is the
  // step that makes the decoder read every pixel, so a file whose header decodes but whose data
  // does not is caught here.
  std::vector<BYTE> pixels(static_cast<std::size_t>(w) * h * 4);
  if (FAILED(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(pixels.size()), pixels.data())))
    return std::nullopt;
  return SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
}

// One line of pictures.txt: the file's name, whether it must be shown, and the size the decoder
// should give it.
struct Row {
  std::string name;
  bool shown = false;
  int width = 0, height = 0;  // as the fixture was made to be read
};

// Fixture over the running program; every helper reads or targets the form's 图片框1, and Now also
// reads the labels 标签1 and 标签4.
class OddPicturesTest : public ProgramTest {
 protected:
  // What Explorer posts when a file is dropped onto a window.
  void Drop(const std::wstring& path) {
    // The block holds a DROPFILES header, then the path, its null, and one more null that ends the
    // list. GHND zeroes the memory, so the final null is already there and memcpy copies the path
    // with just one terminator. A 10-character path needs the header plus 12 wide characters.
    HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(::GlobalLock(h));
    // pFiles is the list's offset from the start of the block, and fWide marks the names as
    // UTF-16.
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<BYTE*>(files) + sizeof(DROPFILES), path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    ::GlobalUnlock(h);
    ::PostMessageW(Hwnd(program->form.图片框1), WM_DROPFILES, reinterpret_cast<WPARAM>(h), 0);
    // PostMessageW returns at once, so the window must be pumped before anything is read back.
    Pump(30);
  }
  // A snapshot of what the area shows: its client size, both label texts and the bytes it holds.
  struct Shown {
    SIZE area;
    std::wstring widthLabel, heightLabel;
    Bytes bytes;
  };
  // A client rect starts at 0,0, so right and bottom are the width and height.
  Shown Now() {
    RECT r{};
    ::GetClientRect(Hwnd(program->form.图片框1), &r);
    return {{r.right, r.bottom}, Text(Hwnd(program->form.标签1)), Text(Hwnd(program->form.标签4)),
            program->form.图片框1.PictureBytes()};
  }
};

TEST_F(OddPicturesTest, EachIsShownAtTheDecodersSizeOrRefusedWithNothingChanged) {
#ifndef GW_ODD_PICTURES_DIR
  // The directory macro is defined only when the pictures were generated; otherwise the test is
  // skipped rather than failed.
  GTEST_SKIP() << "built without python3 and ImageMagick, which make the pictures";
#else
  const std::wstring dir = gui::win32::Widen(GW_ODD_PICTURES_DIR) + L"/";
  const auto table = ReadFileBytes(dir + L"pictures.txt");
  ASSERT_TRUE(table) << GW_ODD_PICTURES_DIR;
  // Each line is "name outcome width height", separated by whitespace. A blank line leaves the
  // name empty and is skipped. An outcome other than show or refuse fails the test at once.
  std::istringstream lines(std::string(table->begin(), table->end()));
  std::vector<Row> rows;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    Row row;
    std::string outcome;
    words >> row.name >> outcome >> row.width >> row.height;
    if (row.name.empty()) continue;
    ASSERT_TRUE(outcome == "show" || outcome == "refuse") << line;
    row.shown = outcome == "show";
    rows.push_back(row);
  }

  // Refusals are checked against a picture of the user's, not an empty area.
  const Bytes first = gui::win32::EncodeJpeg(program->imaging, *gui::win32::Dib::Create(30, 20));
  // The process id keeps concurrent runs from sharing the file. It is deleted straight after the
  // drop, because later checks compare the bytes the area reports, not the file.
  wchar_t temp[MAX_PATH]{};
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring firstPath = std::wstring(temp) + L"gw odd first " + std::to_wstring(::GetCurrentProcessId()) + L".jpg";
  {
    gui::win32::File out(::CreateFileW(firstPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD wrote = 0;
    ASSERT_TRUE(out && ::WriteFile(out.get(), first.data(), static_cast<DWORD>(first.size()), &wrote, nullptr));
  }
  Drop(firstPath);
  ::DeleteFileW(firstPath.c_str());
  // The 30 x 20 JPEG must be showing before any row runs, so a refusal that wiped or resized the
  // area would be seen.
  ASSERT_EQ(Now().area.cx, 30);

  int shown = 0, refused = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::wstring path = dir + gui::win32::Widen(row.name);
    const auto bytes = ReadFileBytes(path);
    ASSERT_TRUE(bytes);
    const Shown before = Now();
    if (row.shown) {
      // Only files made to be decodable go to the decoder here: the others are bombs
      // or crash it, and are never handed to it.
      const auto decoded = DecodedByWic(*bytes, ContainerOf(row.name));
      // The table's size is checked against WIC first, so a mismatch on these lines points at the
      // fixture rather than the program.
      ASSERT_TRUE(decoded) << "the platform's decoder does not read it";
      EXPECT_EQ(decoded->cx, row.width);
      EXPECT_EQ(decoded->cy, row.height);
      Drop(path);
      const Shown after = Now();
      // The area must then take the decoder's size, the labels must read that width and height,
      // and the area must hold exactly the dropped file's bytes.
      EXPECT_EQ(after.area.cx, decoded->cx);
      EXPECT_EQ(after.area.cy, decoded->cy);
      EXPECT_EQ(after.widthLabel, L"图片宽度：" + std::to_wstring(decoded->cx));
      EXPECT_EQ(after.heightLabel, L"图片高度：" + std::to_wstring(decoded->cy));
      EXPECT_TRUE(after.bytes == *bytes) << "the area holds another file's bytes";
      ++shown;
    } else {
      Drop(path);
      const Shown after = Now();
      // A refused file must leave the size, both labels and the held bytes equal to the snapshot
      // taken before its drop.
      EXPECT_EQ(after.area.cx, before.area.cx);
      EXPECT_EQ(after.area.cy, before.area.cy);
      EXPECT_EQ(after.widthLabel, before.widthLabel);
      EXPECT_EQ(after.heightLabel, before.heightLabel);
      EXPECT_TRUE(after.bytes == before.bytes) << "the area's picture was replaced";
      ++refused;
    }
  }
  // Both kinds were met, so neither branch passed for want of rows.
  EXPECT_GT(shown, 0);
  EXPECT_GT(refused, 0);
#endif
}

}  // namespace
}  // namespace wintest
