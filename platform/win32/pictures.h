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

// A 32-bit top-down DIB section, every pixel opaque.
class Dib {
 public:
  static std::unique_ptr<Dib> Create(int width, int height);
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

// Pixels beyond this are refused rather than risking the process.
inline constexpr std::int64_t kMaxDecodedPixels = static_cast<std::int64_t>(kMaxPicturePixels);

// Null when the bytes hold no complete picture that fits in memory.
// Transparent pixels are laid over `background`.
std::unique_ptr<Dib> DecodeToDib(const Imaging& imaging, const std::uint8_t* data, std::size_t size,
                                 COLORREF background);
// The source resampled to width x height with a smooth filter; null on failure.
std::unique_ptr<Dib> ScaleDib(const Imaging& imaging, const Dib& source, int width, int height);
// A bitmap as wide as the image, to draw some of its rows into with GDI.
struct Band {
  HBITMAP bitmap;
  int width, height;
};
// Draws the image's rows from `top` on into `band`; false on failure.
using RowSource = std::function<bool(const Band& band, int top)>;
// JPEG at quality 0.95, 4:4:4 where the encoder offers it, from rows drawn a band
// at a time, so a large image is never held whole; empty on failure.
Bytes EncodeJpeg(const Imaging& imaging, int width, int height, const RowSource& rows);
Bytes EncodeJpeg(const Imaging& imaging, const Dib& image);

class Win32PictureObject : public PictureObject {
 public:
  explicit Win32PictureObject(const Imaging& imaging) : imaging_(imaging) {}
  bool Load(const Bytes& bytes) override;
  double NumericProperty(const std::string& name) const override;

 private:
  const Imaging& imaging_;
  std::unique_ptr<Dib> dib_;
};

}  // namespace gui::win32
