#include "program/line_trace.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/error.h"
#include "support/fake_serial.h"

namespace tkw::program {
namespace {

using namespace std::chrono_literals;

struct LineTraceTest : ::testing::Test {
  LineTraceTest() {
    const std::vector<std::string> ports{"1", "2"};
    trace.call_begins("tkw_init", ports);
    control.invoke("tkw_init", ports);
    trace.call_ends();
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  link::TerminalLink& form() { return control.form1(); }

  platform::VirtualClock clock;
  testing::FakeSerialBackend serial{clock};
  std::ostringstream out;
  LineTrace trace{serial, clock, platform::Duration{}, out};
  platform::MessageBox message_box;
  control::UserControl1 control{link::Platform{clock, trace, message_box}};
};

TEST_F(LineTraceTest, BothLinesWithTheirTimes) {
  control.invoke("tkw_hao_return", std::vector<std::string>{"20"});
  form().MSComm2.output(std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC, 0x00, 0x00});
  serial.wire(2).arrive(testing::Bytes{0xAA, 0xFF, 0xAA}, 30ms);
  clock.advance(40ms);
  form().MSComm2.input();
  EXPECT_EQ(lines(), (std::vector<std::string>{"   0.000 s  keypad >  0E 2B 0E  Esc",
                                               "   0.020 s  reader >  AA BB CC 00 00",
                                               "   0.060 s  reader <  AA FF AA"}));
  EXPECT_EQ(serial.wire(1).written(), (testing::Bytes{0x0E, 0x2B, 0x0E}))
      << "the bytes still go out";
}

TEST_F(LineTraceTest, ConfirmationKeysAreHidden) {
  const std::vector<std::string> args{"01", "1", "1", "1", "9", "600", "9|1", "0", "0", "0", "500"};
  trace.call_begins("tkw_hao_p3", args);
  link::anjian_dll(form().keypad(), "91", 0);
  link::anjian_enter_dll(form().keypad(), 0);
  trace.call_ends();
  EXPECT_EQ(lines(), (std::vector<std::string>{"   0.000 s  keypad >  (confirmation key)",
                                               "   0.000 s  keypad >  (confirmation key)",
                                               "   0.000 s  keypad >  16 2B 16  Enter"}));
  EXPECT_EQ(serial.wire(1).written().size(), 9u);
}

TEST_F(LineTraceTest, AWriteThatFailsIsNotTraced) {
  serial.wire(1).bytes_before_failure = 0;
  EXPECT_THROW(control.invoke("tkw_hao_return", std::vector<std::string>{"0"}), Error);
  EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace tkw::program
