// The built-in pictures as files: their frame header must match the table the
// gallery shows them by, and their coding what the decoders are promised.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/templates/template_table.h"

namespace {

struct Frame {
  int marker = 0;  // 0xC0 baseline, 0xC2 progressive
  int precision = 0, width = 0, height = 0, components = 0;
  bool arithmetic = false;
};

// Walks the markers to the first start-of-frame.
bool ReadFrame(const std::vector<std::uint8_t>& d, Frame& f) {
  if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  std::size_t i = 2;
  while (i + 9 < d.size()) {
    if (d[i] != 0xFF) return false;
    const int m = d[i + 1];
    const std::size_t length = static_cast<std::size_t>(d[i + 2] << 8 | d[i + 3]);
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      f.marker = m;
      f.arithmetic = m >= 0xC9;
      f.precision = d[i + 4];
      f.height = d[i + 5] << 8 | d[i + 6];
      f.width = d[i + 7] << 8 | d[i + 8];
      f.components = d[i + 9];
      return true;
    }
    i += 2 + length;
  }
  return false;
}

struct Expected {
  int width, height;
  bool progressive;
  int components;
};

// Picture sizes (two differ from the display size), coding and colour, by list index.
const Expected kPictures[templates::kTemplateCount] = {
    {234, 234, true, 3}, {218, 218, true, 3}, {160, 155, true, 3}, {164, 156, true, 3}, {208, 207, true, 3},
    {156, 172, true, 3}, {160, 131, true, 1}, {133, 139, true, 3}, {154, 172, true, 3}, {264, 237, true, 3},
    {287, 213, true, 3}, {347, 231, true, 3}, {225, 225, false, 3}, {198, 197, true, 3}, {198, 198, false, 3},
    {266, 266, true, 3}, {264, 265, true, 3}, {290, 265, false, 3}, {206, 206, false, 3}, {208, 210, false, 3},
    {220, 220, false, 3}, {220, 220, false, 3}, {220, 220, false, 3}, {220, 220, false, 3}, {198, 198, false, 3},
    {171, 163, false, 3}, {258, 253, true, 3}, {400, 400, true, 3}, {182, 198, true, 3}, {300, 300, true, 3},
    {186, 198, true, 3}, {198, 175, true, 3}, {198, 193, true, 1}, {125, 174, true, 3}, {205, 177, true, 3},
    {300, 300, true, 3}, {300, 300, true, 3}, {198, 187, true, 3},
};

TEST(TemplateFiles, EachPictureHasItsSizeCodingAndColour) {
  int progressive = 0;
  for (const auto& entry : templates::templateTable) {
    SCOPED_TRACE(entry.listIndex);
    char name[16];
    std::snprintf(name, sizeof name, "/%02d.jpg", entry.listIndex);
    std::ifstream in(std::string(GW_TEMPLATE_DIR) + name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Frame f;
    ASSERT_TRUE(ReadFrame(bytes, f));
    const Expected& e = kPictures[entry.listIndex];
    EXPECT_EQ(f.width, e.width);
    EXPECT_EQ(f.height, e.height);
    EXPECT_EQ(f.marker, e.progressive ? 0xC2 : 0xC0);
    EXPECT_FALSE(f.arithmetic);
    EXPECT_EQ(f.precision, 8);
    EXPECT_EQ(f.components, e.components);
    progressive += e.progressive;
    // Shown one picture pixel to one screen pixel, except the two cats.
    if (entry.listIndex != 15 && entry.listIndex != 16) {
      EXPECT_EQ(entry.displayWidth, e.width);
      EXPECT_EQ(entry.displayHeight, e.height);
    } else {
      EXPECT_EQ(entry.displayWidth, 265);
      EXPECT_EQ(entry.displayHeight, 265);
    }
  }
  EXPECT_EQ(progressive, 27);
}

}  // namespace
