#include "keypad/match/match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"

#include "support/bet_texts.h"
#include "support/rig.h"
#include "support/ticket_script.h"

namespace tkw::testing {
namespace {

// The host's texts of a match bet; by default a single match, multiple 1, small amount.
struct Bet {
  std::string a1 = "11";
  std::string a2 = "01";
  std::string a3 = "1";
  std::string a4 = "1";
  std::string a5 = "3|012|3";
  std::string a6 = "20";
  std::string a7 = "0";
  std::string a8 = "200";
  std::string a9 = "10";
  std::string a10 = "12|34";

  std::vector<std::string> args() const { return ten_args(*this); }
};

// Minus, the terminal game code, and Enter between the two extra waits of 200 ms.
TicketScript opening(std::string_view code) {
  TicketScript s(20);
  s.keys({"-"}).text(code).wait(200).keys({"Enter"}).wait(200);
  return s;
}

// One match: weekday, match number and selection keys, then F1 and Backspace with their waits.
TicketScript& match(TicketScript& s, std::string_view keys) {
  return s.text(keys).wait(300).keys({"F1"}).wait(300).keys({"Backspace"}).wait(300);
}

TicketScript& parlay(TicketScript& s, std::string_view code) {
  return s.keys({"F2"}).wait(300).text(code).keys({"Enter"}).wait(300);
}

struct MatchTest : ::testing::Test {
  MatchTest() { rig.open_ports(); }

  // Calls tkw_hao and checks the result, the strokes and the time they took.
  void expect(const Bet& bet, const TicketScript& script, const control::Value& result) {
    const std::int64_t start = rig.now_ms();
    EXPECT_EQ(rig.call("tkw_hao", bet.args()), result);
    EXPECT_EQ(rig.keypad.strokes(), script.strokes());
    EXPECT_EQ(rig.now_ms() - start, script.duration_ms());
    EXPECT_TRUE(rig.keypad.well_formed());
    rig.keypad.clear();
  }

