// The terminal link of one host thread: both serial ports, both window timers, the event loop they
// run on, and the working state shared between calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "link/keys.h"
#include "link/slip_reader.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"

namespace tkw::link {

// What the link is built on; tests and the simulated terminal hand in their own.
struct Platform {
  platform::Clock& clock;
  platform::SerialBackend& serial;
  platform::MessageBox& message_box;
  TornFrames& torn_frames = TornFrames::of_process();
};

// State kept between calls, one copy per host thread; everything starts at 0 or false. The slip
// reply state is kept apart: only the link writes it (TerminalLink::reply()).
struct WorkingState {
  std::int16_t init_done = 0;
  std::int16_t arrow_extra_delay = 0;
  std::int16_t slip_key_delay = 0;
};

// The line settings of the two ports. They also tell the devices apart: the keypad emulator runs at
// 9600 baud, the slip reader at 38400.
inline constexpr std::string_view keypad_line = "9600,n,8,1";
inline constexpr std::string_view reader_line = "38400,n,8,1";

// How often the completion poll (Timer2) looks for the done reply.
inline constexpr platform::Millis reply_poll_interval{200};

class TerminalLink {
 public:
  explicit TerminalLink(const Platform& platform);
  // Closes both ports as init_com_m1cd does.
  ~TerminalLink();
  TerminalLink(const TerminalLink&) = delete;
  TerminalLink& operator=(const TerminalLink&) = delete;

  Keypad keypad() {
    return Keypad{MSComm, clock, state.arrow_extra_delay, torn_frames_, state.init_done};
  }
  SlipReader slip_reader(std::function<bool()> in_time = {}) {
    return SlipReader{MSComm2, reply_, message_box, std::move(in_time)};
  }
  const ReplyState& reply() const { return reply_; }

  platform::Clock& clock;
  platform::MessageBox& message_box;
  platform::EventLoop events;
  platform::SerialPort MSComm;   // keypad emulator, write only
  platform::SerialPort MSComm2;  // slip reader emulator
  platform::Timer& Timer2;       // completion poll, 200 ms
  platform::Timer& Timer3;       // seconds tick, 1000 ms
  WorkingState state;

 private:
  friend std::int16_t init_com_m1cd(TerminalLink& terminal, std::int16_t com_port1,
                                    std::int16_t com_port3);
  friend void on_slip_reader_receive(TerminalLink& terminal);
  friend void on_completion_poll(TerminalLink& terminal);
  friend void on_seconds_tick(TerminalLink& terminal, std::int64_t ticks);
  friend void begin_slip_request(TerminalLink& terminal);
  friend void begin_sending(TerminalLink& terminal);
  friend void end_slip_request(TerminalLink& terminal);

  ReplyState reply_;
  TornFrames& torn_frames_;
};

// Closes both ports, once each has let out what was written to it (for a second at the most), lets
// go of every torn frame whose line has hung up, then sets up and opens the slip-reader port and
// then the keypad port. A keypad port opened on a device that a failing write left in the middle of
// a frame first finishes that frame; when that fails again the port still counts as opened, and its
// writes fail until it is opened again. Bit 0 of the result: the slip-reader port opened; bit 1:
// the keypad port opened. Never throws.
std::int16_t init_com_m1cd(TerminalLink& terminal, std::int16_t com_port1, std::int16_t com_port3);

// The receive event of the slip-reader port, the completion poll (Timer2) and the seconds tick
// (Timer3). TerminalLink wires them to its event loop. The seconds tick counts every second that
// passed since the last one, also those that went by while nobody processed events (a host's
// message box held open): the time-out is a time, not a number of calls.
void on_slip_reader_receive(TerminalLink& terminal);
void on_completion_poll(TerminalLink& terminal);
void on_seconds_tick(TerminalLink& terminal, std::int64_t ticks);

// The steps of the slip cycle that touch the reply state, named so that the dispatchers write none
// of it themselves.
// A new request: the seconds counter starts again from 0.
void begin_slip_request(TerminalLink& terminal);
// A new sending of the slip: the seconds tick runs (keeping its phase when it already ran),
// reply_received is cleared, a completion poll still running is stopped, so that it cannot take
// this sending's replies or press its Enter in the middle of another bet, and the reader's
// waiting input is emptied. Until the sending's packet is out, no reply counts: a sending that
// sends nothing ends at the time-out, with no key pressed.
void begin_sending(TerminalLink& terminal);
// True once more seconds than the time-out `a11` have been counted.
bool slip_timed_out(const TerminalLink& terminal, std::int16_t a11);
// The request is over, whatever its outcome: the seconds tick and the poll stop, and replies no
// longer count, so that nothing is taken or pressed between calls.
void end_slip_request(TerminalLink& terminal);

}  // namespace tkw::link
