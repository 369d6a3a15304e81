#include "keypad/welfare/welfare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "support/bet_texts.h"
#include "support/errors.h"
#include "support/keypad_cuts.h"
#include "support/rig.h"

namespace tkw::testing {
namespace {

using keypad::welfare::EntryShape;
using keypad::welfare::Play;

// The play types each host method chooses from.
std::span<const Play* const> plays_of(std::string_view method) {
  using namespace keypad::welfare;
  const struct {
    std::string_view method;
    std::span<const Play* const> plays;
  } methods[] = {
      {"tkw_hao_15x5", tkw_hao_15x5_plays},   {"tkw_hao_3d", tkw_hao_3d_plays},
      {"tkw_hao_ssq", tkw_hao_ssq_plays},     {"tkw_hao_7lc", tkw_hao_7lc_plays},
      {"tkw_hao_sx6x1", tkw_hao_sx6x1_plays}, {"tkw_hao_k3", tkw_hao_k3_plays},
  };
  for (const auto& m : methods) {
    if (m.method == method) return m.plays;
  }
  return {};
}

// Every bet below keys with a key delay of 10 ms and an extra wait a8 of 40 ms.
constexpr std::int64_t delay_ms = 10;
constexpr std::int64_t a8_ms = 40;

struct Bet {
  std::string method = "tkw_hao_3d";
  std::string a1 = "14";
  std::string a2 = "1";
  std::string a3 = "2";
  std::string a4 = "0";
  std::string a5 = "123|456";
  std::string a6 = "10";
  std::string a7 = "0";
  std::string a8 = "40";
  std::string a9 = "0";
  std::string a10 = "7|8";
  std::string a11 = "0";

  std::vector<std::string> args() const { return eleven_args(*this); }
};

// Keys with their pauses: "Enter" is an Enter followed by the 300 ms line wait, "Enter+a8" one
// followed by the wait a8, "Up" pauses the arrow's extra 50 ms on top of the key delay.
std::vector<Stroke> keyed(std::initializer_list<std::string_view> keys) {
  std::vector<Stroke> strokes;
  for (std::string_view key : keys) {
    if (key == "Enter") {
      strokes.push_back({"Enter", delay_ms + 300});
    } else if (key == "Enter+a8") {
      strokes.push_back({"Enter", delay_ms + a8_ms});
    } else if (key == "Up") {
      strokes.push_back({"Up", delay_ms + 50});
    } else {
      strokes.push_back({std::string(key), delay_ms});
    }
  }
  return strokes;
}

// A bet of the given method, game code, play code and parts, with every other argument as in Bet.
struct KeyedBet {
  std::string method;
  std::string a1;
  std::string a2;
  std::string a5;
  std::vector<Stroke> strokes;
};

struct WelfareTest : ::testing::Test {
  WelfareTest() { rig.open_ports(); }

  void expect_keyed(std::span<const KeyedBet> bets) {
    for (const KeyedBet& bet : bets) {
      EXPECT_EQ(call({.method = bet.method, .a1 = bet.a1, .a2 = bet.a2, .a5 = bet.a5}), returned_1);
      EXPECT_EQ(rig.keypad.strokes(), bet.strokes)
          << bet.method << " " << bet.a2 << " a1 " << bet.a1 << " [" << bet.a5 << "]";
    }
  }

  control::Value call(const Bet& bet) {
    rig.keypad.clear();
    return rig.call(bet.method, bet.args());
  }

