// Parlay types and match game codes as the terminal and the match slips know them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tkw::keypad::match {

// The parlay types of one number of matches, in the terminal's order: the type at position j has
// the parlay code j + 2, so the Mx1 type always has "02".
struct ParlayRow {
  std::int16_t matches;
  std::span<const std::string_view> types;
};

// Rows for 2 to 8 matches. A single match has no row: its parlay type is "01".
extern const std::array<ParlayRow, 7> parlay_table;

// The two-digit parlay code of a parlay type: "01" stays "01"; a type of the table gives its
// position in its row plus 2 ("2x1" "02", "6x57" "11"); any other text gives "00". Exact,
// case-sensitive comparison; never throws.
std::string quzhi(std::string_view str1);

// The number of matches of a parlay type of the table ("3x4" gives 3), or nothing for any other
// text ("01" included).
std::optional<std::int16_t> parlay_matches(std::string_view type);

// The two-digit number under which the terminal knows a match game: football 11, 12, 13, 14 are 51,
// 54, 53, 52; basketball 21, 22, 23, 24 are 62, 61, 63, 64; the football mixed parlays 16 and 19
// are 56 and 59. Nothing for any other code.
std::optional<std::int16_t> terminal_game_code(std::int16_t game_code);

// The terminal game code that the keypad match entry keys after the minus key: that of the eight
// single-play games 11 to 14 and 21 to 24; the mixed parlays go only on slips.
std::optional<std::int16_t> keypad_game_code(std::int16_t game_code);

}  // namespace tkw::keypad::match
