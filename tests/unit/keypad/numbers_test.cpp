#include "keypad/numbers/numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "support/bet_texts.h"
#include "support/rig.h"
#include "support/ticket_script.h"

namespace tkw::testing {
namespace {

// The host's texts of a number bet; a7 "0" so that a ticket ends with its last key's pause.
struct Bet {
  std::string a1 = "01";
  std::string a2 = "1";
  std::string a3 = "1";
  std::string a4 = "1";
  std::string a5 = "1|2|3";
  std::string a6 = "10";
  std::string a7 = "0";
  std::string a8 = "999";  // read by none of these routines
  std::string a9 = "10";
  std::string a10 = "12|34";
  std::string a11 = "500";

  std::vector<std::string> eleven() const { return eleven_args(*this); }
  // tkw_hao_ctzc ends after a8.
  std::vector<std::string> ten() const { return ten_args(*this); }
};

struct NumbersTest : ::testing::Test {
  NumbersTest() { rig.open_ports(); }

  control::Value call(std::string_view method, const Bet& bet) {
    return rig.call(method, method == "tkw_hao_ctzc" ? bet.ten() : bet.eleven());
  }

  // Calls the method and checks the result, the strokes and the time they took.
  void expect(std::string_view method, const Bet& bet, const TicketScript& script,
              const control::Value& result = returned_1) {
    const std::int64_t start = rig.now_ms();
    EXPECT_EQ(call(method, bet), result);
    EXPECT_EQ(rig.keypad.strokes(), script.strokes());
    EXPECT_EQ(rig.now_ms() - start, script.duration_ms());
    EXPECT_TRUE(rig.keypad.well_formed());
    rig.keypad.clear();
  }

