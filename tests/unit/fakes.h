#pragma once
// Recording fakes of the backend, the run-time services and user32, and a
// fixture that brings the main window up the way the program does.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/program_state.h"
#include "assets/templates/template_table.h"
#include "editor/editor.h"
#include "platform/control.h"
#include "platform/services.h"
#include "ui/bindings.h"
#include "ui/main_form.h"

namespace fakes {

gui::Bytes ToBytes(const std::string& text);
// The resource id of the template with this list index.
inline int TemplateId(int listIndex) { return templates::TemplateResourceId(listIndex); }
std::string ToString(const gui::Bytes& bytes);
// Bytes the fake decoder reads as a w x h picture.
gui::Bytes PictureFile(int width, int height, const std::string& tag = "");

struct Write {
  std::string control;
  gui::Prop prop;
  gui::Rect rect;  // the control's rect once the write was made
};

class FakeBackend : public gui::Backend {
 public:
  void PropertyWritten(gui::Control& control, gui::Prop prop) override;
  gui::NativeHandle HandleOf(const gui::Control& control) const override;
  bool BindDropTarget(gui::Control& target, gui::NativeHandle window) override;
  bool ShowFontDialog(gui::Control& dialog, gui::FontChoice& choice) override;

  // The writes to one control, in order.
  std::vector<gui::Prop> WritesTo(const std::string& name) const;

  std::vector<Write> writes;
  std::vector<std::pair<std::string, gui::NativeHandle>> bindings;
  bool bindResult = true;

  gui::FontChoice scriptedChoice;
  bool dialogConfirmed = true;
  int dialogCalls = 0;
  std::vector<gui::FontChoice> choicesOnEntry;  // what the handler put in before the dialog ran

 private:
  mutable std::map<const gui::Control*, gui::NativeHandle> handles_;
};

class FakePicture : public gui::DecodedPicture {
 public:
  FakePicture(int w, int h) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }

 private:
  int w_, h_;
};

class FakeServices;

class FakePictureObject : public gui::PictureObject {
 public:
  explicit FakePictureObject(FakeServices& owner) : owner_(owner) {}
  ~FakePictureObject() override;
  bool Load(const gui::Bytes& bytes) override;
  double NumericProperty(const std::string& name) const override;

 private:
  FakeServices& owner_;
};

class FakeServices : public gui::Services {
 public:
  FakeServices();

  std::optional<gui::Bytes> ReadWholeFile(const std::string& path) override;
  WriteResult WriteNewFile(const std::string& path, const gui::Bytes& bytes) override;
  gui::DateTime Now() override;
  std::shared_ptr<const gui::DecodedPicture> DecodePicture(const std::uint8_t* data, std::size_t size) override;
  gui::Bytes SnapshotWindow(gui::NativeHandle window, int width, int height) override;
  std::unique_ptr<gui::PictureObject> MakePictureObject() override;
  std::optional<std::string> DesktopFolder() override;
  void OpenWebAddress(const std::string& address) override;
  BuiltInPicture LoadBuiltInPicture(int resourceId) override;

  // Every call, in order: "ReadWholeFile(p)", "Now()", "SnapshotWindow(h,w,h)", ...
  std::vector<std::string> calls;

  std::map<std::string, gui::Bytes> files;  // readable files by path
  gui::DateTime now{2026, 12, 14, 17, 5, 9};
  std::optional<std::string> desktop = std::string("C:/Users/me/Desktop");

  gui::Bytes snapshot = ToBytes("JPEG snapshot");
  std::vector<std::tuple<gui::NativeHandle, int, int>> snapshotCalls;

  std::set<std::string> existing;  // names already taken
  bool everyNameTaken = false;
  bool writeFails = false;
  std::vector<std::string> writeAttempts;
  std::map<std::string, gui::Bytes> written;

  std::vector<std::string> openedAddresses;

  std::map<int, gui::Bytes> builtIn;  // by resource id; each template a distinct picture
  std::vector<int> builtInRequests;

  bool makePictureObjectFails = false;
  bool pictureLoadResult = true;
  double pictureHandle = 0x5A5A;
  std::vector<gui::Bytes> pictureLoads;
  int pictureObjectsAlive = 0;
  int pictureObjectsMade = 0;
};

class FakeUser32 : public gui::User32 {
 public:
  gui::NativeHandle SetCapture(gui::NativeHandle window) override;
  bool ReleaseCapture() override;
  gui::NativeHandle GetForegroundWindow() override;
  std::uint32_t GetCurrentThreadId() override;
  std::uint32_t GetWindowThreadProcessId(gui::NativeHandle window) override;
  bool AttachThreadInput(std::uint32_t attach, std::uint32_t attachTo, bool doAttach) override;
  gui::NativeHandle GetFocus() override;
  bool OpenClipboard(gui::NativeHandle owner) override;
  bool EmptyClipboard() override;
  bool SetClipboardData(std::uint32_t format, gui::NativeHandle bitmap) override;
  bool CloseClipboard() override;

  // One ordered log, e.g. "AttachThreadInput(7,3,1)".
  std::vector<std::string> log;

  gui::NativeHandle foreground = 100;
  std::uint32_t currentThread = 3;
  std::map<gui::NativeHandle, std::uint32_t> windowThreads{{100, 3}};  // absent windows give 0
  gui::NativeHandle focus = 200;
  bool openClipboardOk = true;
  bool emptyClipboardOk = true;
  bool setClipboardDataOk = true;
  gui::NativeHandle lastBitmap = 0;  // the handle last handed to SetClipboardData
};

// The main window as the program brings it up, with every handler bound and
// the created event raised. The logs are cleared after creation; what creation
// wrote stays in createdWrites.
class EditorFixture : public ::testing::Test {
 protected:
  static constexpr const char* kAddress = "https://chat.example/?_wv=1027&k=AbC12xY";

  EditorFixture();
  ~EditorFixture() override;

  gui::NativeHandle HandleOf(const gui::Control& c) const { return backend.HandleOf(c); }
  // Every control of the form, the window first and then layout order.
  std::vector<gui::Control*> AllControls();

  ui::MainForm form;
  FakeBackend backend;
  FakeServices services;
  FakeUser32 user32;
  app::ProgramState state;
  editor::Editor editor{form, services, user32, state, kAddress};
  std::vector<Write> createdWrites;
};

}  // namespace fakes
