/*
 * Gives a component fake serial devices that act on a per-port FakeWire, which the test inspects
 * and scripts. While a FakeDevice lives, its wire counts as open. Writes are recorded with the
 * clock's time and handed to on_write, and reads take only arrivals whose time the clock has
 * reached. The wire's failure flags are checked on each call, so a test may change them between
 * calls.
 */
#include "support/fake_serial.h"

#include <algorithm>
#include <atomic>

#include "platform/error.h"

namespace tkw::testing {

class FakeHold final : public platform::LineHold {
 public:
  // Each live FakeHold counts once and gives its count back when destroyed, so a test can see
  // whether the line is still held.
  explicit FakeHold(FakeWire& wire) : wire_(wire) { ++wire_.holds; }
  FakeHold(const FakeHold&) = delete;
  FakeHold& operator=(const FakeHold&) = delete;
  ~FakeHold() override { --wire_.holds; }
  bool hung_up() override { return wire_.hung_up; }

 private:
  FakeWire& wire_;
};

class FakeDevice final : public platform::SerialDevice {
 public:
  FakeDevice(FakeWire& wire, platform::Clock& clock) : wire_(wire), clock_(clock) {
    wire_.open = true;
  }
  ~FakeDevice() override { wire_.open = false; }

  void configure(const platform::LineSettings& settings) override { wire_.settings = settings; }
  platform::DeviceId id() const override { return wire_.id; }

  void write(std::span<const std::uint8_t> bytes) override {
    if (wire_.hung_up) throw Error(ErrorKind::port_io, "the line hung up");
    if (std::optional<std::size_t>& left = wire_.bytes_before_failure) {
      // A write that does not fit throws before being recorded and leaves the budget as it was.
      // For example, with 3 left a 5-byte write fails, then a 3-byte write succeeds and leaves 0.
      if (*left < bytes.size()) throw Error(ErrorKind::port_io, "write failed");
      *left -= bytes.size();
    }
    if (std::optional<std::size_t>& left = wire_.bytes_before_one_failure) {
      if (*left < bytes.size()) {
        // The one-time budget is dropped when it trips, so only that write fails and later writes
        // go out.
        left.reset();
        throw Error(ErrorKind::port_io, "write failed");
      }
      *left -= bytes.size();
    }
    // Recorded before on_write runs, so a scripted peer already sees this write in writes().
    wire_.writes_.push_back({clock_.now(), Bytes(bytes.begin(), bytes.end()), confidential_});
    if (wire_.on_write) wire_.on_write(wire_.writes_.back().bytes);
  }

  void set_confidential(bool confidential) override { confidential_ = confidential; }
  std::unique_ptr<platform::LineHold> hold() override {
    if (wire_.fail_holds) throw Error(ErrorKind::port_io, "cannot hold the line");
    return std::make_unique<FakeHold>(wire_);
  }

  std::size_t read(std::span<std::uint8_t> into) override {
    std::size_t got = 0;
    auto& arrivals = wire_.arrivals_;
    // The multimap keeps arrivals in time order, so due chunks drain oldest first and the loop
    // stops at the first future one. A chunk larger than the room left is split, and its rest
    // waits for the next read.
    while (got < into.size() && !arrivals.empty() && arrivals.begin()->first <= clock_.now()) {
      Bytes& front = arrivals.begin()->second;
      const std::size_t n = std::min(front.size(), into.size() - got);
      std::copy_n(front.begin(), n, into.begin() + static_cast<std::ptrdiff_t>(got));
      front.erase(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(n));
      got += n;
      if (front.empty()) arrivals.erase(arrivals.begin());
    }
    return got;
  }

  void discard_input() override {
    if (wire_.fail_discards) throw Error(ErrorKind::port_io, "discard failed");
    ++wire_.input_discards;
    auto& arrivals = wire_.arrivals_;
    // upper_bound drops every arrival due at or before now; later ones stay.
    arrivals.erase(arrivals.begin(), arrivals.upper_bound(clock_.now()));
  }

  void discard_output() override {
    if (wire_.fail_discards) throw Error(ErrorKind::port_io, "discard failed");
    ++wire_.output_discards;
    std::erase_if(wire_.writes_, [this](const FakeWire::Write& w) { return waiting(w); });
  }

  std::size_t output_waiting() override {
    std::size_t count = 0;
    for (const FakeWire::Write& w : wire_.writes_) {
      if (waiting(w)) count += w.bytes.size();
    }
    return count;
  }

 private:
  // With the default hold of zero, no write ever counts as waiting.
  bool waiting(const FakeWire::Write& w) const { return w.at + wire_.output_hold > clock_.now(); }

  bool confidential_ = false;
  FakeWire& wire_;
  platform::Clock& clock_;
};

namespace {

platform::DeviceId next_device_id() {
  // Shared by every backend in the process and atomic, so ids stay distinct; the first one is 1.
  static std::atomic<std::uint64_t> last{0};
  return platform::DeviceId{++last};
}

}  // namespace

FakeWire::FakeWire(platform::Clock& clock, platform::DeviceId device) : id(device), clock_(clock) {}

void FakeWire::arrive(Bytes bytes, Duration at) {
  arrivals_.emplace(at, std::move(bytes));
}

Bytes FakeWire::written() const {
  Bytes all;
  for (const Write& w : writes_)
    all.insert(all.end(), w.bytes.begin(), w.bytes.end());
  return all;
}

FakeWire& FakeSerialBackend::wire(std::int16_t port) {
  auto& slot = wires_[port];
  if (!slot) slot = std::make_unique<FakeWire>(clock_, next_device_id());
  return *slot;
}

FakeWire& FakeSerialBackend::renew(std::int16_t port) {
  const platform::DeviceId id = wire(port).id;
  auto& slot = wires_[port];
  // The old wire is kept rather than destroyed, because devices and holds made on it still refer
  // to it.
  replaced_.push_back(std::move(slot));
  slot = std::make_unique<FakeWire>(clock_, id);
  return *slot;
}

std::unique_ptr<platform::SerialDevice> FakeSerialBackend::open(
    std::int16_t port, const platform::LineSettings& settings) {
  if (missing.count(port)) {
    throw Error(ErrorKind::port_invalid, "no port " + std::to_string(port));
  }
  const auto route = routes.find(port);
  // A route chooses which wire opens, while opened records the number that was asked for.
  FakeWire& w = wire(route == routes.end() ? port : route->second);
  if (w.hung_up) throw Error(ErrorKind::port_invalid, "port " + std::to_string(port) + " is gone");
  if (w.open) throw Error(ErrorKind::port_in_use, "port " + std::to_string(port) + " is in use");
  w.settings = settings;
  opened.push_back(port);
  return std::make_unique<FakeDevice>(w, clock_);
}

}  // namespace tkw::testing
