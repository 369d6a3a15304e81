/*
 * Calls the control's host methods by name through a Rig, which supplies fake serial ports, a
 * keypad recorder, a reply reader, message boxes and a clock. rig.call passes each argument as a
 * string and returns the method's Value. The tests check return values, the keys and pauses sent,
 * the state of form1, and which error kind reaches the host. Each argument is converted to an
 * integer where it is first used, so a bad one can fail after earlier keys have gone out.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/error.h"
#include "support/errors.h"
#include "support/rig.h"

namespace tkw::testing {
namespace {

using control::Value;

TEST(TkwInit, OpensBothPortsAndSetsTheDefaults) {
  Rig rig;
  // tkw_init returns 4 with both ports present, 3 when port 4 is missing and 1 when both are
  // missing; repeating it keeps working and sends nothing down port 3.
  EXPECT_EQ(rig.call("tkw_init", {"3", "4"}), Value(std::int16_t{4}));
  link::TerminalLink& form = rig.control.form1();
  EXPECT_EQ(form.state.init_done, 1);
  EXPECT_EQ(form.state.arrow_extra_delay, 50);
  EXPECT_EQ(form.Timer2.interval(), platform::Millis(200));
  EXPECT_EQ(rig.call("tkw_init", {"3", "4"}), Value(std::int16_t{4}));
  rig.serial.missing = {4};
  EXPECT_EQ(rig.call("tkw_init", {"3", "4"}), Value(std::int16_t{3}));
  rig.serial.missing = {3, 4};
  EXPECT_EQ(rig.call("tkw_init", {"3", "4"}), Value(std::int16_t{1}));
  EXPECT_TRUE(rig.serial.wire(3).writes().empty());
}

TEST(TkwInit, BadPortNumberFailsBeforeAnyPortIsTouched) {
  Rig rig;
  rig.open_ports();
  link::TerminalLink& form = rig.control.form1();
  form.state.init_done = 0;
  // Both arguments are converted before any port work: the ports opened earlier stay open and no
  // further open happens. 40000 exceeds the 16-bit range and overflows.
  const std::optional<Error> error = error_thrown_by([&] { rig.call("tkw_init", {"x", "y"}); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind(), ErrorKind::type_mismatch);
  EXPECT_NE(std::string(error->what()).find("\"y\""), std::string::npos) << "com_port3 comes first";
  EXPECT_EQ(form.state.init_done, 1);
  EXPECT_TRUE(form.MSComm.port_open());
  EXPECT_EQ(rig.serial.opened.size(), 2u);
  EXPECT_EQ(error_of([&] { rig.call("tkw_init", {"1", "40000"}); }), ErrorKind::overflow);
}

TEST(TkwInit, LeavesTheSlipStateAndTimersAlone) {
  Rig rig;
  rig.open_ports();
  // After a slip has been printed and Timer2 switched on, running the port setup again must keep
  // the reply state, the slip key delay of 40 from that call, and both timers as they were.
  rig.reader.otherwise = {{50, accepted()}, {1650, completed()}};
  EXPECT_EQ(rig.call("tkw_hao_p3_2dai", {"1", "1", "1", "1", "1", "0", "", "40", "0", "0", "3"}),
            Value(std::int16_t{1}));
  link::TerminalLink& form = rig.control.form1();
  form.Timer2.set_enabled(true);
  const link::ReplyState before = form.reply();
  ASSERT_EQ(before.elapsed_seconds, 1);
  ASSERT_TRUE(before.reply_received);
  ASSERT_TRUE(before.slip_done);
  rig.open_ports();
  EXPECT_EQ(form.state.slip_key_delay, 40);
  EXPECT_EQ(form.reply().elapsed_seconds, before.elapsed_seconds);
  EXPECT_TRUE(form.reply().reply_received);
  EXPECT_TRUE(form.reply().slip_done);
  EXPECT_TRUE(form.Timer2.enabled());
  EXPECT_FALSE(form.Timer3.enabled());
}

TEST(OtherMethods, VersionAndTestBoxes) {
  Rig rig;
  EXPECT_EQ(rig.call("banben", {}), Value(std::string("2.68")));
  EXPECT_EQ(rig.call("test", {"anything"}), Value(std::monostate{}));
  EXPECT_EQ(rig.call("test1", {}), Value(std::string()));
  EXPECT_EQ(rig.messages, (std::vector<std::string>{"ok!", "hello!"}));
}

// Like every box a method shows, the test boxes carry the application's title as their caption.
TEST(OtherMethods, TestBoxesAreCaptionedWithTheApplicationTitle) {
  Rig rig;
  std::vector<std::string> captions;
  rig.message_box.set_handler([&](const platform::Message& message) {
    captions.emplace_back(message.caption);
    EXPECT_EQ(message.buttons, platform::MessageButtons::ok) << message.text;
    EXPECT_EQ(message.icon, platform::MessageIcon::none) << message.text;
    return platform::MessageAnswer::ok;
  });
  rig.call("test", {""});
  rig.call("test1", {});
  EXPECT_EQ(captions, (std::vector<std::string>{"tkwocx", "tkwocx"}));
}

struct KeyMethods : ::testing::Test {
  // Opens both ports before each test, so the key methods have a port to send on.
  KeyMethods() { rig.open_ports(); }
  Rig rig;
};

TEST_F(KeyMethods, KeySequencesAndTheirPauses) {
  const struct {
    const char* method;
    std::vector<std::string> args;
    std::vector<Stroke> strokes;
  } rows[] = {
      {"tkw_hao_return", {"15"}, {{"Esc", 15}}},
      {"tkw_hao_caizhong", {"12a|E", "5"}, {{"1", 5}, {"2", 5}, {"a", 5}, {"e", 5}}},
      {"tkw_hao_caizhong_caidan", {"8"}, {{"*", 8}}},
      {"tkw_hao_ctzc_fushi", {"10"}, {{"F1", 310}}},
      {"tkw_hao_ctzc_renjiu", {"10"}, {{"F2", 310}}},
      {"tkw_hao_kuaile12",
       {"10", "200"},
       {{"Esc", 210}, {"Esc", 210}, {"Esc", 210}, {"F9", 210}, {"5", 210}}},
      {"tkw_hao_ctzc_duoqi", {"-", "1000", "12", "5"}, {{"-", 1005}, {"1", 5}, {"2", 1005}}},
      {"tkw_hao_ctzc_duoqi", {"F2", "70000", "3", "5"}, {{"F2", 70005}, {"3", 70005}}},
      {"tkw_hao_ctzc_duoqi", {"f2", "100", "3", "5"}, {{"3", 105}}},
      {"tkw_hao_ctzc_duoqi", {"", "100", "", "5"}, {}},
  };
  // Each Stroke pairs a key with the pause after it. tkw_hao_ctzc_fushi with 10 waits 310. For
  // tkw_hao_ctzc_duoqi with "-", 1000, "12", 5, the first key and the last digit wait 1000 + 5 =
  // 1005 and inner digits wait 5, while an unrecognised key such as lower-case "f2" is skipped. In
  // tkw_hao_caizhong, "|" sends nothing and "E" goes out lower-case.
  for (const auto& row : rows) {
    rig.keypad.clear();
    const std::int64_t start = rig.now_ms();
    EXPECT_EQ(rig.call(row.method, row.args), Value(std::int16_t{1})) << row.method;
    EXPECT_EQ(rig.keypad.strokes(), row.strokes) << row.method << " " << row.args[0];
    EXPECT_TRUE(rig.keypad.well_formed());
    if (row.strokes.empty()) {
      EXPECT_EQ(rig.now_ms() - start, 200) << "both pauses happen without keys";
    }
  }
}

TEST_F(KeyMethods, JihuoPressesMinusTenTimes) {
  // Ten presses of "-", each followed by 20 + 300 = 320 ms.
  rig.call("tkw_hao_jihuo", {"20"});
  EXPECT_EQ(rig.keypad.strokes(), std::vector<Stroke>(10, Stroke{"-", 320}));
}

TEST_F(KeyMethods, ArgumentsAreConvertedWhereTheyAreFirstUsed) {
  const struct {
    const char* method;
    std::vector<std::string> args;
    ErrorKind kind;
    std::vector<std::string> keys_sent;
  } rows[] = {
      {"tkw_hao_kuaile12", {"10", "x"}, ErrorKind::type_mismatch, {"Esc"}},
      {"tkw_hao_kuaile12", {"x", "10"}, ErrorKind::type_mismatch, {}},
      {"tkw_hao_ctzc_duoqi", {"-", "x", "12", "5"}, ErrorKind::type_mismatch, {"-"}},
      {"tkw_hao_ctzc_duoqi", {"F2", "1", "12", "99999"}, ErrorKind::overflow, {}},
      {"tkw_hao_ctzc_duoqi", {"", "x", "12", "5"}, ErrorKind::type_mismatch, {}},
      {"tkw_hao_jihuo", {"1.5e1"}, ErrorKind::type_mismatch, {}},
      {"tkw_hao_caizhong", {"123", "32768"}, ErrorKind::overflow, {}},
      {"tkw_hao_return", {""}, ErrorKind::type_mismatch, {}},
  };
  // keys_sent lists what went out before the failure. kuaile12 sends its first Esc before
  // converting its second argument, and ctzc_duoqi sends "-" before its pause fails on "x", while
  // an overflowing fourth argument stops the call before any key. 32768 and 99999 exceed the
  // 16-bit range.
  for (const auto& row : rows) {
    rig.keypad.clear();
    EXPECT_EQ(error_of([&] { rig.call(row.method, row.args); }), row.kind) << row.method;
    EXPECT_EQ(rig.keypad.keys(), row.keys_sent) << row.method;
  }
}

TEST_F(KeyMethods, CaizhongSetsTheArrowPauseForLaterArrows) {
  // Even with no keys to send, tkw_hao_caizhong sets the arrow pause to 50.
  rig.control.form1().state.arrow_extra_delay = 0;
  rig.call("tkw_hao_caizhong", {"", "0"});
  EXPECT_EQ(rig.control.form1().state.arrow_extra_delay, 50);
}

TEST(KeyMethodsClosed, PortErrorsReachTheHost) {
  Rig rig;
  // Without open ports the call fails with port_not_open; a port that fails at its first byte
  // gives port_io.
  EXPECT_EQ(error_of([&] { rig.call("tkw_hao_return", {"1"}); }), ErrorKind::port_not_open);
  rig.open_ports();
  rig.serial.wire(keypad_port).bytes_before_failure = 0;
  EXPECT_EQ(error_of([&] { rig.call("tkw_hao_jihuo", {"1"}); }), ErrorKind::port_io);
}

TEST(SettleWait, PassesOfOneHundredMillisecondsWithEvents) {
  const struct {
    std::int16_t a7;
    std::int64_t ms;
  } rows[] = {{0, 0}, {-5, 0}, {3, 300}, {32767, 3'276'700}};
  // a7 counts passes of 100 ms, so 32767 waits 3,276,700 ms, and zero or a negative value waits
  // nothing. With Timer3 enabled and events running in each pass, the reply's elapsed seconds
  // follow the waited time: 300 ms gives 0 and 3,276,700 ms gives 3276.
  for (const auto& row : rows) {
    Rig rig;
    rig.open_ports();
    link::TerminalLink& form = rig.control.form1();
    form.Timer3.set_enabled(true);
    control::settle_wait(form, row.a7);
    EXPECT_EQ(rig.now_ms(), row.ms);
    EXPECT_EQ(form.reply().elapsed_seconds, row.ms / 1000) << "ticks run during the passes";
  }
}

}  // namespace
}  // namespace tkw::testing
