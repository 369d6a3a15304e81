/*
 * Rebuilds what the component sent the keypad from the wire's recorded writes, and makes the slip
 * reader answer each write from a script. Every keypad query recomputes frames() from the writes,
 * so clear() resets them all at once. The slip reader hooks on_write when it is built and counts
 * writes only from then on.
 */
#include "support/fake_devices.h"

#include <chrono>

#include "support/key_frames.h"

namespace tkw::testing {

namespace {

std::int64_t ms(Duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

}  // namespace

void PrintTo(const Stroke& stroke, std::ostream* os) {
  *os << "{\"" << stroke.key << "\", " << stroke.pause_ms << "}";
}

std::vector<FakeKeypad::Frame> FakeKeypad::frames() const {
  std::vector<Frame> frames;
  KeyFrameReader reader;
  Duration first{};
  // A frame's first time is that of the write holding its first byte, and the frame is
  // confidential if any of its bytes was. For example, a frame split over writes at 10 and 12 ms
  // has first 10 and last 12, which well_formed rejects.
  bool confidential = false;
  for (const FakeWire::Write& write : wire_.writes()) {
    for (std::uint8_t byte : write.bytes) {
      if (!reader.pending()) {
        first = write.at;
        confidential = false;
      }
      confidential = confidential || write.confidential;
      if (auto key = reader.push(byte)) frames.push_back({*key, first, write.at, confidential});
    }
  }
  // An unfinished frame takes its start as both of its times, so its pause runs from when it
  // began.
  if (reader.pending()) frames.push_back({"unfinished", first, first, confidential});
  return frames;
}

std::vector<Stroke> FakeKeypad::strokes() const {
  const std::vector<Frame> all = frames();
  std::vector<Stroke> strokes;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The last stroke's pause runs to the clock's present, so it grows as the clock advances.
    const Duration next = i + 1 < all.size() ? all[i + 1].first : clock_.now();
    strokes.push_back({all[i].key, ms(next - all[i].last)});
  }
  return strokes;
}

std::vector<std::string> FakeKeypad::keys() const {
  std::vector<std::string> keys;
  for (const Frame& f : frames())
    keys.push_back(f.key);
  return keys;
}

std::vector<std::string> FakeKeypad::shown_keys() const {
  std::vector<std::string> keys;
  for (const Frame& f : frames())
    keys.push_back(f.confidential ? "#" : f.key);
  return keys;
}

bool FakeKeypad::well_formed() const {
  for (const Frame& f : frames()) {
    if (f.key.starts_with("malformed") || f.key == "unfinished" || f.first != f.last) return false;
  }
  return true;
}

Bytes accepted() {
  return {0xAA, 0xFF, 0xAA};
}
Bytes rejected() {
  return {0xAA, 0xEE, 0xAA};
}
Bytes completed() {
  return {0xAA, 0xDD, 0xAA};
}

FakeSlipReader::FakeSlipReader(FakeWire& wire, platform::Clock& clock)
    : wire_(wire), clock_(clock) {
  wire_.on_write = [this](const Bytes&) {
    // Every write advances seen_, scripted or not, so answer(n) matches the n-th write. Replies
    // become readable after_ms past the write's clock time.
    const auto found = script_.find(seen_++);
    const std::vector<Reply>& replies = found != script_.end() ? found->second : otherwise;
    for (const Reply& r : replies) {
      wire_.arrive(r.bytes, clock_.now() + std::chrono::milliseconds(r.after_ms));
    }
  };
}

void FakeSlipReader::answer(std::size_t packet, std::vector<Reply> replies) {
  script_[packet] = std::move(replies);
}

std::vector<Bytes> FakeSlipReader::packets() const {
  std::vector<Bytes> packets;
  for (const FakeWire::Write& w : wire_.writes())
    packets.push_back(w.bytes);
  return packets;
}

std::vector<Duration> FakeSlipReader::packet_times() const {
  std::vector<Duration> times;
  for (const FakeWire::Write& w : wire_.writes())
    times.push_back(w.at);
  return times;
}

}  // namespace tkw::testing
