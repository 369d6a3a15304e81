// A keypad bet as the host methods hand it to an entry routine, its numbers already converted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/terminal_link.h"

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

// An entry routine returns true when it ran to its end and false when it ended at its error trap
// (keys already sent stay sent). Errors before the trap propagate to the host.
using PlayRoutine = bool (*)(link::TerminalLink& link, const NumberBet& bet);

// One row of a dispatching host method: the play code it answers and the routine it runs.
struct PlayRoute {
  std::string_view play_code;
  std::string_view routine;
  PlayRoutine run;
};

// The row whose play code equals `play_code` exactly, or null.
const PlayRoute* find_route(std::span<const PlayRoute> routes, std::string_view play_code);

}  // namespace tkw::keypad
