// The serial port as the component uses it: the property set of a serial-port control (port number,
// settings text, buffer sizes, thresholds, input mode) over a device opened through a backend. The
// behaviour of the properties lives here once; a backend only opens, writes and reads a line, so
// the real ports, the test fakes and the simulated terminal share every rule of this class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace tkw::platform {

using Bytes = std::vector<std::uint8_t>;

// Which device a line is, whatever port number or path opened it: two opens of one device give the
// same id.
enum class DeviceId : std::uint64_t {};

// "9600,n,8,1": baud, parity (n, e, o, m, s), data bits (4 to 8), stop bits (1, 1.5, 2).
struct LineSettings {
  int baud = 9600;
  char parity = 'n';
  int data_bits = 8;
  std::string stop_bits = "1";

  // Throws port_invalid for a text that is no such setting.
  static LineSettings parse(std::string_view text);
  bool operator==(const LineSettings&) const = default;
};

// A line kept open while the component still owes it something, so that its device number cannot
// pass to another device meanwhile: a pseudo-terminal's number, or a USB adapter's, goes to the
// next device only once nobody has the line open. It takes no lock, so the line can be opened
// again.
class LineHold {
 public:
  virtual ~LineHold() = default;
  // True once the far side has gone for good (the line hung up: a pseudo-terminal's master closed,
  // an adapter unplugged). A line that cannot hang up, or cannot tell, never says so.
  virtual bool hung_up() { return false; }
};

// One open line. Reads never block.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  virtual void configure(const LineSettings& settings) = 0;
  virtual DeviceId id() const = 0;
  // Puts every byte on the line, in order, as one write; throws port_io when it cannot.
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  // Moves up to into.size() waiting bytes into `into`; returns how many (0 when none wait).
  virtual std::size_t read(std::span<std::uint8_t> into) = 0;
  virtual void discard_input() = 0;
  // Drops the bytes written that the line has not taken yet.
  virtual void discard_output() = 0;
  // How many bytes written the line has not taken yet.
  virtual std::size_t output_waiting() = 0;
  // The writes that follow are confidential (confirmation keys), or no longer: a device that shows
  // what passes hides them. The line carries them like any others.
  virtual void set_confidential(bool) {}
  // A hold on this line that outlives this device. A device whose number never passes to another
  // needs nothing held. Throws port_io when the line cannot be held.
  virtual std::unique_ptr<LineHold> hold() { return std::make_unique<LineHold>(); }
};

// Opens the device behind a port number. Throws port_invalid (no such port) or port_in_use.
class SerialBackend {
 public:
  virtual ~SerialBackend() = default;
  virtual std::unique_ptr<SerialDevice> open(std::int16_t port, const LineSettings& settings) = 0;
};

enum class InputMode { text = 0, binary = 1 };

class SerialPort {
 public:
  explicit SerialPort(SerialBackend& backend) : backend_(&backend) {}
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Properties that need the port closed throw port_already_open while it is open.
  void set_comm_port(std::int16_t port);
  std::int16_t comm_port() const { return comm_port_; }
  void set_settings(std::string_view text);
  const std::string& settings() const { return settings_text_; }
  void set_input_len(int length);
  int input_len() const { return input_len_; }
  void set_in_buffer_size(int size);
  int in_buffer_size() const { return in_buffer_size_; }
  void set_out_buffer_size(int size);
  int out_buffer_size() const { return out_buffer_size_; }
  void set_port_open(bool open);
  bool port_open() const { return device_ != nullptr; }
  // The open device; throws port_not_open when closed.
  DeviceId device_id() const;
  void set_s_threshold(int threshold);
  int s_threshold() const { return s_threshold_; }
  void set_r_threshold(int threshold);
  int r_threshold() const { return r_threshold_; }
  void set_input_mode(InputMode mode) { input_mode_ = mode; }
  InputMode input_mode() const { return input_mode_; }

  // Only 0 can be set: it drops every waiting byte (the input count) or every unsent byte.
  // Before a port is closed its unsent bytes should be let out first: see drain_output().
  void set_in_buffer_count(int count);
  void set_out_buffer_count(int count);
  // Bytes waiting to be read, after taking in what the device holds, up to the input buffer size.
  std::size_t in_buffer_count();

  // One write of all the bytes; throws port_not_open when closed, port_io when the output buffer
  // cannot take them, the device fails, or writes were stopped.
  void output(std::span<const std::uint8_t> bytes);
  // The line ends in the middle of a frame after a write failed: whatever came next would be read
  // as part of it. Every write fails with port_io and `reason` until the port is opened again.
  void stop_writes(std::string_view reason);
  // Every waiting byte (at most the input length when that is above 0).
  Bytes input();
  // The waiting bytes without taking them, and taking the first `count` of them: for readers that
  // take whole frames and leave the rest waiting.
  std::span<const std::uint8_t> peek_input();
  void consume_input(std::size_t count);
  // Whether the waiting byte at `offset` was the first byte of a read (all that the line held when
  // it was read): a reader of frames tells by it the bytes that came together.
  bool read_began_at(std::size_t offset) const;
  // Sleeps on `clock` until the line has taken every byte written, or until `deadline`: bytes that
  // earlier calls reported as sent still reach the device when the port is closed or set up again.
  void drain_output(Clock& clock, Duration deadline);
  // Tells the open device that the writes that follow are confidential, or no longer.
  void set_confidential(bool confidential);
  // A hold on the open line (see LineHold); throws port_not_open when closed, port_io when the
  // line cannot be held.
  std::unique_ptr<LineHold> hold();

 private:
  void require_closed() const;
  void require_open() const;
  void pump();
  // Drops the first `count` waiting bytes.
  void drop_received(std::size_t count);

  SerialBackend* backend_;
  std::unique_ptr<SerialDevice> device_;
  std::int16_t comm_port_ = 1;
  std::string settings_text_ = "9600,n,8,1";
  LineSettings settings_;
  int input_len_ = 0;
  int in_buffer_size_ = 1024;
  int out_buffer_size_ = 512;
  int s_threshold_ = 0;
  int r_threshold_ = 0;
  InputMode input_mode_ = InputMode::text;
  Bytes received_;
  // Where in received_ each read began, in order.
  std::vector<std::size_t> read_starts_;
  std::optional<std::string> writes_stopped_;
};

}  // namespace tkw::platform
