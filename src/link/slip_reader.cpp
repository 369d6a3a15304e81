#include "link/slip_reader.h"

namespace tkw::link {

namespace {

bool is_reply_status(std::uint8_t byte) {
  return byte == reply_accepted || byte == reply_rejected || byte == reply_completed;
}

// Whether a frame, or the beginning of one cut off by the end of the bytes, starts at `at`.
bool frame_starts_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::span<const std::uint8_t> rest = bytes.subspan(at);
  return rest[0] == reply_marker && (rest.size() < 2 || is_reply_status(rest[1])) &&
         (rest.size() < 3 || rest[2] == reply_marker);
}

}  // namespace

std::optional<std::uint8_t> take_slip_reply(platform::SerialPort& port) {
  const std::span<const std::uint8_t> waiting = port.peek_input();
  std::size_t start = 0;
  while (true) {
    while (start < waiting.size() && !frame_starts_at(waiting, start))
      ++start;
    if (waiting.size() - start < reply_length) break;
    // A frame's closing marker that opens a whole reply of its own (AA FF | AA EE AA) closed no
    // frame: the bytes before it were a partial frame (line noise, a reply cut short) that the
    // reply after it completed by chance. Until that reply's third byte is in, it cannot be told.
    const std::size_t closing = start + reply_length - 1;
    const std::size_t after = waiting.size() - closing;
    if (after == 1 || !frame_starts_at(waiting, closing)) {
      const std::uint8_t status = waiting[start + 1];
      port.consume_input(start + reply_length);
      return status;
    }
    if (after < reply_length) break;
    start = closing;
  }
  port.consume_input(start);
  return std::nullopt;
}

void SlipReader::show_message(std::string_view text) const {
  message_box_.show(text, platform::application_title, platform::MessageButtons::ok);
}

void send_slip(const SlipReader& reader, std::span<const std::uint8_t> packet) {
  reader.reply_.reply_received = false;
  if (reader.in_time_ && !reader.in_time_()) return;
  reader.port_.set_in_buffer_count(0);
  reader.port_.output(packet);
  reader.reply_.packet_out = true;
  reader.port_.set_r_threshold(static_cast<int>(reply_length));
}

}  // namespace tkw::link
