/*
 * Checks the text and number conversions from platform/text.h. NumberFromText reads the leading
 * decimal number and yields 0 when none is found. RealToInt32 truncates and keeps the low 32 bits
 * of a 64-bit integer. DateTimeText gives zero-padded, filename-safe stamps, and IntToText gives
 * plain decimal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/text.h"

namespace {

TEST(NumberFromText, ReadsTheLongestLeadingDecimalNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double want;
  };
  // Leading whitespace is skipped and trailing text ignored. An incomplete exponent such as "1e+"
  // leaves just 1. Hex, nan and inf are not read, so "0x20" stops at the x and gives 0. Overflow
  // gives a signed infinity and underflow gives 0.
  const Case cases[] = {
      {"192", 192},         {"250.9", 250.9},      {"-0.5", -0.5},     {"-3.7", -3.7},
      {"+7", 7},            {"4294967546", 4294967546.0},              {"1.5e3", 1500},
      {"2E-2", 0.02},       {".5", 0.5},           {"5.", 5},          {"  42px", 42},
      {"\t\r\n 8", 8},      {"12 34", 12},         {"1e", 1},          {"1e+", 1},
      {"1e5x", 100000},     {"0x20", 0},           {"", 0},            {"   ", 0},
      {"abc", 0},           {"-", 0},              {".", 0},           {"--5", 0},
      {"nan", 0},           {"inf", 0},            {"infinity", 0},    {"px42", 0},
      {"1e400", inf},       {"-1e400", -inf},      {"1e-400", 0},      {"0e99999", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gui::NumberFromText(c.text), c.want) << '"' << c.text << '"';
  }
}

// Round trip through IntToText, covering both int32 extremes.
TEST(NumberFromText, DecimalTextOfAnyPositionGivesItBack) {
  for (int p : {-2147483647 - 1, -1, 0, 1, 192, 500, 2147483647}) {
    EXPECT_EQ(gui::NumberFromText(gui::IntToText(p)), static_cast<double>(p));
  }
}

TEST(RealToInt32, TruncatesAndKeepsTheLow32BitsOf64) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double two63 = 9223372036854775808.0;
  struct Case {
    double value;
    std::int32_t want;
  };
  // Worked cases: 4294967295.9 truncates to 0xFFFFFFFF, which is -1. 2^63-1024 is
  // 0x7FFFFFFFFFFFFC00, whose low word 0xFFFFFC00 is -1024. 2147483648 becomes 0x80000000, the
  // int32 minimum. NaN, infinities and values outside int64 give 0.
  const Case cases[] = {
      {250.9, 250},
      {-0.5, 0},
      {-3.7, -3},
      {0.999999, 0},
      {4294967546.0, 250},         // 2^32 + 250
      {2147483647.0, 2147483647},
      {2147483648.0, -2147483647 - 1},
      {-2147483649.0, 2147483647},
      {4294967295.9, -1},
      {nan, 0},
      {inf, 0},
      {-inf, 0},
      {two63, 0},                  // does not fit 64 bits
      {-two63 - 4096.0, 0},
      {two63 - 1024.0, -1024},     // largest double below 2^63
      {-two63, 0},                 // fits: its low 32 bits are 0
      {-two63 + 1024.0, 1024},
      {1e300, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gui::RealToInt32(c.value), c.want) << std::hexfloat << c.value;
  }
}

TEST(DateTimeText, IsZeroPaddedAndFitsAFileName) {
  EXPECT_EQ(gui::DateTimeText({2026, 12, 14, 17, 5, 9}), "2026年12月14日17时05分09秒");
  EXPECT_EQ(gui::DateTimeText({2027, 1, 2, 3, 4, 5}), "2027年01月02日03时04分05秒");
  EXPECT_EQ(gui::DateTimeText({2026, 1, 1, 0, 0, 0}), "2026年01月01日00时00分00秒");
  const std::string text = gui::DateTimeText({2026, 12, 31, 23, 59, 59});
  // None of these characters may appear, since the stamp is used as a file name.
  EXPECT_EQ(text.find_first_of("\\/:*?\"<>|"), std::string::npos);
  // Zero padding makes text order time order.
  EXPECT_LT(gui::DateTimeText({2026, 9, 30, 23, 59, 59}), gui::DateTimeText({2026, 10, 1, 0, 0, 0}));
}

TEST(IntToText, PlainDecimal) {
  EXPECT_EQ(gui::IntToText(0), "0");
  EXPECT_EQ(gui::IntToText(347), "347");
  EXPECT_EQ(gui::IntToText(-3), "-3");
  // The int64 minimum is the one value with no positive counterpart.
  EXPECT_EQ(gui::IntToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

}  // namespace
