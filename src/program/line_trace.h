// --trace: the bytes of both lines on `out`, each with its time since `origin`: the keypad's as key
// frames through the KeypadView (confirmation keys hidden, so a frame may show once the Enter after
// it went out), the slip reader's packets and replies as they pass.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "program/line_watch.h"

namespace tkw::program {

class LineTrace final : public platform::SerialBackend, public LineWatch {
 public:
  LineTrace(platform::SerialBackend& traced, platform::Clock& clock, platform::Duration origin,
            std::ostream& out);

  std::unique_ptr<platform::SerialDevice> open(std::int16_t port,
                                               const platform::LineSettings& settings) override;

 private:
  class Device;

  void show(platform::Duration at, std::string_view line, std::string_view direction,
            std::string_view what);

  platform::SerialBackend& traced_;
  platform::Clock& clock_;
  platform::Duration origin_;
  std::ostream& out_;
};

}  // namespace tkw::program
