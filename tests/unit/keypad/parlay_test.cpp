#include "keypad/match/parlay.h"

#include <gtest/gtest.h>

#include <string>

namespace tkw::keypad::match {
namespace {

TEST(Quzhi, GivesTheTwoDigitParlayCode) {
  const struct {
    std::string str1;
    std::string code;
  } rows[] = {
      {"01", "01"},
      {"2x1", "02"},
      {"3x1", "02"},
      {"3x3", "03"},
      {"3x4", "04"},
      {"4x11", "06"},
      {"5x26", "08"},
      {"6x50", "10"},
      {"6x57", "11"},
      {"7x120", "07"},
      {"8x247", "08"},
      {"1", "00"},
      {"001", "00"},
      {"1x1", "00"},
      {"", "00"},
      {"3X3", "00"},
      {" 3x3", "00"},
      {"3x3 ", "00"},
      {"3\xC3\x97"
       "3",
       "00"},
      {"-1", "00"},
      {"9x1", "00"},
      {"2x2", "00"},
      {"x", "00"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(quzhi(row.str1), row.code) << row.str1;
}

TEST(Quzhi, EveryTypeOfTheTableGivesItsPositionPlusTwo) {
  int types = 0;
  for (const ParlayRow& row : parlay_table) {
    ASSERT_GE(row.types.size(), 1u);
    ASSERT_LE(row.types.size(), 10u);
    EXPECT_EQ(row.types[0], std::to_string(row.matches) + "x1");
    for (std::size_t j = 0; j < row.types.size(); ++j) {
      const std::size_t code = j + 2;
      EXPECT_EQ(quzhi(row.types[j]), (code < 10 ? "0" : "") + std::to_string(code)) << row.types[j];
      EXPECT_TRUE(row.types[j].starts_with(std::to_string(row.matches) + "x")) << row.types[j];
      ++types;
    }
  }
  EXPECT_EQ(types, 39);
  EXPECT_EQ(parlay_table.front().matches, 2);
  EXPECT_EQ(parlay_table.back().matches, 8);
}

TEST(TerminalGameCode, MapsTheMatchGames) {
  const struct {
    std::int16_t game_code;
    std::optional<std::int16_t> terminal;
    std::optional<std::int16_t> keypad;
  } rows[] = {
      {11, 51, 51},
      {12, 54, 54},
      {13, 53, 53},
      {14, 52, 52},
      {21, 62, 62},
      {22, 61, 61},
      {23, 63, 63},
      {24, 64, 64},
      {16, 56, std::nullopt},
      {19, 59, std::nullopt},
      {0, std::nullopt, std::nullopt},
      {15, std::nullopt, std::nullopt},
      {29, std::nullopt, std::nullopt},
      {-11, std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(terminal_game_code(row.game_code), row.terminal) << row.game_code;
    EXPECT_EQ(keypad_game_code(row.game_code), row.keypad) << row.game_code;
  }
}

}  // namespace
}  // namespace tkw::keypad::match
