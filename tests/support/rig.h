// A whole control on fakes: the virtual clock, both fake devices, and a way to call methods as a
// host would. Port 1 is the keypad, port 2 the slip reader, unless a test opens others.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "control/user_control.h"
#include "support/fake_devices.h"

namespace tkw::testing {

inline constexpr std::int16_t keypad_port = 1;
inline constexpr std::int16_t reader_port = 2;

// What a method that returns a number gives back.
inline const control::Value returned_1 = std::int16_t{1};
inline const control::Value returned_0 = std::int16_t{0};

struct Rig {
  Rig();

  // Calls a method by name with texts, as a host would.
  control::Value call(std::string_view method, std::vector<std::string> args);
  // tkw_init on the rig's two ports, then forgets what that wrote.
  void open_ports();
  // Milliseconds on the virtual clock.
  std::int64_t now_ms();

  platform::VirtualClock clock;
  FakeSerialBackend serial{clock};
  platform::MessageBox message_box;
  std::vector<std::string> messages;  // every message box text shown
  link::TornFrames torn_frames;
  control::UserControl1 control{link::Platform{clock, serial, message_box, torn_frames}};
  FakeKeypad keypad{serial.wire(keypad_port), clock};
  FakeSlipReader reader{serial.wire(reader_port), clock};
};

}  // namespace tkw::testing