  Rig rig;
};

TicketScript plus_step(TicketScript s) {
  return s.wait(150).keys({"+"}).wait(150);
}

TEST_F(NumbersTest, SuperLottoPlay4Example) {
  Bet bet{.a1 = "03", .a2 = "4", .a4 = "1", .a5 = "0102030405|0|0607", .a9 = "10"};
  TicketScript pass(10);
  pass.text("0102030405").keys({"Down", "Down"}).text("0607");

  TicketScript once(10);
  once.repeat(pass).wait(150).keys({"+"}).wait(150).finish(1, false, "");
  expect("tkw_hao_dlt", bet, once);

  bet.a4 = "2";
  TicketScript twice(10);
  twice.repeat(pass).repeat(pass).wait(150).keys({"+"}).wait(150).finish(1, false, "");
  expect("tkw_hao_dlt", bet, twice);
}

// What one pass of the parts "1|0|23" keys in each mode.
enum class Keyed { nothing, plain, fields, fields_skip_0 };

TicketScript pass_of_1_0_23(Keyed keyed) {
  TicketScript s(10);
  switch (keyed) {
    case Keyed::nothing:
      break;
    case Keyed::plain:
      s.text("1023");
      break;
    case Keyed::fields:
      s.text("1").keys({"Down"}).text("0").keys({"Down"}).text("23");
      break;
    case Keyed::fields_skip_0:
      s.text("1").keys({"Down", "Down"}).text("23");
      break;
  }
  return s;
}

TEST_F(NumbersTest, PlayTable) {
  using enum Keyed;
  const struct {
    std::string method;
    std::string a1;
    std::string a2;
    Keyed keyed;
    bool plus;
  } rows[] = {
      {"tkw_hao_ctzc", "31", "1", plain, false},
      {"tkw_hao_ctzc", "33", "1", plain, false},
      {"tkw_hao_ctzc", "34", "1", plain, false},
      {"tkw_hao_ctzc", "32", "1", plain, false},
      {"tkw_hao_ctzc", "31", "2", plain, false},
      {"tkw_hao_ctzc", "35", "2", plain, false},
      {"tkw_hao_ctzc", "0", "2", plain, false},
      {"tkw_hao_ctzc", "35", "1", nothing, false},
      {"tkw_hao_ctzc", "031", "1", plain, false},  // a number: 031 is 31
      {"tkw_hao_ctzc", "31", "3", nothing, false},
      {"tkw_hao_ctzc", "31", "01", nothing, false},
      {"tkw_hao_dlt", "03", "1", plain, false},
      {"tkw_hao_dlt", "03", "2", fields_skip_0, false},
      {"tkw_hao_dlt", "03", "3", plain, true},
      {"tkw_hao_dlt", "03", "4", fields_skip_0, true},
      {"tkw_hao_dlt", "3", "1", nothing, false},
      {"tkw_hao_dlt", "3", "3", nothing, false},
      {"tkw_hao_dlt", "3", "4", nothing, true},
      {"tkw_hao_dlt", "", "4", nothing, true},
      {"tkw_hao_dlt", "03", "5", nothing, false},
      {"tkw_hao_dlt", "03", "04", nothing, false},
      {"tkw_hao_36x7", "03", "2", fields_skip_0, false},
      {"tkw_hao_36x7", "07", "1", nothing, false},
      {"tkw_hao_36x7", "07", "4", nothing, true},
      {"tkw_hao_22x5", "03", "3", plain, true},
      {"tkw_hao_p3", "01", "1", plain, false},
      {"tkw_hao_p3", "01", "3", plain, false},
      {"tkw_hao_p3", "01", "2", fields, false},
      {"tkw_hao_p3", "01", "03", fields, false},
      {"tkw_hao_p3", "01", "04", fields, false},
      {"tkw_hao_p3", "01", "05", fields, false},
      {"tkw_hao_p3", "01", "06", fields, false},
      {"tkw_hao_p3", "01", "07", fields, false},
      {"tkw_hao_p3", "01", "08", fields, false},
      {"tkw_hao_p3", "01", "09", fields, false},
      {"tkw_hao_p3", "01", "10", fields, false},
      {"tkw_hao_p3", "01", "11", fields, false},
      {"tkw_hao_p3", "01", "12", fields, false},
      {"tkw_hao_p3", "01", "13", fields, false},
      {"tkw_hao_p3", "01", "01", nothing, false},
      {"tkw_hao_p3", "01", "02", nothing, false},
      {"tkw_hao_p3", "01", "14", nothing, false},
      {"tkw_hao_p3", "01", "", nothing, false},
      {"tkw_hao_p3", "01", "1 3", nothing, false},
      {"tkw_hao_p3", "1", "1", nothing, false},
      {"tkw_hao_p3", "0101", "1", nothing, false},
      {"tkw_hao_p5", "0101", "1", plain, false},
      {"tkw_hao_p5", "0101", "2", fields, false},
      {"tkw_hao_p5", "0101", "3", nothing, false},
      {"tkw_hao_p5", "01", "1", nothing, false},
      {"tkw_hao_p7", "06", "1", plain, false},
      {"tkw_hao_p7", "06", "2", fields, false},
      {"tkw_hao_p7", "6", "2", nothing, false},
      {"tkw_hao_31x7", "20", "1", plain, false},
      {"tkw_hao_31x7", "20", "2", fields_skip_0, false},
      {"tkw_hao_31x7", "20", "3", nothing, false},
      {"tkw_hao_31x7", "03", "2", nothing, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method + " a1 " + row.a1 + " a2 " + row.a2);
    TicketScript s = pass_of_1_0_23(row.keyed);
    if (row.plus) s = plus_step(s);
    s.finish(1, false, "");
    expect(row.method, {.a1 = row.a1, .a2 = row.a2, .a5 = "1|0|23"}, s);
  }
}

TEST_F(NumbersTest, RepetitionKeysTheWholeBetA4Times) {
  const struct {
    std::string a4;
    int passes;
  } rows[] = {{"0", 0}, {"-2", 0}, {"1", 1}, {"3", 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.a4);
    for (const Keyed keyed : {Keyed::plain, Keyed::fields, Keyed::fields_skip_0}) {
      const std::string a2 = keyed == Keyed::plain ? "1" : "2";
      const std::string method = keyed == Keyed::fields ? "tkw_hao_p5" : "tkw_hao_31x7";
      const std::string a1 = keyed == Keyed::fields ? "0101" : "20";
      TicketScript s(10);
      for (int i = 0; i < row.passes; ++i)
        s.repeat(pass_of_1_0_23(keyed));
      s.finish(1, false, "");
      expect(method, {.a1 = a1, .a2 = a2, .a4 = row.a4, .a5 = "1|0|23"}, s);
    }
  }
}

TEST_F(NumbersTest, PlusStepComesOnceAfterAllPasses) {
  const struct {
    std::string a1;
    std::string a2;
    std::string a4;
    std::string numbers;  // keys of one pass of "12|0|3"
    int passes;
    bool plus;
  } rows[] = {
      {"03", "3", "2", "1203", 2, true}, {"03", "3", "0", "", 0, true},
      {"3", "3", "2", "", 0, false},     {"03", "4", "0", "", 0, true},
      {"3", "4", "2", "", 0, true},      {"03", "1", "2", "1203", 2, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.a1 + " play " + row.a2 + " times " + row.a4);
    TicketScript s(10);
    for (int i = 0; i < row.passes; ++i)
      s.text(row.numbers);
    if (row.plus) s = plus_step(s);
    s.finish(1, false, "");
    expect("tkw_hao_dlt", {.a1 = row.a1, .a2 = row.a2, .a4 = row.a4, .a5 = "12|0|3"}, s);
  }
}

TEST_F(NumbersTest, FieldsModeParts) {
  const struct {
    std::string method;
    std::string a1;
    std::string a5;
    std::vector<std::string> keys;
  } rows[] = {
      // One part: no arrow.
      {"tkw_hao_dlt", "03", "0102", {"0", "1", "0", "2"}},
      // Only the exact text "0" is skipped.
      {"tkw_hao_dlt", "03", "00|0|0 | 0", {"0", "0", "Down", "Down", "0", "Down", "0"}},
      {"tkw_hao_31x7", "20", "0", {}},
      {"tkw_hao_31x7", "20", "0|0", {"Down"}},
      // Pick 3, Pick 5 and 7-star key "0".
      {"tkw_hao_p3", "01", "0|0", {"0", "Down", "0"}},
      {"tkw_hao_p7", "06", "0", {"0"}},
      // Empty parts key nothing; their arrow is pressed unless they are the last part.
      {"tkw_hao_p5", "0101", "1||2", {"1", "Down", "Down", "2"}},
      {"tkw_hao_p5", "0101", "1|", {"1", "Down"}},
      {"tkw_hao_p5", "0101", "|1", {"Down", "1"}},
      {"tkw_hao_p5", "0101", "|", {"Down"}},
      {"tkw_hao_p5", "0101", "", {}},
      // Characters without a key key nothing.
      {"tkw_hao_p5", "0101", "1,2|a+ b", {"1", "2", "Down", "a", "b"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method + " " + row.a5);
    TicketScript s(10);
    for (const std::string& key : row.keys)
      s.keys({key});
    s.finish(1, false, "");
    expect(row.method, {.a1 = row.a1, .a2 = "2", .a5 = row.a5}, s);
  }
}

TEST_F(NumbersTest, PlainModeParts) {
  const struct {
    std::string a5;
    std::string keys;
  } rows[] = {
      {"1||2", "12"}, {"1|", "1"}, {"|", ""}, {"", ""}, {"0|00", "000"}, {"12,3 4", "1234"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.a5);
    TicketScript s(10);
    s.text(row.keys).finish(1, false, "");
    expect("tkw_hao_p3", {.a1 = "01", .a2 = "3", .a5 = row.a5}, s);
  }
}

TEST_F(NumbersTest, TraditionalFootballSeparators) {
  const struct {
    std::string a1;
    std::string a2;
    std::string a4;
    std::string a5;
    std::vector<std::string> keys;
  } rows[] = {
      // 14 matches: "-" and every other character without a key key nothing.
      {"31", "1", "1", "3-1|0,3", {"3", "1", "0", "3"}},
      {"33", "1", "1", "31*", {"3", "1", "*"}},
      // Any 9: every non-digit presses arrow right; nine digits per part and per pass.
      {"32", "1", "1", "3,1|0", {"3", "Right", "1", "0"}},
      {"32",
       "1",
       "1",
       "1234567890|9876543210",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
      {"32",
       "1",
       "2",
       "1234567890",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"32", "1", "1", "12345678,9,0", {"1", "2", "3", "4", "5", "6", "7", "8", "Right", "9"}},
      // The compound text: "-" presses arrow right, whatever the game code.
      {"32", "2", "1", "3-1|0", {"3", "Right", "1", "0"}},
      {"99", "2", "1", "31-*-0", {"3", "1", "Right", "Right", "0"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.a1 + " play " + row.a2 + " " + row.a5);
    TicketScript s(10);
    for (const std::string& key : row.keys)
      s.keys({key});
    s.finish(1, false, "");
    expect("tkw_hao_ctzc", {.a1 = row.a1, .a2 = row.a2, .a4 = row.a4, .a5 = row.a5}, s);
  }
}

TEST_F(NumbersTest, ClosingThresholds) {
  const struct {
    std::string method;
    std::string a1;
    std::string a3;
    std::string a9;
    std::string a11;
    int multiple;
    bool confirm;
  } rows[] = {
      // At, below and above the host's threshold.
      {"tkw_hao_p3", "01", "1", "200", "200", 1, true},
      {"tkw_hao_p3", "01", "1", "199", "200", 1, false},
      {"tkw_hao_p3", "01", "1", "201", "200", 1, true},
      {"tkw_hao_p5", "0101", "2", "0", "0", 2, true},
      {"tkw_hao_p7", "06", "1", "-1", "0", 1, false},
      {"tkw_hao_31x7", "20", "12", "600", "700", 12, false},
      {"tkw_hao_dlt", "03", "100", "2147483647", "2147483647", 100, true},
      {"tkw_hao_dlt", "03", "1", "-2147483648", "-2147483648", 1, true},
      // Traditional football confirms from 500 on, whatever a11 would say.
      {"tkw_hao_ctzc", "31", "1", "499", "0", 1, false},
      {"tkw_hao_ctzc", "31", "1", "500", "99999", 1, true},
      {"tkw_hao_ctzc", "31", "3", "501", "99999", 3, true},
      // Closing keys also after a code that keys no numbers.
      {"tkw_hao_p3", "99", "5", "10", "10", 5, true},
      {"tkw_hao_ctzc", "35", "2", "500", "0", 2, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method + " a3 " + row.a3 + " a9 " + row.a9 + " a11 " + row.a11);
    TicketScript s(10);
    s.finish(row.multiple, row.confirm, "1234");
    expect(row.method, {.a1 = row.a1, .a2 = "9", .a3 = row.a3, .a9 = row.a9, .a11 = row.a11}, s);
  }
}

TEST_F(NumbersTest, ArrowPauseOutOfRangeEndsAtTheTrap) {
  // The key delay 32767 leaves no room for the arrow's extra 50 ms: the first arrow fails.
  Bet bet{.a1 = "0101", .a2 = "2", .a5 = "12|3", .a6 = "32767", .a7 = "1"};
  const std::int64_t start = rig.now_ms();
  EXPECT_EQ(call("tkw_hao_p5", bet), returned_0);
  EXPECT_EQ(rig.keypad.strokes(), (std::vector<Stroke>{{"1", 32767}, {"2", 32767 + 100}}));
  EXPECT_EQ(rig.now_ms() - start, 2 * 32767 + 100);
}

TEST_F(NumbersTest, PortErrorEndsAtTheTrapForEveryMethod) {
  for (const std::string method : {"tkw_hao_ctzc", "tkw_hao_dlt", "tkw_hao_36x7", "tkw_hao_22x5",
                                   "tkw_hao_p3", "tkw_hao_p5", "tkw_hao_p7", "tkw_hao_31x7"}) {
    SCOPED_TRACE(method);
    FakeWire& wire = rig.serial.wire(keypad_port);
    wire.bytes_before_failure = 0;
    const std::int64_t start = rig.now_ms();
    EXPECT_EQ(call(method, {.a1 = "31", .a7 = "2"}), returned_0);
    EXPECT_EQ(rig.now_ms() - start, 200) << "the settle_wait still runs";
    wire.bytes_before_failure.reset();
    EXPECT_TRUE(rig.keypad.strokes().empty());
  }
}

TEST_F(NumbersTest, OverlongPartEndsAtTheTrapBeforeItsFirstKey) {
  const Bet bet{.a1 = "01", .a2 = "2", .a5 = "12|" + std::string(32768, '3')};
  TicketScript s(10);
  s.text("12").keys({"Down"});
  expect("tkw_hao_p3", bet, s, returned_0);
}

TEST_F(NumbersTest, BadArgumentsFailTheCallBeforeAnyKey) {
  const Bet bets[] = {{.a3 = "x"}, {.a4 = "32768"}, {.a6 = "1e"},
                      {.a8 = ""},  {.a9 = "y"},     {.a11 = "2147483648"}};
  for (const Bet& bet : bets) {
    EXPECT_THROW(call("tkw_hao_p3", bet), Error);
    EXPECT_TRUE(rig.keypad.strokes().empty());
  }
  EXPECT_THROW(call("tkw_hao_ctzc", {.a1 = "03x"}), Error);
  EXPECT_TRUE(rig.keypad.strokes().empty());
}

TEST_F(NumbersTest, RoutinesDirectly) {
  rig.control.form1().state.arrow_extra_delay = 50;
  const link::Keypad keypad = rig.control.form1().keypad();
  keypad::NumberBet bet;
  bet.a1 = "06";
  bet.a2 = "2";
  bet.a3 = 1;
  bet.a4 = 1;
  bet.a5 = "1|2";
  bet.a6 = 10;
  bet.a9 = 0;
  bet.a11 = 1;
  EXPECT_TRUE(keypad::numbers::xuan_hao_p7(keypad, bet));
  TicketScript s(10);
  s.text("1").keys({"Down"}).text("2").finish(1, false, "");
  EXPECT_EQ(rig.keypad.strokes(), s.strokes());
  rig.keypad.clear();

  keypad::MatchBet football;
  football.a1 = 32;
  football.a2 = "1";
  football.a4 = 1;
  football.a5 = "3,1";
  football.a6 = 10;
  EXPECT_TRUE(keypad::numbers::xuan_hao_ctzc(keypad, football));
  TicketScript t(10);
  t.keys({"3", "Right", "1"}).finish(1, false, "");
  EXPECT_EQ(rig.keypad.strokes(), t.strokes());
}

}  // namespace
}  // namespace tkw::testing
