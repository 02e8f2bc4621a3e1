#include "assets/templates/template_table.h"
#include "editor/editor.h"

namespace editor {

void RefreshSizeLabels(Editor& e) {
  auto& f = e.form;
  f.标签1.SetText("图片宽度：" + gui::IntToText(f.图片框1.Width()));
  f.标签4.SetText("图片高度：" + gui::IntToText(f.图片框1.Height()));
}

void HandleTemplateSelected(Editor& e) {
  auto& f = e.form;
  const int index = f.列表框1.SelectionIndex();
  if (index >= 0 && index < templates::kTemplateCount) {
    const auto& entry = templates::templateTable[static_cast<std::size_t>(index)];
    const auto picture = e.services.LoadBuiltInPicture(templates::TemplateResourceId(entry.listIndex));
    // A built-in picture that fails to decode still shows as an empty area of the entry's size.
    f.图片框1.SetPicture(gui::Bytes(picture.data, picture.data + picture.size), picture.decoded);
    f.图片框1.SetWidth(entry.displayWidth);
    f.图片框1.SetHeight(entry.displayHeight);
    RefreshSizeLabels(e);
  }
  f.按钮1.SetText("复制图片");
  f.按钮3.SetText("保存到桌面");
}

}  // namespace editor
