// A key's pause runs from the moment its frame's last byte has been written to the next frame,
// however long the frame's writes took; a late frame or a late wake-up moves the rest, so the gap
// after a frame is never shorter than its key's pause.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "link/keys.h"
#include "support/rig.h"

namespace tkw::testing {
namespace {

using std::chrono::milliseconds;

// When a frame went out, in ms from the start of the line: its first write began, its last ended.
struct FrameTimes {
  std::int64_t first;
  std::int64_t last;
  bool operator==(const FrameTimes&) const = default;
};
void PrintTo(const FrameTimes& f, std::ostream* os) {
  *os << "{" << f.first << ", " << f.last << "}";
}

// A keypad line on the virtual clock whose writes take time: 1 ms a write, and longer for the
// writes `slow` names (counted from 0).
struct SlowLine {
  explicit SlowLine(std::map<std::size_t, std::int64_t> slow = {}) : slow_ms(std::move(slow)) {
    rig.open_ports();
    origin = rig.now_ms();
    wire.on_write = [this](const Bytes&) {
      const auto found = slow_ms.find(write_ends.size());
      rig.clock.advance(milliseconds(found != slow_ms.end() ? found->second : 1));
      write_ends.push_back(rig.now_ms() - origin);
    };
  }
  link::Keypad keypad() { return rig.control.form1().keypad(); }
  std::int64_t elapsed() { return rig.now_ms() - origin; }

  std::vector<FrameTimes> frames() const {
    std::vector<FrameTimes> frames;
    link::KeyFrameDecoder decoder;
    const std::vector<FakeWire::Write>& writes = wire.writes();
    for (std::size_t i = 0; i < writes.size(); ++i) {
      const std::int64_t began =
          std::chrono::duration_cast<milliseconds>(writes[i].at).count() - origin;
      if (!decoder.pending()) frames.push_back({began, 0});
      for (std::uint8_t byte : writes[i].bytes)
        decoder.push(byte);
      frames.back().last = write_ends[i];
    }
    return frames;
  }

  Rig rig;
  FakeWire& wire = rig.serial.wire(keypad_port);
  std::map<std::size_t, std::int64_t> slow_ms;
  std::vector<std::int64_t> write_ends;
  std::int64_t origin = 0;
};

using TextPrimitive = void (*)(const link::Keypad&, std::string_view, std::int16_t);

TEST(KeyPacing, EachKeysPauseRunsFromItsLastByteToTheNextFrame) {
  const struct {
    std::string name;
    TextPrimitive primitive;
    std::string hao;
    std::int16_t yanchi;
    std::int64_t late_ms;  // how late the first pause wakes up
    std::vector<FrameTimes> frames;
    std::int64_t end;
  } rows[] = {
      {"frames of 3 ms, 5 ms after each",
       link::anjian_dll,
       "123",
       5,
       0,
       {{0, 3}, {8, 11}, {16, 19}},
       24},
      {"an arrow's frame of 5 ms, 50 + 5 ms after it",
       link::anjian_14fu_dll,
       "1-2",
       5,
       0,
       {{0, 3}, {8, 13}, {68, 71}},
       76},
      {"a late wake-up moves every later frame",
       link::anjian_dll,
       "123",
       5,
       2,
       {{0, 3}, {10, 13}, {18, 21}},
       26},
      {"a wake-up later than a whole pause",
       link::anjian_dll,
       "123",
       5,
       20,
       {{0, 3}, {28, 31}, {36, 39}},
       44},
      {"a pause shorter than a frame's writes is whole",
       link::anjian_dll,
       "123",
       2,
       0,
       {{0, 3}, {5, 8}, {10, 13}},
       15},
      {"no pause", link::anjian_dll, "123", 0, 0, {{0, 3}, {3, 6}, {6, 9}}, 9},
      {"a negative pause is none", link::anjian_dll, "123", -5, 0, {{0, 3}, {3, 6}, {6, 9}}, 9},
  };
  for (const auto& row : rows) {
    SlowLine line;
    line.rig.clock.wake_late(milliseconds(row.late_ms));
    row.primitive(line.keypad(), row.hao, row.yanchi);
    EXPECT_EQ(line.frames(), row.frames) << row.name;
    EXPECT_EQ(line.elapsed(), row.end) << row.name;
  }
}

// A write in the middle of a frame that takes longer than the pause itself (the writing thread
// stopped between two bytes): the whole pause still follows the frame's last byte.
TEST(KeyPacing, AFrameStalledMidwayIsFollowedByItsWholePause) {
  const struct {
    std::string name;
    TextPrimitive primitive;
    std::string hao;
    std::map<std::size_t, std::int64_t> slow_ms;
    std::vector<FrameTimes> frames;
    std::vector<std::int64_t> pauses;  // each key's pause, in order
  } rows[] = {
      {"a digit's second byte takes 20 ms",
       link::anjian_dll,
       "12",
       {{1, 20}},
       {{0, 22}, {27, 30}},
       {5, 5}},
      {"a digit's second byte in a later frame",
       link::anjian_dll,
       "123",
       {{4, 20}},
       {{0, 3}, {8, 30}, {35, 38}},
       {5, 5, 5}},
      {"an arrow's third byte takes 80 ms",
       link::anjian_14fu_dll,
       "-1",
       {{2, 80}},
       {{0, 84}, {139, 142}},
       {55, 5}},
  };
  for (const auto& row : rows) {
    SlowLine line(row.slow_ms);
    row.primitive(line.keypad(), row.hao, 5);
    const std::vector<FrameTimes> frames = line.frames();
    EXPECT_EQ(frames, row.frames) << row.name;
    ASSERT_EQ(frames.size(), row.pauses.size()) << row.name;
    for (std::size_t k = 0; k + 1 < frames.size(); ++k) {
      EXPECT_GE(frames[k + 1].first - frames[k].last, row.pauses[k]) << row.name << " key " << k;
    }
    EXPECT_EQ(line.elapsed() - frames.back().last, row.pauses.back()) << row.name;
  }
}

TEST(KeyPacing, AFixedWaitBetweenTwoKeysFollowsTheWholeKeyPause) {
  SlowLine line;
  const link::Keypad k = line.keypad();
  link::anjian_enter_dll(k, 5);
  k.pause(300);
  link::anjian_enter_dll(k, 5);
  EXPECT_EQ(line.frames(), (std::vector<FrameTimes>{{0, 3}, {308, 311}}));
  EXPECT_EQ(line.elapsed(), 316);
}

TEST(KeyPacing, ALateFixedWaitDelaysTheNextKeyAndDoesNotShortenItsPause) {
  SlowLine line;
  const link::Keypad k = line.keypad();
  link::anjian_enter_dll(k, 5);
  line.rig.clock.wake_late(milliseconds(4));
  k.pause(300);
  link::anjian_enter_dll(k, 5);
  link::anjian_enter_dll(k, 5);
  EXPECT_EQ(line.frames(), (std::vector<FrameTimes>{{0, 3}, {312, 315}, {320, 323}}));
}

}  // namespace
}  // namespace tkw::testing
