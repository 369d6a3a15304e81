/*
 * Tests the terminal link's port set-up, reply handling and timers against a rig of fake serial
 * wires, a fake keypad and a virtual clock. Each test opens the keypad and reader ports through
 * init_com_m1cd or rig.open_ports. It then feeds bytes to the fake wires and advances the clock,
 * letting queued events run through events.do_events. Reply tests first send a slip packet on the
 * reader line, because only replies to a sent packet count. Results are read from the form's reply
 * state, its timers' enabled flags and the keys the fake keypad received.
 */
#include "link/terminal_link.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace tkw::testing {
namespace {

using std::chrono::milliseconds;

// --- port set-up -------------------------------------------------------------------------------

TEST(PortSetUp, StatusForEveryOutcome) {
  // Each row gives the ports to leave absent, the two port numbers asked for and the expected
  // status. Bit 1 means the reader port (MSComm2) opened and bit 2 the keypad port (MSComm), so 3
  // is both and 0 is neither.
  const struct {
    std::set<std::int16_t> missing;
    std::int16_t keypad, reader;
    std::int16_t status;
  } rows[] = {
      {{}, 3, 4, 3},     {{4}, 3, 4, 2}, {{3}, 3, 4, 1},
      {{3, 4}, 3, 4, 0}, {{}, 5, 5, 1},  // the reader opens first; the keypad finds its port in use
      {{}, 0, 4, 1},                     // port 0 is no port
      {{}, 3, -1, 2},
  };
  for (const auto& row : rows) {
    // A fresh rig per row, so a port opened by one row cannot look in use to the next.
    Rig rig;
    rig.serial.missing = row.missing;
    link::TerminalLink& form = rig.control.form1();
    EXPECT_EQ(link::init_com_m1cd(form, row.keypad, row.reader), row.status);
    EXPECT_EQ(form.MSComm2.port_open(), (row.status & 1) != 0);
    EXPECT_EQ(form.MSComm.port_open(), (row.status & 2) != 0);
  }
}

TEST(PortSetUp, ReaderPortIsSetUpFirstWithItsOwnSettings) {
  Rig rig;
  link::TerminalLink& form = rig.control.form1();
  ASSERT_EQ(link::init_com_m1cd(form, 3, 4), 3);
  // Port 4, the reader, is opened before port 3, the keypad.
  EXPECT_EQ(rig.serial.opened, (std::vector<std::int16_t>{4, 3}));

  // The reader line runs binary at 38400 with a receive threshold of 3, and the keypad line runs
  // text at 9600 with a threshold of 1. Both get 1024 bytes of input buffer and 512 of output.
  const struct {
    platform::SerialPort& port;
    const char* settings;
    int threshold;
    platform::InputMode mode;
  } rows[] = {
      {form.MSComm2, "38400,n,8,1", 3, platform::InputMode::binary},
      {form.MSComm, "9600,n,8,1", 1, platform::InputMode::text},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.port.settings(), row.settings);
    EXPECT_EQ(row.port.r_threshold(), row.threshold);
    EXPECT_EQ(row.port.s_threshold(), 0);
    EXPECT_EQ(row.port.input_len(), 0);
    EXPECT_EQ(row.port.in_buffer_size(), 1024);
    EXPECT_EQ(row.port.out_buffer_size(), 512);
    EXPECT_EQ(row.port.input_mode(), row.mode);
  }
  // Set-up discards input on the reader's wire and output on the keypad's wire, once each.
  EXPECT_EQ(rig.serial.wire(4).input_discards, 1);
  EXPECT_EQ(rig.serial.wire(3).output_discards, 1);
  EXPECT_EQ(rig.serial.wire(4).settings.baud, 38400);
}

