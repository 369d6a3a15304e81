#include "program/keypad_view.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/key_frames.h"

namespace tkw::program {
namespace {

using namespace std::chrono_literals;

using tkw::testing::frame_of;

// What the view lets through, "#" for a hidden key.
struct Shown {
  Shown() : view([this](const KeyFrame& f) { keys.push_back(f.hidden ? "#" : f.key); }) {}
  void press(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      view.written(platform::Duration{}, frame_of(name));
  }
  std::vector<std::string> keys;
  KeypadView view;
};

TEST(KeysOf, FollowsTheGeneralTextRule) {
  EXPECT_EQ(keys_of("1a|E*.x"), (std::vector<std::string>{"1", "a", "e", "*", "."}));
  EXPECT_TRUE(keys_of("|AZ ").empty());
  EXPECT_TRUE(keys_of(std::string(40000, '1')).empty()) << "the rule refuses it whole";
}

TEST(KeypadView, HidesTheConfirmationKeysOfEveryClosingForm) {
  const struct {
    const char* form;
    std::string a10;
    std::vector<std::string> keyed;
    std::vector<std::string> shown;
  } rows[] = {
      {"whole text, then Enter",
       "12|34",
       {"5", "Enter", "1", "2", "3", "4", "Enter"},
       {"5", "Enter", "#", "#", "#", "#", "Enter"}},
      {"each part with its Enter",
       "12|34",
       {"Enter", "1", "2", "Enter", "3", "4", "Enter", "Enter"},
       {"Enter", "#", "#", "Enter", "#", "#", "Enter", "Enter"}},
      {"first part right after the numbers",
       "12|9",
       {"5", "6", "1", "2", "Enter", "Enter"},
       {"5", "6", "#", "#", "Enter", "Enter"}},
      {"a part inside another",
       "1|12",
       {"Enter", "1", "Enter", "1", "2", "Enter"},
       {"Enter", "#", "Enter", "#", "#", "Enter"}},
      {"the request ends after the keys", "77", {"Enter", "7", "7"}, {"Enter", "#", "#"}},
      {"letters in either case",
       "E.b",
       {"Enter", "e", ".", "b", "Enter"},
       {"Enter", "#", "#", "#", "Enter"}},
      {"no confirmation at all", "", {"1", "2", "Enter"}, {"1", "2", "Enter"}},
      {"a text that keys nothing", "|x|", {"1", "Enter"}, {"1", "Enter"}},
      {"amount below the threshold", "99", {"1", "2", "Enter"}, {"1", "2", "Enter"}},
  };
  for (const auto& row : rows) {
    Shown shown;
    shown.view.begin_request(row.a10);
    shown.press(row.keyed);
    shown.view.end_request();
    EXPECT_EQ(shown.keys, row.shown) << row.form;
  }
}

TEST(KeypadView, OutsideARequestWithConfirmationKeysNothingIsHeldBack) {
  Shown shown;
  shown.press({"1"});
  EXPECT_EQ(shown.keys, std::vector<std::string>{"1"});
  shown.view.begin_request("1");
  shown.press({"1"});
  EXPECT_EQ(shown.keys, std::vector<std::string>{"1"}) << "held until Enter or the end";
  shown.view.end_request();
  shown.press({"1"});
  EXPECT_EQ(shown.keys, (std::vector<std::string>{"1", "#", "1"}));
}

TEST(KeypadView, FramesKeepTheirBytesAndTheTimeOfTheirFirstByte) {
  std::vector<KeyFrame> frames;
  KeypadView view([&](const KeyFrame& f) { frames.push_back(f); });
  view.written(platform::Duration{1ms}, std::vector<std::uint8_t>{0x60, 0x1A});
  view.written(platform::Duration{2ms}, std::vector<std::uint8_t>{0x60, 0x2B, 0x1A, 0x0E});
  view.written(platform::Duration{3ms}, std::vector<std::uint8_t>{0x2B, 0x0F});
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].key, "Right");
  EXPECT_EQ(frames[0].at, platform::Duration{1ms});
  EXPECT_EQ(frames[0].bytes, (platform::Bytes{0x60, 0x1A, 0x60, 0x2B, 0x1A}));
  EXPECT_TRUE(frames[1].key.starts_with("malformed"));
  EXPECT_EQ(frames[1].bytes, (platform::Bytes{0x0E, 0x2B, 0x0F}));
}

TEST(Stamp, SecondsWithMilliseconds) {
  EXPECT_EQ(stamp(platform::Duration{0ms}), "   0.000 s");
  EXPECT_EQ(stamp(platform::Duration{12345678us}), "  12.345 s");
  EXPECT_EQ(hex(platform::Bytes{0xAA, 0x0B}), "AA 0B");
}

}  // namespace
}  // namespace tkw::program
