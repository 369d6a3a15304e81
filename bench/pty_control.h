// The control as a host runs it, on two pseudo-terminals: port 1 the keypad, port 3 the slip
// reader. The benchmark plays the devices on the master sides.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "control/user_control.h"
#include "link/terminal_link.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/posix_serial.h"
#include "support/pty_pair.h"

namespace tkw::bench {

template <typename Backend = platform::PosixSerialBackend>
struct PtyControl {
  // `extra` goes to the backend after the port paths.
  template <typename... Extra>
  explicit PtyControl(Extra&&... extra)
      : backend({{1, keypad.path()}, {3, reader.path()}}, std::forward<Extra>(extra)...) {}

  // tkw_init on both ports; false unless both opened.
  bool init() {
    const std::vector<std::string> ports{"1", "3"};
    return control.invoke("tkw_init", ports) == control::Value(std::int16_t{4});
  }

  testing::PtyPair keypad;
  testing::PtyPair reader;
  platform::SystemClock clock;
  Backend backend;
  platform::MessageBox message_box;
  control::UserControl1 control{link::Platform{clock, backend, message_box}};
};

}  // namespace tkw::bench