TEST(PortSetUp, SecondCallClosesBothAndOpensAgain) {
  Rig rig;
  link::TerminalLink& form = rig.control.form1();
  ASSERT_EQ(link::init_com_m1cd(form, 3, 4), 3);
  // Two bytes left waiting on the reader wire show that reopening drops them rather than carrying
  // them over.
  rig.serial.wire(4).arrive_now({1, 2});
  EXPECT_EQ(link::init_com_m1cd(form, 3, 4), 3);
  EXPECT_EQ(rig.serial.opened, (std::vector<std::int16_t>{4, 3, 4, 3}));
  EXPECT_EQ(form.MSComm2.in_buffer_count(), 0u) << "waiting bytes are lost";
  // Moving to ports 5 and 6 must close the old ports 3 and 4, not leave them open beside the new
  // ones.
  EXPECT_EQ(link::init_com_m1cd(form, 5, 6), 3);
  EXPECT_FALSE(rig.serial.wire(3).open);
  EXPECT_FALSE(rig.serial.wire(4).open);
}

// The keypad line takes written bytes only after `output_hold`: closing a port waits for it, for a
// second at the most, before the set-up empties the buffers again.
TEST(PortSetUp, WhatWasWrittenGoesOutBeforeThePortCloses) {
  // hold_ms is how long the keypad wire holds written bytes, and closed_at_ms is the virtual time
  // at which the re-init finishes. keys are what reached the keypad by then.
  const struct {
    const char* name;
    std::int64_t hold_ms;
    std::vector<std::string> keys;
    std::int64_t closed_at_ms;
  } rows[] = {
      {"taken at once", 0, {"Enter"}, 0},
      {"taken after 300 ms", 300, {"Enter"}, 300},
      {"taken after 1000 ms", 1000, {"Enter"}, 1000},
      {"a line that takes nothing for 5 s", 5000, {}, 1000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    rig.open_ports();
    rig.serial.wire(keypad_port).output_hold = milliseconds(row.hold_ms);
    // Writes Enter to the keypad line, where output_hold keeps it pending until tkw_init closes
    // and reopens the port.
    link::anjian_enter_dll(rig.control.form1().keypad(), 0);
    rig.call("tkw_init", {"1", "2"});
    // The wait is capped at 1000 ms, so a 5000 ms hold ends at 1000 with the Enter never taken.
    EXPECT_EQ(rig.now_ms(), row.closed_at_ms);
    EXPECT_EQ(rig.keypad.keys(), row.keys);
  }
}

TEST(PortSetUp, TearingDownLetsOutWhatWasWritten) {
  // Built by hand instead of with Rig, so the control can be destroyed in the inner scope while
  // the clock and wires outlive it.
  platform::VirtualClock clock;
  FakeSerialBackend serial{clock};
  platform::MessageBox message_box;
  FakeKeypad keypad{serial.wire(keypad_port), clock};
  serial.wire(keypad_port).output_hold = milliseconds(300);
  {
    control::UserControl1 control{link::Platform{clock, serial, message_box}};
    ASSERT_EQ(link::init_com_m1cd(control.form1(), keypad_port, reader_port), 3);
    link::anjian_enter_dll(control.form1().keypad(), 0);
  }
  // Leaving the scope destroyed the control, which closed the keypad port only after the 300 ms
  // hold, so the clock reads 300 and Enter got through.
  EXPECT_FALSE(serial.wire(keypad_port).open);
  EXPECT_EQ(std::chrono::duration_cast<milliseconds>(clock.now()).count(), 300);
  EXPECT_EQ(keypad.keys(), std::vector<std::string>{"Enter"});
}

TEST(PortSetUp, PortThatFailsAfterOpeningIsClosedAgain) {
  Rig rig;
  // The reader port opens but its discard fails, so set-up reports only the keypad (status 2) and
  // closes the reader again.
  rig.serial.wire(4).fail_discards = true;
  link::TerminalLink& form = rig.control.form1();
  EXPECT_EQ(link::init_com_m1cd(form, 3, 4), 2);
  EXPECT_FALSE(form.MSComm2.port_open());
  EXPECT_FALSE(rig.serial.wire(4).open);
  EXPECT_TRUE(form.MSComm.port_open());
}

// --- replies, completion poll and seconds tick ---------------------------------------------------

// A packet out on the reader's line, as a slip request's sending leaves it: its replies count.
void send_a_packet(link::TerminalLink& form) {
  link::begin_slip_request(form);
  link::begin_sending(form);
  link::send_slip(form.slip_reader(), platform::Bytes{0xAA, 0xBB, 0xCC, 0x00, 0x00});
}

// Fixture with both ports open and one packet already sent, so every test starts out waiting for a
// reply.
struct Replies : ::testing::Test {
  Replies() {
    rig.open_ports();
    send_a_packet(form());
  }
  link::TerminalLink& form() { return rig.control.form1(); }
  link::WorkingState& state() { return form().state; }
  const link::ReplyState& reply() { return form().reply(); }
  FakeWire& reader() { return rig.serial.wire(reader_port); }
  // Lets `ms` of virtual time pass in 10 ms steps, processing events after each.
  void run_events(int ms) {
    // Runs in steps of 10 ms, so an ms that is not a multiple of 10 runs one step more; 15 runs
    // two steps, 20 ms.
    for (int t = 0; t < ms; t += 10) {
      rig.clock.advance(milliseconds(10));
      form().events.do_events();
    }
  }
  Rig rig;
};

TEST_F(Replies, AcceptedThenCompleted) {
  state().slip_key_delay = 7;
  reader().arrive_now(accepted());
  form().events.do_events();
  EXPECT_TRUE(reply().reply_received);
  EXPECT_TRUE(reply().slip_accepted);
  EXPECT_FALSE(reply().slip_done);
  // Acceptance starts the completion poll on Timer2.
  EXPECT_TRUE(form().Timer2.enabled());

  reader().arrive_now(completed());
  // Within 200 ms the poll sees the completion and ends. It counts no other replies and sends no
  // key.
  run_events(200);
  EXPECT_TRUE(reply().slip_done);
  EXPECT_EQ(reply().reply_poll_count, 0);
  EXPECT_FALSE(form().Timer2.enabled());
  EXPECT_TRUE(rig.keypad.keys().empty());
}

TEST_F(Replies, RejectedLeavesThePollOff) {
  // Rejection marks a reply as received but never starts the poll.
  reader().arrive_now(rejected());
  form().events.do_events();
  EXPECT_TRUE(reply().reply_received);
  EXPECT_FALSE(reply().slip_accepted);
  EXPECT_FALSE(form().Timer2.enabled());
}

TEST(ReplyFrames, AreTakenWhateverTheReadsLookLike) {
  const struct {
    const char* name;
    std::vector<Bytes> arrivals;  // 30 ms apart
    // The three flags expected after 600 ms of events. As the row names show, frames are three
    // bytes with 0xAA on each side of a status byte: 0xFF for acceptance, 0xEE for rejection, 0xDD
    // for completion.
    bool received, accepted, done;
  } rows[] = {
      {"accepted and completed together", {{0xAA, 0xFF, 0xAA, 0xAA, 0xDD, 0xAA}}, true, true, true},
      {"accepted split in two", {{0xAA, 0xFF}, {0xAA}}, true, true, false},
      {"completed split across reads", {{0xAA, 0xFF, 0xAA, 0xAA}, {0xDD, 0xAA}}, true, true, true},
      {"garbage before the reply", {{0x00, 0x13, 0xAA, 0xAA, 0xFF, 0xAA}}, true, true, false},
      {"unknown status is garbage", {{0xAA, 0x11, 0xAA, 0xFF, 0xAA}}, true, true, false},
      {"completed alone changes nothing", {{0xAA, 0xDD, 0xAA}}, false, false, false},
      {"two bytes only", {{0xAA, 0xFF}}, false, false, false},
      // One read that can be taken two ways is taken as the reply that sends nothing again.
      {"a rejection glued to an acceptance in one read",
       {{0xAA, 0xFF, 0xAA, 0xEE, 0xAA}},
       true,
       true,
       false},
      {"noise glued to a rejection across reads",
       {{0x00, 0xAA, 0xFF}, {0xAA, 0xEE, 0xAA}},
       true,
       false,
       false},
      {"a partial frame, then a whole rejection",
       {{0xAA, 0xFF}, {0xAA, 0xEE, 0xAA}},
       true,
       false,
       false},
      {"a partial frame, then a rejection, in one read",
       {{0x00, 0xAA, 0xFF, 0xAA, 0xEE, 0xAA}},
       true,
       false,
       false},
      {"an acceptance cut short, then a stray status byte and the completion",
       {{0xAA, 0xFF}, {0xAA, 0xEE, 0xAA, 0xDD, 0xAA}},
       true,
       true,
       true},
      {"an acceptance cut short, then a stray acceptance byte and the completion's marker",
       {{0xAA, 0xFF}, {0xAA, 0xFF, 0xAA}, {0xDD, 0xAA}},
       true,
       true,
       true},
      {"an acceptance is taken before the bytes after it are complete",
       {{0xAA, 0xFF, 0xAA, 0xEE}, {0xAA}},
       true,
       true,
       false},
      {"a stray status byte after an acceptance",
       {{0xAA, 0xFF, 0xAA, 0xEE}, {0x00}},
       true,
       true,
       false},
      {"a stray acceptance byte after an acceptance",
       {{0xAA, 0xFF, 0xAA, 0xFF}},
       true,
       true,
       false},
      {"noise glued to an acceptance, then completed",
       {{0xAA, 0xEE}, {0xAA, 0xFF, 0xAA}, {0xAA, 0xDD, 0xAA}},
       true,
       true,
       true},
      {"a stray byte after the completion",
       {{0xAA, 0xFF, 0xAA}, {0xAA, 0xDD, 0xAA, 0xFF}},
       true,
       true,
       true},
      {"a stray byte between the replies in one read",
       {{0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xDD, 0xAA}},
       true,
       true,
       true},
      {"stray bytes glued to the completion's marker",
       {{0xAA, 0xFF, 0xAA, 0xEE, 0xAA}, {0xDD, 0xAA}},
       true,
       true,
       true},
  };
  // Each row gets its own rig and sent packet, so one row's leftover bytes cannot reach the next.
  for (const auto& row : rows) {
    Rig rig;
    rig.open_ports();
    link::TerminalLink& form = rig.control.form1();
    send_a_packet(form);
    auto start = rig.clock.now();
    for (std::size_t i = 0; i < row.arrivals.size(); ++i) {
      // Arrivals are scheduled ahead on the virtual clock, the i-th at start + 30·i ms, so the 10
      // ms steps read them as separate pieces.
      rig.serial.wire(reader_port).arrive(row.arrivals[i], start + milliseconds(30 * i));
    }
    // 600 ms of 10 ms steps leaves room for every arrival and for the poll after it.
    for (int t = 0; t < 600; t += 10) {
      rig.clock.advance(milliseconds(10));
      form.events.do_events();
    }
    EXPECT_EQ(form.reply().slip_accepted, row.accepted) << row.name;
    EXPECT_EQ(form.reply().reply_received, row.received) << row.name;
    EXPECT_EQ(form.reply().slip_done, row.done) << row.name;
  }
}

TEST_F(Replies, PollGivesUpOnTheSixthOtherReply) {
  // A 40 ms delay before the Enter key is sent, which the elapsed time below includes.
  state().slip_key_delay = 40;
  reader().arrive_now(accepted());
  form().events.do_events();
  // Five more acceptances while the poll runs are other replies, not the completion. Each raises
  // reply_poll_count without ending the poll.
  for (int i = 0; i < 5; ++i)
    reader().arrive_now(accepted());
  run_events(1000);
  EXPECT_EQ(reply().reply_poll_count, 5);
  EXPECT_TRUE(form().Timer2.enabled());
  EXPECT_TRUE(rig.keypad.keys().empty());

  // The sixth other reply makes the poll give up: it presses Enter on the keypad and turns itself
  // off, leaving slip_done false.
  reader().arrive_now(accepted());
  const std::int64_t before = rig.now_ms();
  rig.clock.advance(milliseconds(200));
  form().events.do_events();
  // 200 ms advanced by hand, then 40 ms of key delay and 100 ms more spent inside do_events, 340
  // in all.
  EXPECT_EQ(rig.now_ms() - before, 200 + 40 + 100) << "Enter's delay, then 100 ms";
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"Enter"}));
  EXPECT_FALSE(reply().slip_done);
  EXPECT_EQ(reply().reply_poll_count, 6);
  EXPECT_FALSE(form().Timer2.enabled());
}