  Rig rig;
};

TEST_F(WelfareTest, SevenShapesKeyThePartsOnlyWhenTheCodeCheckPasses) {
  const struct {
    EntryShape shape;
    std::string method;
    std::string a1;
    std::string a2;
    std::vector<Stroke> passing;
    std::vector<Stroke> failing;
  } rows[] = {
      {EntryShape::entry_single_block, "tkw_hao_15x5", "13", "1",
       keyed({"F11", "4", "F2", "1", "2", "3", "d", "0", "3", "Enter", "Enter", "Enter"}),
       keyed({"F11", "4", "F2", "d", "0", "3", "Enter", "Enter", "Enter"})},
      {EntryShape::entry_line_per_enter, "tkw_hao_15x5", "13", "3",
       keyed({"F11", "4", "F2", "b", "1", "2", "Enter", "3", "Enter", "0", "3", "Enter", "Enter"}),
       keyed({"F11", "4", "F2", "b", "0", "3", "Enter", "Enter"})},
      {EntryShape::entry_line_multiple_key, "tkw_hao_sx6x1", "17", "1",
       keyed({"F11", "5", "F2", "1", "2", "d", "Up", "0", "3", "Enter", "3", "d", "Up", "0", "3",
              "Enter", "Enter", "Enter"}),
       keyed({"F11", "5", "F2", "Enter", "Enter"})},
      {EntryShape::entry_line_multiple, "tkw_hao_k3", "18", "1",
       keyed({"F11", "6", "F2", "1", "2", "0", "3", "3", "0", "3", "Enter", "Enter"}),
       keyed({"F11", "6", "F2", "Enter", "Enter"})},
      {EntryShape::entry_line_a_multiple, "tkw_hao_3d", "14", "2",
       keyed({"F11", "2", "F2", "1", "2", "a", "0", "3", "3", "a", "0", "3", "Enter", "Enter"}),
       keyed({"F11", "2", "F2", "Enter", "Enter"})},
      {EntryShape::entry_block_then_multiple, "tkw_hao_k3", "18", "4",
       keyed({"F11", "6", "F2", "b", "2", "1", "2", "3", "Enter", "0", "3", "Enter", "Enter"}),
       keyed({"F11", "6", "F2", "b", "2", "Enter", "0", "3", "Enter", "Enter"})},
      {EntryShape::entry_no_numbers, "tkw_hao_k3", "18", "6",
       keyed({"F11", "6", "F2", "b", "4", "0", "3", "Enter", "Enter"}),
       keyed({"F11", "6", "F2", "b", "4", "0", "3", "Enter", "Enter"})},
  };
  for (const auto& row : rows) {
    const std::span<const Play* const> plays = plays_of(row.method);
    const auto found = std::find_if(plays.begin(), plays.end(),
                                    [&](const Play* play) { return play->play_code == row.a2; });
    ASSERT_NE(found, plays.end());
    EXPECT_EQ((*found)->shape, row.shape) << row.method << " " << row.a2;
    const Bet bet{.method = row.method, .a1 = row.a1, .a2 = row.a2, .a3 = "3", .a5 = "12|3"};
    EXPECT_EQ(call(bet), returned_1) << row.method << " " << row.a2;
    EXPECT_EQ(rig.keypad.strokes(), row.passing) << row.method << " " << row.a2;
    EXPECT_TRUE(rig.keypad.well_formed());
    // The game code is exact text: a blank, a leading zero or another game all fail the check.
    for (const std::string& other :
         {std::string("99"), "0" + row.a1, row.a1 + " ", std::string()}) {
      Bet failing = bet;
      failing.a1 = other;
      EXPECT_EQ(call(failing), returned_1);
      EXPECT_EQ(rig.keypad.strokes(), row.failing)
          << row.method << " " << row.a2 << " a1 " << other;
    }
  }
}

TEST_F(WelfareTest, KeySequencesOfExampleBets) {
  const KeyedBet bets[] = {
      {"tkw_hao_15x5", "13", "1", "123|456",
       keyed({"F11", "4", "F2", "1", "2", "3", "4", "5", "6", "d", "0", "2", "Enter", "Enter",
              "Enter"})},
      {"tkw_hao_ssq", "15", "2", "123|456",
       keyed({"F11", "1", "F2", "a", "1", "2", "3", "Enter", "4", "5", "6", "Enter", "0", "2",
              "Enter", "Enter"})},
      {"tkw_hao_7lc", "16", "1", "123|456",
       keyed({"F11", "3", "F2", "1", "2",  "3", "d", "Up",    "0",     "2",    "Enter",
              "4",   "5", "6",  "d", "Up", "0", "2", "Enter", "Enter", "Enter"})},
      {"tkw_hao_k3", "18", "6", "123|456",
       keyed({"F11", "6", "F2", "b", "4", "0", "2", "Enter", "Enter"})},
      {"tkw_hao_15x5", "13", "1", "0102|0304",
       keyed({"F11", "4", "F2", "0", "1", "0", "2", "0", "3", "0", "4", "d", "0", "2", "Enter",
              "Enter", "Enter"})},
      {"tkw_hao_15x5", "13", "3", "01|0203",
       keyed({"F11", "4", "F2", "b", "0", "1", "Enter", "0", "2", "0", "3", "Enter", "0", "2",
              "Enter", "Enter"})},
      {"tkw_hao_ssq", "15", "1", "0102|16",
       keyed({"F11",   "1", "F2", "0", "1",  "0", "2", "d",     "Up",    "0",    "2",
              "Enter", "1", "6",  "d", "Up", "0", "2", "Enter", "Enter", "Enter"})},
      {"tkw_hao_k3", "18", "1", "123|456",
       keyed(
           {"F11", "6", "F2", "1", "2", "3", "0", "2", "4", "5", "6", "0", "2", "Enter", "Enter"})},
      {"tkw_hao_k3", "18", "2", "10",
       keyed({"F11", "6", "F2", "b", "5", "1", "0", "Enter", "0", "2", "Enter", "Enter"})},
      {"tkw_hao_k3", "18", "5", "x|9 9",
       keyed({"F11", "6", "F2", "b", "3", "0", "2", "Enter", "Enter"})},
      {"tkw_hao_3d", "14", "1", "123|456",
       keyed(
           {"F11", "2", "F2", "1", "2", "3", "0", "2", "4", "5", "6", "0", "2", "Enter", "Enter"})},
      {"tkw_hao_3d", "14", "2", "123|456",
       keyed({"F11", "2", "F2", "1", "2", "3", "a", "0", "2", "4", "5", "6", "a", "0", "2", "Enter",
              "Enter"})},
      {"tkw_hao_3d", "14", "5", "123|456",
       keyed({"F11", "2", "F2", "b", "1", "b", "1", "2", "3", "4", "5", "6", "Enter", "0", "2",
              "Enter", "Enter"})},
      {"tkw_hao_3d", "14", "9", "123|456",
       keyed({"F11", "2", "F2", "b", "2", "1", "2", "3", "Enter", "4", "5", "6", "Enter", "0", "2",
              "Enter", "Enter"})},
      {"tkw_hao_3d", "14", "28", "123|456",
       keyed({"F11", "2", "F2", "b", "2", "1", "2", "3", "4", "5", "6", "Enter", "0", "2", "Enter",
              "Enter"})},
      {"tkw_hao_3d", "14", "16", "123|456",
       keyed({"F11", "2", "F2", "b", "4", "1", "2", "3", "4", "5", "6", "Enter", "0", "2", "Enter",
              "Enter"})},
  };
  expect_keyed(bets);
}

// The grid is rebuilt here from its rule: mode digits 1, 3, 4, 0, 2 in blocks of six play codes
// from "3" (code "9" sits between the first two blocks), each block's kinds none, a, b, d, e, f.
TEST_F(WelfareTest, ThreeDGridFollowsItsRule) {
  const std::string modes[] = {"1", "3", "4", "0", "2"};
  const std::string kinds[] = {"", "a", "b", "d", "e", "f"};
  std::vector<std::string> grid_codes;
  for (int m = 0; m < 5; ++m) {
    for (int k = 0; k < 6; ++k) {
      const std::string code = std::to_string(3 + 6 * m + k + (m > 0 ? 1 : 0));
      grid_codes.push_back(code);
      std::vector<Stroke> play_keys = keyed({"b", modes[m]});
      if (!kinds[k].empty()) play_keys.push_back({kinds[k], delay_ms});
      EXPECT_EQ(call({.a2 = code, .a5 = "12|3"}), returned_1);
      EXPECT_EQ(rig.keypad.strokes(),
                joined({keyed({"F11", "2", "F2"}), play_keys,
                        keyed({"1", "2", "3", "Enter", "0", "2", "Enter", "Enter"})}))
          << code;
    }
  }
  std::vector<std::string> outside;
  for (const Play* play : keypad::welfare::tkw_hao_3d_plays) {
    if (std::find(grid_codes.begin(), grid_codes.end(), play->play_code) == grid_codes.end())
      outside.emplace_back(play->play_code);
  }
  EXPECT_EQ(outside, (std::vector<std::string>{"1", "2", "9"}));
}

// Every row keyed through its host method: F11 and the game's menu digit, F2 and the row's play
// keys, then the parts "12" and "3" with the multiple 3 in the row's shape and the closing Enter.
TEST_F(WelfareTest, EachHostMethodKeysEveryRowByPlayCode) {
  using namespace keypad::welfare;
  const std::vector<Stroke> single_block =
      keyed({"1", "2", "3", "d", "0", "3", "Enter", "Enter", "Enter"});
  const std::vector<Stroke> line_per_enter =
      keyed({"1", "2", "Enter", "3", "Enter", "0", "3", "Enter", "Enter"});
  const std::vector<Stroke> line_multiple_key =
      keyed({"1", "2", "d", "Up", "0", "3", "Enter", "3", "d", "Up", "0", "3", "Enter", "Enter",
             "Enter"});
  const std::vector<Stroke> line_multiple =
      keyed({"1", "2", "0", "3", "3", "0", "3", "Enter", "Enter"});
  const std::vector<Stroke> line_a_multiple =
      keyed({"1", "2", "a", "0", "3", "3", "a", "0", "3", "Enter", "Enter"});
  const std::vector<Stroke> block_then_multiple =
      keyed({"1", "2", "3", "Enter", "0", "3", "Enter", "Enter"});
  const std::vector<Stroke> no_numbers = keyed({"0", "3", "Enter", "Enter"});
  const struct {
    std::string method;
    std::string a1;
    std::string menu_digit;
    std::string play_code;
    const Play* routine;
    std::vector<std::string> play_keys;
    const std::vector<Stroke>& shape_keys;
  } rows[] = {
      {"tkw_hao_15x5", "13", "4", "1", &xuan_hao_jsfc_15x5, {}, single_block},
      {"tkw_hao_15x5", "13", "4", "2", &xuan_hao_jsfc_15x5fs, {"a"}, line_per_enter},
      {"tkw_hao_15x5", "13", "4", "3", &xuan_hao_jsfc_15x5dt, {"b"}, line_per_enter},
      {"tkw_hao_sx6x1", "17", "5", "1", &xuan_hao_jsfc_sx6x1, {}, line_multiple_key},
      {"tkw_hao_sx6x1", "17", "5", "2", &xuan_hao_jsfc_sx6x1dxwx, {"b"}, line_per_enter},
      {"tkw_hao_k3", "18", "6", "1", &xuan_hao_jsfc_k3, {}, line_multiple},
      {"tkw_hao_k3", "18", "6", "2", &xuan_hao_jsfc_k3hz, {"b", "5"}, block_then_multiple},
      {"tkw_hao_k3", "18", "6", "3", &xuan_hao_jsfc_k3ebt, {"b", "1"}, block_then_multiple},
      {"tkw_hao_k3", "18", "6", "4", &xuan_hao_jsfc_k3ethfx, {"b", "2"}, block_then_multiple},
      {"tkw_hao_k3", "18", "6", "5", &xuan_hao_jsfc_k3sthtx, {"b", "3"}, no_numbers},
      {"tkw_hao_k3", "18", "6", "6", &xuan_hao_jsfc_k3slhtx, {"b", "4"}, no_numbers},
      {"tkw_hao_ssq", "15", "1", "1", &xuan_hao_jsfc_ssq, {}, line_multiple_key},
      {"tkw_hao_ssq", "15", "1", "2", &xuan_hao_jsfc_ssqfs, {"a"}, line_per_enter},
      {"tkw_hao_ssq", "15", "1", "3", &xuan_hao_jsfc_ssqdt, {"b"}, line_per_enter},
      {"tkw_hao_7lc", "16", "3", "1", &xuan_hao_jsfc_7lc, {}, line_multiple_key},
      {"tkw_hao_7lc", "16", "3", "2", &xuan_hao_jsfc_7lcfs, {"a"}, line_per_enter},
      {"tkw_hao_7lc", "16", "3", "3", &xuan_hao_jsfc_7lcdt, {"b"}, line_per_enter},
      {"tkw_hao_3d", "14", "2", "1", &xuan_hao_jsfc_3d, {}, line_multiple},
      {"tkw_hao_3d", "14", "2", "2", &xuan_hao_jsfc_3dzx, {}, line_a_multiple},
      {"tkw_hao_3d", "14", "2", "3", &xuan_hao_jsfc_3dbdzx, {"b", "1"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "4", &xuan_hao_jsfc_3dbdzs, {"b", "1", "a"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "5", &xuan_hao_jsfc_3dbdzl, {"b", "1", "b"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "6", &xuan_hao_jsfc_3dzhbd, {"b", "1", "d"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "7", &xuan_hao_jsfc_3ddxdbd, {"b", "1", "e"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "8", &xuan_hao_jsfc_3ddxsbd, {"b", "1", "f"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "9", &xuan_hao_jsfc_3dwxds, {"b", "2"}, line_per_enter},
      {"tkw_hao_3d", "14", "2", "10", &xuan_hao_jsfc_3ddxqfs, {"b", "3"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "11", &xuan_hao_jsfc_3dzsqfs, {"b", "3", "a"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "12", &xuan_hao_jsfc_3dzlqfs, {"b", "3", "b"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "13", &xuan_hao_jsfc_3dzhqfs, {"b", "3", "d"}, block_then_multiple},
      {"tkw_hao_3d",
       "14",
       "2",
       "14",
       &xuan_hao_jsfc_3ddxdqfs,
       {"b", "3", "e"},
       block_then_multiple},
      {"tkw_hao_3d",
       "14",
       "2",
       "15",
       &xuan_hao_jsfc_3ddxsqfs,
       {"b", "3", "f"},
       block_then_multiple},
      {"tkw_hao_3d", "14", "2", "16", &xuan_hao_jsfc_3ddtdx, {"b", "4"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "17", &xuan_hao_jsfc_3ddtzs, {"b", "4", "a"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "18", &xuan_hao_jsfc_3ddtzl, {"b", "4", "b"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "19", &xuan_hao_jsfc_3ddtzh, {"b", "4", "d"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "20", &xuan_hao_jsfc_3ddtdxd, {"b", "4", "e"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "21", &xuan_hao_jsfc_3ddtdxs, {"b", "4", "f"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "22", &xuan_hao_jsfc_3ddxqbd1, {"b", "0"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "23", &xuan_hao_jsfc_3dzsbd1, {"b", "0", "a"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "24", &xuan_hao_jsfc_3dzlbd1, {"b", "0", "b"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "25", &xuan_hao_jsfc_3dzhbd1, {"b", "0", "d"}, block_then_multiple},
      {"tkw_hao_3d",
       "14",
       "2",
       "26",
       &xuan_hao_jsfc_3ddxdbd1,
       {"b", "0", "e"},
       block_then_multiple},
      {"tkw_hao_3d",
       "14",
       "2",
       "27",
       &xuan_hao_jsfc_3ddxsbd1,
       {"b", "0", "f"},
       block_then_multiple},
      {"tkw_hao_3d", "14", "2", "28", &xuan_hao_jsfc_3ddxqfs1, {"b", "2"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "29", &xuan_hao_jsfc_3dzsfs1, {"b", "2", "a"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "30", &xuan_hao_jsfc_3dzlfs1, {"b", "2", "b"}, block_then_multiple},
      {"tkw_hao_3d", "14", "2", "31", &xuan_hao_jsfc_3dzhfs1, {"b", "2", "d"}, block_then_multiple},
      {"tkw_hao_3d",
       "14",
       "2",
       "32",
       &xuan_hao_jsfc_3ddxdfs1,
       {"b", "2", "e"},
       block_then_multiple},
      {"tkw_hao_3d",
       "14",
       "2",
       "33",
       &xuan_hao_jsfc_3ddxsfs1,
       {"b", "2", "f"},
       block_then_multiple},
  };
  std::size_t rows_of_method = 0;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    const std::span<const Play* const> plays = plays_of(row.method);
    ASSERT_LT(rows_of_method, plays.size()) << row.method << " " << row.play_code;
    EXPECT_EQ(plays[rows_of_method], row.routine) << row.method << " " << row.play_code;
    const bool last_of_method = i + 1 == std::size(rows) || rows[i + 1].method != row.method;
    if (last_of_method) {
      EXPECT_EQ(rows_of_method + 1, plays.size()) << row.method;
    }
    rows_of_method = last_of_method ? 0 : rows_of_method + 1;

    const Bet bet{.method = row.method, .a1 = row.a1, .a2 = row.play_code, .a3 = "3", .a5 = "12|3"};
    EXPECT_EQ(call(bet), returned_1) << row.method << " " << row.play_code;
    std::vector<std::string> opening = {"F11", row.menu_digit, "F2"};
    opening.insert(opening.end(), row.play_keys.begin(), row.play_keys.end());
    std::vector<Stroke> expected;
    for (const std::string& key : opening)
      expected.push_back({key, delay_ms});
    expected.insert(expected.end(), row.shape_keys.begin(), row.shape_keys.end());
    EXPECT_EQ(rig.keypad.strokes(), expected) << row.method << " " << row.play_code;
    EXPECT_TRUE(rig.keypad.well_formed()) << row.method << " " << row.play_code;
  }
}

TEST_F(WelfareTest, TwoDigitMultiple) {
  const struct {
    std::string a3;
    std::vector<std::string> digits;
  } rows[] = {
      {"0", {"0", "0"}},  {"1", {"0", "1"}},  {"7", {"0", "7"}},
      {"12", {"1", "2"}}, {"99", {"9", "9"}}, {" +9 ", {"0", "9"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(call({.method = "tkw_hao_k3", .a2 = "5", .a3 = row.a3}), returned_1);
    std::vector<std::string> keys{"F11", "6", "F2", "b", "3"};
    keys.insert(keys.end(), row.digits.begin(), row.digits.end());
    keys.insert(keys.end(), {"Enter", "Enter"});
    EXPECT_EQ(rig.keypad.keys(), keys) << row.a3;
  }
}

// A multiple that does not fit two digits fails the call before F11, but only where the shape
// would key the multiple for that bet.
TEST_F(WelfareTest, MultipleOutsideTwoDigitsFailsOnlyWhereItWouldBeKeyed) {
  const struct {
    std::string method;
    std::string a1;
    std::string a2;
    std::string a5;
    std::vector<std::string> a3s;
    std::optional<std::vector<Stroke>> strokes;  // nothing: the call fails with overflow
  } rows[] = {
      {"tkw_hao_k3", "18", "5", "", {"100", "123", "32767", "-1", "-5", "-12", "-32768"}, {}},
      {"tkw_hao_k3", "18", "3", "1", {"100", "-1"}, {}},
      {"tkw_hao_k3", "99", "3", "1", {"100", "-1"}, {}},
      {"tkw_hao_ssq", "99", "2", "1", {"100", "-1"}, {}},
      {"tkw_hao_15x5", "99", "1", "1", {"100"}, {}},
      {"tkw_hao_15x5",
       "13",
       "1",
       "1",
       {"-5", "-32768"},
       keyed({"F11", "4", "F2", "1", "Enter", "Enter"})},
      {"tkw_hao_ssq", "15", "1", "1", {"100"}, {}},
      {"tkw_hao_ssq", "15", "1", "1", {"-12"}, keyed({"F11", "1", "F2", "1", "Enter", "Enter"})},
      {"tkw_hao_ssq", "99", "1", "1", {"100"}, keyed({"F11", "1", "F2", "Enter", "Enter"})},
      {"tkw_hao_ssq", "15", "1", "", {"100"}, keyed({"F11", "1", "F2", "Enter", "Enter"})},
      {"tkw_hao_3d", "14", "1", "1", {"-1", "100"}, {}},
      {"tkw_hao_3d", "14", "2", "", {"-1", "100"}, keyed({"F11", "2", "F2", "Enter", "Enter"})},
      {"tkw_hao_3d", "99", "2", "1", {"-1", "100"}, keyed({"F11", "2", "F2", "Enter", "Enter"})},
  };
  for (const auto& row : rows) {
    for (const std::string& a3 : row.a3s) {
      const Bet bet{.method = row.method, .a1 = row.a1, .a2 = row.a2, .a3 = a3, .a5 = row.a5};
      const std::string context = row.method + " " + row.a2 + " a1 " + row.a1 + " a3 " + a3;
      if (row.strokes) {
        EXPECT_EQ(call(bet), returned_1) << context;
        EXPECT_EQ(rig.keypad.strokes(), *row.strokes) << context;
      } else {
        EXPECT_EQ(error_of([&] { call(bet); }), ErrorKind::overflow) << context;
        EXPECT_TRUE(rig.keypad.keys().empty()) << context;
      }
    }
  }
}

TEST_F(WelfareTest, MultipleOfOneOrLessKeysNoMultipleInTheShapesThatAskAboveOne) {
  for (const std::string a3 : {"1", "0", "-3"}) {
    EXPECT_EQ(call({.method = "tkw_hao_15x5", .a1 = "13", .a3 = a3, .a5 = "01|02"}), returned_1);
    EXPECT_EQ(rig.keypad.strokes(), keyed({"F11", "4", "F2", "0", "1", "0", "2", "Enter", "Enter"}))
        << a3;
    EXPECT_EQ(call({.method = "tkw_hao_7lc", .a1 = "16", .a3 = a3, .a5 = "01|02"}), returned_1);
    EXPECT_EQ(rig.keypad.strokes(), keyed({"F11", "3", "F2", "0", "1", "0", "2", "Enter", "Enter"}))
        << a3;
  }
}

TEST_F(WelfareTest, FifthLineAloneGoesWithoutArrowUp) {
  EXPECT_EQ(call({.method = "tkw_hao_sx6x1", .a1 = "17", .a3 = "3", .a5 = "1|2|3|4|5|6|7"}),
            returned_1);
  std::vector<Stroke> lines = keyed({"F11", "5", "F2"});
  for (const std::string part : {"1", "2", "3", "4", "5", "6", "7"}) {
    lines.push_back({part, delay_ms});
    const std::vector<Stroke> multiple =
        part == "5" ? keyed({"d", "0", "3", "Enter"}) : keyed({"d", "Up", "0", "3", "Enter"});
    lines.insert(lines.end(), multiple.begin(), multiple.end());
  }
  EXPECT_EQ(rig.keypad.strokes(), joined({lines, keyed({"Enter", "Enter"})}));
}

TEST_F(WelfareTest, EveryPartCountsAndUnknownCharactersAreSkipped) {
  const KeyedBet bets[] = {
      {"tkw_hao_15x5", "13", "2", "1||2|",
       keyed({"F11", "4", "F2", "a", "1", "Enter", "Enter", "2", "Enter", "Enter", "0", "2",
              "Enter", "Enter"})},
      {"tkw_hao_3d", "14", "1", "1||2|",
       keyed(
           {"F11", "2", "F2", "1", "0", "2", "0", "2", "2", "0", "2", "0", "2", "Enter", "Enter"})},
      {"tkw_hao_3d", "14", "2", "|1",
       keyed({"F11", "2", "F2", "a", "0", "2", "1", "a", "0", "2", "Enter", "Enter"})},
      {"tkw_hao_ssq", "15", "1", "1|",
       keyed({"F11", "1", "F2", "1", "d", "Up", "0", "2", "Enter", "d", "Up", "0", "2", "Enter",
              "Enter", "Enter"})},
      {"tkw_hao_15x5", "13", "1", "",
       keyed({"F11", "4", "F2", "d", "0", "2", "Enter", "Enter", "Enter"})},
      {"tkw_hao_3d", "14", "1", "", keyed({"F11", "2", "F2", "Enter", "Enter"})},
      {"tkw_hao_3d", "14", "28", "",
       keyed({"F11", "2", "F2", "b", "2", "Enter", "0", "2", "Enter", "Enter"})},
      {"tkw_hao_k3", "", "6", "", keyed({"F11", "6", "F2", "b", "4", "0", "2", "Enter", "Enter"})},
      {"tkw_hao_k3", "18", "2", "01 02,A-C",
       keyed(
           {"F11", "6", "F2", "b", "5", "0", "1", "0", "2", "Enter", "0", "2", "Enter", "Enter"})},
  };
  expect_keyed(bets);
}

TEST_F(WelfareTest, MorePartsThanA16BitCounterEndsTheBetBeforeTheParts) {
  const Bet up_to_the_limit{
      .method = "tkw_hao_15x5", .a1 = "13", .a3 = "1", .a5 = std::string(32766, '|')};
  EXPECT_EQ(call(up_to_the_limit), returned_1);
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"F11", "4", "F2", "Enter", "Enter"}));

  Bet beyond = up_to_the_limit;
  beyond.a5 += "|";
  EXPECT_EQ(call(beyond), returned_0);
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"F11", "4", "F2"}));
}

// Confirmation comes strictly above the threshold and needs both parts of a10; a bet that lacks
// the second ends after the first part's Enter and returns 0.
TEST_F(WelfareTest, ConfirmationShapes) {
  const std::vector<Stroke> entry =
      keyed({"F11", "2", "F2", "b", "1", "5", "Enter", "0", "2", "Enter"});
  const struct {
    std::string a9;
    std::string a11;
    std::string a10;
    control::Value result;
    std::vector<Stroke> after_entry;
  } rows[] = {
      {"5", "5", "7|8", returned_1, keyed({"Enter"})},
      {"5", "5", "", returned_1, keyed({"Enter"})},
      {"5", "4", "7|8", returned_1, keyed({"7", "Enter+a8", "8", "Enter+a8", "Enter"})},
      {"5", "4", "7|8|9", returned_1, keyed({"7", "Enter+a8", "8", "Enter+a8", "Enter"})},
      {"5", "4", "|", returned_1, keyed({"Enter+a8", "Enter+a8", "Enter"})},
      {"5", "4", "78", returned_0, keyed({"7", "8", "Enter+a8"})},
      {"5", "4", "", returned_0, {}},
      {"-5", "-6", "7|8", returned_1, keyed({"7", "Enter+a8", "8", "Enter+a8", "Enter"})},
      {"-6", "-5", "", returned_1, keyed({"Enter"})},
  };
  for (const auto& row : rows) {
    const Bet bet{.a2 = "3", .a5 = "5", .a9 = row.a9, .a10 = row.a10, .a11 = row.a11};
    EXPECT_EQ(call(bet), row.result) << row.a9 << " vs " << row.a11 << " [" << row.a10 << "]";
    EXPECT_EQ(rig.keypad.strokes(), joined({entry, row.after_entry}))
        << row.a9 << " vs " << row.a11 << " [" << row.a10 << "]";
  }
}

TEST_F(WelfareTest, LargeAmountEnterAboveTen) {
  const std::vector<Stroke> bet_keys =
      keyed({"F11", "2", "F2", "b", "1", "5", "Enter", "0", "2", "Enter", "Enter"});
  const struct {
    std::string a9;
    std::vector<Stroke> large_amount;
  } rows[] = {
      {"10", {}},
      {"11", keyed({"Enter+a8"})},
      {"2147483647", keyed({"Enter+a8"})},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(call({.a2 = "3", .a5 = "5", .a9 = row.a9, .a10 = "", .a11 = "2147483647"}),
              returned_1);
    EXPECT_EQ(rig.keypad.strokes(), joined({bet_keys, row.large_amount})) << row.a9;
  }
}

TEST_F(WelfareTest, ConfirmationThenClosingEnterThenLargeAmount) {
  EXPECT_EQ(call({.a2 = "3", .a5 = "5", .a9 = "11", .a10 = "7|8", .a11 = "10"}), returned_1);
  EXPECT_EQ(rig.keypad.strokes(),
            keyed({"F11", "2", "F2", "b", "1", "5", "Enter", "0", "2", "Enter", "7", "Enter+a8",
                   "8", "Enter+a8", "Enter", "Enter+a8"}));
}

keypad::NumberBet engine_bet(std::string a2) {
  keypad::NumberBet bet;
  bet.a1 = "14";
  bet.a2 = std::move(a2);
  bet.a3 = 2;
  bet.a5 = "5";
  bet.a6 = 10;
  bet.a8 = 40;
  bet.a9 = 11;
  bet.a10 = "7|8";
  bet.a11 = 10;
  return bet;
}

const Play& three_d(std::string_view play_code) {
  return *keypad::find_play(keypad::welfare::tkw_hao_3d_plays, play_code);
}

TEST_F(WelfareTest, WithoutInitDoneTheBetEndsAfterTheConfirmation) {
  link::TerminalLink& form = rig.control.form1();
  form.state.init_done = 0;
  EXPECT_TRUE(three_d("3")(form.keypad(), engine_bet("3")));
  EXPECT_EQ(rig.keypad.strokes(), keyed({"F11", "2", "F2", "b", "1", "5", "Enter", "0", "2",
                                         "Enter", "7", "Enter+a8", "8", "Enter+a8"}));
}

TEST_F(WelfareTest, RoutineChecksThePlayCodeAsWellAsTheGameCode) {
  link::TerminalLink& form = rig.control.form1();
  EXPECT_TRUE(three_d("3")(form.keypad(), engine_bet("4")));
  EXPECT_EQ(rig.keypad.keys(),
            (std::vector<std::string>{"F11", "2", "F2", "b", "1", "Enter", "0", "2", "Enter", "7",
                                      "Enter", "8", "Enter", "Enter", "Enter"}));
}

TEST_F(WelfareTest, PlayCodeOutsideTheTableKeysNothingAndConvertsNothing) {
  const struct {
    std::string method;
    std::string a2;
  } rows[] = {
      {"tkw_hao_15x5", "4"}, {"tkw_hao_3d", "34"},   {"tkw_hao_3d", "01"}, {"tkw_hao_ssq", ""},
      {"tkw_hao_7lc", "1 "}, {"tkw_hao_sx6x1", "3"}, {"tkw_hao_k3", "0"},
  };
  for (const auto& row : rows) {
    const std::int64_t start = rig.now_ms();
    const Bet bet{.method = row.method,
                  .a2 = row.a2,
                  .a3 = "x",
                  .a4 = "",
                  .a6 = "99999",
                  .a7 = "2",
                  .a8 = "-",
                  .a9 = "abc",
                  .a11 = "1e99"};
    EXPECT_EQ(call(bet), returned_1) << row.method << " [" << row.a2 << "]";
    EXPECT_EQ(rig.now_ms() - start, 200) << "the settle wait still runs";
  }
  EXPECT_TRUE(rig.serial.wire(keypad_port).writes().empty());
}

// Play code "5" of 3D opens with six keys: F11, 2, F2, b, 1, b. A port that fails on any of them
// fails the call; once they are out, a failing port ends the bet and the call returns 0.
TEST_F(WelfareTest, PortFailureFailsTheCallOnlyWithinTheOpeningKeys) {
  const Bet bet{.a2 = "5", .a5 = "1", .a7 = "1"};
  const std::vector<std::string> all_keys = {"F11", "2",     "F2", "b", "1",     "b",
                                             "1",   "Enter", "0",  "2", "Enter", "Enter"};
  expect_cut_after_each_key(rig, all_keys, 6, returned_0, [&] { return call(bet); });
}

TEST_F(WelfareTest, ArrowDelayOverflowEndsTheBetAtTheFirstArrowUp) {
  EXPECT_EQ(call({.method = "tkw_hao_ssq", .a1 = "15", .a5 = "1|2", .a6 = "32767"}), returned_0);
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"F11", "1", "F2", "1", "d"}));
}

}  // namespace
}  // namespace tkw::testing
