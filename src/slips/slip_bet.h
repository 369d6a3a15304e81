// A slip request as the host methods hand it to a dispatcher, and what the dispatchers hand the
// slip builders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/slip_reader.h"

namespace tkw::slips {

struct SlipBet {
  std::int16_t a1 = 0;   // game_code
  std::string a2;        // parlay_type (match slips) or play_code (number slips)
  std::int16_t a3 = 0;   // multiple
  std::int16_t a4 = 0;   // number of matches
  std::string a5;        // the bet
  std::int16_t a6 = 0;   // key delay of the confirmation keys
  std::int16_t a8 = 0;   // extra wait
  std::int32_t a9 = 0;   // ticket amount
  std::string a10;       // confirmation keys
  std::int16_t a11 = 0;  // time-out in seconds
};

// A number-game or traditional-football slip builder: `code` is the game code as decimal text; of
// the bet it reads only the play code a2 and the bet a5. It sends at most one packet and returns
// without waiting. The number-game builders let their errors through, having sent nothing; the
// traditional-football builders trap their own.
using NumberSlipBuilder = void (*)(const link::SlipReader& reader, std::string_view code,
                                   const SlipBet& bet);

// The slip mode of every match slip but the single-match football mixed parlay's (1).
inline constexpr std::int16_t parlay_slip_mode = 2;

// What a match-slip builder is handed for one sending.
struct MatchSlip {
  std::int16_t a0 = 0;  // the terminal game code; only the football mixed-parlay slips read it
  std::int16_t a2 = parlay_slip_mode;  // slip mode
  std::int16_t a3 = 0;                 // multiple
  std::int16_t a4 = 0;                 // number of matches
  std::string_view a5;                 // the match list
  std::string a12;                     // the parlay code
};

}  // namespace tkw::slips
