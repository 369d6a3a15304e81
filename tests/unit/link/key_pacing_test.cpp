// A key's pause runs from its frame's first byte to the next frame, whatever writing the rest of
// the frame and waking up cost; a late frame moves the rest, so no two frames start closer
// together than their pause.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "link/keys.h"
#include "support/rig.h"

namespace tkw::testing {
namespace {

using std::chrono::milliseconds;

struct KeyPacingTest : ::testing::Test {
  KeyPacingTest() {
    rig.open_ports();
    origin = rig.now_ms();
    // Every byte takes 1 ms to write: a frame costs 3 ms, an arrow's frame 5 ms. Each frame's pause
    // counts from the end of its first byte's write.
    wire.on_write = [this](const Bytes&) { rig.clock.advance(milliseconds(1)); };
  }
  link::Keypad keypad() { return rig.control.form1().keypad(); }

  // When the write of each frame's first byte began, in ms from the start of the test.
  std::vector<std::int64_t> frame_starts() const {
    std::vector<std::int64_t> starts;
    link::KeyFrameDecoder decoder;
    for (const FakeWire::Write& write : wire.writes()) {
      if (!decoder.pending()) {
        starts.push_back(std::chrono::duration_cast<milliseconds>(write.at).count() - origin);
      }
      for (std::uint8_t byte : write.bytes)
        decoder.push(byte);
    }
    return starts;
  }

  Rig rig;
  FakeWire& wire = rig.serial.wire(keypad_port);
  std::int64_t origin = 0;
};

TEST_F(KeyPacingTest, EachKeysPauseRunsFromItsFirstByteToTheNextFrame) {
  using TextPrimitive = void (*)(const link::Keypad&, std::string_view, std::int16_t);
  const struct {
    std::string name;
    TextPrimitive primitive;
    std::string hao;
    std::int16_t yanchi;
    std::int64_t late_ms;  // how late the first pause wakes up
    std::vector<std::int64_t> starts;
    std::int64_t end;
  } rows[] = {
      {"rest of the frame inside the pause", link::anjian_dll, "123", 5, 0, {0, 6, 12}, 18},
      {"arrow, 50 + 5 ms from its first byte", link::anjian_14fu_dll, "1-2", 5, 0, {0, 6, 62}, 68},
      {"a late wake-up moves every later frame", link::anjian_dll, "123", 5, 2, {0, 8, 14}, 20},
      {"a wake-up later than a whole pause", link::anjian_dll, "123", 5, 20, {0, 26, 32}, 38},
      {"a pause shorter than the writes leaves none", link::anjian_dll, "123", 2, 0, {0, 3, 6}, 9},
      {"no pause", link::anjian_dll, "123", 0, 0, {0, 3, 6}, 9},
      {"a negative pause is none", link::anjian_dll, "123", -5, 0, {0, 3, 6}, 9},
  };
  for (const auto& row : rows) {
    wire.clear_writes();
    origin = rig.now_ms();
    rig.clock.wake_late(milliseconds(row.late_ms));
    row.primitive(keypad(), row.hao, row.yanchi);
    EXPECT_EQ(frame_starts(), row.starts) << row.name;
    EXPECT_EQ(rig.now_ms() - origin, row.end) << row.name;
    rig.clock.wake_late(milliseconds(0));
  }
}

TEST_F(KeyPacingTest, AFixedWaitBetweenTwoKeysFollowsTheWholeKeyPause) {
  const link::Keypad k = keypad();
  link::anjian_enter_dll(k, 5);
  k.pause(300);
  link::anjian_enter_dll(k, 5);
  EXPECT_EQ(frame_starts(), (std::vector<std::int64_t>{0, 306}));
  EXPECT_EQ(rig.now_ms() - origin, 312);
}

TEST_F(KeyPacingTest, ALateFixedWaitDelaysTheNextKeyAndDoesNotShortenItsPause) {
  const link::Keypad k = keypad();
  link::anjian_enter_dll(k, 5);
  rig.clock.wake_late(milliseconds(4));
  k.pause(300);
  link::anjian_enter_dll(k, 5);
  link::anjian_enter_dll(k, 5);
  EXPECT_EQ(frame_starts(), (std::vector<std::int64_t>{0, 310, 316}));
}

}  // namespace
}  // namespace tkw::testing
