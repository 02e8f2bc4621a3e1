#pragma once
#include <windows.h>

#include <cstddef>
#include <unordered_map>

#include "platform/services.h"

namespace gui::win32 {

class Win32Backend;
class Imaging;

class Win32Services : public Services {
 public:
  Win32Services(Win32Backend& backend, const Imaging& imaging) : backend_(backend), imaging_(imaging) {}
  std::optional<Bytes> ReadWholeFile(const std::string& path) override;
  WriteResult WriteNewFile(const std::string& path, const Bytes& bytes) override;
  DateTime Now() override;
  std::shared_ptr<const DecodedPicture> DecodePicture(const std::uint8_t* data, std::size_t size) override;
  Bytes SnapshotWindow(NativeHandle window, int width, int height) override;
  std::unique_ptr<PictureObject> MakePictureObject() override;
  std::optional<std::string> DesktopFolder() override;
  void OpenWebAddress(const std::string& address) override;
  BuiltInPicture LoadBuiltInPicture(int resourceId) override;

 private:
  Win32Backend& backend_;
  const Imaging& imaging_;
  std::unordered_map<int, BuiltInPicture> builtIn_;
};

class Win32User32 : public User32 {
 public:
  NativeHandle SetCapture(NativeHandle window) override;
  bool ReleaseCapture() override;
  NativeHandle GetForegroundWindow() override;
  std::uint32_t GetCurrentThreadId() override;
  std::uint32_t GetWindowThreadProcessId(NativeHandle window) override;
  bool AttachThreadInput(std::uint32_t attach, std::uint32_t attachTo, bool doAttach) override;
  NativeHandle GetFocus() override;
  bool OpenClipboard(NativeHandle owner) override;
  bool EmptyClipboard() override;
  bool SetClipboardData(std::uint32_t format, NativeHandle bitmap) override;
  bool CloseClipboard() override;
};

// Test seam: the next file WriteNewFile creates takes only its first `bytes` bytes
// and then fails as a full disk would, since a full disk cannot be arranged.
void FailNextFileWriteAfter(std::size_t bytes);

// Paths the user drops may exceed MAX_PATH; such paths get the long-path prefix.
std::wstring FileSystemPath(const std::string& utf8);

}  // namespace gui::win32
