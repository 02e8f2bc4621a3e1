#pragma once
#include <array>

#include "resources/resource_ids.h"

namespace templates {

struct TemplateEntry {
  int listIndex;
  const char* listText;
  int displayWidth;
  int displayHeight;
};

inline constexpr int kTemplateCount = GW_TEMPLATE_PICTURES;
extern const std::array<TemplateEntry, kTemplateCount> templateTable;

// Resource id under which entry i's JPEG file is built into the program.
inline constexpr int TemplateResourceId(int listIndex) { return GW_IDR_TEMPLATE_FIRST + listIndex; }
static_assert(GW_IDR_TEMPLATE_37 == GW_IDR_TEMPLATE_FIRST + kTemplateCount - 1, "template ids run consecutively");

}  // namespace templates
