/*
 * Regroups the bytes written on the keypad line into key frames, letting the decoder say where
 * each frame ends, and formats times and bytes for the views.
 */
#include "program/keypad_view.h"

#include <chrono>
#include <cstdio>

namespace tkw::program {

void KeypadView::written(platform::Duration at, std::span<const std::uint8_t> bytes,
                         bool confidential) {
  for (std::uint8_t byte : bytes) {
    // A frame starts only when the decoder holds nothing partial. A frame split across writes
    // keeps the time of its first write, and it is confidential if any of those writes was.
    if (!decoder_.pending()) partial_ = KeyFrame{at, {}, {}, false};
    partial_.bytes.push_back(byte);
    partial_.confidential = partial_.confidential || confidential;
    if (auto decoded = decoder_.push(byte)) {
      partial_.key = std::move(decoded->key);
      sink_(partial_);
    }
  }
}

std::string stamp(platform::Duration since_origin) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_origin).count();
  char text[32];
  // 12345 ms prints as "  12.345 s".
  std::snprintf(text, sizeof text, "%4lld.%03lld s", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000));
  return text;
}

std::string hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", byte);
    if (!text.empty()) text += ' ';
    text += two;
  }
  return text;
}

}  // namespace tkw::program
