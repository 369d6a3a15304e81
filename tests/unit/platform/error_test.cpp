#include "platform/error.h"

#include <gtest/gtest.h>

namespace tkw {
namespace {

TEST(Excerpt, AShortValidPrefixWithoutControlCharacters) {
  // 39 x's plus one three-byte character make 40 characters, so the limit counts characters, not
  // bytes.
  const struct {
    std::string text;
    std::string shown;
  } rows[] = {
      {"", "\"\""},
      {"banben", "\"banben\""},
      {std::string("ban\0ben", 7), "\"ban\\u0000ben\""},
      {"a\x7F\x1B", "\"a\\u007F\\u001B\""},
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", "\"\xE4\xB8\xAD\xF0\x9F\x98\x80\""},
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\xE4\xB8", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {std::string(40, 'x'), "\"" + std::string(40, 'x') + "\""},
      {std::string(41, 'x'), "\"" + std::string(40, 'x') + "\xE2\x80\xA6\""},
      {std::string(39, 'x') + "\xE4\xB8\xAD\xE4\xB8\xAD",
       "\"" + std::string(39, 'x') + "\xE4\xB8\xAD\xE2\x80\xA6\""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(excerpt(row.text), row.shown) << row.shown;
  }
  // A huge input still yields 40 characters, two quotes and a three-byte ellipsis: 45 bytes.
  EXPECT_EQ(excerpt(std::string(100'000'000, 'y')).size(), 40u + 2u + 3u);
}

}  // namespace
}  // namespace tkw
