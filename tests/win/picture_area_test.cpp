#include <windows.h>
#include <shlobj.h>
#include <wincodec.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/pictures.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

using gui::Bytes;
using gui::win32::Com;

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void PutBig(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
  PutBig(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig(png, Crc32(png.data() + start, png.size() - start));
}

// A well-formed PNG header that declares 60000 x 60000 pixels in a few bytes.
Bytes BombPng() {
  Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  PutBig(ihdr, 60000);
  PutBig(ihdr, 60000);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  Chunk(png, "IEND", {});
  return png;
}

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
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0x800000FFu);
  frame->WritePixels(h, w * 4, w * 4 * h, reinterpret_cast<BYTE*>(px.data()));
  frame->Commit();
  enc->Commit();
  HGLOBAL mem = nullptr;
  ::GetHGlobalFromStream(stream.get(), &mem);
  STATSTG st{};
  stream->Stat(&st, STATFLAG_NONAME);
  auto* p = static_cast<const std::uint8_t*>(::GlobalLock(mem));
  Bytes out(p, p + st.cbSize.QuadPart);
  ::GlobalUnlock(mem);
  return out;
}

class PictureAreaTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    wchar_t temp[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, temp);
    dir = std::wstring(temp) + L"gw drop 测试 " + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ::CreateDirectoryW(dir.c_str(), nullptr);
  }
  void TearDown() override {
    WIN32_FIND_DATAW found{};
    HANDLE h = ::FindFirstFileW((dir + L"*").c_str(), &found);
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
    if (!bytes.empty()) ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
    ::CloseHandle(h);
    return path;
  }
  // What Explorer posts when files are dropped onto a window.
  void Drop(HWND target, const std::vector<std::wstring>& paths) {
    std::size_t chars = 1;
    for (const auto& p : paths) chars += p.size() + 1;
    HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* df = static_cast<DROPFILES*>(::GlobalLock(h));
    df->pFiles = sizeof(DROPFILES);
    df->fWide = TRUE;
    auto* out = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(df) + sizeof(DROPFILES));
    for (const auto& p : paths) {
      std::memcpy(out, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
      out += p.size() + 1;
    }
    *out = 0;
    ::GlobalUnlock(h);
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
    deep.resize(deep.rfind(L'\\', deep.size() - 2) + 1);
  }
}

TEST_F(PictureAreaTest, ADropThatIsNoUsablePictureChangesNothing) {
  HWND area = Hwnd(program->form.图片框1);
  const Bytes jpeg = gui::win32::EncodeJpeg(program->imaging, *Gradient(200, 150));
  Drop(area, {Write(L"good.jpg", jpeg)});
  ASSERT_EQ(Area().cx, 200);
  const Bytes before = program->form.图片框1.PictureBytes();
  const Bytes truncated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
  const std::vector<std::pair<std::wstring, std::wstring>> bad{
      {L"text", Write(L"notes.txt", Bytes{'h', 'e', 'l', 'l', 'o'})},
      {L"empty", Write(L"empty.jpg", {})},
      {L"truncated", Write(L"cut.jpg", truncated)},
      {L"bomb", Write(L"bomb.png", BombPng())},
      {L"folder", dir.substr(0, dir.size() - 1)},
      {L"missing", dir + L"not there.jpg"},
  };
  for (const auto& [what, path] : bad) {
    SCOPED_TRACE(gui::win32::Narrow(what));
    Drop(area, {path});
    EXPECT_EQ(Area().cx, 200);
    EXPECT_EQ(Area().cy, 150);
    EXPECT_EQ(Text(Hwnd(program->form.标签1)), L"图片宽度：200");
    EXPECT_EQ(program->form.图片框1.PictureBytes(), before);
  }
}

TEST_F(PictureAreaTest, OnlyThePictureAreaTakesDrops) {
  for (const ui::ControlRow& row : ui::kLayout) {
    HWND h = Hwnd(program->form.*row.member);
    if (!h) continue;
    const bool accepts = ::GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES;
    EXPECT_EQ(accepts, h == Hwnd(program->form.图片框1)) << (program->form.*row.member).name();
  }
  const SIZE before = Area();
  Drop(Hwnd(program->form.列表框1), {Write(L"x.jpg", gui::win32::EncodeJpeg(program->imaging, *Gradient(50, 50)))});
  EXPECT_EQ(Area().cx, before.cx);
}

TEST_F(PictureAreaTest, ZoomButtonsScaleTheAreaFromItsCorner) {
  HWND enlarge = Hwnd(program->form.按钮4), shrink = Hwnd(program->form.按钮5);
  ::SendMessageW(enlarge, BM_CLICK, 0, 0);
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
