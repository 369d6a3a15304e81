// By digit sum ("按和值选号"): every straight number, or every group number without the triple,
// whose digits add up to the sum in Text10.
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/number_list.h"
#include "console/prompts.h"

namespace tkw::console {

namespace {

constexpr int lowest_sum = 1;
constexpr int highest_sum = 27;

std::string_view without_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal integer with an optional sign; nothing for any other text or for a sum beyond any
// that three digits can make.
std::optional<int> sum_of(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
  if (text.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : text)
    value = value * 10 + (c - '0');
  return negative ? -value : value;
}

}  // namespace

void Command16_Click(Console& form) {
  const std::string_view text = without_blanks(form.Text10.text);
  if (text.empty()) {
    tell(form, "请输入和值");
    return;
  }
  const std::optional<int> S = sum_of(text);
  if (!S || *S < lowest_sum || *S > highest_sum) {
    tell(form, "和值不正确！");
    return;
  }
  NumberList list(form);
  if (form.Option3.value(0)) {
    for (int h = 0; h <= 9; ++h) {
      for (int t = 0; t <= 9; ++t) {
        for (int u = 0; u <= 9; ++u) {
          if (h + t + u == *S) list.add_straight(h, t, u);
        }
      }
    }
  }
  if (form.Option3.value(1)) {
    for (int a = 0; a <= 9; ++a) {
      for (int b = a; b <= 9; ++b) {
        for (int c = b; c <= 9; ++c) {
          if (a + b + c == *S && !(a == b && b == c)) list.add_group(c, b, a);
        }
      }
    }
  }
  list.write(form);
}

}  // namespace tkw::console
