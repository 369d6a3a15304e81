#include "link/terminal_link.h"

#include <algorithm>
#include <limits>

#include "platform/error.h"

namespace tkw::link {

namespace {

constexpr int give_up_after = 6;
// How long closing the ports waits for the lines to take what was written to them.
constexpr platform::Millis drain_limit{1000};

void stop_poll(TerminalLink& terminal, ReplyState& s) {
  terminal.Timer2.set_enabled(false);
  s.reply_poll_count = 0;
}

// Runs one port's set-up steps in order; a port that opened but failed a later step is closed
// again, so that what counts as opened is exactly what is open.
template <typename Steps>
bool set_up_port(platform::SerialPort& port, Steps&& steps) {
  try {
    steps();
    return true;
  } catch (const Error&) {
    try {
      if (port.port_open()) port.set_port_open(false);
    } catch (const Error&) {
      // Closing cannot fail on this port; nothing more to undo.
    }
    return false;
  }
}

// Lets out what the port still holds, until `deadline`, and closes it. Each port is closed under
// its own guard: one failure must not keep the other open.
void close_quietly(platform::SerialPort& port, platform::Clock& clock,
                   platform::Duration deadline) {
  if (!port.port_open()) return;
  try {
    port.drain_output(clock, deadline);
  } catch (const Error&) {
    // A line that cannot tell what it holds is closed as it is.
  }
  port.set_port_open(false);
}

void close_both(TerminalLink& terminal) {
  const platform::Duration deadline = terminal.clock.now() + drain_limit;
  close_quietly(terminal.MSComm, terminal.clock, deadline);
  close_quietly(terminal.MSComm2, terminal.clock, deadline);
}

}  // namespace

TerminalLink::TerminalLink(const Platform& platform)
    : clock(platform.clock),
      message_box(platform.message_box),
      events(platform.clock),
      MSComm(platform.serial),
      MSComm2(platform.serial),
      Timer2(events.add_timer(reply_poll_interval,
                              [this](std::int64_t) { on_completion_poll(*this); })),
      Timer3(events.add_timer(platform::Millis(1000),
                              [this](std::int64_t ticks) { on_seconds_tick(*this, ticks); })),
      torn_frames_(platform.torn_frames) {
  events.watch(MSComm2, [this] { on_slip_reader_receive(*this); });
}

TerminalLink::~TerminalLink() {
  close_both(*this);
}

std::int16_t init_com_m1cd(TerminalLink& terminal, std::int16_t com_port1, std::int16_t com_port3) {
  close_both(terminal);
  // A line that hung up is owed nothing, and holding it would keep its number (a pseudo-terminal's,
  // a replugged adapter's) from the device that comes up next, whatever opens now.
  terminal.torn_frames_.forget_hung_up();

  platform::SerialPort& slips = terminal.MSComm2;
  const bool slips_open = set_up_port(slips, [&] {
    slips.set_comm_port(com_port3);
    slips.set_settings(reader_line);
    slips.set_input_len(0);
    slips.set_in_buffer_size(1024);
    slips.set_out_buffer_size(512);
    slips.set_port_open(true);
    slips.set_s_threshold(0);
    slips.set_r_threshold(3);
    slips.set_in_buffer_count(0);
    slips.set_out_buffer_count(0);
    slips.set_input_mode(platform::InputMode::binary);
  });

  platform::SerialPort& keys = terminal.MSComm;
  const bool keys_open = set_up_port(keys, [&] {
    keys.set_comm_port(com_port1);
    keys.set_settings(keypad_line);
    keys.set_input_len(0);
    keys.set_in_buffer_size(1024);
    keys.set_out_buffer_size(512);
    keys.set_port_open(true);
    keys.set_s_threshold(0);
    keys.set_r_threshold(1);
    keys.set_in_buffer_count(0);
    keys.set_out_buffer_count(0);
  });
  if (keys_open) {
    try {
      finish_torn_frame(terminal.keypad());
    } catch (const Error&) {
      // The line failed again: its writes stay stopped and the rest of the frame stays owed.
    }
  }

  return static_cast<std::int16_t>((slips_open ? 1 : 0) + (keys_open ? 2 : 0));
}

void on_slip_reader_receive(TerminalLink& terminal) {
  ReplyState& s = terminal.reply_;
  // Bytes that no packet of a running request asked for stay waiting until the next sending
  // empties the input.
  if (s.reply_received || !s.packet_out) return;
  const std::optional<std::uint8_t> status = take_slip_reply(terminal.MSComm2);
  if (status == reply_accepted) {
    s.reply_poll_count = 0;
    s.slip_accepted = true;
    s.reply_received = true;
    s.slip_done = false;
    terminal.Timer2.set_enabled(true);
  } else if (status == reply_rejected) {
    s.slip_accepted = false;
    s.reply_received = true;
  }
}

void on_completion_poll(TerminalLink& terminal) {
  ReplyState& s = terminal.reply_;
  if (!terminal.MSComm2.port_open()) {
    // A failed re-initialisation closed the reader: nothing can complete any more.
    terminal.Timer2.set_enabled(false);
    return;
  }
  while (const std::optional<std::uint8_t> status = take_slip_reply(terminal.MSComm2)) {
    if (*status == reply_completed) {
      s.reply_poll_count = 0;
      s.slip_done = true;
      terminal.Timer2.set_enabled(false);
      return;
    }
    s.reply_poll_count += 1;
    if (s.reply_poll_count >= give_up_after) {
      try {
        anjian_enter_dll(terminal.keypad(), terminal.state.slip_key_delay);
      } catch (const Error&) {
        // The keypad port is gone; the poll still gives up.
      }
      terminal.clock.sleep_for(platform::Millis(100));
      s.slip_done = false;
      terminal.Timer2.set_enabled(false);
      return;
    }
  }
}

void on_seconds_tick(TerminalLink& terminal, std::int64_t ticks) {
  std::int32_t& elapsed = terminal.reply_.elapsed_seconds;
  const std::int64_t room = std::numeric_limits<std::int32_t>::max() - std::int64_t{elapsed};
  elapsed += static_cast<std::int32_t>(std::min(ticks, room));
}

void begin_slip_request(TerminalLink& terminal) {
  terminal.reply_.elapsed_seconds = 0;
}

void begin_sending(TerminalLink& terminal) {
  terminal.Timer3.set_enabled(true);
  terminal.reply_.reply_received = false;
  terminal.reply_.packet_out = false;
  stop_poll(terminal, terminal.reply_);
  if (terminal.MSComm2.port_open()) terminal.MSComm2.set_in_buffer_count(0);
}

bool slip_timed_out(const TerminalLink& terminal, std::int16_t a11) {
  return terminal.reply().elapsed_seconds > a11;
}

void end_slip_request(TerminalLink& terminal) {
  terminal.Timer3.set_enabled(false);
  terminal.reply_.packet_out = false;
  stop_poll(terminal, terminal.reply_);
}

}  // namespace tkw::link
