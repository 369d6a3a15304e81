// By position ("按位选号"): a digit box per digit of the hundreds, tens and units, the buttons
// that tick or clear a column, and the list of every number of ticked digits.
#include "console/console.h"
#include "console/number_list.h"
#include "console/prompts.h"

namespace tkw::console {

namespace {

constexpr int hundreds = 0;  // Check1(0) to Check1(9); tens from 10, units from 20
constexpr int tens = 10;
constexpr int units = 20;

struct BoxButton {
  std::string_view handler;
  int first_box;
  int boxes;
  bool tick;
};

constexpr BoxButton box_buttons[] = {
    {"Command10_Click", hundreds, 10, true}, {"Command11_Click", hundreds, 10, false},
    {"Command12_Click", tens, 10, true},     {"Command13_Click", tens, 10, false},
    {"Command14_Click", units, 10, true},    {"Command15_Click", units, 10, false},
    {"Command9_Click", hundreds, 30, false},
};

consteval const BoxButton& box_button(std::string_view handler) {
  for (const BoxButton& button : box_buttons) {
    if (button.handler == handler) return button;
  }
  throw "no such button";
}

void set_boxes(Console& form, const BoxButton& button) {
  for (int box = button.first_box; box < button.first_box + button.boxes; ++box) {
    form.Check1[static_cast<std::size_t>(box)].value = button.tick;
  }
}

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

void Command10_Click(Console& form) {
  set_boxes(form, box_button("Command10_Click"));
}
void Command11_Click(Console& form) {
  set_boxes(form, box_button("Command11_Click"));
}
void Command12_Click(Console& form) {
  set_boxes(form, box_button("Command12_Click"));
}
void Command13_Click(Console& form) {
  set_boxes(form, box_button("Command13_Click"));
}
void Command14_Click(Console& form) {
  set_boxes(form, box_button("Command14_Click"));
}
void Command15_Click(Console& form) {
  set_boxes(form, box_button("Command15_Click"));
}
void Command9_Click(Console& form) {
  set_boxes(form, box_button("Command9_Click"));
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
