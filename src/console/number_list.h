// What the three number-list tools share: numbers of three digits collected in order, leaving out
// those that the exclusion list shown contains, and the list file that they replace.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace tkw::console {

class NumberList {
 public:
  explicit NumberList(const Console& form);

  // Written unless the exclusion list contains it.
  void add_straight(int a, int b, int c);
  // Written as given unless the exclusion list contains any arrangement of its digits.
  void add_group(int a, int b, int c);

  // Replaces the list file with the numbers, each followed by CR LF. A write that fails shows a
  // notice and leaves the old file as it was.
  void write(Console& form) const;

 private:
  bool listed(std::string_view number) const;

  std::string exclusion_;
  std::string bytes_;
};

}  // namespace tkw::console
