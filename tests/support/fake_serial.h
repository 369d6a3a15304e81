// In-memory serial lines on the virtual clock: every write is recorded with its time, and bytes
// scripted to arrive at a time become readable once the clock has reached it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"

namespace tkw::testing {

using platform::Bytes;
using platform::Duration;

// The far side of one port: what the component wrote, and what it will read.
class FakeWire {
 public:
  struct Write {
    Duration at;
    Bytes bytes;
    bool confidential = false;
  };

  FakeWire(platform::Clock& clock, platform::DeviceId device);

  // Bytes that become readable once the clock reaches `at`.
  void arrive(Bytes bytes, Duration at);
  void arrive_now(Bytes bytes) { arrive(std::move(bytes), clock_.now()); }

  const std::vector<Write>& writes() const { return writes_; }
  // Every byte written, in order.
  Bytes written() const;
  void clear_writes() { writes_.clear(); }

  bool open = false;
  // How many more bytes the port lets out before every write throws port_io (a write that does
  // not fit fails whole); nothing: writes never fail.
  std::optional<std::size_t> bytes_before_failure;
  // How many more bytes the port lets out before one write fails with port_io; the writes after
  // it go out again, as to a keypad that stopped reading for a moment.
  std::optional<std::size_t> bytes_before_one_failure;
  bool fail_discards = false;  // clearing either buffer throws port_io
  // How long a write waits in the output buffer before the line takes it; clearing the output
  // drops the writes still waiting, which never reach the device.
  std::chrono::milliseconds output_hold{0};
  platform::LineSettings settings;
  int input_discards = 0;
  int output_discards = 0;
  // Called after each recorded write: a scripted peer answers here.
  std::function<void(const Bytes&)> on_write;
  // The device at the far side: no two wires of the process share one, unless a test renews a
  // wire (FakeSerialBackend::renew).
  const platform::DeviceId id;
  // The far side has gone for good, as an emulator whose pseudo-terminal closed: writes fail, the
  // port no longer opens, and holds on the line see it hung up.
  bool hung_up = false;
  // How many holds on this line are alive.
  int holds = 0;
  // Holding the line throws port_io, as when no descriptor is left to hold it with.
  bool fail_holds = false;

 private:
  friend class FakeDevice;
  platform::Clock& clock_;
  std::vector<Write> writes_;
  std::multimap<Duration, Bytes> arrivals_;
};

class FakeSerialBackend final : public platform::SerialBackend {
 public:
  explicit FakeSerialBackend(platform::Clock& clock) : clock_(clock) {}

  std::unique_ptr<platform::SerialDevice> open(std::int16_t port,
                                               const platform::LineSettings& settings) override;
  // The wire of a port number, created on first use.
  FakeWire& wire(std::int16_t port);
  // Ports that do not exist fail to open with port_invalid.
  std::set<std::int16_t> missing;
  // Port numbers that open the device of another port number's wire, as a host that names another
  // device for a port: routes[3] = 5 opens wire 5 as port 3.
  std::map<std::int16_t, std::int16_t> routes;
  // Every port number opened, in order.
  std::vector<std::int16_t> opened;
  // A new device behind `port`'s wire number that takes the old device's id, as a pseudo-terminal
  // made later may get a closed one's number. The old wire stays for the holds on it and for the
  // test to look at.
  FakeWire& renew(std::int16_t port);

 private:
  platform::Clock& clock_;
  std::map<std::int16_t, std::unique_ptr<FakeWire>> wires_;
  std::vector<std::unique_ptr<FakeWire>> replaced_;
};

}  // namespace tkw::testing
