/*
 * Tests LineTrace, which sits between the control and the serial backend, here a fake backend on a
 * virtual clock. It writes one line per port event to a stream: a time stamp, the device, > for
 * bytes written or < for bytes read, the bytes in hex and, for the keypad, the key. The fixture
 * builds UserControl1 on a Platform that holds the trace. Opening ports through tkw_init, keypad
 * keys and reader traffic therefore all pass through it.
 */
#include "program/line_trace.h"

#include <gtest/gtest.h>

#include <sstream>

#include "control/user_control.h"
#include "platform/error.h"
#include "support/fake_serial.h"
#include "support/text_lines.h"

namespace tkw::program {
namespace {

using namespace std::chrono_literals;

using tkw::testing::lines_of;

struct LineTraceTest : ::testing::Test {
  void open_ports() {
    // The first port is the keypad's and the second the reader's. The lines from opening them are
    // cleared, so tests see only what follows.
    control.invoke("tkw_init", std::vector<std::string>{"1", "2"});
    out.str("");
  }
  link::TerminalLink& form() { return control.form1(); }

  platform::VirtualClock clock;
  testing::FakeSerialBackend serial{clock};
  std::ostringstream out;
  // Port numbers become fake device paths, which appear in the opened lines.
  LineTrace trace{serial, [](std::int16_t port) { return "/dev/fake" + std::to_string(port); },
                  clock, platform::Duration{}, out};
  platform::MessageBox message_box;
  control::UserControl1 control{link::Platform{clock, trace, message_box}};
};

TEST_F(LineTraceTest, EachPortAsItOpensOrWhyItDidNot) {
  // Port 3 is made unavailable, so the keypad's open fails while the reader's succeeds. The
  // reader's line is expected first, and the keypad's follows with its reason.
  serial.missing = {3};
  control.invoke("tkw_init", std::vector<std::string>{"3", "2"});
  const std::vector<std::string> lines = lines_of(out.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "   0.000 s  reader =  port 2 opened: /dev/fake2");
  EXPECT_TRUE(lines[1].starts_with("   0.000 s  keypad =  port 3 did not open: ")) << lines[1];
}

TEST_F(LineTraceTest, BothLinesWithTheirTimes) {
  open_ports();
  control.invoke("tkw_hao_return", std::vector<std::string>{"20"});
  form().MSComm2.output(std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC, 0x00, 0x00});
  // The reader's write is stamped 0.020 s, so the call left the virtual clock at 20 ms. Advancing
  // 40 ms puts input() at 60 ms, and the read is stamped when input() takes it.
  serial.wire(2).arrive(testing::Bytes{0xAA, 0xFF, 0xAA}, 30ms);
  clock.advance(40ms);
  form().MSComm2.input();
  EXPECT_EQ(lines_of(out.str()), (std::vector<std::string>{"   0.000 s  keypad >  0E 2B 0E  Esc",
                                                           "   0.020 s  reader >  AA BB CC 00 00",
                                                           "   0.060 s  reader <  AA FF AA"}));
  EXPECT_EQ(serial.wire(1).written(), (testing::Bytes{0x0E, 0x2B, 0x0E}))
      << "the bytes still go out";
}

TEST_F(LineTraceTest, ConfirmationKeysAreHiddenAndBetKeysShown) {
  open_ports();
  // One bet key, two confirmation keys and Enter. Each confirmation key traces only a placeholder,
  // with neither its bytes nor its name.
  link::anjian_dll(form().keypad(), "9", 0);
  link::anjian_confirmation(form().keypad(), "91", 0);
  link::anjian_enter_dll(form().keypad(), 0);
  EXPECT_EQ(
      lines_of(out.str()),
      (std::vector<std::string>{
          "   0.000 s  keypad >  3A 2B 3A  9", "   0.000 s  keypad >  (confirmation key)",
          "   0.000 s  keypad >  (confirmation key)", "   0.000 s  keypad >  16 2B 16  Enter"}));
  // All four keys still go out, three bytes each, 12 in all.
  EXPECT_EQ(serial.wire(1).written().size(), 12u);
  EXPECT_TRUE(serial.wire(1).writes()[3].confidential) << "the traced device is told as well";
}

TEST_F(LineTraceTest, AWriteThatFailsIsNotTraced) {
  open_ports();
  // The keypad wire fails on its first byte, so the call throws and the trace stays empty: a line
  // is written only for bytes that went out.
  serial.wire(1).bytes_before_failure = 0;
  EXPECT_THROW(control.invoke("tkw_hao_return", std::vector<std::string>{"0"}), Error);
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace tkw::program
