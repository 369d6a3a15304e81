// A key's pause runs from the start of its frame to the start of the next, whatever writing the
// frame and waking up cost; a late frame moves the rest, so no two frames start closer together
// than their pause.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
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
    // Every byte takes 1 ms to write: a frame costs 3 ms, an arrow's frame 5 ms.
    wire.on_write = [this](const Bytes&) { rig.clock.advance(milliseconds(1)); };
  }
  link::Keypad keypad() { return rig.control.form1().keypad(); }

  // When each frame's first byte was written, in ms from the start of the test.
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

TEST_F(KeyPacingTest, EachFrameStartsOnePauseAfterThePreviousFrameStarted) {
  const struct {
    std::string name;
    std::function<void(const link::Keypad&)> keys;
    std::int64_t late_ms;  // how late the first pause wakes up
    std::vector<std::int64_t> starts;
    std::int64_t end;
  } rows[] = {
      {"writing is part of the pause",
       [](const link::Keypad& k) { link::anjian_dll(k, "123", 5); },
       0,
       {0, 5, 10},
       15},
      {"an arrow's pause of 50 + 5 ms runs from its first byte",
       [](const link::Keypad& k) { link::anjian_14fu_dll(k, "1-2", 5); },
       0,
       {0, 5, 60},
       65},
      {"a late wake-up moves every later frame",
       [](const link::Keypad& k) { link::anjian_dll(k, "123", 5); },
       2,
       {0, 7, 12},
       17},
      {"a wake-up later than a whole pause",
       [](const link::Keypad& k) { link::anjian_dll(k, "123", 5); },
       20,
       {0, 25, 30},
       35},
      {"a pause shorter than the writes leaves none",
       [](const link::Keypad& k) { link::anjian_dll(k, "123", 2); },
       0,
       {0, 3, 6},
       9},
      {"no pause", [](const link::Keypad& k) { link::anjian_dll(k, "123", 0); }, 0, {0, 3, 6}, 9},
      {"a negative pause is none",
       [](const link::Keypad& k) { link::anjian_dll(k, "123", -5); },
       0,
       {0, 3, 6},
       9},
  };
  for (const auto& row : rows) {
    wire.clear_writes();
    origin = rig.now_ms();
    rig.clock.wake_late(milliseconds(row.late_ms));
    row.keys(keypad());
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
  EXPECT_EQ(frame_starts(), (std::vector<std::int64_t>{0, 305}));
  EXPECT_EQ(rig.now_ms() - origin, 310);
}

TEST_F(KeyPacingTest, ALateFixedWaitDelaysTheNextKeyAndDoesNotShortenItsPause) {
  const link::Keypad k = keypad();
  link::anjian_enter_dll(k, 5);
  rig.clock.wake_late(milliseconds(4));
  k.pause(300);
  link::anjian_enter_dll(k, 5);
  link::anjian_enter_dll(k, 5);
  EXPECT_EQ(frame_starts(), (std::vector<std::int64_t>{0, 309, 314}));
}

}  // namespace
}  // namespace tkw::testing
