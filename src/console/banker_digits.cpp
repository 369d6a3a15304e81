// By banker digits ("包胆选号"): the numbers made of the digits that Text11 contains, of the kinds
// ticked: group-6 (three different digits), group-3 (a pair and a single) and, straight only,
// the ten triples.
#include <array>

#include "console/console.h"
#include "console/number_list.h"
#include "console/prompts.h"

namespace tkw::console {

namespace {

using Bankers = std::array<bool, 10>;

// Flags each decimal digit that appears anywhere in the text and skips every other character; a
// repeated digit sets the same flag again. For example, "3a73" flags only 3 and 7.
Bankers banker_digits(std::string_view text) {
  Bankers bankers{};
  for (char c : text) {
    if (c >= '0' && c <= '9') bankers[static_cast<std::size_t>(c - '0')] = true;
  }
  return bankers;
}

bool all_bankers(const Bankers& bankers, int a, int b, int c) {
  return bankers[static_cast<std::size_t>(a)] && bankers[static_cast<std::size_t>(b)] &&
         bankers[static_cast<std::size_t>(c)];
}

// Straight numbers count each order separately. Group-6 adds every ordering of three different
// banker digits, so bankers {1,2,3} give six numbers. Group-3 adds every number with exactly one
// repeated digit. Triples add all ten of 000 to 999 whatever the bankers are.
void add_straight_numbers(NumberList& list, const Bankers& bankers, bool group6, bool group3,
                          bool triples) {
  if (group6) {
    for (int a = 0; a <= 9; ++a) {
      for (int b = 0; b <= 9; ++b) {
        for (int c = 0; c <= 9; ++c) {
          if (a != b && b != c && a != c && all_bankers(bankers, a, b, c)) {
            list.add_straight(a, b, c);
          }
        }
      }
    }
  }
  if (group3) {
    for (int a = 0; a <= 9; ++a) {
      for (int b = 0; b <= 9; ++b) {
        for (int c = 0; c <= 9; ++c) {
          // This sum is 3 for a triple, 1 for a pair plus a single, and 0 for three different
          // digits; for example, 1,1,2 gives 1.
          const int equal_pairs = (a == b) + (b == c) + (a == c);
          if (equal_pairs == 1 && all_bankers(bankers, a, b, c)) list.add_straight(a, b, c);
        }
      }
    }
  }
  if (triples) {
    for (int a = 0; a <= 9; ++a)
      list.add_straight(a, a, a);
  }
}

// Group numbers count each set of digits once, whatever its order. Group-6 walks a<b<c, so {1,2,3}
// is added once, highest digit first, as (3,2,1).
void add_group_numbers(NumberList& list, const Bankers& bankers, bool group6, bool group3) {
  if (group6) {
    for (int a = 0; a <= 7; ++a) {
      for (int b = a + 1; b <= 8; ++b) {
        for (int c = b + 1; c <= 9; ++c) {
          if (all_bankers(bankers, a, b, c)) list.add_group(c, b, a);
        }
      }
    }
  }
  if (group3) {
    for (int p = 0; p <= 9; ++p) {
      for (int s = 0; s <= 9; ++s) {
        // Only p and s are checked as bankers. With bankers {2,5} this adds (2,5,5) and (5,2,2).
        if (s != p && all_bankers(bankers, p, p, s)) list.add_group(s, p, p);
      }
    }
  }
}

}  // namespace

// The checks run in this order. A straight request needs at least one kind ticked, while a group
// request needs group-6 or group-3, because triples do not count for it. Text11 must not be empty,
// but a Text11 with no digit passes and gives no banker-built numbers.
void Command17_Click(Console& form) {
  const bool group6 = form.Check2[0].value;
  const bool group3 = form.Check2[1].value;
  const bool triples = form.Check2[2].value;
  const bool straight = form.Option4.value(0);
  if (straight && !group6 && !group3 && !triples) {
    tell(form, "请选择组选6、组选3或3数同号！");
    return;
  }
  if (!straight && !group6 && !group3) {
    tell(form, "请选择组选6或组选3！");
    return;
  }
  if (form.Text11.text.empty()) {
    tell(form, "请输入胆号！");
    return;
  }
  const Bankers bankers = banker_digits(form.Text11.text);
  NumberList list(form);
  if (straight) {
    add_straight_numbers(list, bankers, group6, group3, triples);
  } else {
    add_group_numbers(list, bankers, group6, group3);
  }
  list.write(form);
}

}  // namespace tkw::console
