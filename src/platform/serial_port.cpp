/*
 * Parses line settings and keeps one port's state over a SerialBackend: settings, sizes and
 * thresholds, and a SerialDevice while open. pump pulls device bytes into received_, up to
 * in_buffer_size_, whenever input is queried. read_starts_ holds the offset where each pump's new
 * bytes began. Opening or closing clears received bytes and any write stop.
 */
#include "platform/serial_port.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/error.h"

namespace tkw::platform {

namespace {

// Keeps empty fields, so "9600,,8,1" gives four fields. For the last field, comma is npos, and
// substr takes the rest.
std::vector<std::string_view> split_commas(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// from_chars takes no sign or spaces, so "+9600", " 9600" and "96x" all throw, as do an empty
// field and a value out of int range.
int parse_int(std::string_view field, std::string_view whole) {
  int value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || ec != std::errc{} || end != field.data() + field.size()) {
    throw Error(ErrorKind::port_invalid, "invalid port settings \"" + std::string(whole) + "\"");
  }
  return value;
}

// How often a drain looks whether the line has taken the bytes: a few character times at 9600
// baud.
constexpr Millis drain_step{10};

}  // namespace

// Takes "baud,parity,data,stop", such as "9600,N,8,1", with parity lowercased to 'n'. It accepts 4
// data bits and 1.5 stop bits, which the termios backend refuses when it configures.
LineSettings LineSettings::parse(std::string_view text) {
  const auto fields = split_commas(text);
  const auto invalid = [&] {
    return Error(ErrorKind::port_invalid, "invalid port settings \"" + std::string(text) + "\"");
  };
  if (fields.size() != 4) throw invalid();
  LineSettings s;
  s.baud = parse_int(fields[0], text);
  if (fields[1].size() != 1) throw invalid();
  s.parity = static_cast<char>(std::tolower(static_cast<unsigned char>(fields[1][0])));
  s.data_bits = parse_int(fields[2], text);
  s.stop_bits = std::string(fields[3]);
  const bool parity_ok = std::string_view("neoms").find(s.parity) != std::string_view::npos;
  const bool stop_ok = s.stop_bits == "1" || s.stop_bits == "1.5" || s.stop_bits == "2";
  if (s.baud <= 0 || !parity_ok || s.data_bits < 4 || s.data_bits > 8 || !stop_ok) throw invalid();
  return s;
}

void SerialPort::require_closed() const {
  if (device_) throw Error(ErrorKind::port_already_open, "the port is open");
}

void SerialPort::require_open() const {
  if (!device_) throw Error(ErrorKind::port_not_open, "the port is not open");
}

void SerialPort::set_comm_port(std::int16_t port) {
  require_closed();
  if (port < 1) {
    throw Error(ErrorKind::port_invalid, "invalid port number " + std::to_string(port));
  }
  comm_port_ = port;
}

// Parsing and an open device's configure both run before anything is stored, so a text either
// refuses leaves the old settings and text.
void SerialPort::set_settings(std::string_view text) {
  LineSettings parsed = LineSettings::parse(text);
  if (device_) device_->configure(parsed);
  settings_ = parsed;
  settings_text_ = std::string(text);
}

void SerialPort::set_input_len(int length) {
  if (length < 0) throw Error(ErrorKind::invalid_call, "negative input length");
  input_len_ = length;
}

void SerialPort::set_in_buffer_size(int size) {
  require_closed();
  if (size <= 0) throw Error(ErrorKind::invalid_call, "input buffer size must be positive");
  in_buffer_size_ = size;
}

void SerialPort::set_out_buffer_size(int size) {
  require_closed();
  if (size <= 0) throw Error(ErrorKind::invalid_call, "output buffer size must be positive");
  out_buffer_size_ = size;
}

// Opening an open port throws before the backend is asked, but closing a closed port is allowed.
void SerialPort::set_port_open(bool open) {
  if (open) {
    require_closed();
    device_ = backend_->open(comm_port_, settings_);
  } else {
    device_.reset();
  }
  drop_received(received_.size());
  writes_stopped_.reset();
}

DeviceId SerialPort::device_id() const {
  require_open();
  return device_->id();
}

void SerialPort::set_s_threshold(int threshold) {
  if (threshold < 0) throw Error(ErrorKind::invalid_call, "negative threshold");
  s_threshold_ = threshold;
}

void SerialPort::set_r_threshold(int threshold) {
  if (threshold < 0) throw Error(ErrorKind::invalid_call, "negative threshold");
  r_threshold_ = threshold;
}

void SerialPort::set_in_buffer_count(int count) {
  require_open();
  if (count != 0) throw Error(ErrorKind::invalid_call, "the input count can only be cleared");
  device_->discard_input();
  drop_received(received_.size());
}

void SerialPort::set_out_buffer_count(int count) {
  require_open();
  if (count != 0) throw Error(ErrorKind::invalid_call, "the output count can only be cleared");
  device_->discard_output();
}

// Reads at most 256 bytes a chunk, until the device gives nothing or the cap is reached. With a
// cap of 1000 and 900 held, at most 100 are read and the rest stays in the device. It records one
// start per call that added bytes.
void SerialPort::pump() {
  const auto cap = static_cast<std::size_t>(in_buffer_size_);
  const std::size_t before = received_.size();
  while (received_.size() < cap) {
    std::uint8_t chunk[256];
    const std::size_t room = std::min(cap - received_.size(), sizeof chunk);
    const std::size_t got = device_->read(std::span<std::uint8_t>(chunk, room));
    if (got == 0) break;
    received_.insert(received_.end(), chunk, chunk + got);
  }
  if (received_.size() > before) read_starts_.push_back(before);
}

// Starts inside the removed part are dropped, and the rest shift down by count. Starts {0,5,12}
// with count 5 become {0,7}.
void SerialPort::drop_received(std::size_t count) {
  received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(count));
  std::erase_if(read_starts_, [count](std::size_t start) { return start < count; });
  for (std::size_t& start : read_starts_)
    start -= count;
}

