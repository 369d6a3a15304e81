// The terminal link of one host thread: both serial ports, both window timers, the event loop they
// run on, and the working state shared between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "link/keys.h"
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
};

// State kept between calls, one copy per host thread; everything starts at 0 or false.
struct WorkingState {
  std::int16_t init_done = 0;
  std::int16_t arrow_extra_delay = 0;
  std::int16_t slip_key_delay = 0;
  bool reply_received = false;
  bool slip_accepted = false;
  bool slip_done = false;
  std::int32_t reply_poll_count = 0;
  std::int32_t elapsed_seconds = 0;
};

// The line settings of the two ports. They also tell the devices apart: the keypad emulator runs at
// 9600 baud, the slip reader at 38400.
inline constexpr std::string_view keypad_line = "9600,n,8,1";
inline constexpr std::string_view reader_line = "38400,n,8,1";

inline constexpr std::uint8_t reply_marker = 0xAA;
inline constexpr std::uint8_t reply_accepted = 0xFF;
inline constexpr std::uint8_t reply_rejected = 0xEE;
inline constexpr std::uint8_t reply_completed = 0xDD;

class TerminalLink {
 public:
  explicit TerminalLink(const Platform& platform);
  TerminalLink(const TerminalLink&) = delete;
  TerminalLink& operator=(const TerminalLink&) = delete;

  Keypad keypad() { return Keypad{MSComm, clock, state.arrow_extra_delay}; }

  platform::Clock& clock;
  platform::MessageBox& message_box;
  platform::EventLoop events;
  platform::SerialPort MSComm;   // keypad emulator, write only
  platform::SerialPort MSComm2;  // slip reader emulator
  platform::Timer& Timer2;       // completion poll, 200 ms
  platform::Timer& Timer3;       // seconds tick, 1000 ms
  WorkingState state;
};

// Closes both ports, then sets up and opens the slip-reader port and then the keypad port. Bit 0 of
// the result: the slip-reader port opened; bit 1: the keypad port opened. Never throws.
std::int16_t init_com_m1cd(TerminalLink& link, std::int16_t com_port1, std::int16_t com_port3);

// Takes the first complete reply frame waiting on the port (0xAA, status, 0xAA) and returns its
// status, dropping one at a time the bytes that cannot begin a frame; a partial frame stays
// waiting.
std::optional<std::uint8_t> take_slip_reply(platform::SerialPort& port);

// The receive event of the slip-reader port, the completion poll (Timer2) and the seconds tick
// (Timer3). TerminalLink wires them to its event loop.
void on_slip_reader_receive(TerminalLink& link);
void on_completion_poll(TerminalLink& link);
void on_seconds_tick(TerminalLink& link);

}  // namespace tkw::link