TEST_F(Replies, SilenceNeverEndsThePoll) {
  reader().arrive_now(accepted());
  form().events.do_events();
  // A minute with no reply at all: the poll only counts replies, so it stays on with a count of 0.
  run_events(60'000);
  EXPECT_TRUE(form().Timer2.enabled());
  EXPECT_EQ(reply().reply_poll_count, 0);
}

TEST_F(Replies, ReplyWhileOneIsTakenWaitsForThePoll) {
  reader().arrive_now(rejected());
  form().events.do_events();
  // With the poll off after the rejection, the acceptance is left unread and its 3 bytes stay in
  // the reader's buffer.
  reader().arrive_now(accepted());
  form().events.do_events();
  EXPECT_FALSE(reply().slip_accepted);
  EXPECT_EQ(form().MSComm2.in_buffer_count(), 3u);
}

TEST_F(Replies, PollStopsWhenTheReaderPortIsGone) {
  reader().arrive_now(accepted());
  form().events.do_events();
  rig.serial.missing = {reader_port};
  // Re-init with the reader port absent; the poll must notice and switch Timer2 off within 400 ms.
  rig.call("tkw_init", {"1", "2"});
  run_events(400);
  EXPECT_FALSE(form().Timer2.enabled());
}

TEST_F(Replies, SecondsTickCountsOnlyWhileOn) {
  // Ending the request leaves Timer3 off, so 3 s pass without a tick.
  link::end_slip_request(form());
  run_events(3000);
  EXPECT_EQ(reply().elapsed_seconds, 0);
  form().Timer3.set_enabled(true);
  run_events(3000);
  EXPECT_EQ(reply().elapsed_seconds, 3);
  form().Timer3.set_enabled(true);  // already on: keeps its phase
  run_events(500);
  // Enabling again 500 ms later also keeps the phase, so the next tick lands 500 ms on and makes
  // 4. A restarted phase would push that tick past the run and leave 3.
  form().Timer3.set_enabled(true);
  run_events(500);
  EXPECT_EQ(reply().elapsed_seconds, 4);
}

TEST_F(Replies, MissedTicksCoalesceIntoOneTickThatCountsThemAll) {
  form().Timer3.set_enabled(true);
  // 5 s in one step: the missed ticks come as one event that adds all five.
  rig.clock.advance(milliseconds(5000));
  form().events.do_events();
  EXPECT_EQ(reply().elapsed_seconds, 5);
  rig.clock.advance(milliseconds(999));
  form().events.do_events();
  EXPECT_EQ(reply().elapsed_seconds, 5) << "the phase is kept";
  rig.clock.advance(milliseconds(1));
  form().events.do_events();
  EXPECT_EQ(reply().elapsed_seconds, 6);
}

}  // namespace
}  // namespace tkw::testing
