#pragma once
// The run time's speed-ups, each of which can be switched off. With all of them
// off the windows must show, and the snapshots hold, the very same pixels: only
// the time they take may differ. Each names the file that is its home.
namespace gui::win32 {

struct SpeedUps {
  // quick_caption_move.h: a caption box moved in one blit from a kept backdrop.
  bool quickCaptionMoves = true;
  // skipped_paints.h: frame and parent paints that would draw nothing are not made.
  bool skippedPaints = true;
  // scaled_pictures.h: pictures kept resampled at the sizes they were shown at.
  bool scaledPictureCache = true;
  // jpeg_encoder.h: snapshots drawn and encoded a band of rows at a time.
  bool bandedEncode = true;
  // page_toucher.h: a large picture's memory faulted in on a helper thread.
  bool pageToucher = true;

  static constexpr SpeedUps None() { return {false, false, false, false, false}; }
};

}  // namespace gui::win32
