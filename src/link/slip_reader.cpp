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

bool whole_frame_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return at + reply_length <= bytes.size() && frame_starts_at(bytes, at);
}

// The frame at `at` opens a read and came whole in it: the reader wrote it as a reply of its own.
bool came_whole(const platform::SerialPort& port, std::size_t at) {
  return port.read_began_at(at) && !port.read_began_at(at + 1) && !port.read_began_at(at + 2);
}

}  // namespace

std::optional<std::uint8_t> take_slip_reply(platform::SerialPort& port) {
  const std::span<const std::uint8_t> waiting = port.peek_input();
  std::size_t start = 0;
  while (start < waiting.size() && !frame_starts_at(waiting, start))
    ++start;
  if (!whole_frame_at(waiting, start)) {
    port.consume_input(start);
    return std::nullopt;
  }
  // A frame whose closing marker opens another whole frame (AA FF AA EE AA) can be read two ways.
  // Two frames of one status say the same, and the first leaves the marker to a reply after them.
  // When a third frame follows the second, the first and the third are the replies. Otherwise the
  // first is a reply when it came whole at the start of a read; else it was a partial frame (noise,
  // or a reply cut short and left waiting by an earlier read) that the second completed by chance.
  const std::size_t next = start + reply_length - 1;
  if (whole_frame_at(waiting, next) && waiting[next + 1] != waiting[start + 1] &&
      !whole_frame_at(waiting, next + reply_length - 1) && !came_whole(port, start)) {
    start = next;
  }
  const std::uint8_t status = waiting[start + 1];
  port.consume_input(start + reply_length);
  return status;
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
