/*
 * Drives tkw_hao_11x5 through a Rig with opened ports and compares the keypad strokes, with their
 * pauses, against expected sequences. The play code a2 picks a routine from tkw_hao_11x5_plays,
 * which keys a menu and then keys the parts of a5 only when a1 is exactly "19". After that come
 * the multiple step, a confirmation when the amount a9 is above the threshold a11, and a closing
 * Enter. Helpers build strokes from key names with the 10 ms delay, and each table test clears the
 * shared keypad between rows. Other tests cover overflowing arguments, closed or failing ports and
 * the settle wait.
 */
#include "keypad/jstc/jstc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "support/bet_texts.h"
#include "support/errors.h"
#include "support/keypad_cuts.h"
#include "support/rig.h"

namespace tkw::testing {
namespace {

// A key delay of 10 ms: every key pauses 10 ms, arrow Down 60 ms (the arrows' extra 50 on top).
constexpr std::int64_t delay_ms = 10;

// The host's texts of one bet. a6 is the key delay (10, as delay_ms), a8 is the extra pause of the
// confirmation Enter, a9 is the amount and a11 is the threshold. With these defaults there is no
// multiple step and no confirmation, since 0 is not above 0.
struct Bet {
  std::string a1 = "19";
  std::string a2 = "1";
  std::string a3 = "1";
  std::string a4 = "1";
  std::string a5{};
  std::string a6 = "10";
  std::string a7 = "0";
  std::string a8 = "40";
  std::string a9 = "0";
  // Only the first part, "88", is keyed as confirmation, as the confirmation strokes below show.
  std::string a10 = "88|99";
  std::string a11 = "0";

  // eleven_args puts the fields into interface order for the call.
  std::vector<std::string> args() const { return eleven_args(*this); }
};

// Keys that pause only their key delay; "Down" pauses the arrow's.
std::vector<Stroke> typed(const std::vector<std::string>& keys) {
  std::vector<Stroke> strokes;
  for (const std::string& key : keys)
    strokes.push_back({key, key == "Down" ? delay_ms + 50 : delay_ms});
  return strokes;
}

// Both the multiple step's Enter and the closing Enter pause 300 ms beyond the key delay, 310 ms
// in all.
const std::vector<Stroke> closing_enter{{"Enter", delay_ms + 300}};
// The confirmation step of a bet whose amount is above its threshold, with a10 "88|99", a8 40.
const std::vector<Stroke> confirmation{{"8", delay_ms}, {"8", delay_ms}, {"Enter", delay_ms + 40}};
// The menu of play code 1, which is the default a2.
const std::vector<Stroke> play_1_menu = typed({"F2", "0", "1"});

struct JstcTest : ::testing::Test {
  // The ports open here so every call reaches the keypad; the closed-port case builds its own Rig.
  JstcTest() { rig.open_ports(); }

  control::Value call(const Bet& bet) { return rig.call("tkw_hao_11x5", bet.args()); }

