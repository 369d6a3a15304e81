// What a log may show of the keypad line: its key frames, with the confirmation keys of a request
// hidden. The trace and the simulated terminal both show the keypad through this view.
//
// The wire does not say which keys confirm a request, but every entry routine keys them the same
// way: a10, or one "|" part of it, through the general text rule, followed at once by Enter (or by
// the end of the request). So the view holds back each run of keys until the Enter or the end
// that closes it, and hides the longest tail of the run that keys exactly like a10 or one of its
// parts. A key of the bet that happens to key like a confirmation text just before an Enter is
// hidden as well; a confirmation key is never shown.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/keys.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace tkw::program {

struct KeyFrame {
  platform::Duration at;  // when its first byte went out
  platform::Bytes bytes;
  std::string key;  // the key's name, or the decoder's account of a malformed frame
  bool hidden = false;
};

class KeypadView {
 public:
  using Sink = std::function<void(const KeyFrame&)>;
  explicit KeypadView(Sink sink) : sink_(std::move(sink)) {}

  // A request with confirmation keys `a10` ("" for none) begins keying.
  void begin_request(std::string_view a10);
  void written(platform::Duration at, std::span<const std::uint8_t> bytes);
  // The request returned or failed: what was held back goes out.
  void end_request();

 private:
  void push(KeyFrame frame);
  void release();

  Sink sink_;
  link::KeyFrameDecoder decoder_;
  KeyFrame partial_;
  std::vector<std::vector<std::string>> confirmations_;  // the keys of a10 and of each part
  std::vector<KeyFrame> held_;
};

// The keys the general text rule (anjian_dll) presses for `text`, in order.
std::vector<std::string> keys_of(std::string_view text);

// "  12.345 s": time since `origin`, as the views print it.
std::string stamp(platform::Duration since_origin);
// "AA BB CC"
std::string hex(std::span<const std::uint8_t> bytes);

}  // namespace tkw::program
