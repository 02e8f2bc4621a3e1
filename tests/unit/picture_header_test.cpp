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

// Joins the parts in order into one buffer; every header builder below is made from it.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Keeps only the low 16 bits of v, high byte first: Be16(0x1234) gives 12 34.
Bytes Be16(std::uint32_t v) { return {std::uint8_t(v >> 8), std::uint8_t(v)}; }
// Writes the high 16 bits before the low 16, so Be32(0x01020304) gives 01 02 03 04.
Bytes Be32(std::uint32_t v) { return Cat({Be16(v >> 16), Be16(v & 0xFFFF)}); }
// Low byte first: Le16(0x1234) gives 34 12.
Bytes Le16(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
// Writes the low half before the high half, giving the full little-endian order.
Bytes Le32(std::uint32_t v) { return Cat({Le16(v & 0xFFFF), Le16(v >> 16)}); }
Bytes Zeros(std::size_t n) { return Bytes(n, 0); }
// Truncates to keep bytes, to build files that stop at a chosen offset.
Bytes Cut(Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}

// ---- JPEG: marker segments between SOI and EOI.
Bytes Segment(std::uint8_t marker, const Bytes& payload) {
  // The two length bytes count themselves and the payload but not the marker, so a 14 byte payload
  // gets length 16.
  return Cat({{0xFF, marker}, Be16(static_cast<std::uint32_t>(payload.size() + 2)), payload});
}
Bytes Sof(std::uint8_t marker, std::uint32_t width, std::uint32_t height) {
  // Frame header payload: precision 8, then height before width as JPEG stores them, then one
  // component, so the segment's length field is 11.
  return Segment(marker, Cat({{8}, Be16(height), Be16(width), {1, 1, 0x11, 0}}));
}
// A scan header and entropy-coded bytes holding a stuffed FF and a restart marker.
Bytes Scan() {
  // After the scan header comes entropy data that a marker scanner must walk past: FF 00 is a
  // stuffed zero, FF D0 a restart marker, and FF FF D1 a fill byte before another restart, none of
  // which ends the scan.
  return Cat({Segment(0xDA, {1, 1, 0x00, 0, 63, 0}), {0x12, 0xFF, 0x00, 0xC0, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xFF, 0xD1, 0x78}});
}
// An APP0 segment with a JFIF identifier; its parameter bytes only need to be present and well
// sized.
const Bytes kApp0 = Segment(0xE0, Cat({Str("JFIF"), {0, 1, 1, 0, 0, 1, 0, 1, 0, 0}}));
const Bytes kDqt = Segment(0xDB, Cat({{0}, Bytes(64, 1)}));
// A Huffman table segment of class and id 0 with sixteen zero code counts, so it holds no code
// values.
const Bytes kDht = Segment(0xC4, Cat({{0x00}, Bytes(16, 0), {}}));
// Wraps the segments in the start marker FF D8 and, unless end is false, the end marker FF D9, so
// tests can build a file that never ends.
Bytes Jpeg(std::initializer_list<Bytes> segments, bool end = true) {
  Bytes out{0xFF, 0xD8};
  for (const auto& s : segments) out.insert(out.end(), s.begin(), s.end());
  if (end) out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// ---- PNG: signature, then the first chunk (CRCs are not checked here, only present).
Bytes Png(std::uint32_t width, std::uint32_t height, const std::string& firstChunk = "IHDR") {
  // Signature, then a 13 byte header chunk named firstChunk with width, height and five parameter
  // bytes, a zero CRC, and an empty IDAT chunk; no end chunk follows. The header chunk's CRC spans
  // bytes 29 to 32, so cutting at 31 stops inside it.
  return Cat({{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, Be32(13), Str(firstChunk), Be32(width), Be32(height),
              {8, 2, 0, 0, 0}, Be32(0), Be32(0), Str("IDAT"), Be32(0)});
}

// ---- GIF: logical screen with a 4-colour table, extensions and images.
Bytes GifScreen(std::uint32_t width, std::uint32_t height) {
  // Packed byte 0x81 sets the global colour table flag with size field 1, which means 2^(1+1) = 4
  // colours of three bytes each, hence the 12 zero bytes.
  return Cat({Str("GIF89a"), Le16(width), Le16(height), {0x81, 0, 0}, Zeros(12)});
}
Bytes GifScreenWithoutTable(std::uint32_t width, std::uint32_t height) {
  // Packed byte 0 means no global colour table, so an image's colours can come only from its own
  // local table.
  return Cat({Str("GIF87a"), Le16(width), Le16(height), {0, 0, 0}});
}
// A graphic control extension: introducer 21 F9, one 4 byte block, and the zero terminator.
const Bytes kGifControl = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
// A comment extension split into sub-blocks of 5 and 3 bytes and closed by a zero-length block, so
// a reader must follow the sub-block lengths to skip it.
const Bytes kGifComment = Cat({{0x21, 0xFE, 5}, Str("hello"), {3}, Str("abc"), {0}});
Bytes GifImage(std::uint32_t width, std::uint32_t height, bool localTable = false) {
  // Image descriptor at 0,0 with the given sides; flag 0x80 adds a local table whose size field 0
  // means 2 colours, 6 bytes. Then an LZW minimum code size of 2, one 3 byte data sub-block and a
  // terminator.
  return Cat({{0x2C}, Le16(0), Le16(0), Le16(width), Le16(height), {std::uint8_t(localTable ? 0x80 : 0)},
              localTable ? Zeros(6) : Bytes{}, {2, 3, 0x44, 0x01, 0x05, 0}});
}
// The trailer byte that ends the block sequence.
const Bytes kGifEnd = {0x3B};

// ---- BMP: file header, then a core or info header.
Bytes BmpCore(std::uint32_t width, std::uint32_t height) {
  // File header with pixel data at 26 = 14 + 12, then a 12 byte core header whose sides are
  // unsigned 16-bit fields, one plane and 24 bits per pixel.
  return Cat({Str("BM"), Le32(0), Le32(0), Le32(26), Le32(12), Le16(width), Le16(height), Le16(1), Le16(24)});
}
Bytes BmpInfo(std::int32_t width, std::int32_t height, std::uint32_t headerSize = 40) {
  // Sides are written as signed 32-bit values cast to unsigned, so BmpInfo(320, -240) stores a
  // negative height, which marks a top-down bitmap; the pixel offset points just past the header.
  Bytes out = Cat({Str("BM"), Le32(0), Le32(0), Le32(14 + headerSize), Le32(headerSize),
                   Le32(static_cast<std::uint32_t>(width)), Le32(static_cast<std::uint32_t>(height)), Le16(1),
                   Le16(24)});
  // Pads with zeros up to the declared header size, so a 124 byte header is as long as its size
  // field says.
  out.resize(14 + headerSize, 0);
  return out;
}

// ---- TIFF: header and one IFD of 12-byte entries, both byte orders. A value too
// long for its entry goes after the directory; an entry's values after the first
// are all ones, so a reader that took any of them would see a huge side.
struct Entry {
  // One directory entry; value holds the first value, and only as many low bytes as the type's
  // size are written.
  std::uint32_t tag, type, count;
  std::uint64_t value;
};
constexpr std::uint32_t kByte = 1, kShort = 3, kLong = 4, kRational = 5, kSShort = 8, kSLong = 9,
                        kIfd = 13, kLong8 = 16, kSLong8 = 17;
// Byte width of one value; BYTE and any unlisted type, such as 99 or 0 in the cases, count as 1.
std::size_t TypeSize(std::uint32_t type) {
  switch (type) {
    case kShort: case kSShort: return 2;
    case kLong: case kSLong: case kIfd: return 4;
    case kRational: case kLong8: case kSLong8: return 8;
    default: return 1;
  }
}
// The directory is always laid out at offset 8 whatever ifdOffset says, so another offset makes
// the header point where no directory is.
Bytes Tiff(bool big, std::initializer_list<Entry> entries, std::uint32_t ifdOffset = 8) {
  auto u16 = [&](std::uint32_t v) { return big ? Be16(v) : Le16(v); };
  auto u32 = [&](std::uint32_t v) { return big ? Be32(v) : Le32(v); };
  // Writes one value in the file's byte order at its type size; 8 byte values are split into
  // halves, high half first for big-endian.
  auto item = [&](std::size_t size, std::uint64_t v) {
    const auto low = static_cast<std::uint32_t>(v), high = static_cast<std::uint32_t>(v >> 32);
    return size == 1 ? Bytes{std::uint8_t(v)} : size == 2 ? u16(low) : size == 4 ? u32(low)
           : big ? Cat({u32(high), u32(low)}) : Cat({u32(low), u32(high)});
  };
  Bytes out = Cat({big ? Str("MM") : Str("II"), u16(42), u32(ifdOffset), u16(static_cast<std::uint32_t>(entries.size()))});
  // Where out-of-line values start: header 8, count 2, 12 bytes per entry, next-directory offset
  // 4. With two entries this is 38, so an 8 byte width lands at 38 to 45 and cutting the file at
  // 40 leaves it unread.
  const std::size_t extraAt = 8 + 2 + 12 * entries.size() + 4;
  Bytes extra;
  for (const Entry& e : entries) {
    const std::size_t size = TypeSize(e.type);
    Bytes values = item(size, e.value);
    // A count of 0 still writes the first value, so an entry can carry 300 while declaring that it
    // holds none.
    for (std::uint32_t k = 1; k < e.count; ++k) values = Cat({values, Bytes(size, 0xFF)});
    // Up to four bytes sit inline, padded with zeros; a longer run goes to the area after the
    // directory and the entry stores its offset.
    if (values.size() <= 4) {
      values.resize(4, 0);
    } else {
      const auto at = static_cast<std::uint32_t>(extraAt + extra.size());
      extra = Cat({extra, values});
      values = u32(at);
    }
    out = Cat({out, u16(e.tag), u16(e.type), u32(e.count), values});
  }
  // A zero next-directory offset ends the chain, and the out-of-line values follow it.
  return Cat({out, u32(0), extra});
}

// ---- Icons: a directory of 16-byte entries, then each image: a PNG, or a bitmap
// whose header's height counts the AND mask's rows as well.
Bytes IconBitmap(std::int32_t width, std::int32_t headerHeight, std::uint32_t headerSize = 40) {
  // An info header of headerSize bytes with 32 bits per pixel, followed by 64 bytes of 0x5A.
  Bytes out = Cat({Le32(headerSize), Le32(static_cast<std::uint32_t>(width)),
                   Le32(static_cast<std::uint32_t>(headerHeight)), Le16(1), Le16(32)});
  out.resize(headerSize, 0);
  return Cat({out, Bytes(64, 0x5A)});
}
Bytes IconCoreBitmap(std::uint32_t width, std::uint32_t headerHeight) {
  // The same with a 12 byte core header whose sides are 16-bit fields and 24 bits per pixel.
  return Cat({Le32(12), Le16(width), Le16(headerHeight), Le16(1), Le16(24), Bytes(64, 0x5A)});
}
struct IconEntry {
  std::uint8_t directoryWidth, directoryHeight;  // 0 stands for 256
  Bytes image;
};
// Directory of a reserved 0, type and count, then 16 bytes per entry: the directory sides, zero
// colour count and reserved byte, one plane, 32 bits per pixel, image size and offset. The Cursor
// case passes type 2 and is refused.
Bytes Icon(std::initializer_list<IconEntry> entries, std::uint32_t type = 1) {
  Bytes directory = Cat({Le16(0), Le16(type), Le16(static_cast<std::uint32_t>(entries.size()))});
  Bytes images;
  for (const IconEntry& e : entries) {
    // Images follow the whole directory in entry order: with two entries the first image starts at
    // 6 + 32 = 38 and the second right after it.
    const auto at = static_cast<std::uint32_t>(6 + 16 * entries.size() + images.size());
    directory = Cat({directory, {e.directoryWidth, e.directoryHeight, 0, 0}, Le16(1), Le16(32),
                     Le32(static_cast<std::uint32_t>(e.image.size())), Le32(at)});
    images = Cat({images, e.image});
  }
  return Cat({directory, images});
}
// The second entry's image moved past the end of the file.
Bytes WithSecondIconImageOutside(Bytes icon) {
  // The second entry's offset field sits at 6 + 16 + 12 = 34; setting it to the file's size makes
  // that image start exactly at the end, with no bytes left to read.
  const Bytes far = Le32(static_cast<std::uint32_t>(icon.size()));
  std::copy(far.begin(), far.end(), icon.begin() + 6 + 16 + 12);
  return icon;
}

// ---- WebP: RIFF, then the first chunk.
Bytes Le24(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16)}; }
// The RIFF size counts everything after itself: the WEBP tag, the chunk's fourcc and size, and its
// data, so 12 + data size. The file holds only this one chunk.
Bytes Webp(const std::string& fourcc, const Bytes& data) {
  return Cat({Str("RIFF"), Le32(static_cast<std::uint32_t>(12 + data.size())), Str("WEBP"), Str(fourcc),
              Le32(static_cast<std::uint32_t>(data.size())), data});
}
// Frame tag (key frame, shown), start code, sides whose top two bits ask for upscaling.
Bytes WebpLossy(std::uint32_t widthField, std::uint32_t heightField, std::uint8_t tag = 0x10,
                const Bytes& startCode = {0x9D, 0x01, 0x2A}) {
  // Each side field keeps the side in its low 14 bits and a scale in its top two, so 300 | 0x8000
  // must be read as 300. A tag of 0x11 sets the low bit, so the frame is not a key frame.
  return Webp("VP8 ", Cat({{tag, 0x02, 0x00}, startCode, Le16(widthField), Le16(heightField), Zeros(12)}));
}
Bytes WebpLossless(std::uint32_t width, std::uint32_t height, std::uint32_t version = 0, std::uint8_t signature = 0x2F) {
  // Packs width - 1 into bits 0 to 13, height - 1 into bits 14 to 27 and version into bits 29 to
  // 31: 640 x 480 gives 639 | 479 << 14, and a width of 16384 still fits as 16383.
  return Webp("VP8L", Cat({{signature}, Le32((width - 1) | (height - 1) << 14 | version << 29), Zeros(12)}));
}
Bytes WebpExtended(std::uint32_t width, std::uint32_t height) {
  // Flags byte 0x10 and three reserved bytes, then canvas width - 1 and height - 1 as 24-bit
  // fields, so a side of 20000 fits where 14 bits would not.
  return Webp("VP8X", Cat({{0x10, 0, 0, 0}, Le24(width - 1), Le24(height - 1)}));
}

// Expected outcome of reading one built file: a format with the declared sides, or refusal.
struct Case {
  const char* name;
  Bytes bytes;
  std::optional<PictureFormat> format;  // nothing: refused
  // Compared only when format is set.
  int width = 0, height = 0;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Each name also becomes the gtest test name, so names must be unique and use only letters and
// digits.
std::vector<Case> Cases() {
  const auto J = PictureFormat::Jpeg;
  const auto P = PictureFormat::Png;
  const auto G = PictureFormat::Gif;
  const auto B = PictureFormat::Bmp;
  const auto T = PictureFormat::Tiff;
  const auto I = PictureFormat::Ico;
  const auto W = PictureFormat::WebP;
  // An APP1 segment whose payload holds a complete 65000 x 65000 frame header; it is segment data,
  // so the real frame that follows decides the size.
  const Bytes exifWithThumbnail = Segment(0xE1, Cat({Str("Exif"), {0, 0}, Sof(0xC0, 65000, 65000)}));
  // A Photoshop resource block whose own length runs far past its segment.
  const Bytes photoshop = Segment(0xED, Cat({Str("Photoshop 3.0"), {0}, Str("8BIM"), {0x04, 0x04, 0, 0},
                                             {0x7F, 0xFF, 0xFF, 0xFF}, Str("iptc")}));
  // An Adobe segment whose length stops after its name: the rest of it lies between segments.
  const Bytes shortAdobe = Cat({{0xFF, 0xEE, 0x00, 0x07}, Str("Adobe"), {0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x01}});
  // A small complete image, 64 x 48, used as the first image in the trailer cases.
  const Bytes image = Jpeg({kApp0, kDqt, Sof(0xC0, 64, 48), kDht, Scan()});
  // The pairs pin the pixel limit: 8192 x 8192 and 16384 x 4096 are both 67,108,864 pixels and
  // pass, and one more row is refused in each. Sides whose product is 2^32, like 0x10000 x
  // 0x10000, must be refused rather than wrap to zero. An APP segment with a length below two is
  // passed over, but a table segment with one is refused.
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
      // Between segments the decoder skips whatever is not a marker, so must the reader.
      {"JpegJunkBetweenSegments", Jpeg({kApp0, {0x00, 0x11, 0x7F}, kDqt, Sof(0xC0, 10, 10), Scan()}), J, 10, 10},
      {"JpegStrayByteBetweenSegments", Jpeg({kApp0, kDqt, {0x20}, Sof(0xC0, 10, 10), Scan()}), J, 10, 10},
      {"JpegJunkRightAfterTheStart", Cat({{0xFF, 0xD8, 0x00, 0x42}, kApp0, Sof(0xC0, 10, 10), Scan(), {0xFF, 0xD9}}), J,
       10, 10},
      {"JpegStuffedZeroBetweenSegments", Jpeg({kApp0, {0xFF, 0x00}, Sof(0xC0, 10, 10), Scan()}), J, 10, 10},
      {"JpegAdobeSegmentWithAShortLength", Jpeg({kApp0, shortAdobe, Sof(0xC0, 12, 34), Scan()}), J, 12, 34},
      {"JpegAppSegmentWithALengthBelowTwo", Jpeg({{0xFF, 0xE1, 0x00, 0x00}, Sof(0xC0, 12, 34), Scan()}), J, 12, 34},
      // Segments are skipped by their length: what they hold is never read as markers.
      {"JpegMarkersInsideACommentAreData",
       Jpeg({Segment(0xFE, Cat({{0xFF, 0x00, 0xFF, 0xD9, 0xFF, 0xD8}, Sof(0xC1, 65000, 65000)})), Sof(0xC0, 12, 34), Scan()}),
       J, 12, 34},
      {"JpegPhotoshopSegmentWithABrokenInnerLength", Jpeg({kApp0, photoshop, Sof(0xC0, 12, 34), Scan()}), J, 12, 34},
      // A frame that skipped bytes lead to is still checked.
      {"JpegBombBehindJunk", Jpeg({kApp0, {0x00, 0x13}, Sof(0xC0, 65000, 65000), Scan()}), std::nullopt},
      {"JpegBombBehindAStuffedZero", Jpeg({kApp0, {0xFF, 0x00}, Sof(0xC2, 65000, 65000), Scan()}), std::nullopt},
      {"JpegBombAfterAnAppSegmentWithALengthBelowTwo", Jpeg({{0xFF, 0xE1, 0x00, 0x01}, Sof(0xC0, 65000, 65000), Scan()}),
       std::nullopt},
      {"JpegTableSegmentWithALengthBelowTwo", Jpeg({{0xFF, 0xDB, 0x00, 0x01}, Sof(0xC0, 10, 10), Scan()}), std::nullopt},
      {"JpegSecondStartInsideTheImage", Jpeg({kApp0, {0xFF, 0xD8}, Sof(0xC0, 10, 10), Scan()}), std::nullopt},
      // Nothing after the first image's end is read by the decoder.
      {"JpegTrailerOfZeros", Cat({image, Zeros(100)}), J, 64, 48},
      {"JpegTrailerOfTextAndFrameBytes", Cat({image, Str("trailing"), Sof(0xC0, 65000, 65000)}), J, 64, 48},
      {"JpegTrailerStartingLikeAnotherImage", Cat({image, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, Str("JFIF")}), J, 64, 48},
      {"JpegTrailerOfAStartMarkerAndText", Cat({image, {0xFF, 0xD8}, Str("hello")}), J, 64, 48},
      {"JpegSecondWholeImage", Cat({image, Jpeg({kApp0, Sof(0xC0, 300, 200), Scan()})}), J, 64, 48},
      {"JpegBombInASecondWholeImage", Cat({image, Jpeg({Sof(0xC0, 65000, 65000), Scan()})}), J, 64, 48},
      {"JpegSecondFrameWithinLimitKeepsFirstSize", Jpeg({Sof(0xC0, 10, 20), Scan(), Sof(0xC0, 30, 40), Scan()}), J, 10,
       20},
      {"JpegZeroHeight", Jpeg({Sof(0xC0, 100, 0), Scan()}), std::nullopt},
      {"JpegNoFrame", Jpeg({kApp0, kDqt}), std::nullopt},
      {"JpegCutInsideFrameHeader", Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF}, std::nullopt},
      {"JpegWithoutEndMarkerIsLeftToTheDecoder", Jpeg({Segment(0xE0, Zeros(4)), Sof(0xC0, 10, 10)}, false), J, 10, 10},
      {"JpegSegmentRunsPastEnd", Cat({{0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00}, Zeros(10), Sof(0xC0, 10, 10)}), std::nullopt},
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
      {"GifLocalTableOnTheFirstImageOnly", Cat({GifScreenWithoutTable(5, 6), GifImage(5, 6, true), GifImage(5, 6), kGifEnd}),
       G, 5, 6},
      // The decoder crashes on a first image without any colour table.
      {"GifNoColourTableAtAll", Cat({GifScreenWithoutTable(5, 6), GifImage(5, 6), kGifEnd}), std::nullopt},
      {"GifLocalTableOnALaterImageOnly", Cat({GifScreenWithoutTable(5, 6), GifImage(5, 6), GifImage(5, 6, true), kGifEnd}),
       std::nullopt},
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
      // Any integer type, several values (the first counts), a tag repeated (its first entry
      // counts), any order, other tags of any type and count: as libtiff reads a directory.
      {"TiffSidesAsByteAndSignedShort", Tiff(false, {{256, kByte, 1, 200}, {257, kSShort, 1, 100}}), T, 200, 100},
      {"TiffSidesAsSignedLongs", Tiff(true, {{256, kSLong, 1, 3000}, {257, kSLong, 1, 2000}}), T, 3000, 2000},
      {"TiffSidesAsEightByteIntegers", Tiff(false, {{256, kLong8, 1, 640}, {257, kSLong8, 1, 480}}), T, 640, 480},
      {"TiffSidesWithSeveralValues", Tiff(true, {{256, kShort, 2, 300}, {257, kLong, 3, 200}}), T, 300, 200},
      {"TiffRepeatedWidthKeepsTheFirst", Tiff(false, {{256, kShort, 1, 300}, {257, kShort, 1, 200}, {256, kLong, 1, 30}}),
       T, 300, 200},
      {"TiffUnsortedDirectory", Tiff(false, {{259, kShort, 1, 1}, {257, kLong, 1, 20}, {256, kShort, 1, 10}}), T, 10, 20},
      {"TiffOtherTagsOfAnyTypeAndCount",
       Tiff(true, {{254, 99, 7, 0}, {256, kShort, 1, 10}, {257, kShort, 1, 20}, {273, kLong, 3, 8}, {65000, 0, 0, 0}}), T,
       10, 20},
      {"TiffWidthAsRational", Tiff(false, {{256, kRational, 1, 300}, {257, kShort, 1, 200}}), std::nullopt},
      {"TiffWidthAsDirectoryOffset", Tiff(false, {{256, kIfd, 1, 300}, {257, kShort, 1, 200}}), std::nullopt},
      {"TiffWidthWithNoValue", Tiff(false, {{256, kShort, 0, 300}, {257, kShort, 1, 200}}), std::nullopt},
      {"TiffNegativeWidth", Tiff(false, {{256, kSShort, 1, 0xFFF0}, {257, kShort, 1, 200}}), std::nullopt},
      {"TiffNegativeEightByteLength", Tiff(true, {{256, kShort, 1, 300}, {257, kSLong8, 1, ~0ULL}}), std::nullopt},
      {"TiffWidthBeyond32Bits", Tiff(false, {{256, kLong8, 1, 1ULL << 32 | 300}, {257, kShort, 1, 200}}), std::nullopt},
      {"TiffWidthStoredPastTheEnd", Cut(Tiff(false, {{256, kLong8, 1, 300}, {257, kShort, 1, 200}}), 40), std::nullopt},
      {"TiffSignedLongBomb", Tiff(false, {{256, kSLong, 1, 65000}, {257, kSLong, 1, 65000}}), std::nullopt},
      {"TiffBombInARepeatedWidth", Tiff(false, {{256, kShort, 1, 3}, {256, kShort, 1, 60000}, {257, kShort, 1, 60000}}),
       std::nullopt},
      {"TiffDirectoryBeyondFile", Tiff(false, {{256, kShort, 1, 3}, {257, kShort, 1, 3}}, 4000), std::nullopt},
      {"TiffEntriesRunPastEnd", Cut(Tiff(false, {{256, kShort, 1, 3}, {257, kShort, 1, 3}}), 30),
       std::nullopt},
      {"TiffBigVariant", Cat({Str("II"), Le16(43), Le16(8), Le16(0), Zeros(16)}), std::nullopt},
      // Icons: the first entry is the frame shown, sized by its own header as the decoder sizes it.
      {"IcoBitmap", Icon({{16, 16, IconBitmap(16, 32)}}), I, 16, 16},
      {"IcoBitmapSizedByItsHeaderNotTheDirectory", Icon({{32, 32, IconBitmap(16, 32)}}), I, 16, 16},
      {"IcoBitmapHeaderHeightIsHalved", Icon({{16, 16, IconBitmap(16, 16)}}), I, 16, 8},
      {"IcoBitmapOddHeaderHeight", Icon({{16, 16, IconBitmap(16, 33)}}), I, 16, 16},
      {"IcoTopDownBitmap", Icon({{16, 16, IconBitmap(20, -40)}}), I, 20, 20},
      {"IcoCoreHeaderBitmap", Icon({{24, 24, IconCoreBitmap(24, 48)}}), I, 24, 24},
      {"IcoPngOf256", Icon({{0, 0, Png(256, 256)}}), I, 256, 256},
      {"IcoPngSizedByItsHeaderNotTheDirectory", Icon({{16, 16, Png(256, 256)}}), I, 256, 256},
      {"IcoFirstEntryIsShownNotTheLargest",
       Icon({{48, 48, IconBitmap(48, 96)}, {16, 16, IconBitmap(16, 32)}, {0, 0, Png(256, 256)}}), I, 48, 48},
      {"IcoLaterImageTheDecoderCannotRead", Icon({{16, 16, IconBitmap(16, 32)}, {16, 16, Str("not an image")}}), I, 16, 16},
      {"IcoPngBomb", Icon({{0, 0, Png(65000, 65000)}}), std::nullopt},
      {"IcoBitmapBomb", Icon({{0, 0, IconBitmap(65000, 130000)}}), std::nullopt},
      {"IcoBombInALaterEntry", Icon({{16, 16, IconBitmap(16, 32)}, {0, 0, Png(65000, 65000)}}), std::nullopt},
      {"IcoBitmapBombInALaterEntry", Icon({{16, 16, IconBitmap(16, 32)}, {0, 0, IconCoreBitmap(65000, 65000)}}),
       std::nullopt},
      {"IcoFirstImageUnreadable", Icon({{16, 16, Str("not an image")}, {16, 16, IconBitmap(16, 32)}}), std::nullopt},
      {"IcoFirstBitmapOfNegativeWidth", Icon({{16, 16, IconBitmap(-16, 32)}}), std::nullopt},
      {"IcoFirstBitmapHeaderCut", Icon({{16, 16, Cut(IconBitmap(16, 32), 30)}}), std::nullopt},
      {"IcoImageOutsideTheFile", WithSecondIconImageOutside(Icon({{16, 16, IconBitmap(16, 32)}, {16, 16, Png(8, 8)}})),
       std::nullopt},
      {"IcoNoImages", Cat({Icon({}), Zeros(20)}), std::nullopt},
      {"IcoDirectoryCutShort", Cut(Icon({{16, 16, IconBitmap(16, 32)}, {16, 16, IconBitmap(16, 32)}}), 30), std::nullopt},
      {"Cursor", Icon({{16, 16, IconBitmap(16, 32)}}, 2), std::nullopt},
      // WebP: a lossy key frame, a lossless stream, an extended file's canvas.
      {"WebpLossyWithUpscalingBits", WebpLossy(300 | 0x8000, 200 | 0x4000), W, 300, 200},
      {"WebpLossless", WebpLossless(640, 480), W, 640, 480},
      {"WebpLosslessAtTheLimit", WebpLossless(16384, 4096), W, 16384, 4096},
      {"WebpExtendedCanvasWiderThan14Bits", WebpExtended(20000, 30), W, 20000, 30},
      {"WebpLossyBomb", WebpLossy(16383, 16383), std::nullopt},
      {"WebpLosslessOneRowOverTheLimit", WebpLossless(16384, 4097), std::nullopt},
      {"WebpExtendedBomb", WebpExtended(1 << 24, 1 << 24), std::nullopt},
      {"WebpLossyInterFrame", WebpLossy(300, 200, 0x11), std::nullopt},
      {"WebpLossyWithoutStartCode", WebpLossy(300, 200, 0x10, {0x9D, 0x01, 0x2B}), std::nullopt},
      {"WebpLosslessWrongSignature", WebpLossless(640, 480, 0, 0x2E), std::nullopt},
      {"WebpLosslessUnknownVersion", WebpLossless(640, 480, 1), std::nullopt},
      {"WebpZeroWidth", WebpLossy(0, 200), std::nullopt},
      {"WebpOtherFirstChunk", Webp("ALPH", Zeros(20)), std::nullopt},
      {"WebpCutInsideTheFirstChunk", Cut(WebpExtended(300, 200), 26), std::nullopt},
      // Anything else
      {"Empty", {}, std::nullopt},
      {"Text", Str("hello, this is not a picture"), std::nullopt},
  };
}

class PictureHeaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(PictureHeaderTest, ReadsDeclaredSizeOrRefuses) {
  const Case& c = GetParam();
  // Only a pointer and a length are passed; the cut and past-end cases expect refusal rather than
  // a size read from beyond the length.
  const auto got = gui::ReadPictureHeader(c.bytes.data(), c.bytes.size());
  // Presence must match first; sides are compared only for accepted cases, so refused cases leave
  // them at 0.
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
  // Removing the last four bytes drops the end marker and part of the scan data.
  const Bytes cut = Cut(whole, whole.size() - 4);  // inside the scan data
  const Bytes unended = Jpeg({kApp0, kDqt, Sof(0xC0, 64, 48), kDht, Scan()}, false);
  // The frame comes first here, and byte 30 falls inside the APP0 segment spanning bytes 15 to 32,
  // so the size is known but the file is not whole.
  const Bytes cutInASegment = Cut(Jpeg({Sof(0xC0, 64, 48), kApp0, kDqt}), 30);
  // What follows the first image's end, whole or not, leaves it complete.
  const Bytes trailed = Cat({whole, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}});
  // Replaces the end marker with junk, a stuffed FF 00 and then FF D9, which must still count as
  // the end.
  const Bytes junkBeforeEnd = Cat({Cut(whole, whole.size() - 2), {0x00, 0x01, 0xFF, 0x00, 0xFF, 0xD9}});
  for (const Bytes* b : {&whole, &trailed, &junkBeforeEnd}) {
    const auto got = gui::ReadPictureHeader(b->data(), b->size());
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->complete);
  }
  // Each of these keeps a readable 64 x 48 frame but lacks a reachable end marker.
  for (const Bytes* b : {&cut, &unended, &cutInASegment}) {
    const auto got = gui::ReadPictureHeader(b->data(), b->size());
    ASSERT_TRUE(got.has_value());  // its size is still read
    EXPECT_EQ(got->width, 64);
    EXPECT_FALSE(got->complete);
  }
  const Bytes png = Png(10, 20);
  // The PNG built here has no end chunk yet reports complete, so only the JPEG cases tie
  // completeness to an end marker.
  EXPECT_TRUE(gui::ReadPictureHeader(png.data(), png.size())->complete);
}

// A null buffer is refused even with a nonzero length.
TEST(PictureHeader, NoBytesAtAll) { EXPECT_FALSE(gui::ReadPictureHeader(nullptr, 100).has_value()); }

}  // namespace
