/*
 * Holds the parlay types for each number of matches and the match game codes as constant tables,
 * and answers lookups over them by linear search. quzhi and parlay_matches scan parlay_table row
 * by row. terminal_game_code and keypad_game_code share find_game and differ only in whether they
 * honour the keyed flag.
 */
#include "keypad/match/parlay.h"

#include <cstddef>

namespace tkw::keypad::match {

namespace {

// Array order is the terminal's order. The longest row, six, has 10 types, so the codes run from
// 02 to 11 and always fit two digits.
constexpr std::string_view two[] = {"2x1"};
constexpr std::string_view three[] = {"3x1", "3x3", "3x4"};
constexpr std::string_view four[] = {"4x1", "4x4", "4x5", "4x6", "4x11"};
constexpr std::string_view five[] = {"5x1", "5x5", "5x6", "5x10", "5x16", "5x20", "5x26"};
constexpr std::string_view six[] = {"6x1",  "6x6",  "6x7",  "6x15", "6x20",
                                    "6x22", "6x35", "6x42", "6x50", "6x57"};
constexpr std::string_view seven[] = {"7x1", "7x7", "7x8", "7x21", "7x35", "7x120"};
constexpr std::string_view eight[] = {"8x1", "8x8", "8x9", "8x28", "8x56", "8x70", "8x247"};

struct MatchGame {
  std::int16_t game_code;
  std::int16_t terminal_code;
  bool keyed;  // keyed after the minus key by the keypad match entry
};

// find_game returns the first entry with a given code, so a duplicate game code would be shadowed
// by the earlier entry.
constexpr MatchGame match_games[] = {
    {11, 51, true}, {12, 54, true}, {13, 53, true}, {14, 52, true},  {21, 62, true},
    {22, 61, true}, {23, 63, true}, {24, 64, true}, {16, 56, false}, {19, 59, false},
};

const MatchGame* find_game(std::int16_t game_code) {
  for (const MatchGame& game : match_games) {
    if (game.game_code == game_code) return &game;
  }
  return nullptr;
}

}  // namespace

// The rows' spans refer to the arrays above, which live for the whole program.
const std::array<ParlayRow, 7> parlay_table{{
    {2, two},
    {3, three},
    {4, four},
    {5, five},
    {6, six},
    {7, seven},
    {8, eight},
}};

std::string quzhi(std::string_view str1) {
  if (str1 == "01") return "01";
  for (const ParlayRow& row : parlay_table) {
    for (std::size_t j = 0; j < row.types.size(); ++j) {
      if (row.types[j] != str1) continue;
      const std::size_t code = j + 2;
      // The two decimal digits are built by hand: "5x26" sits at j = 6, giving code 8 and the text
      // "08".
      return {static_cast<char>('0' + code / 10), static_cast<char>('0' + code % 10)};
    }
  }
  return "00";
}

std::optional<std::int16_t> parlay_matches(std::string_view type) {
  for (const ParlayRow& row : parlay_table) {
    for (std::string_view cell : row.types) {
      if (cell == type) return row.matches;
    }
  }
  return std::nullopt;
}

std::optional<std::int16_t> terminal_game_code(std::int16_t game_code) {
  if (const MatchGame* game = find_game(game_code)) return game->terminal_code;
  return std::nullopt;
}

std::optional<std::int16_t> keypad_game_code(std::int16_t game_code) {
  const MatchGame* game = find_game(game_code);
  // For 16 and 19 the flag is false, so this returns nothing even though terminal_game_code knows
  // them.
  if (game && game->keyed) return game->terminal_code;
  return std::nullopt;
}

}  // namespace tkw::keypad::match
