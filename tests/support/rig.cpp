/*
 * The rig's message box answers every message with ok and records its text, so calls never wait on
 * a host and a test can check what was shown.
 */
#include "support/rig.h"

#include <chrono>

namespace tkw::testing {

Rig::Rig() {
  message_box.set_handler([this](const platform::Message& message) {
    messages.emplace_back(message.text);
    return platform::MessageAnswer::ok;
  });
}

control::Value Rig::call(std::string_view method, std::vector<std::string> args) {
  return control.invoke(method, args);
}

void Rig::open_ports() {
  call("tkw_init", {std::to_string(keypad_port), std::to_string(reader_port)});
  serial.wire(keypad_port).clear_writes();
  serial.wire(reader_port).clear_writes();
}

std::int64_t Rig::now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now()).count();
}

}  // namespace tkw::testing