std::size_t SerialPort::in_buffer_count() {
  require_open();
  pump();
  return received_.size();
}

void SerialPort::output(std::span<const std::uint8_t> bytes) {
  require_open();
  if (writes_stopped_) throw Error(ErrorKind::port_io, *writes_stopped_);
  if (bytes.size() > static_cast<std::size_t>(out_buffer_size_)) {
    throw Error(ErrorKind::port_io,
                "the output buffer cannot take " + std::to_string(bytes.size()) + " bytes");
  }
  device_->write(bytes);
}

// Looks every 10 ms, or less near the deadline. Reaching the deadline returns without an error and
// leaves the bytes queued.
void SerialPort::drain_output(Clock& clock, Duration deadline) {
  require_open();
  while (device_->output_waiting() > 0) {
    const Duration left = deadline - clock.now();
    if (left <= Duration::zero()) return;
    clock.sleep_until(clock.now() + std::min<Duration>(left, drain_step));
  }
}

void SerialPort::stop_writes(std::string_view reason) {
  writes_stopped_ =
      std::string(reason) + "; the port takes no more writes until it is opened again";
}

void SerialPort::set_confidential(bool confidential) {
  if (device_) device_->set_confidential(confidential);
}

std::unique_ptr<LineHold> SerialPort::hold() {
  require_open();
  return device_->hold();
}

Bytes SerialPort::input() {
  require_open();
  pump();
  std::size_t count = received_.size();
  // An input_len_ of 0 takes everything. With 10 held and input_len_ 4, it returns 4 and leaves 6.
  if (input_len_ > 0) count = std::min(count, static_cast<std::size_t>(input_len_));
  Bytes taken(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(count));
  drop_received(count);
  return taken;
}

std::span<const std::uint8_t> SerialPort::peek_input() {
  require_open();
  pump();
  return received_;
}

// The count is clamped to what is held, and this works on a closed port too.
void SerialPort::consume_input(std::size_t count) {
  drop_received(std::min(count, received_.size()));
}

// binary_search needs read_starts_ sorted. It stays sorted because each pump appends the size from
// before its bytes and drop_received shifts every start equally.
bool SerialPort::read_began_at(std::size_t offset) const {
  return std::binary_search(read_starts_.begin(), read_starts_.end(), offset);
}

}  // namespace tkw::platform
