/*
 * Parses a decimal text, optionally signed and with blanks or tabs around it, into a 16- or 32-bit
 * integer. to_integer trims the text and splits it into sign, integer digits and fraction. It
 * builds the magnitude from the digits, rounds on the fraction, then applies the sign and checks
 * the limits. Bad text throws through mismatch and out-of-range values through overflow. to_i16
 * and to_i32 only supply the limits and the range name used in the message.
 */
#include "link/convert.h"

#include <limits>
#include <string>

#include "platform/error.h"

namespace tkw::link {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

[[noreturn]] void mismatch(std::string_view text) {
  throw Error(ErrorKind::type_mismatch, excerpt(text) + " is not a number");
}

[[noreturn]] void overflow(std::string_view text, std::string_view range) {
  throw Error(ErrorKind::overflow,
              excerpt(text) + " is outside the " + std::string(range) + " range");
}

// Rounds exactly on the decimal digits, so that no binary fraction decides a half.
std::int64_t to_integer(std::string_view text, std::int64_t min, std::int64_t max,
                        std::string_view range) {
  std::size_t i = 0;
  std::size_t end = text.size();
  while (i < end && is_blank(text[i]))
    ++i;
  while (end > i && is_blank(text[end - 1]))
    --end;
  const std::string_view body = text.substr(i, end - i);

  std::size_t k = 0;
  bool negative = false;
  if (k < body.size() && (body[k] == '+' || body[k] == '-')) negative = body[k++] == '-';
  const std::size_t int_begin = k;
  while (k < body.size() && is_digit(body[k]))
    ++k;
  const std::string_view whole = body.substr(int_begin, k - int_begin);
  std::string_view fraction;
  if (k < body.size() && body[k] == '.') {
    const std::size_t frac_begin = ++k;
    while (k < body.size() && is_digit(body[k]))
      ++k;
    fraction = body.substr(frac_begin, k - frac_begin);
  }
  // Trailing characters as in "1.5x", a lone sign and a lone point are not numbers, but "5." and
  // ".5" pass because either part suffices.
  if (k != body.size() || (whole.empty() && fraction.empty())) mismatch(text);

  // Anything past 12 significant integer digits is beyond both ranges.
  std::int64_t magnitude = 0;
  for (char c : whole) {
    magnitude = magnitude * 10 + (c - '0');
    // Leading zeros keep the magnitude at 0, so a long "000…123" still passes; the cut keeps the
    // magnitude far below the int64 limit.
    if (magnitude > 100'000'000'000) overflow(text, range);
  }
  if (!fraction.empty()) {
    const int first = fraction[0] - '0';
    const bool rest_nonzero = fraction.find_first_not_of('0', 1) != std::string_view::npos;
    // Only the first fraction digit and whether any later one is nonzero count: "2.5" stays 2,
    // "3.5" becomes 4, "2.51" becomes 3.
    const bool round_up = first > 5 || (first == 5 && (rest_nonzero || magnitude % 2 == 1));
    if (round_up) ++magnitude;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // For to_i16, "-32768" passes, while "32767.5" rounds to 32768 and overflows.
  if (value < min || value > max) overflow(text, range);
  return value;
}

}  // namespace

std::int16_t to_i16(std::string_view text) {
  // The cast keeps the value, since to_integer already held it within these limits.
  return static_cast<std::int16_t>(to_integer(text, std::numeric_limits<std::int16_t>::min(),
                                              std::numeric_limits<std::int16_t>::max(),
                                              "signed 16-bit"));
}

std::int32_t to_i32(std::string_view text) {
  return static_cast<std::int32_t>(to_integer(text, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max(),
                                              "signed 32-bit"));
}

}  // namespace tkw::link
