// --trace: what passes on both lines, on `out`, each with its time since `origin`: each port as it
// opens (its device) or fails to open (why), the keypad's bytes as key frames with confirmation
// keys hidden, the slip reader's packets and replies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "program/keypad_view.h"

namespace tkw::program {

class LineTrace final : public platform::SerialBackend {
 public:
  // The device a port number opens, as the trace names it.
  using DeviceName = std::function<std::string(std::int16_t port)>;

  LineTrace(platform::SerialBackend& traced, DeviceName device_name, platform::Clock& clock,
            platform::Duration origin, std::ostream& out);

  std::unique_ptr<platform::SerialDevice> open(std::int16_t port,
                                               const platform::LineSettings& settings) override;

 private:
  class Device;

  void show(std::string_view line, std::string_view direction, std::string_view what);
  void show(platform::Duration at, std::string_view line, std::string_view direction,
            std::string_view what);

  platform::SerialBackend& traced_;
  DeviceName device_name_;
  platform::Clock& clock_;
  platform::Duration origin_;
  std::ostream& out_;
  KeypadView keys_;
};

}  // namespace tkw::program