  Rig rig;
};

TEST_F(MatchTest, TwoMatchParlayWithMultipleAndConfirmation) {
  const Bet bet{.a1 = "11",
                .a2 = "2x1",
                .a3 = "3",
                .a4 = "2",
                .a5 = "3|012|3,1|4|015|0",
                .a9 = "600",
                .a10 = "12|34"};
  TicketScript s = opening("51");
  match(s,
        "30123"
        "1");
  match(s, "40150");
  parlay(s, "02");
  s.keys({"F5"}).wait(300).text("3").keys({"Enter"}).wait(300);
  s.keys({"Enter"}).wait(300);
  s.wait(300).text("1234").wait(300).keys({"Enter"}).wait(300);
  expect(bet, s, returned_1);
}

TEST_F(MatchTest, KeysTheTerminalGameCodeOfEachMatchGame) {
  const struct {
    std::string a1;
    std::string keyed;
  } rows[] = {
      {"11", "51"}, {"12", "54"}, {"13", "53"}, {"14", "52"},
      {"21", "62"}, {"22", "61"}, {"23", "63"}, {"24", "64"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.a1);
    TicketScript s = opening(row.keyed);
    match(s, "30123");
    s.finish(1, false, "");
    expect({.a1 = row.a1}, s, returned_1);
  }
}

TEST_F(MatchTest, GameCodeOutsideTheTableKeysNoCodeAndTheRestAsUsual) {
  for (const std::string a1 : {"16", "19", "29", "31", "0", "-11", "99"}) {
    SCOPED_TRACE(a1);
    TicketScript s = opening("");
    match(s, "30123");
    parlay(s, "03");
    s.finish(2, true, "1234");
    expect({.a1 = a1, .a2 = "3x3", .a3 = "2", .a9 = "500"}, s, returned_1);
  }
}

TEST_F(MatchTest, ParlayStep) {
  const struct {
    std::string a2;
    std::string a4;
    std::string a5;
    std::vector<std::string> matches;  // the keys of each match
    std::optional<std::string> code;   // keyed after F2; nothing: no F2 step
  } rows[] = {
      {"01", "1", "3|012|3", {"30123"}, std::nullopt},
      {"3x3", "3", "1|1|3|2|2|1|3|3|0", {"113", "221", "330"}, "03"},
      {"3x3", "2", "1|1|3|2|2|1", {"113", "221"}, "03"},
      {"2x1", "1", "1|1|3", {"113"}, "02"},
      {"6x57", "1", "1|1|3", {"113"}, "11"},
      {"8x247", "1", "1|1|3", {"113"}, "08"},
      {"1x1", "1", "1|1|3", {"113"}, "00"},
      {"-1", "1", "1|1|3", {"113"}, "00"},
      {"", "1", "1|1|3", {"113"}, "00"},
      {"1", "1", "1|1|3", {"113"}, "00"},
      {"3X3", "1", "1|1|3", {"113"}, "00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.a2 + " with " + row.a4 + " matches");
    TicketScript s = opening("51");
    for (const std::string& keys : row.matches)
      match(s, keys);
    if (row.code) parlay(s, *row.code);
    s.finish(1, false, "");
    expect({.a2 = row.a2, .a4 = row.a4, .a5 = row.a5}, s, returned_1);
  }
}

TEST_F(MatchTest, MatchFields) {
  const struct {
    std::string a4;
    std::string a5;
    std::vector<std::string> matches;
  } rows[] = {
      // Selection codes one after another, with nothing between them.
      {"1", "3|012|33,31", {"30123331"}},
      // An empty selection, or one without keys, keys nothing; F1 and Backspace follow all the
      // same.
      {"1", "3|012|", {"3012"}},
      {"1", "3|012|x,+ ", {"3012"}},
      {"2", "|||4|5|", {"", "45"}},
      // Leading zeros and letters as written.
      {"1", "7|0001|a,b,*,.", {"70001ab*."}},
      // Fields after the last match are not read.
      {"1", "3|012|3|4|015", {"30123"}},
      // No match: nothing of a5 is read.
      {"0", "3|012|3", {}},
      {"0", "", {}},
      {"-3", "3", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.a5 + " with " + row.a4 + " matches");
    TicketScript s = opening("51");
    for (const std::string& keys : row.matches)
      match(s, keys);
    parlay(s, "02");
    s.finish(1, false, "");
    expect({.a2 = "2x1", .a4 = row.a4, .a5 = row.a5}, s, returned_1);
  }
}

TEST_F(MatchTest, TooFewFieldsForTheMatchesKeysNothingAndReturns0) {
  const struct {
    std::string a4;
    std::string a5;
  } rows[] = {
      {"1", ""},
      {"1", "3|012"},
      {"2", "3|012|3|4|015"},
      {"3", "3|012|3|4|015|0"},
      {"32767", "3|012|3"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.a5 + " with " + row.a4 + " matches");
    Bet bet{.a4 = row.a4, .a5 = row.a5, .a7 = "3", .a9 = "600"};
    const std::int64_t start = rig.now_ms();
    EXPECT_EQ(rig.call("tkw_hao", bet.args()), returned_0);
    EXPECT_TRUE(rig.keypad.strokes().empty());
    EXPECT_EQ(rig.now_ms() - start, 300) << "the settle_wait still runs";
  }
}

TEST_F(MatchTest, ClosingKeys) {
  const struct {
    std::string a3;
    std::string a9;
    std::string a10;
    int multiple;
    bool confirm;
    std::string a10_keys;
  } rows[] = {
      // The multiple step only above 1, keyed without leading zeros.
      {"1", "10", "12|34", 1, false, ""},
      {"0", "10", "12|34", 1, false, ""},
      {"-5", "10", "12|34", 1, false, ""},
      {"2", "10", "12|34", 2, false, ""},
      {"007", "10", "12|34", 7, false, ""},
      {"100", "10", "12|34", 100, false, ""},
      {"32767", "10", "12|34", 32767, false, ""},
      // The confirmation from an amount of 500 on.
      {"1", "499", "12|34", 1, false, ""},
      {"1", "500", "12|34", 1, true, "1234"},
      {"1", "501", "12|34", 1, true, "1234"},
      {"1", "-600", "12|34", 1, false, ""},
      {"1", "2147483647", "12|34", 1, true, "1234"},
      {"3", "500", "12|34", 3, true, "1234"},
      // Every keyable character of a10; an empty a10 keeps the waits and the Enter.
      {"1", "500", "", 1, true, ""},
      {"1", "500", "a|b|c", 1, true, "abc"},
      {"1", "500", "12|34|56", 1, true, "123456"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("a3 " + row.a3 + ", a9 " + row.a9 + ", a10 " + row.a10);
    TicketScript s = opening("51");
    match(s, "30123");
    s.finish(row.multiple, row.confirm, row.a10_keys);
    expect({.a3 = row.a3, .a9 = row.a9, .a10 = row.a10}, s, returned_1);
  }
}

TEST_F(MatchTest, ExtraWaitAndKeyDelay) {
  const Bet bet{.a6 = "0", .a8 = "0"};
  TicketScript s(0);
  s.keys({"-"}).text("51").keys({"Enter"});
  s.text("30123").wait(300).keys({"F1"}).wait(300).keys({"Backspace"}).wait(300);
  s.finish(1, false, "");
  expect(bet, s, returned_1);

  // A negative wait pauses nothing.
  TicketScript t(0);
  t.keys({"-"}).text("51").keys({"Enter"});
  t.text("30123").wait(300).keys({"F1"}).wait(300).keys({"Backspace"}).wait(300);
  t.finish(1, false, "");
  expect({.a6 = "0", .a8 = "-100"}, t, returned_1);
}

TEST_F(MatchTest, ErrorTrapEndsTheTicketAndTheMethodReturns0AfterItsSettleWait) {
  // The port fails at the F1 of the first match, after nine keys of three bytes each.
  rig.serial.wire(keypad_port).bytes_before_failure = 3 * 9;
  TicketScript s = opening("51");
  s.text("30123").wait(300).wait(200);  // the last key's pause runs on into the settle_wait
  const std::int64_t start = rig.now_ms();
  EXPECT_EQ(rig.call("tkw_hao", Bet{.a7 = "2"}.args()), returned_0);
  EXPECT_EQ(rig.keypad.strokes(), s.strokes());
  EXPECT_EQ(rig.now_ms() - start, s.duration_ms());
}

TEST_F(MatchTest, OverlongConfirmationTextEndsAtTheTrapAfterTheClosingEnter) {
  const Bet bet{.a9 = "500", .a10 = std::string(32768, '1')};
  TicketScript s = opening("51");
  match(s, "30123");
  s.keys({"Enter"}).wait(300).wait(300);
  expect(bet, s, returned_0);
}

TEST_F(MatchTest, BadArgumentsFailTheCallBeforeAnyKey) {
  const Bet bets[] = {{.a1 = "x"}, {.a3 = "40000"}, {.a4 = "1.5e"},
                      {.a6 = ""},  {.a8 = "abc"},   {.a9 = "3000000000"}};
  for (const Bet& bet : bets) {
    EXPECT_THROW(rig.call("tkw_hao", bet.args()), Error);
    EXPECT_TRUE(rig.keypad.strokes().empty());
  }
}

TEST_F(MatchTest, RoutineDirectly) {
  keypad::MatchBet bet;
  bet.a1 = 22;
  bet.a2 = "01";
  bet.a3 = 1;
  bet.a4 = 1;
  bet.a5 = "5|301|1,2";
  bet.a6 = 20;
  bet.a8 = 200;
  bet.a9 = 0;
  rig.control.form1().state.arrow_extra_delay = 50;
  EXPECT_TRUE(keypad::match::xuan_hao(rig.control.form1().keypad(), bet));
  TicketScript s = opening("61");
  match(s, "530112");
  s.finish(1, false, "");
  EXPECT_EQ(rig.keypad.strokes(), s.strokes());
}

}  // namespace
}  // namespace tkw::testing
