/*
 * Tests split_parts, which cuts text at a separator into at most the given number of parts. Zero
 * parts asked or empty text gives none, and a trailing or doubled separator gives an empty part.
 */
#include "link/text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/guarded_text.h"

namespace tkw::testing {
namespace {

TEST(SplitParts, AtMostTheFirstParts) {
  const struct {
    std::string text;
    std::size_t most;
    std::vector<std::string> parts;
  } cases[] = {
      {"a|b|c", 2, {"a", "b"}},
      {"a|b|c", 3, {"a", "b", "c"}},
      {"a|b|c", 9, {"a", "b", "c"}},
      {"a||c", 2, {"a", ""}},
      {"a|", 5, {"a", ""}},
      {"|", 1, {""}},
      {"a|b|c", 0, {}},
      {"", 3, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(link::split_parts(c.text, "|", c.most), c.parts) << c.text << " " << c.most;
  }
}

TEST(SplitParts, ReadsNothingAfterTheLastPartItTakes) {
  // Only two parts are asked for, so the split must stop at the second separator.
  const GuardedText text("12|345|", std::size_t{1} << 20);
  EXPECT_EQ(link::split_parts(text.text(), "|", 2), (std::vector<std::string>{"12", "345"}));
}

}  // namespace
}  // namespace tkw::testing
