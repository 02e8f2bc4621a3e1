/*
 * Implements the recording fakes declared in fakes.h. Each fake method appends a text line to
 * services.calls or user32.log, or a typed record, and returns a value scripted through public
 * fields. FakePictureObject keeps a reference to the FakeServices that made it and reports loads
 * and the Handle property through it. A live-object counter rises in MakePictureObject and falls
 * in the destructor, so tests can tell whether every picture object was released. DecodePicture
 * reads the small text format that PictureFile writes, which is also how the built-in templates
 * are stored. EditorFixture brings the form up in a fixed order and then empties every log.
 */
#include "fakes.h"

#include <sstream>

namespace fakes {

namespace {
// Unsigned 64-bit formatting, so handles and thread ids print as plain decimals in the logs.
std::string Num(std::uint64_t v) { return std::to_string(v); }
// Prefix that marks bytes as a fake picture; DecodePicture rejects anything without it.
constexpr const char kMagic[] = "PIC ";
}  // namespace

gui::Bytes ToBytes(const std::string& text) { return gui::Bytes(text.begin(), text.end()); }
std::string ToString(const gui::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

gui::Bytes PictureFile(int width, int height, const std::string& tag) {
  // PictureFile(640, 480) gives the text "PIC 640 480". A non-empty tag is appended after one more
  // space; the decoder stops after the two numbers, so the tag never affects the decoded size.
  return ToBytes(kMagic + std::to_string(width) + " " + std::to_string(height) + (tag.empty() ? "" : " " + tag));
}

// ---- FakeBackend

void FakeBackend::PropertyWritten(gui::Control& control, gui::Prop prop) {
  // Records the control's rect at the moment of each write, so tests can see intermediate sizes as
  // well as the final one.
  writes.push_back({control.name(), prop, control.rect()});
}

gui::NativeHandle FakeBackend::HandleOf(const gui::Control& control) const {
  auto it = handles_.find(&control);
  if (it != handles_.end()) return it->second;
  // Handles are handed out on first lookup: the first control asked gets 0x1000, the next 0x1010,
  // and so on. The map is keyed by address, so a control keeps one handle within a fixture;
  // handles_ is mutable because this lookup is const.
  const gui::NativeHandle h = 0x1000 + 0x10 * handles_.size();
  handles_.emplace(&control, h);
  return h;
}

bool FakeBackend::BindDropTarget(gui::Control& target, gui::NativeHandle window) {
  bindings.emplace_back(target.name(), window);
  return bindResult;
}

bool FakeBackend::ShowFontDialog(gui::Control&, gui::FontChoice& choice) {
  ++dialogCalls;
  // The choice as the handler prepared it, copied before the scripted values overwrite it.
  choicesOnEntry.push_back(choice);
  // A cancelled dialog still fills in its values; the handler must ignore them.
  choice = scriptedChoice;
  return dialogConfirmed;
}

std::vector<gui::Prop> FakeBackend::WritesTo(const std::string& name) const {
  std::vector<gui::Prop> props;
  for (const Write& w : writes)
    if (w.control == name) props.push_back(w.prop);
  return props;
}

// ---- FakePictureObject

FakePictureObject::~FakePictureObject() { --owner_.pictureObjectsAlive; }

// Every load is kept and logged; the scripted pictureLoadResult decides the outcome of each load.
bool FakePictureObject::Load(const gui::Bytes& bytes) {
  owner_.pictureLoads.push_back(bytes);
  owner_.calls.push_back("PictureObject.Load");
  return owner_.pictureLoadResult;
}

double FakePictureObject::NumericProperty(const std::string& name) const {
  owner_.calls.push_back("PictureObject.NumericProperty(" + name + ")");
  // Only the Handle property returns pictureHandle, and only while pictureLoadResult is true; any
  // other name, or a failing load setting, gives 0.0.
  return name == "Handle" && owner_.pictureLoadResult ? owner_.pictureHandle : 0.0;
}

// ---- FakeServices

FakeServices::FakeServices() {
  // 38 templates: entry i is stored as a 100+i by 50+i fake picture with its own tag, so entry 11
  // decodes to 111 by 61. The gallery sizes the area from its own table instead.
  for (int i = 0; i < 38; ++i) builtIn[TemplateId(i)] = PictureFile(100 + i, 50 + i, "template " + std::to_string(i));
}

std::optional<gui::Bytes> FakeServices::ReadWholeFile(const std::string& path) {
  calls.push_back("ReadWholeFile(" + path + ")");
  auto it = files.find(path);
  // Paths not in files read as absent.
  if (it == files.end()) return std::nullopt;
  return it->second;
}

gui::Services::WriteResult FakeServices::WriteNewFile(const std::string& path, const gui::Bytes& bytes) {
  calls.push_back("WriteNewFile(" + path + ")");
  writeAttempts.push_back(path);
  // A taken name is checked before writeFails, so Exists is reported ahead of Failed. Only a real
  // write records the bytes and marks the name taken, which is what pushes a second save in the
  // same second to (2).
  if (everyNameTaken || existing.count(path)) return WriteResult::Exists;
  if (writeFails) return WriteResult::Failed;
  written[path] = bytes;
  existing.insert(path);
  return WriteResult::Written;
}

gui::DateTime FakeServices::Now() {
  calls.push_back("Now()");
  return now;
}

std::shared_ptr<const gui::DecodedPicture> FakeServices::DecodePicture(const std::uint8_t* data, std::size_t size) {
  calls.push_back("DecodePicture");
  const std::string text(reinterpret_cast<const char*>(data), size);
  // rfind from position 0 is a prefix test.
  if (text.rfind(kMagic, 0) != 0) return nullptr;
  // sizeof kMagic - 1 skips the four prefix characters without the terminator. For example, "PIC
  // 640 480" leaves " 640 480", read as width 640 and height 480.
  std::istringstream in(text.substr(sizeof kMagic - 1));
  int w = 0, h = 0;
  if (!(in >> w >> h)) return nullptr;
  return std::make_shared<FakePicture>(w, h);
}

gui::Bytes FakeServices::SnapshotWindow(gui::NativeHandle window, int width, int height) {
  calls.push_back("SnapshotWindow(" + Num(window) + "," + std::to_string(width) + "," + std::to_string(height) + ")");
  snapshotCalls.emplace_back(window, width, height);
  // Returns the scripted bytes, whatever window or size was asked for.
  return snapshot;
}

std::unique_ptr<gui::PictureObject> FakeServices::MakePictureObject() {
  calls.push_back("MakePictureObject()");
  // A failed creation counts as neither made nor alive.
  if (makePictureObjectFails) return nullptr;
  ++pictureObjectsAlive;
  ++pictureObjectsMade;
  return std::make_unique<FakePictureObject>(*this);
}

std::optional<std::string> FakeServices::DesktopFolder() {
  calls.push_back("DesktopFolder()");
  return desktop;
}

void FakeServices::OpenWebAddress(const std::string& address) {
  calls.push_back("OpenWebAddress(" + address + ")");
  openedAddresses.push_back(address);
}

gui::Services::BuiltInPicture FakeServices::LoadBuiltInPicture(int resourceId) {
  calls.push_back("LoadBuiltInPicture(" + std::to_string(resourceId) + ")");
  builtInRequests.push_back(resourceId);
  auto found = builtIn.find(resourceId);
  // An id with no stored entry gives an empty, default-built result.
  if (found == builtIn.end()) return {};
  const gui::Bytes& b = found->second;
  // The data pointer points into the map's stored bytes, so it stays valid only while that entry
  // is left unchanged.
  return {b.data(), b.size(), DecodePicture(b.data(), b.size())};
}

// ---- FakeUser32

gui::NativeHandle FakeUser32::SetCapture(gui::NativeHandle window) {
  log.push_back("SetCapture(" + Num(window) + ")");
  return 0;
}

bool FakeUser32::ReleaseCapture() {
  log.push_back("ReleaseCapture()");
  return true;
}

gui::NativeHandle FakeUser32::GetForegroundWindow() {
  log.push_back("GetForegroundWindow()");
  return foreground;
}

std::uint32_t FakeUser32::GetCurrentThreadId() {
  log.push_back("GetCurrentThreadId()");
  return currentThread;
}

std::uint32_t FakeUser32::GetWindowThreadProcessId(gui::NativeHandle window) {
  log.push_back("GetWindowThreadProcessId(" + Num(window) + ")");
  auto it = windowThreads.find(window);
  // Windows missing from the map report thread 0.
  return it == windowThreads.end() ? 0 : it->second;
}

bool FakeUser32::AttachThreadInput(std::uint32_t attach, std::uint32_t attachTo, bool doAttach) {
  log.push_back("AttachThreadInput(" + Num(attach) + "," + Num(attachTo) + "," + (doAttach ? "1" : "0") + ")");
  return true;
}

gui::NativeHandle FakeUser32::GetFocus() {
  log.push_back("GetFocus()");
  return focus;
}

bool FakeUser32::OpenClipboard(gui::NativeHandle owner) {
  log.push_back("OpenClipboard(" + Num(owner) + ")");
  return openClipboardOk;
}

bool FakeUser32::EmptyClipboard() {
  log.push_back("EmptyClipboard()");
  return emptyClipboardOk;
}

bool FakeUser32::SetClipboardData(std::uint32_t format, gui::NativeHandle bitmap) {
  log.push_back("SetClipboardData(" + Num(format) + "," + Num(bitmap) + ")");
  // Records the handle even when the scripted result is failure.
  lastBitmap = bitmap;
  return setClipboardDataOk;
}

bool FakeUser32::CloseClipboard() {
  log.push_back("CloseClipboard()");
  return true;
}

// ---- EditorFixture

EditorFixture::EditorFixture() {
  // Layout and backends are in place before the created event fires, because creation writes
  // properties through the backend and the handlers must already be bound to react.
  ui::ApplyLayout(form);
  for (gui::Control* c : AllControls()) c->SetBackend(&backend);
  app::InitProgramState(state);
  ui::BindHandlers(editor);
  form.window.RaiseCreated();
  // Keeps what creation wrote; the explicit clear then leaves writes empty, since a moved-from
  // vector's contents are unspecified.
  createdWrites = std::move(backend.writes);
  backend.writes.clear();
  // With these cleared, every recorded call in a test comes from that test's own actions.
  services.calls.clear();
  user32.log.clear();
}

// Releases what InitProgramState set up.
EditorFixture::~EditorFixture() { app::ReleaseProgramState(state); }

std::vector<gui::Control*> EditorFixture::AllControls() {
  std::vector<gui::Control*> all{&form.window};
  // Each layout row names its control through a pointer to a MainForm member, so the result
  // follows kLayout order.
  for (const ui::ControlRow& row : ui::kLayout) all.push_back(&(form.*row.member));
  return all;
}

}  // namespace fakes
