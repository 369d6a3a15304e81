// The slip reader's side of the link: its reply frames, the reply state that the slip cycle waits
// on, and the narrow context through which every slip builder sends its packet. Only the link
// writes the reply state; the dispatchers read it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"

namespace tkw::link {

// A reply is three bytes: the marker, a status, the marker.
inline constexpr std::uint8_t reply_marker = 0xAA;
inline constexpr std::uint8_t reply_accepted = 0xFF;
inline constexpr std::uint8_t reply_rejected = 0xEE;
inline constexpr std::uint8_t reply_completed = 0xDD;
inline constexpr std::size_t reply_length = 3;

using ReplyFrame = std::array<std::uint8_t, reply_length>;

// The reader's side: the frame it sends for a status.
constexpr ReplyFrame reply_frame(std::uint8_t status) {
  return {reply_marker, status, reply_marker};
}

// Takes the first complete reply frame among the bytes waiting on the port and returns its status,
// as soon as its third byte is in: a reply never waits for the bytes after it. The bytes before it
// that cannot begin a frame are dropped in one step; a partial frame at the end stays waiting, so
// that a reply split over reads is joined. Where the frame's closing marker opens another whole
// frame, the frame is taken when it came whole at the start of a read or a third frame follows;
// otherwise it was a partial frame completed by chance, and the frame after it is taken. Reads the
// port once, so a reader that never stops sending cannot hold it.
std::optional<std::uint8_t> take_slip_reply(platform::SerialPort& port);

struct ReplyState {
  bool reply_received = false;
  bool slip_accepted = false;
  bool slip_done = false;
  std::int32_t reply_poll_count = 0;
  std::int32_t elapsed_seconds = 0;
  // A packet of the running request's current sending is on the line. Replies count only then:
  // the reader's late or repeated replies to an earlier packet can complete no other request.
  bool packet_out = false;
};

// What a slip builder works with: the reader's port, the reply state that sending resets, and the
// message box for the builders that tell the operator about their own errors. A builder either
// sends one packet with send_slip or sends nothing. `in_time`, when given, is asked once the
// packet is built, just before it would be written: false, and nothing is written.
class SlipReader {
 public:
  SlipReader(platform::SerialPort& port, ReplyState& reply, platform::MessageBox& message_box,
             std::function<bool()> in_time = {})
      : port_(port), reply_(reply), message_box_(message_box), in_time_(std::move(in_time)) {}

  // A modal message with an OK button under the application title.
  void show_message(std::string_view text) const;

 private:
  friend void send_slip(const SlipReader& reader, std::span<const std::uint8_t> packet);

  platform::SerialPort& port_;
  ReplyState& reply_;
  platform::MessageBox& message_box_;
  std::function<bool()> in_time_;
};

// Clears reply_received and the reader's waiting input, writes the whole packet in one write and
// sets the receive threshold to 3, so that the first reply taken after the write is this packet's;
// from the write on, the reader's replies count. Returns without waiting; a port error, or a
// reader whose in_time says no, leaves reply_received already cleared and no packet out.
void send_slip(const SlipReader& reader, std::span<const std::uint8_t> packet);

}  // namespace tkw::link
