#pragma once
// Decoding, scaling and encoding pictures through WIC.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/picture_header.h"
#include "platform/services.h"
#include "platform/win32/handles.h"

struct IWICImagingFactory;

namespace gui::win32 {

// The WIC factory, owned by an object that lives inside the COM scope: released
// any later (a static, say) it would outlive COM and the codecs it came from.
class Imaging {
 public:
  Imaging();
  ~Imaging();
  Imaging(const Imaging&) = delete;
  Imaging& operator=(const Imaging&) = delete;
  // Made on first use; null when WIC is not available.
  IWICImagingFactory* factory() const;

 private:
  mutable Com<IWICImagingFactory> factory_;
};

// Pixels beyond this are refused rather than risking the process.
inline constexpr std::int64_t kMaxDecodedPixels = static_cast<std::int64_t>(kMaxPicturePixels);
// The program's own snapshot is as large as the area the user zoomed to: each side
// at most what a window can be, and its pixels only as many as memory holds.
inline constexpr int kMaxSnapshotSide = 32767;
inline constexpr std::int64_t kMaxSnapshotPixels = static_cast<std::int64_t>(kMaxSnapshotSide) * kMaxSnapshotSide;

// A 32-bit top-down DIB section, every pixel opaque.
class Dib {
 public:
  static std::unique_ptr<Dib> Create(int width, int height, std::int64_t maxPixels = kMaxDecodedPixels);
  HBITMAP bitmap() const { return bitmap_.get(); }
  std::uint32_t* pixels() const { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return width_ * 4; }

 private:
  Bitmap bitmap_;
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0, height_ = 0;
};

class Win32Picture : public DecodedPicture {
 public:
  explicit Win32Picture(std::unique_ptr<Dib> dib) : dib_(std::move(dib)) {}
  int Width() const override { return dib_->width(); }
  int Height() const override { return dib_->height(); }
  const Dib& dib() const { return *dib_; }

 private:
  std::unique_ptr<Dib> dib_;
};

// Whose bytes are decoded: a file from outside is held to kMaxDecodedPixels before
// any decoder sees it; the program's own snapshot (a JPEG it encoded) only to
// kMaxSnapshotSide a side, so whatever area can be saved can also be copied.
enum class PictureSource { File, OwnSnapshot };

// Null when the bytes hold no complete picture that fits in memory.
// Transparent pixels are laid over `background`.
// `touchPagesAhead` false: no helper thread (page_toucher.h).
std::unique_ptr<Dib> DecodeToDib(const Imaging& imaging, const std::uint8_t* data, std::size_t size,
                                 COLORREF background, PictureSource source = PictureSource::File,
                                 bool touchPagesAhead = true);
// The source resampled to width x height with a smooth filter; null on failure.
std::unique_ptr<Dib> ScaleDib(const Imaging& imaging, const Dib& source, int width, int height);
// Holds the decoded snapshot as the bitmap the copy puts on the clipboard, made
// before the clipboard is opened and handed over, not copied: nothing is left to
// make once the clipboard has been emptied. Device-dependent, because Wine hands a
// DIB section on the clipboard to no other process.
class Win32PictureObject : public PictureObject {
 public:
  explicit Win32PictureObject(const Imaging& imaging, bool touchPagesAhead = true);
  ~Win32PictureObject() override;
  Win32PictureObject(const Win32PictureObject&) = delete;
  Win32PictureObject& operator=(const Win32PictureObject&) = delete;
  // Reads the program's own snapshot (PictureSource::OwnSnapshot).
  bool Load(const Bytes& bytes) override;
  double NumericProperty(const std::string& name) const override;
  // The clipboard has accepted `bitmap` and owns it now: the picture object that
  // made it lets go of it instead of freeing it.
  static void GivenToClipboard(HBITMAP bitmap);

 private:
  const Imaging& imaging_;
  bool touchPagesAhead_;
  Bitmap bitmap_;
};

}  // namespace gui::win32
