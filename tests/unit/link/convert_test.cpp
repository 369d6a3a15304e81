/*
 * Checks that to_i16 and to_i32 read decimal text into integers, ignoring surrounding whitespace
 * and rounding exact halves to the even neighbour (2.5→2, 3.5→4, -1.5→-2). Malformed text raises
 * type_mismatch. A value outside the type's range, even one that leaves it only after rounding,
 * raises overflow.
 */
#include "link/convert.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/error.h"
#include "support/errors.h"

namespace tkw::link {
namespace {

using tkw::testing::error_of;

TEST(Convert, SixteenBitTable) {
  const struct {
    std::string text;
    // 32766.5 rounds to the even 32766 and -32768.5 to -32768, so both stay in range, while
    // 32767.5 would round to 32768.
    std::int16_t value;
  } numbers[] = {
      {"0", 0},         {"12", 12},         {" 12 ", 12},       {"\t-7", -7},
      {"+5", 5},        {"2.5", 2},         {"3.5", 4},         {"-0.5", 0},
      {"-1.5", -2},     {"2.51", 3},        {"2.4999", 2},      {"0.5000001", 1},
      {"32767", 32767}, {"-32768", -32768}, {"32766.5", 32766}, {"-32768.5", -32768},
      {"007", 7},       {".5", 0},          {"1.", 1},          {"32767.4", 32767},
  };
  for (const auto& row : numbers)
    EXPECT_EQ(to_i16(row.text), row.value) << row.text;

  const struct {
    std::string text;
    ErrorKind kind;
  } errors[] = {
      {"", ErrorKind::type_mismatch},
      {"   ", ErrorKind::type_mismatch},
      {"12x", ErrorKind::type_mismatch},
      {"1e3", ErrorKind::type_mismatch},
      {"1 2", ErrorKind::type_mismatch},
      {"--1", ErrorKind::type_mismatch},
      {".", ErrorKind::type_mismatch},
      {"0x10", ErrorKind::type_mismatch},
      {"1,000", ErrorKind::type_mismatch},
      {"\xEF\xBC\x91", ErrorKind::type_mismatch},
      {"32768", ErrorKind::overflow},
      {"32767.5", ErrorKind::overflow},
      {"-32769", ErrorKind::overflow},
      {"-32768.6", ErrorKind::overflow},
      {"99999999999999999999", ErrorKind::overflow},
  };
  for (const auto& row : errors) {
    // The converted value is discarded; only the kind of error the call raises is compared.
    EXPECT_EQ(error_of([&] { to_i16(row.text); }), row.kind) << row.text;
  }
}

TEST(Convert, ThirtyTwoBitRange) {
  EXPECT_EQ(to_i32("2147483647"), 2147483647);
  // -2147483647 - 1 spells the minimum without negating the out-of-range literal 2147483648.
  EXPECT_EQ(to_i32("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(to_i32("70000"), 70000);
  // 2147483647 is odd, so the half rounds up to 2147483648, one past the maximum.
  EXPECT_EQ(error_of([] { to_i32("2147483647.5"); }), ErrorKind::overflow);
  EXPECT_EQ(error_of([] { to_i32("abc"); }), ErrorKind::type_mismatch);
}

TEST(Convert, ErrorNumbersAreStable) {
  EXPECT_EQ(Error(ErrorKind::type_mismatch, "").code(), 13);
  EXPECT_EQ(Error(ErrorKind::overflow, "").code(), 6);
}

}  // namespace
}  // namespace tkw::link