  Rig rig;
};

TEST_F(JstcTest, FieldPlayWithMultipleKeysMenuFieldsMultipleAndClosingEnter) {
  // a9 equals a11 (10), so there is no confirmation, and a3 of 5 adds F5, 0, 5 and its Enter after
  // the numbers. Play 21 is a field play, so the two parts of a5 are split by Down.
  const Bet bet{.a2 = "21", .a3 = "5", .a4 = "3", .a5 = "03|0508", .a9 = "10", .a11 = "10"};
  EXPECT_EQ(call(bet), returned_1);
  EXPECT_EQ(rig.keypad.strokes(), (std::vector<Stroke>{
                                      {"F2", 10},
                                      {"1", 10},
                                      {"0", 10},
                                      {"F1", 10},
                                      {"F1", 10},
                                      {"0", 10},
                                      {"3", 10},
                                      {"Down", 60},
                                      {"0", 10},
                                      {"5", 10},
                                      {"0", 10},
                                      {"8", 10},
                                      {"F5", 10},
                                      {"0", 10},
                                      {"5", 10},
                                      {"Enter", 310},
                                      {"Enter", 310},
                                  }));
  EXPECT_TRUE(rig.keypad.well_formed());
}

TEST_F(JstcTest, EveryPlayCodeOpensItsMenuAndKeysThePartsInItsMode) {
  using namespace keypad::jstc;
  const struct {
    std::string play_code;
    const Play* routine;
    std::vector<std::string> menu;
    bool fields;
  } rows[] = {
      {"1", &xuan_hao_jstc_11x5r1, {"F2", "0", "1"}, false},
      {"2", &xuan_hao_jstc_11x5r2, {"F2", "0", "2"}, false},
      {"3", &xuan_hao_jstc_11x5r2dt, {"F2", "0", "2", "F1"}, true},
      {"4", &xuan_hao_jstc_11x5r3, {"F2", "0", "3"}, false},
      {"5", &xuan_hao_jstc_11x5r3dt, {"F2", "0", "3", "F1"}, true},
      {"6", &xuan_hao_jstc_11x5r4, {"F2", "0", "4"}, false},
      {"7", &xuan_hao_jstc_11x5r4dt, {"F2", "0", "4", "F1"}, true},
      {"8", &xuan_hao_jstc_11x5r5, {"F2", "0", "5"}, false},
      {"9", &xuan_hao_jstc_11x5r5dt, {"F2", "0", "5", "F1"}, true},
      {"10", &xuan_hao_jstc_11x5r6, {"F2", "0", "6"}, false},
      {"11", &xuan_hao_jstc_11x5r6dt, {"F2", "0", "6", "F1"}, true},
      {"12", &xuan_hao_jstc_11x5r7, {"F2", "0", "7"}, false},
      {"13", &xuan_hao_jstc_11x5r7dt, {"F2", "0", "7", "F1"}, true},
      {"14", &xuan_hao_jstc_11x5r8, {"F2", "0", "8"}, false},
      {"15", &xuan_hao_jstc_11x5q2zds, {"F2", "0", "9"}, false},
      {"16", &xuan_hao_jstc_11x5q2zdt, {"F2", "0", "9", "F1"}, true},
      {"17", &xuan_hao_jstc_11x5q2zhz, {"F2", "0", "9", "F1", "F1"}, false},
      {"18", &xuan_hao_jstc_11x5q2zkd, {"F2", "0", "9", "F1", "F1", "F1"}, false},
      {"19", &xuan_hao_jstc_11x5q2zhids, {"F2", "1", "0"}, false},
      {"20", &xuan_hao_jstc_11x5q2zhifs, {"F2", "1", "0", "F1"}, false},
      {"21", &xuan_hao_jstc_11x5q2zhidwfs, {"F2", "1", "0", "F1", "F1"}, true},
      {"22", &xuan_hao_jstc_11x5q2zhihz, {"F2", "1", "0", "F1", "F1", "F1"}, false},
      {"23", &xuan_hao_jstc_11x5q2zhikd, {"F2", "1", "0", "F1", "F1", "F1", "F1"}, false},
      {"24", &xuan_hao_jstc_11x5q3zds, {"F2", "1", "1"}, false},
      {"25", &xuan_hao_jstc_11x5q3zdt, {"F2", "1", "1", "F1"}, true},
      {"26", &xuan_hao_jstc_11x5q3zhz, {"F2", "1", "1", "F1", "F1"}, false},
      {"27", &xuan_hao_jstc_11x5q3zkd, {"F2", "1", "1", "F1", "F1", "F1"}, false},
      {"28", &xuan_hao_jstc_11x5q3zhids, {"F2", "1", "2"}, false},
      {"29", &xuan_hao_jstc_11x5q3zhifs, {"F2", "1", "2", "F1"}, false},
      {"30", &xuan_hao_jstc_11x5q3zhidwfs, {"F2", "1", "2", "F1", "F1"}, true},
      {"31", &xuan_hao_jstc_11x5q3zhihz, {"F2", "1", "2", "F1", "F1", "F1"}, false},
      {"32", &xuan_hao_jstc_11x5q3zhikd, {"F2", "1", "2", "F1", "F1", "F1", "F1"}, false},
  };
  // The play table holds 32 routines in play-code order, so row i must match entry i.
  ASSERT_EQ(std::size(tkw_hao_11x5_plays), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    EXPECT_EQ(tkw_hao_11x5_plays[i]->play_code, row.play_code);
    EXPECT_EQ(tkw_hao_11x5_plays[i], row.routine) << row.play_code;
    // The fixture's rig is shared, so the strokes are cleared before each row.
    rig.keypad.clear();
    // The defaults keep the closing keys to one Enter: multiple 1, and amount 0, which is not
    // above the threshold 0.
    EXPECT_EQ(call({.a2 = row.play_code, .a5 = "1|23"}), returned_1);
    const std::vector<Stroke> numbers =
        row.fields ? typed({"1", "Down", "2", "3"}) : typed({"1", "2", "3"});
    EXPECT_EQ(rig.keypad.strokes(), joined({typed(row.menu), numbers, closing_enter}))
        << row.play_code;
  }
}

TEST_F(JstcTest, EmptyAndTrailingPartsKeepTheirFields) {
  const struct {
    std::string play_code;
    std::string a5{};
    std::vector<std::string> numbers;
  } rows[] = {
      {"3", "|0508", {"Down", "0", "5", "0", "8"}},
      {"3", "03|", {"0", "3", "Down"}},
      {"3", "||7", {"Down", "Down", "7"}},
      {"3", "", {}},
      {"1", "01|02|03", {"0", "1", "0", "2", "0", "3"}},
      {"1", "01|", {"0", "1"}},
      {"1", "|", {}},
      {"1", "0 1,x|d", {"0", "1", "d"}},
  };
  for (const auto& row : rows) {
    rig.keypad.clear();
    // A field play keys one Down per "|", even around empty parts, so "03|" ends in Down; an empty
    // a5 keys none. A plain play drops the separators, and "0 1,x|d" keys only 0, 1 and d.
    EXPECT_EQ(call({.a2 = row.play_code, .a5 = row.a5}), returned_1);
    const std::vector<std::string> menu = row.play_code == "3"
                                              ? std::vector<std::string>{"F2", "0", "2", "F1"}
                                              : std::vector<std::string>{"F2", "0", "1"};
    EXPECT_EQ(rig.keypad.strokes(), joined({typed(menu), typed(row.numbers), closing_enter}))
        << row.play_code << " " << row.a5;
  }
}

TEST_F(JstcTest, MultipleStepOnlyAboveOneAndAlwaysTwoDigits) {
  const struct {
    std::string a3;
    std::vector<Stroke> step;
  } rows[] = {
      {"1", {}},
      {"0", {}},
      {"-7", {}},
      {"2", {{"F5", 10}, {"0", 10}, {"2", 10}, {"Enter", 310}}},
      {"12", {{"F5", 10}, {"1", 10}, {"2", 10}, {"Enter", 310}}},
      {"99", {{"F5", 10}, {"9", 10}, {"9", 10}, {"Enter", 310}}},
  };
  for (const auto& row : rows) {
    rig.keypad.clear();
    // A multiple of 1 or less keys no step, and 2 is keyed as "02" with its leading zero.
    EXPECT_EQ(call({.a3 = row.a3}), returned_1);
    EXPECT_EQ(rig.keypad.strokes(), joined({play_1_menu, row.step, closing_enter})) << row.a3;
  }
}

TEST_F(JstcTest, MultipleAboveTwoDigitsFailsTheCallBeforeAnyKey) {
  for (const std::string a1 : {"19", "20"}) {
    for (const std::string a3 : {"100", "123", "32767"}) {
      // Even with the unserved game code "20", a multiple of three or more digits overflows before
      // any key is written.
      EXPECT_EQ(error_of([&] { call({.a1 = a1, .a3 = a3, .a5 = "01"}); }), ErrorKind::overflow)
          << a1 << " " << a3;
    }
  }
  // No byte reached the keypad port across all six calls.
  EXPECT_TRUE(rig.serial.wire(keypad_port).writes().empty());
}

TEST_F(JstcTest, ConfirmationOnlyStrictlyAboveTheThreshold) {
  const struct {
    std::string a9;
    std::string a11;
    bool confirms;
  } rows[] = {
      {"500", "500", false},
      {"499", "500", false},
      {"501", "500", true},
      {"-5", "-6", true},
      {"2147483647", "-2147483648", true},
      {"-2147483648", "2147483647", false},
  };
  for (const auto& row : rows) {
    rig.keypad.clear();
    // The comparison is strict and works over the full 32-bit range: 500 against 500 keys nothing,
    // while 2147483647 against -2147483648 confirms.
    EXPECT_EQ(call({.a9 = row.a9, .a11 = row.a11}), returned_1);
    const std::vector<Stroke> confirm = row.confirms ? confirmation : std::vector<Stroke>{};
    EXPECT_EQ(rig.keypad.strokes(), joined({play_1_menu, confirm, closing_enter}))
        << row.a9 << " vs " << row.a11;
  }
}

TEST_F(JstcTest, ConfirmationKeysOnlyTheFirstPart) {
  const struct {
    std::string a10;
    std::vector<std::string> keys;
  } rows[] = {
      {"12|34", {"1", "2"}}, {"5a", {"5", "a"}}, {"7|", {"7"}}, {"|34", {}}, {"1|2|3", {"1"}},
  };
  for (const auto& row : rows) {
    rig.keypad.clear();
    // a9 of 2 is above a11 of 1, so the first part of a10 is keyed and its Enter pauses a8 (250
    // ms) beyond the key delay. "|34" keys only that Enter, because its first part is empty.
    EXPECT_EQ(call({.a8 = "250", .a9 = "2", .a10 = row.a10, .a11 = "1"}), returned_1);
    EXPECT_EQ(rig.keypad.strokes(),
              joined({play_1_menu, typed(row.keys), {{"Enter", delay_ms + 250}}, closing_enter}))
        << row.a10;
  }
}

TEST_F(JstcTest, MissingConfirmationEndsTheTicketAndReturnsZeroAfterTheSettleWait) {
  // An empty a10, with a9 of 2 above a11 of 1, leaves no confirmation to key, so the ticket ends
  // after the multiple step and returns 0. The settle wait of a7 = 3 (300 ms) runs on in that last
  // Enter's pause: 310 plus 300.
  const Bet bet{.a3 = "2", .a5 = "05", .a7 = "3", .a9 = "2", .a10 = "", .a11 = "1"};
  EXPECT_EQ(call(bet), returned_0);
  EXPECT_EQ(rig.keypad.strokes(),
            joined({play_1_menu, typed({"0", "5", "F5", "0", "2"}), {{"Enter", 310 + 300}}}));
}

TEST_F(JstcTest, OtherGameCodeKeysMenuAndClosingStepsButNoNumbers) {
  // The game code must be exactly "19". A leading zero, a trailing blank or an empty text keys no
  // numbers, yet the menu, the multiple, the confirmation (1 above 0) and the closing Enter still
  // follow.
  for (const std::string a1 : {"20", "019", "19 ", ""}) {
    rig.keypad.clear();
    EXPECT_EQ(call({.a1 = a1, .a2 = "3", .a3 = "4", .a5 = "01|02", .a9 = "1"}), returned_1);
    EXPECT_EQ(rig.keypad.strokes(), joined({typed({"F2", "0", "2", "F1"}),
                                            typed({"F5", "0", "4"}),
                                            {{"Enter", 310}},
                                            confirmation,
                                            closing_enter}))
        << "[" << a1 << "]";
  }
}

TEST_F(JstcTest, PlayCodeOutsideTheTableKeysNothingAndConvertsNothing) {
  for (const std::string a2 : {"33", "01", "0", "", "1 "}) {
    const std::int64_t start = rig.now_ms();
    // a3 of 100 and a9 of "abc" would fail if they were converted, so a result of 1 shows that an
    // unknown play code converts nothing.
    EXPECT_EQ(call({.a2 = a2, .a3 = "100", .a5 = "01", .a7 = "2", .a9 = "abc"}), returned_1)
        << "[" << a2 << "]";
    EXPECT_EQ(rig.now_ms() - start, 200) << "the settle wait still runs";
  }
  EXPECT_TRUE(rig.serial.wire(keypad_port).writes().empty());
}

// The play "21" opens with five keys: F2, 1, 0, F1, F1. A port that fails on any of them fails the
// call; once they are out, a failing port ends the ticket and the call returns 0.
TEST_F(JstcTest, PortFailureFailsTheCallOnlyWithinTheMenuKeys) {
  // Seventeen keys in all; the last two Enters belong to the multiple step and to the closing
  // step.
  const Bet bet{.a2 = "21", .a3 = "5", .a5 = "03|0508", .a7 = "1"};
  const std::vector<std::string> all_keys = {"F2", "1", "0", "F1", "F1", "0", "3",     "Down", "0",
                                             "5",  "0", "8", "F5", "0",  "5", "Enter", "Enter"};
  expect_cut_after_each_key(rig, all_keys, 5, returned_0, [&] { return call(bet); });
}

TEST(JstcClosedPort, ClosedKeypadPortFailsTheCall) {
  Rig rig;
  // open_ports is never called here, so the keypad port is closed and the call fails rather than
  // returning 0.
  EXPECT_EQ(error_of([&] { rig.call("tkw_hao_11x5", Bet{.a5 = "01"}.args()); }),
            ErrorKind::port_not_open);
}

TEST_F(JstcTest, ArrowDelayOverflowAfterTheMenuEndsTheTicket) {
  // A key delay of 32767 lets the menu and the first number be keyed, but the Down's pause of
  // 32767 plus 50 overflows. Because this happens past the menu, it ends the ticket with 0 instead
  // of failing the call.
  EXPECT_EQ(call({.a2 = "3", .a5 = "1|2", .a6 = "32767"}), returned_0);
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"F2", "0", "2", "F1", "1"}));
}

}  // namespace
}  // namespace tkw::testing
