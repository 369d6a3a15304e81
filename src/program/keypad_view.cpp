#include "program/keypad_view.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "link/text.h"
#include "platform/error.h"

namespace tkw::program {

namespace {

// A line that keeps what is written to it.
class RecordingLine final : public platform::SerialDevice {
 public:
  explicit RecordingLine(platform::Bytes& into) : into_(into) {}
  void configure(const platform::LineSettings&) override {}
  void write(std::span<const std::uint8_t> bytes) override {
    into_.insert(into_.end(), bytes.begin(), bytes.end());
  }
  std::size_t read(std::span<std::uint8_t>) override { return 0; }
  void discard_input() override {}
  void discard_output() override {}

 private:
  platform::Bytes& into_;
};

struct Recorder final : platform::SerialBackend {
  std::unique_ptr<platform::SerialDevice> open(std::int16_t,
                                               const platform::LineSettings&) override {
    return std::make_unique<RecordingLine>(written);
  }
  platform::Bytes written;
};

bool ends_with(const std::vector<KeyFrame>& frames, const std::vector<std::string>& keys) {
  if (keys.empty() || keys.size() > frames.size()) return false;
  return std::equal(keys.rbegin(), keys.rend(), frames.rbegin(),
                    [](const std::string& key, const KeyFrame& f) { return key == f.key; });
}

}  // namespace

// Keys the text into a recorder, so that which character presses which key stays written once.
std::vector<std::string> keys_of(std::string_view text) {
  Recorder recorder;
  platform::VirtualClock clock;
  platform::SerialPort port(recorder);
  port.set_port_open(true);
  const std::int16_t no_arrow_pause = 0;
  try {
    link::anjian_dll(link::Keypad{port, clock, no_arrow_pause}, text, 0);
  } catch (const Error&) {
    return {};  // a text the rule refuses keys nothing
  }
  std::vector<std::string> keys;
  link::KeyFrameDecoder decoder;
  for (std::uint8_t byte : recorder.written) {
    if (auto decoded = decoder.push(byte)) keys.push_back(decoded->key);
  }
  return keys;
}

void KeypadView::begin_request(std::string_view a10) {
  release();
  confirmations_.clear();
  std::vector<std::string> parts = link::split_parts(a10, "|");
  parts.emplace_back(a10);
  for (const std::string& part : parts) {
    std::vector<std::string> keys = keys_of(part);
    if (!keys.empty()) confirmations_.push_back(std::move(keys));
  }
}

void KeypadView::written(platform::Duration at, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    if (!decoder_.pending()) partial_ = KeyFrame{at, {}, {}, false};
    partial_.bytes.push_back(byte);
    if (auto decoded = decoder_.push(byte)) {
      partial_.key = std::move(decoded->key);
      push(std::move(partial_));
    }
  }
}

void KeypadView::end_request() {
  release();
  confirmations_.clear();
}

void KeypadView::push(KeyFrame frame) {
  if (confirmations_.empty()) {
    sink_(frame);
    return;
  }
  if (frame.key != link::key_row(link::Key::enter).name) {
    held_.push_back(std::move(frame));
    return;
  }
  release();
  sink_(frame);
}

void KeypadView::release() {
  std::size_t hide = 0;
  for (const std::vector<std::string>& keys : confirmations_) {
    if (ends_with(held_, keys)) hide = std::max(hide, keys.size());
  }
  for (std::size_t i = held_.size() - hide; i < held_.size(); ++i)
    held_[i].hidden = true;
  for (const KeyFrame& frame : held_)
    sink_(frame);
  held_.clear();
}

std::string stamp(platform::Duration since_origin) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_origin).count();
  char text[32];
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
