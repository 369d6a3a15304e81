// The terminal's two emulator devices in memory, so that scripts run without hardware. Any port
// number opens; its line settings choose the device. The keypad shows each key it decodes, with
// its time; the slip reader takes each write as one packet, answers a well-formed one accepted at
// once and completed a moment later, and rejects one whose header, length or checksum is wrong.
// What they see goes to `view`, one line each.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <span>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "program/keypad_view.h"

namespace tkw::program {

inline constexpr std::chrono::milliseconds completion_delay{300};

class SimulatedTerminal final : public platform::SerialBackend {
 public:
  // `show_keys` false leaves the keys out of the view, for when a trace shows them already.
  SimulatedTerminal(platform::Clock& clock, platform::Duration origin, std::ostream& view,
                    bool show_keys = true);

  // A port already open is in use; a port whose settings are neither device's does not exist.
  std::unique_ptr<platform::SerialDevice> open(std::int16_t port,
                                               const platform::LineSettings& settings) override;

 private:
  class Device;

  void show(platform::Duration at, std::string_view device, std::string_view what);
  void slip_written(std::span<const std::uint8_t> packet);
  std::size_t replies_due(std::span<std::uint8_t> into);
  void discard_due_replies();

  platform::Clock& clock_;
  platform::Duration origin_;
  std::ostream& view_;
  KeypadView keys_;
  std::set<std::int16_t> open_ports_;
  struct Reply {
    platform::Bytes bytes;
    std::string_view says;
    bool shown = false;
  };
  std::multimap<platform::Duration, Reply> replies_;
};

}  // namespace tkw::program
