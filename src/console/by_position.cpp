// By position ("按位选号"): a digit box per digit of the hundreds, tens and units, the buttons
// that tick or clear a column, and the list of every number of ticked digits.
#include "console/console.h"
#include "console/number_list.h"
#include "console/prompts.h"
#include "platform/error.h"

namespace tkw::console {

namespace {

// The first box of each column of Check1.
constexpr int hundreds = 0;
constexpr int tens = 10;
constexpr int units = 20;

bool ticked(const Console& form, int column, int digit) {
  return form.Check1[static_cast<std::size_t>(column + digit)].value;
}

bool filled(const Console& form, int column) {
  for (int digit = 0; digit <= 9; ++digit) {
    if (ticked(form, column, digit)) return true;
  }
  return false;
}

}  // namespace

void DigitBoxesClick::operator()(Console& form) const {
  if (first_box < 0 || boxes < 0 || first_box + boxes > static_cast<int>(form.Check1.size())) {
    throw Error(ErrorKind::out_of_range, "no digit boxes " + std::to_string(first_box) + " to " +
                                             std::to_string(first_box + boxes - 1));
  }
  for (int box = first_box; box < first_box + boxes; ++box) {
    form.Check1[static_cast<std::size_t>(box)].value = tick;
  }
}

void Command8_Click(Console& form) {
  if (!filled(form, hundreds) || !filled(form, tens) || !filled(form, units)) {
    tell(form, "数据不全！");
    return;
  }
  NumberList list(form);
  for (int h = 0; h <= 9; ++h) {
    for (int t = 0; t <= 9; ++t) {
      for (int u = 0; u <= 9; ++u) {
        if (ticked(form, hundreds, h) && ticked(form, tens, t) && ticked(form, units, u)) {
          list.add_straight(h, t, u);
        }
      }
    }
  }
  list.write(form);
}

}  // namespace tkw::console
