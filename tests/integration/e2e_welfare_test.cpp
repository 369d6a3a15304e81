// One bet of each welfare host method through the built script host, on the real clock and
// pseudo-terminal ports. After each call a star key marks where the call's keys end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bet_texts.h"
#include "support/script_host.h"

namespace tkw::testing {
namespace {

// Designated initializers must name fields in declaration order, so the order here (a1, a2, a3,
// a5, a9, a10, a11, a6, a7, a8, a4) is the one every Bet literal below follows; reordering the
// fields breaks them. Fields left unset keep these defaults.
struct Bet {
  std::string a1{};
  std::string a2{};
  std::string a3 = "1";
  std::string a5{};
  std::string a9 = "0";
  std::string a10{};
  std::string a11 = "0";
  std::string a6 = "0";
  std::string a7 = "0";
  std::string a8 = "0";
  std::string a4 = "0";

  std::vector<std::string> args() const { return eleven_args(*this); }
};

// Each test gets a fresh host, initialized once before its body; the member is built before this
// constructor body runs.
struct WelfareEndToEnd : ::testing::Test {
  WelfareEndToEnd() { EXPECT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4); }

  ScriptHostRun host{TKW_SCRIPT_HOST};
};

// All rows share one host, so they run in order and each call's keys are split from the next only
// by the host's marker.
TEST_F(WelfareEndToEnd, OneBetOfEachHostMethod) {
  const struct {
    std::string method;
    Bet bet;
    int result;
    std::vector<std::string> keys;
  } rows[] = {
      {"tkw_hao_15x5",
       {.a1 = "13",
        .a2 = "1",
        .a3 = "2",
        .a5 = "01 02|03",
        .a9 = "600",
        .a10 = "4|5",
        .a11 = "500"},
       1,
       {"F11", "4", "F2",    "0",     "1", "0",     "2", "0",     "3",     "d",
        "0",   "2", "Enter", "Enter", "4", "Enter", "5", "Enter", "Enter", "Enter"}},
      {"tkw_hao_3d",
       {.a1 = "14", .a2 = "5", .a5 = "123"},
       1,
       {"F11", "2", "F2", "b", "1", "b", "1", "2", "3", "Enter", "0", "1", "Enter", "Enter"}},
      {"tkw_hao_ssq",
       {.a1 = "15", .a2 = "1", .a3 = "2", .a5 = "0102|07"},
       1,
       {"F11",   "1", "F2", "0", "1",  "0", "2", "d",     "Up",    "0",    "2",
        "Enter", "0", "7",  "d", "Up", "0", "2", "Enter", "Enter", "Enter"}},
      {"tkw_hao_7lc",
       {.a1 = "16", .a2 = "2", .a5 = "0102|03"},
       1,
       {"F11", "3", "F2", "a", "0", "1", "0", "2", "Enter", "0", "3", "Enter", "0", "1", "Enter",
        "Enter"}},
      {"tkw_hao_sx6x1",
       {.a1 = "17", .a2 = "2", .a3 = "3", .a5 = "123456"},
       1,
       {"F11", "5", "F2", "b", "1", "2", "3", "4", "5", "6", "Enter", "0", "3", "Enter", "Enter"}},
      // A second confirmation part is missing: the bet ends after the first and returns 0.
      {"tkw_hao_k3",
       {.a1 = "18", .a2 = "4", .a3 = "2", .a5 = "11|2", .a9 = "2", .a10 = "9", .a11 = "1"},
       0,
       {"F11", "6", "F2", "b", "2", "1", "1", "2", "Enter", "0", "2", "Enter", "9", "Enter"}},
  };
  // EXPECT rather than ASSERT lets a failing row report and still run the rows after it. The whole
  // answer must equal the two-field JSON, so any extra field fails the row.
  for (const auto& row : rows) {
    const KeyedCall sent = host.keyed_call(row.method, row.bet.args());
    EXPECT_EQ(sent.answer, (Json{{"call", row.method}, {"result", row.result}}));
    EXPECT_EQ(sent.keys, row.keys) << row.method;
  }
  EXPECT_EQ(host.finish(), 0);
}

// Play code "34" matches nothing, so the non-numeric multiple, time-out and other fields are never
// parsed: the call answers 1 and keys nothing.
TEST_F(WelfareEndToEnd, UnmatchedPlayCodeKeysAndConvertsNothing) {
  const Bet bet{.a1 = "14",
                .a2 = "34",
                .a3 = "x",
                .a5 = "123",
                .a9 = "abc",
                .a11 = "1e99",
                .a6 = "99999",
                .a8 = "-"};
  const KeyedCall sent = host.keyed_call("tkw_hao_3d", bet.args());
  EXPECT_EQ(sent.answer, (Json{{"call", "tkw_hao_3d"}, {"result", 1}}));
  EXPECT_TRUE(sent.keys.empty());
  EXPECT_EQ(host.finish(), 0);
}

// A multiple of "100" has three digits, one more than allowed, so the call answers error code 6
// and no key is pressed.
TEST_F(WelfareEndToEnd, MultipleBeyondTwoDigitsFailsTheCallBeforeAnyKey) {
  const KeyedCall sent =
      host.keyed_call("tkw_hao_k3", Bet{.a1 = "18", .a2 = "2", .a3 = "100", .a5 = "9"}.args());
  EXPECT_EQ(sent.answer["error"]["code"], 6) << sent.answer;
  EXPECT_TRUE(sent.keys.empty());
  EXPECT_EQ(host.finish(), 0);
}

}  // namespace
}  // namespace tkw::testing
