// Every closing form marks exactly its confirmation keys as confidential, and nothing else: bet
// keys that happen to equal a confirmation key stay plain.
#include <gtest/gtest.h>

#include "support/rig.h"

namespace tkw::testing {
namespace {

TEST(ConfirmationKeys, EachClosingFormMarksExactlyItsConfirmationKeys) {
  // Arguments in interface order: a1 a3 a4 a2 a5 a9 a10 a6 a7 a8 a11.
  const struct {
    const char* form;
    std::string method;
    std::vector<std::string> args;
    std::vector<std::string> shown;  // "#" for a confidential key
  } rows[] = {
      {"Pick 3: a10 whole, then Enter",
       "tkw_hao_p3",
       {"01", "1", "1", "1", "8|6|8", "600", "86", "0", "0", "0", "500"},
       {"8", "6", "8", "Enter", "#", "#", "Enter"}},
      {"11-select-5: the first part of a10, then Enter",
       "tkw_hao_11x5",
       {"19", "1", "1", "1", "01", "600", "1|2", "0", "0", "0", "500"},
       {"F2", "0", "1", "0", "1", "#", "Enter", "Enter"}},
      {"welfare: each part of a10 with its Enter",
       "tkw_hao_3d",
       {"14", "1", "1", "1", "1|2|3", "600", "12|3", "0", "0", "0", "500"},
       {"F11", "2", "F2",    "1", "0", "1",     "2", "0",     "1",     "3",
        "0",   "1", "Enter", "#", "#", "Enter", "#", "Enter", "Enter", "Enter"}},
  };
  for (const auto& row : rows) {
    Rig rig;
    rig.open_ports();
    rig.call(row.method, row.args);
    EXPECT_EQ(rig.keypad.shown_keys(), row.shown) << row.form;
  }
}

TEST(ConfirmationKeys, ACompletedSlipMarksItsConfirmationKeys) {
  Rig rig;
  rig.open_ports();
  rig.reader.otherwise = {{0, accepted()}, {300, completed()}};
  rig.call("tkw_hao_p3_2dai", {"1", "1", "1", "1", "1|2|3", "600", "12", "0", "0", "0", "30"});
  EXPECT_EQ(rig.keypad.shown_keys(), (std::vector<std::string>{"Enter", "#", "#", "Enter"}));
}

}  // namespace
}  // namespace tkw::testing
