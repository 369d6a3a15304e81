/*
 * Checks that display_date_time gives the C locale's short date, a blank, then zero-padded time.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

namespace tkw::testing {
namespace {

TEST(DisplayDateTime, DateBlankTimeInTheLocaleDisplayForm) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from zero, so 11 shows as 12.
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 14;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 7;
  EXPECT_EQ(platform::display_date_time(local), "12/14/26 09:05:07") << "the C locale";
}

}  // namespace
}  // namespace tkw::testing
