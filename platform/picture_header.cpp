#include "platform/picture_header.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace gui {

namespace {

using Ptr = const std::uint8_t*;

std::uint32_t Be16(Ptr p) { return static_cast<std::uint32_t>(p[0]) << 8 | p[1]; }
std::uint32_t Be32(Ptr p) { return Be16(p) << 16 | Be16(p + 2); }
std::uint32_t Le16(Ptr p) { return static_cast<std::uint32_t>(p[1]) << 8 | p[0]; }
std::uint32_t Le32(Ptr p) { return Le16(p + 2) << 16 | Le16(p); }
std::uint32_t Le24(Ptr p) { return static_cast<std::uint32_t>(p[2]) << 16 | Le16(p); }

struct Sides {
  std::uint64_t width, height;
};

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

// Walks the first image as IJG libjpeg (the decoder behind WIC) does. Markers are
// found the way its next_marker finds them: anything before an FF is skipped (it
// warns of extraneous bytes and goes on), a run of FFs is fill, and FF 00 is skipped
// like any other byte; that same search runs through a scan's entropy-coded data,
// where FF 00 is a stuffed byte and restart markers carry nothing. Segments are
// skipped by their length, never parsed inside. The decoder stops at the first
// end-of-image: whatever follows (a trailer, a thumbnail, another whole image) it
// never reads, so neither does this.
std::optional<PictureHeader> ReadJpeg(Ptr d, std::size_t n) {
  std::optional<PictureHeader> first;
  std::size_t i = 2;
  for (;;) {
    std::uint8_t marker = 0;
    while (marker == 0) {
      while (i < n && d[i] != 0xFF) ++i;
      while (i < n && d[i] == 0xFF) ++i;
      if (i >= n) return first;  // cut short: not complete
      marker = d[i++];
    }
    if (marker == 0xD9) break;
    if (marker == 0xD8) return std::nullopt;  // a second start inside the image: the decoder stops with an error
    // Restarts and TEM carry no length; nor do codes below C0, which the decoder drops
    // inside a scan and stops on elsewhere.
    if (marker < 0xC0 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (n - i < 2) return first;
    std::size_t length = Be16(d + i);
    if (length < 2) {
      // Application data, comments and DNL are skipped by what their length says,
      // and a length below two skips nothing more; any other segment is parsed and fails.
      const bool skipped = (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE || marker == 0xDC;
      if (!skipped) return std::nullopt;
      length = 2;
    }
    if (length > n - i) return first;
    if (IsStartOfFrame(marker) || marker == 0xDE) {  // DE: a hierarchical image's overall size
      if (length < 8) return std::nullopt;
      const std::uint32_t height = Be16(d + i + 3), width = Be16(d + i + 5);
      if (!Fits(width, height)) return std::nullopt;
      if (!first && marker != 0xDE) {
        first = Make(PictureFormat::Jpeg, width, height);
        first->complete = false;  // until its end-of-image is reached
      }
    }
    i += length;
  }
  if (first) first->complete = true;
  return first;
}

// IHDR must be the first chunk: length 13, then width and height; its CRC must be there too.
std::optional<Sides> PngSides(Ptr d, std::size_t n) {
  if (n < 33 || std::memcmp(d, "\x89PNG\r\n\x1A\n", 8) != 0 || Be32(d + 8) != 13 ||
      std::memcmp(d + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const std::uint32_t width = Be32(d + 16), height = Be32(d + 20);
  if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
  return Sides{width, height};
}

std::optional<PictureHeader> ReadPng(Ptr d, std::size_t n) {
  const auto sides = PngSides(d, n);
  if (!sides) return std::nullopt;
  return Make(PictureFormat::Png, sides->width, sides->height);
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
      const std::uint8_t flags = d[i + 9];
      if (!Fits(width, height)) return std::nullopt;
      if (!first) {
        // A first image with no colour table of its own or global one crashes Wine's
        // decoder (it reads the missing table through a null pointer).
        if (!(d[10] & 0x80) && !(flags & 0x80)) return std::nullopt;
        first = Make(PictureFormat::Gif, width, height);
      }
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
  auto u64 = [&](std::size_t at) {
    const std::uint64_t a = u32(at), b = u32(at + 4);
    return big ? a << 32 | b : b << 32 | a;
  };
  const std::size_t ifd = u32(4);
  if (ifd < 8 || ifd > n || n - ifd < 2) return std::nullopt;
  const std::size_t count = u16(ifd);
  if ((n - ifd - 2) / 12 < count) return std::nullopt;
  // ImageWidth, ImageLength, TileWidth, TileLength. libtiff takes each from any integer
  // type (a signed one when not negative, an 8-byte one when it fits 32 bits) and keeps a
  // repeated tag's first entry; the directory's order and every other tag it leaves be.
  constexpr std::uint32_t kTags[4] = {256, 257, 322, 323};
  std::optional<std::uint64_t> first[4];
  std::uint64_t largest[4] = {};
  for (std::size_t e = 0; e < count; ++e) {
    const std::size_t at = ifd + 2 + e * 12;
    const std::uint32_t tag = u16(at);
    const auto k = std::find(std::begin(kTags), std::end(kTags), tag) - std::begin(kTags);
    if (k == 4) continue;
    const std::uint32_t type = u16(at + 2);
    const std::uint64_t values = u32(at + 4);
    const std::size_t size = type == 1 || type == 6 ? 1 : type == 3 || type == 8 ? 2 : type == 4 || type == 9 ? 4
                             : type == 16 || type == 17 ? 8 : 0;
    if (size == 0 || values == 0) return std::nullopt;
    std::size_t where = at + 8;
    if (values * size > 4) {  // stored elsewhere, the offset in the entry
      where = u32(at + 8);
      if (where > n || n - where < values * size) return std::nullopt;
    }
    const std::uint64_t value = size == 1 ? d[where] : size == 2 ? u16(where) : size == 4 ? u32(where) : u64(where);
    const bool isSigned = type == 6 || type == 8 || type == 9 || type == 17;
    if ((isSigned && value >> (size * 8 - 1)) || value > 0xFFFFFFFFu) return std::nullopt;
    if (!first[k]) first[k] = value;
    largest[k] = std::max(largest[k], value);
  }
  if (!first[0] || !first[1]) return std::nullopt;
  // Every size the directory declares must fit, whichever entry another reader keeps.
  if (!Fits(largest[0], largest[1])) return std::nullopt;
  // A decoder holds a whole tile at a time, whatever the image's size.
  if ((first[2] || first[3]) && !(first[2] && first[3] && Fits(largest[2], largest[3]))) return std::nullopt;
  return Make(PictureFormat::Tiff, *first[0], *first[1]);
}

// One image an icon holds, sized as WIC's icon decoder sizes it: a PNG by its IHDR, a
// bitmap by its own header (whose height counts the mask rows, so the decoder halves
// it, whatever the directory says). Nothing when that frame would fail to decode.
std::optional<Sides> IconImageSides(Ptr p, std::size_t n) {
  if (n < 4) return std::nullopt;
  if (p[0] == 0x89) return PngSides(p, n);
  const std::uint32_t headerSize = Le32(p);
  if (headerSize == 12) {
    if (n < 12) return std::nullopt;
    return Sides{Le16(p + 4), Le16(p + 6) / 2u};
  }
  if (headerSize != 40 && headerSize != 64 && headerSize != 108 && headerSize != 124) return std::nullopt;
  if (n < headerSize) return std::nullopt;
  const auto width = static_cast<std::int32_t>(Le32(p + 4));
  const std::int64_t height = static_cast<std::int32_t>(Le32(p + 8)) / 2;
  if (width <= 0) return std::nullopt;
  return Sides{static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height < 0 ? -height : height)};
}

// The decoder hands out the first directory entry first. It refuses the file when any
// entry's data lies outside it; an image it cannot read fails only its own frame.
std::optional<PictureHeader> ReadIco(Ptr d, std::size_t n) {
  const std::size_t count = Le16(d + 4);
  if (count == 0 || (n - 6) / 16 < count) return std::nullopt;
  std::optional<PictureHeader> first;
  for (std::size_t e = 0; e < count; ++e) {
    const Ptr entry = d + 6 + e * 16;
    const std::uint64_t size = Le32(entry + 8), offset = Le32(entry + 12);
    if (offset + size > n) return std::nullopt;
    const auto sides = IconImageSides(d + offset, static_cast<std::size_t>(size));
    if (!sides) {
      if (e == 0) return std::nullopt;
      continue;
    }
    // Every image must fit: another decoder may read them all.
    if (!Fits(sides->width, sides->height)) return std::nullopt;
    if (e == 0) first = Make(PictureFormat::Ico, sides->width, sides->height);
  }
  return first;
}

// The first chunk declares the size: a lossy key frame's 14-bit sides (the two bits
// above them ask for upscaling, which decoders leave to the caller), a lossless
// stream's 14-bit sides less one, or an extended file's 24-bit canvas less one.
std::optional<PictureHeader> ReadWebP(Ptr d, std::size_t n) {
  if (n < 20) return std::nullopt;
  const Ptr chunk = d + 12, data = d + 20;
  const std::size_t length = std::min<std::size_t>(Le32(d + 16), n - 20);
  if (std::memcmp(chunk, "VP8 ", 4) == 0) {
    // Frame tag (bit 0 clear on a key frame), then the key frame's start code.
    if (length < 10 || (data[0] & 1) || data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A) return std::nullopt;
    return Make(PictureFormat::WebP, Le16(data + 6) & 0x3FFFu, Le16(data + 8) & 0x3FFFu);
  }
  if (std::memcmp(chunk, "VP8L", 4) == 0) {
    // Signature byte, then 14 + 14 bits of sides, an alpha bit and a 3-bit version that must be 0.
    if (length < 5) return std::nullopt;
    const std::uint32_t bits = Le32(data + 1);
    if (data[0] != 0x2F || bits >> 29 != 0) return std::nullopt;
    return Make(PictureFormat::WebP, (bits & 0x3FFFu) + 1, (bits >> 14 & 0x3FFFu) + 1);
  }
  if (std::memcmp(chunk, "VP8X", 4) == 0) {
    // Flags and reserved bytes, then the canvas.
    if (length < 10) return std::nullopt;
    return Make(PictureFormat::WebP, Le24(data + 4) + std::uint64_t{1}, Le24(data + 7) + std::uint64_t{1});
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const std::uint8_t* d, std::size_t n) {
  if (!d || n < 8) return std::nullopt;
  if (d[0] == 0xFF && d[1] == 0xD8) return ReadJpeg(d, n);  // the decoder checks no more either
  if (std::memcmp(d, "\x89PNG\r\n\x1A\n", 8) == 0) return ReadPng(d, n);
  if (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0) return ReadGif(d, n);
  if (d[0] == 'B' && d[1] == 'M') return ReadBmp(d, n);
  if (std::memcmp(d, "II*\0", 4) == 0) return ReadTiff(d, n, false);
  if (std::memcmp(d, "MM\0*", 4) == 0) return ReadTiff(d, n, true);
  if (std::memcmp(d, "\0\0\1\0", 4) == 0) return ReadIco(d, n);
  if (n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0) return ReadWebP(d, n);
  return std::nullopt;  // any other format is refused, whatever a decoder might make of it
}

}  // namespace gui
