// Real serial ports through termios.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/serial_port.h"

namespace tkw::platform {

// Opens port n as the device named by the override for n, else $TKW_PORT_<n>, else /dev/ttyS<n-1>.
// A device that another user holds (another process, or another port of this one) fails to open
// with port_in_use, also for root. A write fails once the line has not taken all its bytes within
// `write_budget`.
class PosixSerialBackend final : public SerialBackend {
 public:
  explicit PosixSerialBackend(std::map<std::int16_t, std::string> overrides = {},
                              std::chrono::milliseconds write_budget = std::chrono::seconds(1))
      : overrides_(std::move(overrides)), write_budget_(write_budget) {}
  std::unique_ptr<SerialDevice> open(std::int16_t port, const LineSettings& settings) override;
  // Port n opens `path` from now on; an empty path drops the override. Throws port_invalid for a
  // port number below 1.
  void map_port(std::int16_t port, std::string path);
  std::string device_path(std::int16_t port) const;
  // True when neither an override nor $TKW_PORT_<n> names port n, so that it is /dev/ttyS<n-1>.
  bool falls_back(std::int16_t port) const;

 private:
  std::map<std::int16_t, std::string> overrides_;
  std::chrono::milliseconds write_budget_;
};

}  // namespace tkw::platform
