#pragma once
// The event handlers. They read and write control properties and call the
// run time's services, nothing else; no Windows header reaches them.
#include <string>

#include "editor/state.h"
#include "platform/services.h"
#include "ui/main_form.h"

namespace editor {

struct Editor {
  ui::MainForm& form;
  gui::Services& services;
  gui::User32& user32;
  ProgramState& state;
  std::string invitationAddress;
};

// Main window.
void HandleWindowCreated(Editor& e);

// Template gallery and picture area.
void HandleTemplateSelected(Editor& e);
void HandlePictureDropped(Editor& e, const std::string& path);
void HandleEnlargeClicked(Editor& e);
void HandleShrinkClicked(Editor& e);
void RefreshSizeLabels(Editor& e);
// ⌊n * numerator / 10⌋ in 64-bit integers; the zoom's rule for one side.
std::int64_t ScaleSide(std::int64_t n, int numerator);

// Caption text and size.
void HandleCaptionTextChanged(Editor& e);
void HandleCaptionWidthSlider(Editor& e);
void HandleCaptionWidthTyped(Editor& e);
void HandleCaptionHeightSlider(Editor& e);
void HandleCaptionHeightTyped(Editor& e);

// Caption style.
void HandleCaptionColourPicked(Editor& e);
void HandleFontSizeSlider(Editor& e);
void HandleBoldClicked(Editor& e);
void HandleFontClicked(Editor& e);

// Caption dragging.
void HandleCaptionPressed(Editor& e, int x, int y);
void HandleWindowMouseMove(Editor& e, int x, int y);
void HandleWindowLeftButtonUp(Editor& e);

// Exports and the invitation.
gui::Bytes SnapshotPictureArea(Editor& e);
void HandleSaveClicked(Editor& e);
void HandleCopyClicked(Editor& e);
// True when the bitmap reached the clipboard.
bool CopySnapshotToClipboard(Editor& e, const gui::Bytes& snapshot);
gui::NativeHandle GetForegroundFocusWindow(gui::User32& user32);
void HandleJoinGroupClicked(Editor& e);

}  // namespace editor
