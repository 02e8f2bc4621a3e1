#pragma once
// A control drawn off-screen as the screen shows it, whether covered, hidden or
// partly off-screen, and encoded as JPEG: each window printed into place, back
// to front, and the caption boxes lying in front of it, clipped to it.
#include "platform/control.h"
#include "platform/win32/caption_box.h"
#include "platform/win32/jpeg_encoder.h"
#include "platform/win32/painting.h"
#include "platform/win32/pictures.h"

namespace gui::win32 {

// `area` at width x height, encoded a band at a time when `banded`; empty on failure.
Bytes SnapshotJpeg(const Control& area, int width, int height, Painter& painter, const CaptionBoxes& captions,
                   const Imaging& imaging, bool banded);

}  // namespace gui::win32
