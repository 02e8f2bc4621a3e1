/*
 * Converts between numbers, dates and text. NumberFromText scans the longest decimal prefix
 * itself, hands only that span to from_chars, and applies the sign afterwards. RealToInt32
 * truncates through a 64-bit integer and keeps its low 32 bits.
 */
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace gui {

std::string IntToText(std::int64_t value) { return std::to_string(value); }

double NumberFromText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The span given to from_chars starts after any sign, because from_chars rejects a leading '+'.
  const std::size_t mantissa = i;
  std::size_t digits = 0;
  while (isDigit(i)) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    std::size_t k = i + 1;
    std::size_t fraction = 0;
    while (isDigit(k)) ++k, ++fraction;
    // A lone dot with no digits on either side is not taken, so "." gives 0, while "5." takes the
    // dot and gives 5.
    if (digits + fraction > 0) {
      i = k;
      digits += fraction;
    }
  }
  if (digits == 0) return 0.0;
  // An exponent is taken only when digits follow it, so "1e" and "1e+" parse as 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (isDigit(k)) {
      while (isDigit(k)) ++k;
      i = k;
    }
  }
  // from_chars takes no leading '+', so parse the unsigned mantissa and apply the sign.
  double value = 0.0;
  const char* first = text.data() + mantissa;
  const char* last = text.data() + i;
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Either overflow or underflow; an exponent sign tells which.
    std::string_view body(first, static_cast<std::size_t>(last - first));
    const auto e = body.find_first_of("eE");
    // "1e-400" underflows to 0, while "1e400" gives infinity.
    const bool tiny = e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

std::int32_t RealToInt32(double value) {
  if (!std::isfinite(value)) return 0;
  const double t = std::trunc(value);
  constexpr double kTwo63 = 9223372036854775808.0;
  // Checked before the cast, since converting a double outside int64 range is undefined; 2^63
  // itself is out.
  if (t >= kTwo63 || t < -kTwo63) return 0;
  const auto wide = static_cast<std::int64_t>(t);
  // Wraps through unsigned types: 3e9 gives -1294967296, and 4294967301.0 gives 5.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

std::string DateTimeText(const DateTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d年%02d月%02d日%02d时%02d分%02d秒",
                t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

}  // namespace gui
