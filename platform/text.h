#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace gui {

std::string IntToText(std::int64_t value);

// Leading blanks, then the longest decimal number (sign, digits, fraction,
// exponent). Anything else, and hex, "inf" or "nan" spellings, gives 0.
// A number beyond double range gives +/- infinity.
double NumberFromText(std::string_view text);

// Truncation toward zero; the low 32 bits of the 64-bit result, two's
// complement. NaN, infinities and values outside 64 bits give 0.
std::int32_t RealToInt32(double value);

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Zero-padded so names sort in time order; holds no character a file name may not.
std::string DateTimeText(const DateTime& t);

}  // namespace gui
