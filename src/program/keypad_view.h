// What a log may show of the keypad line: its key frames, each with the time of its first byte,
// and whether the control wrote it as confidential (a confirmation key), which no log shows. The
// trace and the simulated terminal both show the keypad through this view.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "link/keys.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace tkw::program {

struct KeyFrame {
  platform::Duration at;  // when its first byte went out
  platform::Bytes bytes;
  std::string key;            // the key's name, or the decoder's account of a malformed frame
  bool confidential = false;  // a byte of it was written as confidential
};

class KeypadView {
 public:
  using Sink = std::function<void(const KeyFrame&)>;
  explicit KeypadView(Sink sink) : sink_(std::move(sink)) {}

  void written(platform::Duration at, std::span<const std::uint8_t> bytes, bool confidential);

 private:
  Sink sink_;
  link::KeyFrameDecoder decoder_;
  KeyFrame partial_;
};

// "  12.345 s": time since `origin`, as the views print it.
std::string stamp(platform::Duration since_origin);
// "AA BB CC"
std::string hex(std::span<const std::uint8_t> bytes);

}  // namespace tkw::program
