#pragma once
#include <array>

namespace templates {

struct TemplateEntry {
  int listIndex;
  const char* listText;
  int displayWidth;
  int displayHeight;
};

inline constexpr int kTemplateCount = 38;
extern const std::array<TemplateEntry, kTemplateCount> templateTable;

// Resource id under which entry i's JPEG file is built into the program.
inline constexpr int TemplateResourceId(int listIndex) { return 1000 + listIndex; }

}  // namespace templates
