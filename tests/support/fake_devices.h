// The two emulator devices as tests see them: a keypad that decodes key frames back into keys with
// the pause after each, and a slip reader that answers packets with scripted replies.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "support/fake_serial.h"

namespace tkw::testing {

struct Stroke {
  std::string key;
  std::int64_t pause_ms;  // from the frame's last byte to the next frame (or to now, for the last)
  bool operator==(const Stroke&) const = default;
};
void PrintTo(const Stroke& stroke, std::ostream* os);

// Runs of strokes one after another, for expectations written in steps.
inline std::vector<Stroke> joined(std::initializer_list<std::vector<Stroke>> runs) {
  std::vector<Stroke> all;
  for (const auto& run : runs)
    all.insert(all.end(), run.begin(), run.end());
  return all;
}

class FakeKeypad {
 public:
  FakeKeypad(FakeWire& wire, platform::Clock& clock) : wire_(wire), clock_(clock) {}

  // Every key since the last clear, with its pause. A malformed frame shows as a stroke whose key
  // starts with "malformed", and a frame left unfinished as "unfinished".
  std::vector<Stroke> strokes() const;
  std::vector<std::string> keys() const;
  // The keys as a log may show them: "#" for each key written as confidential.
  std::vector<std::string> shown_keys() const;
  // True when every frame decoded, and each frame's bytes went out back to back.
  bool well_formed() const;
  void clear() { wire_.clear_writes(); }

 private:
  struct Frame {
    std::string key;
    Duration first;
    Duration last;
    bool confidential = false;
  };
  std::vector<Frame> frames() const;
  FakeWire& wire_;
  platform::Clock& clock_;
};

Bytes accepted();
Bytes rejected();
Bytes completed();

class FakeSlipReader {
 public:
  struct Reply {
    std::int64_t after_ms;  // after the packet was written
    Bytes bytes;
  };

  FakeSlipReader(FakeWire& wire, platform::Clock& clock);

  // The replies to the n-th packet (from 0). Packets without a script get `otherwise`.
  void answer(std::size_t packet, std::vector<Reply> replies);
  std::vector<Reply> otherwise;

  std::vector<Bytes> packets() const;
  std::vector<Duration> packet_times() const;

 private:
  FakeWire& wire_;
  platform::Clock& clock_;
  std::map<std::size_t, std::vector<Reply>> script_;
  std::size_t seen_ = 0;
};

}  // namespace tkw::testing
