// Declared picture sizes read from hand-built headers, before any decoder runs.
#include "platform/picture_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using gui::PictureFormat;
using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Be16(std::uint32_t v) { return {std::uint8_t(v >> 8), std::uint8_t(v)}; }
Bytes Be32(std::uint32_t v) { return Cat({Be16(v >> 16), Be16(v & 0xFFFF)}); }
Bytes Le16(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
Bytes Le32(std::uint32_t v) { return Cat({Le16(v & 0xFFFF), Le16(v >> 16)}); }
Bytes Zeros(std::size_t n) { return Bytes(n, 0); }
Bytes Cut(Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}

// ---- JPEG: marker segments between SOI and EOI.
Bytes Segment(std::uint8_t marker, const Bytes& payload) {
  return Cat({{0xFF, marker}, Be16(static_cast<std::uint32_t>(payload.size() + 2)), payload});
}
Bytes Sof(std::uint8_t marker, std::uint32_t width, std::uint32_t height) {
  return Segment(marker, Cat({{8}, Be16(height), Be16(width), {1, 1, 0x11, 0}}));
}
// A scan header and entropy-coded bytes holding a stuffed FF and a restart marker.
Bytes Scan() {
  return Cat({Segment(0xDA, {1, 1, 0x00, 0, 63, 0}), {0x12, 0xFF, 0x00, 0xC0, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xFF, 0xD1, 0x78}});
}
const Bytes kApp0 = Segment(0xE0, Cat({Str("JFIF"), {0, 1, 1, 0, 0, 1, 0, 1, 0, 0}}));
const Bytes kDqt = Segment(0xDB, Cat({{0}, Bytes(64, 1)}));
const Bytes kDht = Segment(0xC4, Cat({{0x00}, Bytes(16, 0), {}}));
Bytes Jpeg(std::initializer_list<Bytes> segments, bool end = true) {
  Bytes out{0xFF, 0xD8};
  for (const auto& s : segments) out.insert(out.end(), s.begin(), s.end());
  if (end) out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// ---- PNG: signature, then the first chunk (CRCs are not checked here, only present).
Bytes Png(std::uint32_t width, std::uint32_t height, const std::string& firstChunk = "IHDR") {
  return Cat({{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, Be32(13), Str(firstChunk), Be32(width), Be32(height),
              {8, 2, 0, 0, 0}, Be32(0), Be32(0), Str("IDAT"), Be32(0)});
}

// ---- GIF: logical screen with a 4-colour table, extensions and images.
Bytes GifScreen(std::uint32_t width, std::uint32_t height) {
  return Cat({Str("GIF89a"), Le16(width), Le16(height), {0x81, 0, 0}, Zeros(12)});
}
const Bytes kGifControl = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
const Bytes kGifComment = Cat({{0x21, 0xFE, 5}, Str("hello"), {3}, Str("abc"), {0}});
Bytes GifImage(std::uint32_t width, std::uint32_t height, bool localTable = false) {
  return Cat({{0x2C}, Le16(0), Le16(0), Le16(width), Le16(height), {std::uint8_t(localTable ? 0x80 : 0)},
              localTable ? Zeros(6) : Bytes{}, {2, 3, 0x44, 0x01, 0x05, 0}});
}
const Bytes kGifEnd = {0x3B};

// ---- BMP: file header, then a core or info header.
Bytes BmpCore(std::uint32_t width, std::uint32_t height) {
  return Cat({Str("BM"), Le32(0), Le32(0), Le32(26), Le32(12), Le16(width), Le16(height), Le16(1), Le16(24)});
}
Bytes BmpInfo(std::int32_t width, std::int32_t height, std::uint32_t headerSize = 40) {
  Bytes out = Cat({Str("BM"), Le32(0), Le32(0), Le32(14 + headerSize), Le32(headerSize),
                   Le32(static_cast<std::uint32_t>(width)), Le32(static_cast<std::uint32_t>(height)), Le16(1),
                   Le16(24)});
  out.resize(14 + headerSize, 0);
  return out;
}

// ---- TIFF: header and one IFD of 12-byte entries, both byte orders.
struct Entry {
  std::uint32_t tag, type, count, value;
};
Bytes Tiff(bool big, std::initializer_list<Entry> entries, std::uint32_t ifdOffset = 8) {
  auto u16 = [&](std::uint32_t v) { return big ? Be16(v) : Le16(v); };
  auto u32 = [&](std::uint32_t v) { return big ? Be32(v) : Le32(v); };
  Bytes out = Cat({big ? Str("MM") : Str("II"), u16(42), u32(ifdOffset), u16(static_cast<std::uint32_t>(entries.size()))});
  for (const Entry& e : entries) {
    // A SHORT sits in the first two bytes of the value field, in the file's byte order.
    out = Cat({out, u16(e.tag), u16(e.type), u32(e.count), e.type == 3 ? Cat({u16(e.value), Zeros(2)}) : u32(e.value)});
  }
  return Cat({out, u32(0)});
}
constexpr std::uint32_t kShort = 3, kLong = 4;

struct Case {
  const char* name;
  Bytes bytes;
  std::optional<PictureFormat> format;  // nothing: refused
  int width = 0, height = 0;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
  const auto J = PictureFormat::Jpeg;
  const auto P = PictureFormat::Png;
  const auto G = PictureFormat::Gif;
  const auto B = PictureFormat::Bmp;
  const auto T = PictureFormat::Tiff;
  const Bytes exifWithThumbnail = Segment(0xE1, Cat({Str("Exif"), {0, 0}, Sof(0xC0, 65000, 65000)}));
  return {
      // JPEG
      {"JpegBaselineAfterTables", Jpeg({kApp0, kDqt, kDht, Sof(0xC0, 200, 100), Scan()}), J, 200, 100},
      {"JpegProgressive", Jpeg({kApp0, kDqt, Sof(0xC2, 123, 45), kDht, Scan(), kDht, Scan()}), J, 123, 45},
      {"JpegFillBytesBeforeMarker", Cat({{0xFF, 0xD8, 0xFF, 0xFF, 0xFF}, Bytes(kApp0.begin() + 1, kApp0.end()),
                                         Sof(0xC1, 7, 9), Scan(), {0xFF, 0xD9}}), J, 7, 9},
      {"JpegFrameInsideAppSegmentIsData", Jpeg({exifWithThumbnail, Sof(0xC0, 64, 48), Scan()}), J, 64, 48},
      {"JpegExactlyAtTheLimit", Jpeg({Sof(0xC0, 8192, 8192), Scan()}), J, 8192, 8192},
      {"JpegOnePixelRowOverTheLimit", Jpeg({Sof(0xC0, 8192, 8193), Scan()}), std::nullopt},
      {"JpegBomb", Jpeg({kApp0, kDqt, Sof(0xC0, 65000, 65000), kDht, Scan()}), std::nullopt},
      {"JpegProgressiveBomb", Jpeg({Sof(0xC2, 65535, 65535), Scan()}), std::nullopt},
      {"JpegBombInASecondFrameAfterScanData", Jpeg({Sof(0xC0, 10, 10), Scan(), Sof(0xC1, 65000, 65000), Scan()}),
       std::nullopt},
      {"JpegBombInLaterFrameOfAnotherKind", Jpeg({Sof(0xC2, 10, 10), Scan(), Sof(0xCF, 40000, 40000)}), std::nullopt},
      {"JpegHierarchicalSizeBomb", Jpeg({Segment(0xDE, Cat({{8}, Be16(65000), Be16(65000), {1, 1, 0x11, 0}})),
                                         Sof(0xC5, 10, 10), Scan()}), std::nullopt},
      {"JpegBombInAnImageAfterTheFirst", Cat({Jpeg({Sof(0xC0, 10, 10), Scan()}), Jpeg({Sof(0xC0, 65000, 65000), Scan()})}),
       std::nullopt},
      {"JpegTrailingBytesAfterTheImage", Cat({Jpeg({Sof(0xC0, 10, 10), Scan()}), Str("trailing"), Sof(0xC0, 65000, 65000)}),
       J, 10, 10},
      {"JpegSecondFrameWithinLimitKeepsFirstSize", Jpeg({Sof(0xC0, 10, 20), Scan(), Sof(0xC0, 30, 40), Scan()}), J, 10,
       20},
      {"JpegZeroHeight", Jpeg({Sof(0xC0, 100, 0), Scan()}), std::nullopt},
      {"JpegNoFrame", Jpeg({kApp0, kDqt}), std::nullopt},
      {"JpegCutInsideFrameHeader", Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF}, std::nullopt},
      {"JpegWithoutEndMarkerIsLeftToTheDecoder", Jpeg({Segment(0xE0, Zeros(4)), Sof(0xC0, 10, 10)}, false), J, 10, 10},
      {"JpegSegmentRunsPastEnd", Cat({{0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00}, Zeros(10), Sof(0xC0, 10, 10)}), std::nullopt},
      {"JpegGarbageBetweenSegments", Jpeg({kApp0, {0x00, 0x11}, Sof(0xC0, 10, 10), Scan()}), std::nullopt},
      {"JpegShortFrameHeader", Jpeg({Segment(0xC0, {8, 0, 10}), Scan()}), std::nullopt},
      // PNG
      {"Png", Png(640, 480), P, 640, 480},
      {"PngBomb", Png(60000, 60000), std::nullopt},
      {"PngSidesWhoseProductWrapsTo32Bits", Png(0x10000, 0x10000), std::nullopt},
      {"PngSideOutsideTheFormat", Png(0x80000000u, 1), std::nullopt},
      {"PngZeroWidth", Png(0, 10), std::nullopt},
      {"PngFirstChunkNotHeader", Png(10, 10, "tEXt"), std::nullopt},
      {"PngCutBeforeHeaderCrc", Cut(Png(10, 10), 31), std::nullopt},
      // GIF
      {"GifAfterExtensions", Cat({GifScreen(300, 200), kGifComment, kGifControl, GifImage(300, 200), kGifEnd}), G, 300,
       200},
      {"GifImageSmallerThanScreenWithLocalTable", Cat({GifScreen(300, 200), GifImage(40, 30, true), kGifEnd}), G, 40, 30},
      {"GifNoGlobalTable", Cat({Str("GIF87a"), Le16(5), Le16(6), {0, 0, 0}, GifImage(5, 6), kGifEnd}), G, 5, 6},
      {"GifScreenBomb", Cat({GifScreen(65000, 65000), GifImage(10, 10), kGifEnd}), std::nullopt},
      {"GifImageBomb", Cat({GifScreen(10, 10), kGifControl, GifImage(65000, 65000), kGifEnd}), std::nullopt},
      {"GifBombInSecondImage", Cat({GifScreen(10, 10), GifImage(10, 10), kGifControl, GifImage(65535, 65535), kGifEnd}),
       std::nullopt},
      {"GifZeroSizedImage", Cat({GifScreen(10, 10), GifImage(0, 10), kGifEnd}), std::nullopt},
      {"GifNoImage", Cat({GifScreen(10, 10), kGifComment, kGifEnd}), std::nullopt},
      {"GifCutInsideImageDescriptor", Cat({GifScreen(10, 10), {0x2C, 0, 0, 0, 0, 10}}), std::nullopt},
      {"GifUnknownBlock", Cat({GifScreen(10, 10), {0x99}, GifImage(10, 10), kGifEnd}), std::nullopt},
      // BMP
      {"BmpInfoBottomUp", BmpInfo(320, 240), B, 320, 240},
      {"BmpInfoTopDown", BmpInfo(320, -240), B, 320, 240},
      {"BmpVersion5Header", BmpInfo(17, 3, 124), B, 17, 3},
      {"BmpCore", BmpCore(320, 240), B, 320, 240},
      {"BmpCoreBomb", BmpCore(65535, 65535), std::nullopt},
      {"BmpInfoBomb", BmpInfo(20000, 20000), std::nullopt},
      {"BmpTopDownBomb", BmpInfo(20000, -20000), std::nullopt},
      {"BmpSidesWhoseProductWrapsTo32Bits", BmpInfo(0x10000, 0x10000), std::nullopt},
      {"BmpMostNegativeHeight", BmpInfo(1, INT32_MIN), std::nullopt},
      {"BmpNegativeWidth", BmpInfo(-320, 240), std::nullopt},
      {"BmpZeroHeight", BmpInfo(320, 0), std::nullopt},
      {"BmpUnknownHeaderSize", Cat({Str("BM"), Le32(0), Le32(0), Le32(30), Le32(16), Le32(10), Le32(10), Zeros(8)}),
       std::nullopt},
      {"BmpHeaderLongerThanFile", Cut(BmpInfo(10, 10), 53), std::nullopt},
      // TIFF
      {"TiffLittleEndianShorts", Tiff(false, {{256, kShort, 1, 300}, {257, kShort, 1, 200}}), T, 300, 200},
      {"TiffBigEndianLongs", Tiff(true, {{256, kLong, 1, 300}, {257, kLong, 1, 200}}), T, 300, 200},
      {"TiffBigEndianMixedTypesAmongOtherTags",
       Tiff(true, {{254, kLong, 1, 0}, {256, kShort, 1, 77}, {257, kLong, 1, 66}, {259, kShort, 1, 1}}), T, 77, 66},
      {"TiffSmallTiles",
       Tiff(false, {{256, kLong, 1, 1000}, {257, kLong, 1, 1000}, {322, kShort, 1, 256}, {323, kShort, 1, 256}}), T,
       1000, 1000},
      {"TiffBomb", Tiff(false, {{256, kShort, 1, 65000}, {257, kShort, 1, 65000}}), std::nullopt},
      {"TiffBigEndianBomb", Tiff(true, {{256, kLong, 1, 100000}, {257, kLong, 1, 100000}}), std::nullopt},
      {"TiffSidesWhoseProductWrapsTo32Bits", Tiff(false, {{256, kLong, 1, 0x10000}, {257, kLong, 1, 0x10000}}),
       std::nullopt},
      {"TiffHugeTilesOnASmallImage",
       Tiff(false, {{256, kShort, 1, 16}, {257, kShort, 1, 16}, {322, kLong, 1, 65536}, {323, kLong, 1, 65536}}),
       std::nullopt},
      {"TiffMissingLength", Tiff(false, {{256, kShort, 1, 300}}), std::nullopt},
      {"TiffWidthAsRational", Tiff(false, {{256, 5, 1, 300}, {257, kShort, 1, 200}}), std::nullopt},
      {"TiffWidthTwice", Tiff(false, {{256, kShort, 1, 3}, {256, kShort, 1, 60000}, {257, kShort, 1, 60000}}),
       std::nullopt},
      {"TiffDirectoryBeyondFile", Tiff(false, {{256, kShort, 1, 3}, {257, kShort, 1, 3}}, 4000), std::nullopt},
      {"TiffEntriesRunPastEnd", Cut(Tiff(false, {{256, kShort, 1, 3}, {257, kShort, 1, 3}}), 30),
       std::nullopt},
      {"TiffBigVariant", Cat({Str("II"), Le16(43), Le16(8), Le16(0), Zeros(16)}), std::nullopt},
      // Anything else
      {"Empty", {}, std::nullopt},
      {"Text", Str("hello, this is not a picture"), std::nullopt},
      {"IconHeader", Cat({{0, 0, 1, 0, 1, 0, 16, 16}, Zeros(30)}), std::nullopt},
      {"WebPHeader", Cat({Str("RIFF"), Le32(30), Str("WEBPVP8 "), Zeros(22)}), std::nullopt},
  };
}

class PictureHeaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(PictureHeaderTest, ReadsDeclaredSizeOrRefuses) {
  const Case& c = GetParam();
  const auto got = gui::ReadPictureHeader(c.bytes.data(), c.bytes.size());
  ASSERT_EQ(got.has_value(), c.format.has_value());
  if (!got) return;
  EXPECT_EQ(got->format, *c.format);
  EXPECT_EQ(got->width, c.width);
  EXPECT_EQ(got->height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Headers, PictureHeaderTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PictureHeader, AJpegIsCompleteOnlyWithItsEndMarker) {
  const Bytes whole = Jpeg({kApp0, kDqt, Sof(0xC0, 64, 48), kDht, Scan()});
  const Bytes cut = Cut(whole, whole.size() - 4);  // inside the scan data
  const Bytes unended = Jpeg({kApp0, kDqt, Sof(0xC0, 64, 48), kDht, Scan()}, false);
  ASSERT_TRUE(gui::ReadPictureHeader(whole.data(), whole.size()).has_value());
  EXPECT_TRUE(gui::ReadPictureHeader(whole.data(), whole.size())->complete);
  for (const Bytes* b : {&cut, &unended}) {
    const auto got = gui::ReadPictureHeader(b->data(), b->size());
    ASSERT_TRUE(got.has_value());  // its size is still read
    EXPECT_EQ(got->width, 64);
    EXPECT_FALSE(got->complete);
  }
  const Bytes png = Png(10, 20);
  EXPECT_TRUE(gui::ReadPictureHeader(png.data(), png.size())->complete);
}

TEST(PictureHeader, NoBytesAtAll) { EXPECT_FALSE(gui::ReadPictureHeader(nullptr, 100).has_value()); }

}  // namespace
