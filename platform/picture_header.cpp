#include "platform/picture_header.h"

#include <cstring>

namespace gui {

namespace {

using Ptr = const std::uint8_t*;

std::uint32_t Be16(Ptr p) { return static_cast<std::uint32_t>(p[0]) << 8 | p[1]; }
std::uint32_t Be32(Ptr p) { return Be16(p) << 16 | Be16(p + 2); }
std::uint32_t Le16(Ptr p) { return static_cast<std::uint32_t>(p[1]) << 8 | p[0]; }
std::uint32_t Le32(Ptr p) { return Le16(p + 2) << 16 | Le16(p); }

// Sides up to 2^32 each: their product fits in 64 bits, so it cannot wrap.
bool Fits(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width * height <= kMaxPicturePixels;
}

std::optional<PictureHeader> Make(PictureFormat format, std::uint64_t width, std::uint64_t height) {
  if (!Fits(width, height)) return std::nullopt;
  return PictureHeader{format, static_cast<int>(width), static_cast<int>(height)};
}

bool IsStartOfFrame(std::uint8_t marker) {
  // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks every marker segment to the end of the last image, through the entropy-coded
// data between them, so a second frame header cannot hide behind the first.
std::optional<PictureHeader> ReadJpeg(Ptr d, std::size_t n) {
  std::optional<PictureHeader> first;
  bool ended = false;
  std::size_t i = 2;
  while (i < n) {
    if (d[i] != 0xFF) return std::nullopt;
    while (i < n && d[i] == 0xFF) ++i;  // fill bytes
    if (i >= n) break;
    const std::uint8_t marker = d[i++];
    if (marker == 0xD9) {
      // Another image may follow (some cameras store several); other trailing bytes no decoder reads.
      if (n - i < 2 || d[i] != 0xFF || d[i + 1] != 0xD8) {
        ended = true;
        break;
      }
      i += 2;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length follows
    if (marker == 0x00 || marker == 0xD8) return std::nullopt;
    if (n - i < 2) return std::nullopt;
    const std::size_t length = Be16(d + i);
    if (length < 2 || length > n - i) return std::nullopt;
    if (IsStartOfFrame(marker) || marker == 0xDE) {  // DE: a hierarchical image's overall size
      if (length < 8) return std::nullopt;
      const std::uint32_t height = Be16(d + i + 3), width = Be16(d + i + 5);
      if (!Fits(width, height)) return std::nullopt;
      if (!first && marker != 0xDE) first = Make(PictureFormat::Jpeg, width, height);
    }
    i += length;
    if (marker == 0xDA) {
      // Scan data runs to an FF followed by a marker code: not a stuffed zero, a fill
      // byte or a restart, all of which stay inside the scan.
      auto endsScan = [&](std::uint8_t next) { return next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7); };
      while (i + 1 < n && !(d[i] == 0xFF && endsScan(d[i + 1]))) ++i;
      if (i + 1 >= n) break;
    }
  }
  if (first) first->complete = ended;
  return first;
}

std::optional<PictureHeader> ReadPng(Ptr d, std::size_t n) {
  // IHDR must be the first chunk: length 13, then width and height; its CRC must be there too.
  if (n < 33 || Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t width = Be32(d + 16), height = Be32(d + 20);
  if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
  return Make(PictureFormat::Png, width, height);
}

// Skips a run of data sub-blocks; false when the data ends first.
bool SkipSubBlocks(Ptr d, std::size_t n, std::size_t& i) {
  while (i < n) {
    const std::size_t length = d[i++];
    if (length == 0) return true;
    if (length > n - i) return false;
    i += length;
  }
  return false;
}

// The logical screen and every image: a decoder may read them all when it is created.
std::optional<PictureHeader> ReadGif(Ptr d, std::size_t n) {
  if (n < 13) return std::nullopt;
  const std::uint32_t screenWidth = Le16(d + 6), screenHeight = Le16(d + 8);
  if (static_cast<std::uint64_t>(screenWidth) * screenHeight > kMaxPicturePixels) return std::nullopt;
  std::size_t i = 13;
  if (d[10] & 0x80) i += std::size_t{3} << ((d[10] & 7) + 1);  // global colour table
  std::optional<PictureHeader> first;
  while (i < n) {
    const std::uint8_t block = d[i];
    if (block == 0x3B) break;  // trailer
    if (block == 0x21) {       // extension: label, then sub-blocks
      i += 2;
      if (i > n || !SkipSubBlocks(d, n, i)) break;
    } else if (block == 0x2C) {
      if (n - i < 10) break;
      const std::uint32_t width = Le16(d + i + 5), height = Le16(d + i + 7);
      if (!Fits(width, height)) return std::nullopt;
      if (!first) first = Make(PictureFormat::Gif, width, height);
      const std::uint8_t flags = d[i + 9];
      i += 10;
      if (flags & 0x80) i += std::size_t{3} << ((flags & 7) + 1);  // local colour table
      ++i;                                                          // LZW minimum code size
      if (i > n || !SkipSubBlocks(d, n, i)) break;
    } else {
      return std::nullopt;
    }
  }
  return first;
}

std::optional<PictureHeader> ReadBmp(Ptr d, std::size_t n) {
  if (n < 18) return std::nullopt;
  const std::uint32_t headerSize = Le32(d + 14);
  if (headerSize == 12) {  // core header: unsigned 16-bit sides
    if (n < 26) return std::nullopt;
    return Make(PictureFormat::Bmp, Le16(d + 18), Le16(d + 20));
  }
  if (headerSize < 40 || headerSize > n - 14) return std::nullopt;
  // Info headers: signed 32-bit sides; a negative height means rows run top-down.
  const auto width = static_cast<std::int32_t>(Le32(d + 18));
  const auto height = static_cast<std::int32_t>(Le32(d + 22));
  if (width <= 0) return std::nullopt;
  const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
  return Make(PictureFormat::Bmp, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows));
}

std::optional<PictureHeader> ReadTiff(Ptr d, std::size_t n, bool big) {
  auto u16 = [&](std::size_t at) { return big ? Be16(d + at) : Le16(d + at); };
  auto u32 = [&](std::size_t at) { return big ? Be32(d + at) : Le32(d + at); };
  const std::size_t ifd = u32(4);
  if (ifd < 8 || ifd > n || n - ifd < 2) return std::nullopt;
  const std::size_t count = u16(ifd);
  if ((n - ifd - 2) / 12 < count) return std::nullopt;
  // ImageWidth, ImageLength, TileWidth, TileLength: each at most once, one SHORT or LONG.
  constexpr std::uint32_t kTags[4] = {256, 257, 322, 323};
  std::optional<std::uint32_t> value[4];
  for (std::size_t e = 0; e < count; ++e) {
    const std::size_t at = ifd + 2 + e * 12;
    const std::uint32_t tag = u16(at);
    for (int k = 0; k < 4; ++k) {
      if (tag != kTags[k]) continue;
      const std::uint32_t type = u16(at + 2);
      if (value[k] || u32(at + 4) != 1 || (type != 3 && type != 4)) return std::nullopt;
      value[k] = type == 3 ? u16(at + 8) : u32(at + 8);
    }
  }
  if (!value[0] || !value[1]) return std::nullopt;
  // A decoder holds a whole tile at a time, whatever the image's size.
  if ((value[2] || value[3]) && !(value[2] && value[3] && Fits(*value[2], *value[3]))) return std::nullopt;
  return Make(PictureFormat::Tiff, *value[0], *value[1]);
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const std::uint8_t* d, std::size_t n) {
  if (!d || n < 8) return std::nullopt;
  if (d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return ReadJpeg(d, n);
  if (std::memcmp(d, "\x89PNG\r\n\x1A\n", 8) == 0) return ReadPng(d, n);
  if (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0) return ReadGif(d, n);
  if (d[0] == 'B' && d[1] == 'M') return ReadBmp(d, n);
  if (std::memcmp(d, "II*\0", 4) == 0) return ReadTiff(d, n, false);
  if (std::memcmp(d, "MM\0*", 4) == 0) return ReadTiff(d, n, true);
  return std::nullopt;  // any other format is refused, whatever a decoder might make of it
}

}  // namespace gui
