#pragma once
// Pictures resampled to the sizes they were shown at, so switching back and
// forth between templates, or repainting a zoomed one, does not resample each
// time. An entry is keyed by the decoded picture it came from (watched, not
// just pointed at: a new picture may reuse a freed one's address) and its size,
// so a picture that is gone or shown at another size is simply a miss.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/control.h"
#include "platform/win32/pictures.h"

namespace gui::win32 {

class ScaledPictures {
 public:
  // `keep` false: nothing is kept beyond the picture last asked for.
  ScaledPictures(const Imaging& imaging, const bool& keep) : imaging_(imaging), keep_(keep) {}
  // `source`, the pixels of `picture`, resampled to width x height; null when it
  // is too large to hold resampled.
  const Dib* Get(const std::shared_ptr<const DecodedPicture>& picture, const Dib& source, int width, int height);

 private:
  struct Entry {
    std::weak_ptr<const DecodedPicture> source;
    int width = 0, height = 0;
    std::unique_ptr<Dib> dib;
  };
  const Imaging& imaging_;
  const bool& keep_;
  std::vector<Entry> entries_;  // most recent first
};

}  // namespace gui::win32
