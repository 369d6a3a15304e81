// The print range: entering one of its boxes selects the option button that the box belongs to.
#include "console/console.h"

namespace tkw::console {

namespace {

struct RangeBox {
  std::string_view handler;
  int option;  // of Option1: 0 "全部", 1 "张数", 2 "注数"
};

constexpr RangeBox range_boxes[] = {
    {"Text1_GotFocus", 1}, {"Text2_GotFocus", 1}, {"Text3_GotFocus", 2},
    {"Text4_GotFocus", 2}, {"Text5_GotFocus", 0},
};

consteval const RangeBox& range_box(std::string_view handler) {
  for (const RangeBox& box : range_boxes) {
    if (box.handler == handler) return box;
  }
  throw "no such print range box";
}

void got_focus(Console& form, const RangeBox& box) {
  form.Option1.select(box.option);
}

}  // namespace

void Text1_GotFocus(Console& form) {
  got_focus(form, range_box("Text1_GotFocus"));
}
void Text2_GotFocus(Console& form) {
  got_focus(form, range_box("Text2_GotFocus"));
}
void Text3_GotFocus(Console& form) {
  got_focus(form, range_box("Text3_GotFocus"));
}
void Text4_GotFocus(Console& form) {
  got_focus(form, range_box("Text4_GotFocus"));
}
void Text5_GotFocus(Console& form) {
  got_focus(form, range_box("Text5_GotFocus"));
}

}  // namespace tkw::console
