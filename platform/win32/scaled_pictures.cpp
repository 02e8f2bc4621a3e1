/*
 * Keeps recently resampled pictures, most recent first, so a live picture asked for again at the
 * same size reuses its pixels. Get first drops entries whose picture is gone. On a hit it moves
 * the entry to the front; on a miss it resamples, puts the result first and trims the list.
 */
#include "platform/win32/scaled_pictures.h"

#include <algorithm>

namespace gui::win32 {

const Dib* ScaledPictures::Get(const std::shared_ptr<const DecodedPicture>& picture, const Dib& source, int width,
                               int height) {
  // A few small pictures, or one large one: the pixels kept stay bounded.
  constexpr std::size_t kMaxEntries = 8;
  constexpr std::int64_t kMaxPixels = 8LL * 1024 * 1024;
  std::erase_if(entries_, [](const Entry& e) { return e.source.expired(); });
  // With `keep_` false the search is skipped, so every call resamples.
  for (auto it = entries_.begin(); keep_ && it != entries_.end(); ++it) {
    if (it->source.lock() == picture && it->width == width && it->height == height) {
      // Moves the hit to the front and leaves the others in their order.
      std::rotate(entries_.begin(), it, it + 1);
      return entries_.front().dib.get();
    }
  }
  auto dib = ScaleDib(imaging_, source, width, height);
  if (!dib) return nullptr;  // too large to hold resampled
  entries_.insert(entries_.begin(), {picture, width, height, std::move(dib)});
  std::int64_t pixels = 0;
  std::size_t keep = 0;
  // The new entry at the front always stays. Counting stops at kMaxEntries, or once the running
  // pixel total passes kMaxPixels. For example, with entries of 2M, 3M and 4M pixels, the total
  // reaches 9M at keep 2, so only the first two are kept.
  for (; keep < entries_.size() && keep < (keep_ ? kMaxEntries : 1); ++keep) {
    pixels += static_cast<std::int64_t>(entries_[keep].width) * entries_[keep].height;
    if (keep > 0 && pixels > kMaxPixels) break;
  }
  entries_.resize(keep);
  return entries_.front().dib.get();
}

}  // namespace gui::win32
