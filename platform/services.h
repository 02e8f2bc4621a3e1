#pragma once
// The run time's services the handlers call. The Win32 implementation lives in
// platform/win32; host tests substitute fakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/control.h"
#include "platform/text.h"

namespace gui {

// A picture object made from picture bytes; its bitmap lives as long as the object,
// unless the clipboard takes it over (User32::SetClipboardData).
class PictureObject {
 public:
  virtual ~PictureObject() = default;
  virtual bool Load(const Bytes& bytes) = 0;
  // The bitmap handle as a numeric property, as the object reports it.
  virtual double NumericProperty(const std::string& name) const = 0;
};

class Services {
 public:
  virtual ~Services() = default;

  // Files.
  virtual std::optional<Bytes> ReadWholeFile(const std::string& path) = 0;
  // Creates the file only when no file of that name exists; never leaves a partial file.
  enum class WriteResult { Written, Exists, Failed };
  virtual WriteResult WriteNewFile(const std::string& path, const Bytes& bytes) = 0;

  // Clock.
  virtual DateTime Now() = 0;

  // Pictures. Null when the bytes hold no picture that can be held in memory.
  virtual std::shared_ptr<const DecodedPicture> DecodePicture(const std::uint8_t* data, std::size_t size) = 0;
  // The window drawn off-screen at width x height and encoded as JPEG; empty on failure.
  virtual Bytes SnapshotWindow(NativeHandle window, int width, int height) = 0;
  virtual std::unique_ptr<PictureObject> MakePictureObject() = 0;

  // Shell.
  virtual std::optional<std::string> DesktopFolder() = 0;
  virtual void OpenWebAddress(const std::string& address) = 0;

  // A picture built into the program, asked for by resource id. Its bytes live
  // as long as the program; it is decoded once and kept by id. Empty when there
  // is no such resource; `decoded` is null when it holds no usable picture.
  struct BuiltInPicture {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::shared_ptr<const DecodedPicture> decoded;
  };
  virtual BuiltInPicture LoadBuiltInPicture(int resourceId) = 0;
};

// The user32/kernel32 functions the handlers call directly, behind one seam
// so their order and arguments can be checked.
class User32 {
 public:
  virtual ~User32() = default;
  virtual NativeHandle SetCapture(NativeHandle window) = 0;
  virtual bool ReleaseCapture() = 0;
  virtual NativeHandle GetForegroundWindow() = 0;
  virtual std::uint32_t GetCurrentThreadId() = 0;
  virtual std::uint32_t GetWindowThreadProcessId(NativeHandle window) = 0;
  virtual bool AttachThreadInput(std::uint32_t attach, std::uint32_t attachTo, bool doAttach) = 0;
  virtual NativeHandle GetFocus() = 0;
  virtual bool OpenClipboard(NativeHandle owner) = 0;
  virtual bool EmptyClipboard() = 0;
  // Hands the bitmap itself to the clipboard, which owns it once this succeeds:
  // nothing is made after the clipboard was emptied. A bitmap refused stays its
  // maker's to free.
  virtual bool SetClipboardData(std::uint32_t format, NativeHandle bitmap) = 0;
  virtual bool CloseClipboard() = 0;
};

}  // namespace gui
