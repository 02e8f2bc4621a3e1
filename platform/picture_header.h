#pragma once
// The size a picture file declares, read from its own header before any decoder
// sees the bytes: some decoders allocate and decode the whole frame as soon as
// they are created, so a limit applied to what they report comes too late.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace gui {

enum class PictureFormat { Jpeg, Png, Gif, Bmp, Tiff, Ico, WebP };

// Frames above this many pixels are refused rather than risking the process.
inline constexpr std::uint64_t kMaxPicturePixels = 64ULL * 1024 * 1024;

struct PictureHeader {
  PictureFormat format;
  int width;   // of the frame the decoder will hand out first
  int height;
  // A JPEG cut short decodes "successfully" into grey: it counts as complete only
  // once its end-of-image marker is reached. Other formats leave it to the decoder.
  bool complete = true;
};

// The container format and the first frame's declared size, read as the
// platform's decoder reads it. Nothing when the header cannot be read, a side
// is zero (or negative, where the format allows signs), the decoder is known to
// fail or crash on it, or any frame the decoder may read holds more than
// kMaxPicturePixels: every start-of-frame of a JPEG's first image (what follows
// its end-of-image no decoder reads), a GIF's logical screen and every image in
// it, a TIFF's first image and its tiles, every image an icon holds, a WebP's
// canvas.
std::optional<PictureHeader> ReadPictureHeader(const std::uint8_t* data, std::size_t size);

}  // namespace gui
