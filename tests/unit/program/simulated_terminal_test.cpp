/*
 * Drives a SimulatedTerminal through UserControl1 and checks two outputs: the JSON result line
 * that ScriptHost writes for each scripted call, and the timed view the terminal writes of keypad
 * keys and reader events. One virtual clock feeds both the terminal and the control's
 * link::Platform, so every view time is virtual time since the test began. Reader tests first open
 * the ports with tkw_init, then send a packet through the slip cycle and call control.do_events so
 * that the replies reach form().reply().
 */
#include "program/simulated_terminal.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/error.h"
#include "program/script_host.h"
#include "support/text_lines.h"

namespace tkw::program {
namespace {

using namespace std::chrono_literals;

using tkw::testing::lines_of;

// Members are built in declaration order, so clock and view must stay above terminal, and terminal
// and message_box must stay above control, which is given them.
struct SimulatedTerminalTest : ::testing::Test {
  // Each script line is one JSON call; the returned lines carry that line's number, the call name
  // and its result.
  std::vector<std::string> run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    ScriptHost(control, out).run(in);
    return lines_of(out.str());
  }
  link::TerminalLink& form() { return control.form1(); }
  // A sending of the slip cycle: only its packet's replies count.
  void send(const platform::Bytes& packet) {
    link::begin_sending(form());
    link::send_slip(form().slip_reader(), packet);
  }

  platform::VirtualClock clock;
  std::ostringstream view;
  SimulatedTerminal terminal{clock, platform::Duration{}, view};
  platform::MessageBox message_box;
  control::UserControl1 control{link::Platform{clock, terminal, message_box}};
};

// The two keys of "1a" show 20 ms apart, at 0.000 and 0.020 s, the same figure as the call's
// second argument.
TEST_F(SimulatedTerminalTest, TheKeypadShowsEachKeyWithItsTime) {
  EXPECT_EQ(run(R"({"call": "tkw_init", "args": ["1", "2"]})"
                "\n"
                R"({"call": "tkw_hao_caizhong", "args": ["1a", "20"]})"),
            (std::vector<std::string>{R"({"line":1,"call":"tkw_init","result":4})",
                                      R"({"line":2,"call":"tkw_hao_caizhong","result":1})"}));
  EXPECT_EQ(lines_of(view.str()),
            (std::vector<std::string>{"   0.000 s  keypad  1", "   0.020 s  keypad  a"}));
}

// The settings 3 and 3 make tkw_init answer 2, while 4 and 6 answer 4 and put the keypad link on
// port 4. Neither call adds a view line, so the key pressed afterwards is the only line.
TEST_F(SimulatedTerminalTest, TheLineSettingsChooseTheDevice) {
  EXPECT_EQ(run(R"({"call": "tkw_init", "args": ["3", "3"]})"),
            std::vector<std::string>{R"({"line":1,"call":"tkw_init","result":2})"})
      << "one device per port: the keypad finds the port in use";
  EXPECT_EQ(run(R"({"call": "tkw_init", "args": ["4", "6"]})"),
            std::vector<std::string>{R"({"line":1,"call":"tkw_init","result":4})"});
  EXPECT_EQ(form().MSComm.comm_port(), 4);
  link::anjian_dll(form().keypad(), "7", 0);
  EXPECT_EQ(lines_of(view.str()), std::vector<std::string>{"   0.000 s  keypad  7"});
  // Opening the terminal directly throws Error for port 5 with 4800,n,8,1, and for port 4, which
  // the successful tkw_init already holds.
  EXPECT_THROW(terminal.open(5, platform::LineSettings::parse("4800,n,8,1")), Error);
  EXPECT_THROW(terminal.open(4, platform::LineSettings::parse("9600,n,8,1")), Error)
      << "port 4 is open";
}

// The acceptance is logged at once and the done event at 0.300 s; the first settle_wait ends
// before that, so slip_done turns true only after the second.
TEST_F(SimulatedTerminalTest, TheReaderAcceptsAWellFormedSlipAndCompletesItLater) {
  run(R"({"call": "tkw_init", "args": ["1", "2"]})");
  send({0xAA, 0xBB, 0xCC, 0x03, 0x01, 0x02, 0xFF, 0x02});
  control.do_events();
  EXPECT_TRUE(form().reply().reply_received);
  EXPECT_TRUE(form().reply().slip_accepted);
  EXPECT_FALSE(form().reply().slip_done);
  control::settle_wait(form(), 2);
  EXPECT_FALSE(form().reply().slip_done) << "not done before 300 ms";
  control::settle_wait(form(), 2);
  EXPECT_TRUE(form().reply().slip_done);
  EXPECT_EQ(lines_of(view.str()),
            (std::vector<std::string>{"   0.000 s  reader  slip of 8 bytes",
                                      "   0.000 s  reader  accepted", "   0.300 s  reader  done"}));
}

// Each rejected packet gets one answer and nothing more: after a further virtual second the
// reader's line has no bytes waiting. View index 1 is the first packet's rejection, which follows
// its slip line.
TEST_F(SimulatedTerminalTest, TheReaderRejectsAWrongLengthOrChecksum) {
  run(R"({"call": "tkw_init", "args": ["1", "2"]})");
  const platform::Bytes bad_sum{0xAA, 0xBB, 0xCC, 0x02, 0x10, 0x20, 0x31};
  const platform::Bytes long_packet{0xAA, 0xBB, 0xCC, 0x01, 0x10, 0x20, 0x30};
  for (const platform::Bytes& packet : {bad_sum, long_packet}) {
    send(packet);
    control.do_events();
    EXPECT_TRUE(form().reply().reply_received);
    EXPECT_FALSE(form().reply().slip_accepted);
    clock.advance(1s);
    control.do_events();
    EXPECT_EQ(form().MSComm2.in_buffer_count(), 0u) << "nothing more comes";
  }
  EXPECT_EQ(lines_of(view.str())[1], "   0.000 s  reader  rejected: length or checksum wrong");
}

// Each character of "45" is logged as its own placeholder line, while ordinary keys and Enter show
// as typed.
TEST_F(SimulatedTerminalTest, TheKeypadViewHidesTheConfirmationKeys) {
  run(R"({"call": "tkw_init", "args": ["1", "2"]})");
  link::anjian_dll(form().keypad(), "4", 0);
  link::anjian_confirmation(form().keypad(), "45", 0);
  link::anjian_enter_dll(form().keypad(), 0);
  EXPECT_EQ(lines_of(view.str()),
            (std::vector<std::string>{
                "   0.000 s  keypad  4", "   0.000 s  keypad  (confirmation key)",
                "   0.000 s  keypad  (confirmation key)", "   0.000 s  keypad  Enter"}));
}

// Built without the fixture so that false can be passed as the terminal's fourth argument. With
// it, the view keeps only the reader's line for the 6-byte write.
TEST(SimulatedTerminal, UnderATraceItLeavesTheKeysToTheTrace) {
  platform::VirtualClock clock;
  std::ostringstream view;
  SimulatedTerminal terminal{clock, platform::Duration{}, view, false};
  platform::MessageBox message_box;
  control::UserControl1 control{link::Platform{clock, terminal, message_box}};
  control.invoke("tkw_init", std::vector<std::string>{"1", "2"});
  control.invoke("tkw_hao_return", std::vector<std::string>{"0"});
  control.form1().MSComm2.output(platform::Bytes{0xAA, 0xBB, 0xCC, 0x01, 0x01, 0x01});
  EXPECT_EQ(lines_of(view.str()), std::vector<std::string>{"   0.000 s  reader  slip of 6 bytes"});
}

}  // namespace
}  // namespace tkw::program
