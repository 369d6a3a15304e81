/*
 * Serves SimulatedTerminal's in-memory devices. open chooses the keypad or the slip reader from
 * the line settings and refuses a port already open; each Device holds its port in open_ports_ for
 * its lifetime. Keypad writes go to keys_, which decodes keys and shows them. Each reader write is
 * taken as one slip packet, and its replies wait in replies_ by due time until reads drain them.
 * Every event is written to view_ with a time relative to origin_.
 */
#include "program/simulated_terminal.h"

#include <algorithm>
#include <string>

#include "link/terminal_link.h"
#include "platform/error.h"
#include "program/lines.h"
#include "slips/packet.h"

namespace tkw::program {

namespace {

// The reply frame for a status, copied into bytes that a read can hand out piece by piece.
platform::Bytes reply(std::uint8_t status) {
  const link::ReplyFrame frame = link::reply_frame(status);
  return {frame.begin(), frame.end()};
}

}  // namespace

// The keypad or the slip reader, whichever line settings its port was opened with.
class SimulatedTerminal::Device final : public platform::SerialDevice {
 public:
  Device(SimulatedTerminal& terminal, std::int16_t port, bool reader)
      : terminal_(terminal), port_(port), reader_(reader) {
    // Registering the port makes a second open of it fail until this device is destroyed.
    terminal_.open_ports_.insert(port_);
  }
  ~Device() override { terminal_.open_ports_.erase(port_); }
  void configure(const platform::LineSettings&) override {}
  // One keypad and one reader, whatever port number opens them.
  platform::DeviceId id() const override { return platform::DeviceId{reader_ ? 2u : 1u}; }
  void write(std::span<const std::uint8_t> bytes) override {
    if (reader_) {
      terminal_.slip_written(bytes);
    } else {
      // The confidential flag lets the view show "(confirmation key)" instead of the key.
      terminal_.keys_.written(terminal_.clock_.now(), bytes, confidential_);
    }
  }
  std::size_t read(std::span<std::uint8_t> into) override {
    // The keypad never has input to read.
    return reader_ ? terminal_.replies_due(into) : 0;
  }
  void discard_input() override {
    // Only replies already due are dropped; a later "done" reply stays queued.
    if (reader_) terminal_.discard_due_replies();
  }
  void discard_output() override {}
  // Every write reaches the simulated device at once.
  std::size_t output_waiting() override { return 0; }
  void set_confidential(bool confidential) override { confidential_ = confidential; }

 private:
  SimulatedTerminal& terminal_;
  std::int16_t port_;
  bool reader_;
  bool confidential_ = false;
};

SimulatedTerminal::SimulatedTerminal(platform::Clock& clock, platform::Duration origin,
                                     std::ostream& view, bool show_keys)
    : clock_(clock), origin_(origin), view_(view), keys_([this, show_keys](const KeyFrame& frame) {
        if (show_keys)
          show(frame.at, "keypad", frame.confidential ? "(confirmation key)" : frame.key);
      }) {}

std::unique_ptr<platform::SerialDevice> SimulatedTerminal::open(
    std::int16_t port, const platform::LineSettings& settings) {
  // The in-use check comes before the settings, so a busy port is reported as in use even with bad
  // settings.
  if (open_ports_.contains(port)) {
    throw Error(ErrorKind::port_in_use, "port " + std::to_string(port) + " is in use");
  }
  switch (line_of(settings)) {
    case Line::keypad:
      return std::make_unique<Device>(*this, port, false);
    case Line::reader:
      return std::make_unique<Device>(*this, port, true);
    case Line::other:
      break;
  }
  throw Error(ErrorKind::port_invalid,
              "the simulated terminal has no device at " + std::to_string(settings.baud) + " baud");
}

void SimulatedTerminal::show(platform::Duration at, std::string_view device,
                             std::string_view what) {
  view_ << stamp(at - origin_) << "  " << device << "  " << what << '\n' << std::flush;
}

void SimulatedTerminal::slip_written(std::span<const std::uint8_t> packet) {
  const platform::Duration now = clock_.now();
  show(now, "reader", "slip of " + std::to_string(packet.size()) + " bytes");
  if (!slips::decode_slip_packet(packet).fault) {
    replies_.emplace(now, Reply{reply(link::reply_accepted), "accepted"});
    // The completion falls due completion_delay (300 ms) after the acceptance.
    replies_.emplace(now + completion_delay, Reply{reply(link::reply_completed), "done"});
  } else {
    replies_.emplace(now, Reply{reply(link::reply_rejected), "rejected: length or checksum wrong"});
  }
}

std::size_t SimulatedTerminal::replies_due(std::span<std::uint8_t> into) {
  const platform::Duration now = clock_.now();
  std::size_t got = 0;
  // Equal due times keep their insertion order, so "accepted" is read before "done". A reply
  // larger than the space left is split: with 4 free bytes and a 6-byte reply, 4 go now and 2 stay
  // in front for the next read.
  while (got < into.size() && !replies_.empty() && replies_.begin()->first <= now) {
    Reply& front = replies_.begin()->second;
    // shown keeps a reply that is split over reads to a single view line.
    if (!front.shown) show(now, "reader", front.says);
    front.shown = true;
    const std::size_t n = std::min(front.bytes.size(), into.size() - got);
    std::copy_n(front.bytes.begin(), n, into.begin() + static_cast<std::ptrdiff_t>(got));
    front.bytes.erase(front.bytes.begin(), front.bytes.begin() + static_cast<std::ptrdiff_t>(n));
    got += n;
    if (front.bytes.empty()) replies_.erase(replies_.begin());
  }
  return got;
}

void SimulatedTerminal::discard_due_replies() {
  // upper_bound removes every reply whose due time is at or before now.
  replies_.erase(replies_.begin(), replies_.upper_bound(clock_.now()));
}

}  // namespace tkw::program
