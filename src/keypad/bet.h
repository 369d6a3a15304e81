// A keypad bet as the host methods hand it to an entry routine, its numbers already converted, and
// the lists from which a host method chooses its routine by play code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/keys.h"

namespace tkw::keypad {

// The match and traditional-football entries take the game code as a number.
struct MatchBet {
  std::int16_t a1 = 0;  // game_code
  std::string a2;       // parlay_type or play_code
  std::int16_t a3 = 0;  // multiple
  std::int16_t a4 = 0;  // number of matches / repetitions
  std::string a5;       // the bet
  std::int16_t a6 = 0;  // key delay
  std::int16_t a8 = 0;  // extra wait
  std::int32_t a9 = 0;  // ticket amount
  std::string a10;      // confirmation keys
};

// The number-game, 11-select-5 and welfare entries take the codes as text.
struct NumberBet {
  std::string a1;  // game_code
  std::string a2;  // play_code
  std::int16_t a3 = 0;
  std::int16_t a4 = 0;
  std::string a5;
  std::int16_t a6 = 0;
  std::int16_t a8 = 0;
  std::int32_t a9 = 0;
  std::string a10;
  std::int32_t a11 = 0;  // confirmation threshold
};

// A host method that chooses its routine by play code holds its routines as a list of rows, in
// play-code order. Each row knows its own play code (its routine checks it again).

// The row whose play code equals `play_code` exactly, or null.
template <typename Play, std::size_t n>
constexpr const Play* find_play(const Play* const (&plays)[n], std::string_view play_code) {
  for (const Play* play : plays) {
    if (play->play_code == play_code) return play;
  }
  return nullptr;
}

// True when the play codes of the list are "1", "2", ... in order.
template <typename Play, std::size_t n>
constexpr bool numbered_from_1(const Play* const (&plays)[n]) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view code = plays[i]->play_code;
    std::size_t value = 0;
    for (const char c : code) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    if (code.empty() || code.front() == '0' || value != i + 1) return false;
  }
  return true;
}

}  // namespace tkw::keypad
