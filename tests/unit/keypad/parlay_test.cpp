#include "keypad/match/parlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(Quzhi, EveryParlayTypeGivesItsCode) {
  const struct {
    std::string type;
    std::string code;
  } rows[] = {
      {"2x1", "02"},  {"3x1", "02"},   {"3x3", "03"},  {"3x4", "04"},   {"4x1", "02"},
      {"4x4", "03"},  {"4x5", "04"},   {"4x6", "05"},  {"4x11", "06"},  {"5x1", "02"},
      {"5x5", "03"},  {"5x6", "04"},   {"5x10", "05"}, {"5x16", "06"},  {"5x20", "07"},
      {"5x26", "08"}, {"6x1", "02"},   {"6x6", "03"},  {"6x7", "04"},   {"6x15", "05"},
      {"6x20", "06"}, {"6x22", "07"},  {"6x35", "08"}, {"6x42", "09"},  {"6x50", "10"},
      {"6x57", "11"}, {"7x1", "02"},   {"7x7", "03"},  {"7x8", "04"},   {"7x21", "05"},
      {"7x35", "06"}, {"7x120", "07"}, {"8x1", "02"},  {"8x8", "03"},   {"8x9", "04"},
      {"8x28", "05"}, {"8x56", "06"},  {"8x70", "07"}, {"8x247", "08"},
  };
  std::vector<std::string> types;
  for (const auto& row : rows) {
    EXPECT_EQ(quzhi(row.type), row.code) << row.type;
    types.push_back(row.type);
  }
  std::vector<std::string> in_table;
  for (const ParlayRow& row : parlay_table) {
    for (std::string_view type : row.types)
      in_table.emplace_back(type);
  }
  EXPECT_EQ(in_table, types) << "the table holds these types and no others";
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
