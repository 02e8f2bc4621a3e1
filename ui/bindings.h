#pragma once
#include "editor/editor.h"

namespace ui {

// Every handler of the program and the event that runs it.
void BindHandlers(editor::Editor& e);

}  // namespace ui
