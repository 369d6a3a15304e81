// The keypad emulator's key codes, written out here by hand and kept apart from the component's own
// table: a key the component sends with a wrong code shows in a test as a malformed frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace tkw::testing {

struct KeyCode {
  std::string_view name;
  std::uint8_t code;
  bool arrow;  // sent as 0x60, code, 0x60, 0x2B, code
};

// Digits are one above ASCII on this keypad: "0" is 0x31, "9" is 0x3A.
inline constexpr std::array<KeyCode, 32> key_codes{{
    {"*", 0x01, false},     {"F1", 0x02, false},  {"F2", 0x03, false},  {"F5", 0x06, false},
    {"F9", 0x0A, false},    {"F11", 0x0C, false}, {"Esc", 0x0E, false}, {"Backspace", 0x15, false},
    {"Enter", 0x16, false}, {"+", 0x1C, false},   {"-", 0x2E, false},   {".", 0x2F, false},
    {"0", 0x31, false},     {"1", 0x32, false},   {"2", 0x33, false},   {"3", 0x34, false},
    {"4", 0x35, false},     {"5", 0x36, false},   {"6", 0x37, false},   {"7", 0x38, false},
    {"8", 0x39, false},     {"9", 0x3A, false},   {"a", 0x42, false},   {"b", 0x43, false},
    {"c", 0x44, false},     {"d", 0x45, false},   {"e", 0x46, false},   {"f", 0x47, false},
    {"g", 0x48, false},     {"Up", 0x17, true},   {"Down", 0x18, true}, {"Right", 0x1A, true},
}};

// The frame of the key named `name` (a name of key_codes).
platform::Bytes frame_of(std::string_view name);

// Turns the keypad's byte stream back into key names, one byte at a time.
class KeyFrameReader {
 public:
  // A key's name once its frame is complete; "malformed frame" and its bytes as soon as a byte
  // cannot continue the frame (reading then starts afresh with the next byte).
  std::optional<std::string> push(std::uint8_t byte);
  // True while a frame has begun and not ended.
  bool pending() const { return !frame_.empty(); }

 private:
  std::optional<std::string> malformed();
  platform::Bytes frame_;
};

}  // namespace tkw::testing
