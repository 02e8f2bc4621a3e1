#include "platform/win32/services.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "platform/win32/allocation.h"
#include "platform/win32/backend.h"
#include "platform/win32/handles.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/pictures.h"
#include "platform/win32/utf16.h"

namespace gui::win32 {

namespace {
HWND H(NativeHandle h) { return reinterpret_cast<HWND>(h); }
NativeHandle N(HWND h) { return reinterpret_cast<NativeHandle>(h); }
constexpr ULONGLONG kMaxFileBytes = 1ULL << 30;
}  // namespace

std::wstring FileSystemPath(const std::string& utf8) {
  std::wstring w = Widen(utf8);
  if (w.size() >= MAX_PATH - 12 && w.size() > 2 && w[1] == L':' && (w[2] == L'\\' || w[2] == L'/')) {
    for (auto& c : w)
      if (c == L'/') c = L'\\';
    w = L"\\\\?\\" + w;
  }
  return w;
}

std::optional<Bytes> Win32Services::ReadWholeFile(const std::string& path) {
  File file(::CreateFileW(FileSystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size) || static_cast<ULONGLONG>(size.QuadPart) > kMaxFileBytes)
    return std::nullopt;
  Bytes bytes;
  try {
    CheckLargeAllocation(static_cast<std::size_t>(size.QuadPart));
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
    if (!::ReadFile(file.get(), bytes.data() + done, want, &got, nullptr) || got == 0) return std::nullopt;
    done += got;
  }
  return bytes;
}

namespace {
// Set by FailNextFileWriteAfter: where the next file written runs out of room.
std::optional<std::size_t> writeFailsAfter;
}  // namespace

void FailNextFileWriteAfter(std::size_t bytes) { writeFailsAfter = bytes; }

Services::WriteResult Win32Services::WriteNewFile(const std::string& path, const Bytes& bytes) {
  const std::wstring wpath = FileSystemPath(path);
  // DELETE access, so a failed write is removed through this very handle: by name,
  // after closing, it could already be held open by the shell or a virus scanner.
  File file(::CreateFileW(wpath.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
  if (!file) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? WriteResult::Exists : WriteResult::Failed;
  }
  const std::size_t room = std::exchange(writeFailsAfter, std::nullopt).value_or(bytes.size());
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    if (done >= room) {
      ok = false;
      break;
    }
    DWORD wrote = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>({bytes.size() - done, room - done, 1u << 24}));
    ok = ::WriteFile(file.get(), bytes.data() + done, want, &wrote, nullptr) && wrote == want;
    done += wrote;
  }
  ok = ok && ::FlushFileBuffers(file.get());
  if (ok) return WriteResult::Written;
  // A half-written picture is worse than none: gone when the handle closes, so
  // nobody can open it in between.
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  if (!::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition)) {
    // Refused the mark (a file system without it): by name is still better than nothing.
    file.reset();
    ::DeleteFileW(wpath.c_str());
  }
  return WriteResult::Failed;
}

DateTime Win32Services::Now() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// Running out of memory fails the operation, as an unreadable picture or a
// failed snapshot does; the user's picture and everything else stay.
std::shared_ptr<const DecodedPicture> Win32Services::DecodePicture(const std::uint8_t* data, std::size_t size) {
  try {
    auto dib = DecodeToDib(imaging_, data, size, ::GetSysColor(COLOR_BTNFACE), PictureSource::File,
                           backend_.speedUps().pageToucher);
    if (!dib) return nullptr;
    return std::make_shared<Win32Picture>(std::move(dib));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Bytes Win32Services::SnapshotWindow(NativeHandle window, int width, int height) {
  try {
    return backend_.SnapshotJpeg(H(window), width, height);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::unique_ptr<PictureObject> Win32Services::MakePictureObject() {
  return std::make_unique<Win32PictureObject>(imaging_, backend_.speedUps().pageToucher);
}

std::optional<std::string> Win32Services::DesktopFolder() {
  PWSTR raw = nullptr;
  static const auto knownFolder =
      LateBound<decltype(&::SHGetKnownFolderPath)>(L"shell32.dll", "SHGetKnownFolderPath");
  const HRESULT hr = knownFolder ? knownFolder(FOLDERID_Desktop, 0, nullptr, &raw) : E_FAIL;
  CoTaskMemString path(raw);  // freed whether or not the call succeeded
  if (FAILED(hr) || !path) return std::nullopt;
  return Narrow(path.get());
}

void Win32Services::OpenWebAddress(const std::string& address) {
  static const auto shellExecute = LateBound<decltype(&::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
  if (shellExecute) shellExecute(nullptr, L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

Services::BuiltInPicture Win32Services::LoadBuiltInPicture(int resourceId) {
  auto cached = builtIn_.find(resourceId);
  if (cached != builtIn_.end()) return cached->second;
  HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), RT_RCDATA);
  if (!found) return {};
  HGLOBAL loaded = ::LoadResource(nullptr, found);
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) return {};
  BuiltInPicture picture{static_cast<const std::uint8_t*>(data), ::SizeofResource(nullptr, found), nullptr};
  picture.decoded = DecodePicture(picture.data, picture.size);
  return builtIn_[resourceId] = picture;
}

NativeHandle Win32User32::SetCapture(NativeHandle window) { return N(::SetCapture(H(window))); }
bool Win32User32::ReleaseCapture() { return ::ReleaseCapture(); }
NativeHandle Win32User32::GetForegroundWindow() { return N(::GetForegroundWindow()); }
std::uint32_t Win32User32::GetCurrentThreadId() { return ::GetCurrentThreadId(); }
std::uint32_t Win32User32::GetWindowThreadProcessId(NativeHandle window) {
  return ::GetWindowThreadProcessId(H(window), nullptr);
}
bool Win32User32::AttachThreadInput(std::uint32_t attach, std::uint32_t attachTo, bool doAttach) {
  return ::AttachThreadInput(attach, attachTo, doAttach ? TRUE : FALSE);
}
NativeHandle Win32User32::GetFocus() { return N(::GetFocus()); }
bool Win32User32::OpenClipboard(NativeHandle owner) { return ::OpenClipboard(H(owner)); }
bool Win32User32::EmptyClipboard() { return ::EmptyClipboard(); }

bool Win32User32::SetClipboardData(std::uint32_t format, NativeHandle bitmap) {
  // Handed over as it is: nothing is made once the clipboard has been emptied, so
  // running out of memory cannot cost the user what the clipboard held. The system
  // owns what it accepts; what it refuses stays its maker's to free.
  const auto handle = reinterpret_cast<HBITMAP>(bitmap);
  if (!::SetClipboardData(format, handle)) return false;
  Win32PictureObject::GivenToClipboard(handle);
  return true;
}

bool Win32User32::CloseClipboard() { return ::CloseClipboard(); }

}  // namespace gui::win32
