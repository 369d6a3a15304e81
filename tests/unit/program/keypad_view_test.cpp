/*
 * Tests KeypadView, which takes the keypad's writes through written() as a time, bytes and a
 * confidential flag. It groups their bytes into frames and passes each finished frame to its
 * callback as a KeyFrame. A KeyFrame holds a key name, the frame's bytes, its first byte's time
 * and whether it is confidential. The stamp and hex helpers format those values for a trace line.
 */
#include "program/keypad_view.h"

#include <gtest/gtest.h>

namespace tkw::program {
namespace {

using namespace std::chrono_literals;

TEST(KeypadView, AFrameIsConfidentialWhenAnyOfItsBytesWas) {
  std::vector<KeyFrame> frames;
  KeypadView view([&](const KeyFrame& f) { frames.push_back(f); });
  const std::vector<std::uint8_t> one{0x32, 0x2B, 0x32};
  // Five writes give four frames; the third frame is split across a plain write and a confidential
  // one.
  view.written(platform::Duration{}, one, false);
  view.written(platform::Duration{}, one, true);
  view.written(platform::Duration{}, std::vector<std::uint8_t>{0x32}, false);
  view.written(platform::Duration{}, std::vector<std::uint8_t>{0x2B, 0x32}, true);
  view.written(platform::Duration{}, one, false);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].key, "1");
  EXPECT_FALSE(frames[0].confidential);
  EXPECT_TRUE(frames[1].confidential);
  EXPECT_TRUE(frames[2].confidential) << "its last bytes were confidential";
  // A frame is confidential if any of its writes was, and the flag does not carry over to the next
  // frame.
  EXPECT_FALSE(frames[3].confidential);
}

TEST(KeypadView, FramesKeepTheirBytesAndTheTimeOfTheirFirstByte) {
  std::vector<KeyFrame> frames;
  KeypadView view([&](const KeyFrame& f) { frames.push_back(f); });
  // The first frame begins in the first write and ends inside the second. It is stamped 1 ms, the
  // time of its first byte, not 2 ms.
  view.written(platform::Duration{1ms}, std::vector<std::uint8_t>{0x60, 0x1A}, false);
  view.written(platform::Duration{2ms}, std::vector<std::uint8_t>{0x60, 0x2B, 0x1A, 0x0E}, false);
  view.written(platform::Duration{3ms}, std::vector<std::uint8_t>{0x2B, 0x0F}, false);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].key, "Right");
  EXPECT_EQ(frames[0].at, platform::Duration{1ms});
  EXPECT_EQ(frames[0].bytes, (platform::Bytes{0x60, 0x1A, 0x60, 0x2B, 0x1A}));
  // The 0x0E left over from the second write opens the next frame, which the third write finishes;
  // its bytes are kept but its name starts with malformed.
  EXPECT_TRUE(frames[1].key.starts_with("malformed"));
  EXPECT_EQ(frames[1].bytes, (platform::Bytes{0x0E, 0x2B, 0x0F}));
}

TEST(Stamp, SecondsWithMilliseconds) {
  // Seconds are right-aligned in eight places with three decimals. 12345678 us is 12.345678 s and
  // prints as 12.345, cut rather than rounded.
  EXPECT_EQ(stamp(platform::Duration{0ms}), "   0.000 s");
  EXPECT_EQ(stamp(platform::Duration{12345678us}), "  12.345 s");
  // hex prints each byte as two uppercase digits, separated by single spaces.
  EXPECT_EQ(hex(platform::Bytes{0xAA, 0x0B}), "AA 0B");
}

}  // namespace
}  // namespace tkw::program
