// The slip dispatchers: send a slip, wait for the reader, resend on rejection, confirm on
// completion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/terminal_link.h"
#include "slips/match/match_slip.h"
#include "slips/slip_bet.h"

namespace tkw::slips {

// True when the reader accepted and completed the slip within the time-out. A request whose code
// chooses no builder, whose builder sends nothing, or (match slips) whose parlay type is one of
// another number of matches, ends at the time-out; one whose builder throws ends at once. Both
// return false then.
bool xuan_hao_tzd_2(link::TerminalLink& terminal, const SlipBet& bet);
bool xuan_hao_tzd_2_ct(link::TerminalLink& terminal, const SlipBet& bet);

// A row of the number-slip table: the builder of a game code, for one play or for every play.
struct NumberRoute {
  std::int16_t game_code;
  std::optional<std::string_view> play_code;
  NumberSlipBuilder builder;  // named by its routine
};

// A row of the match-slip table: the slip of a game code for a range of match counts, whose
// layout row the match-slip engine builds.
struct MatchRoute {
  std::int16_t game_code;
  std::int16_t first_match;
  std::int16_t last_match;
  const match::MatchSlipLayout* layout;  // named by its routine
  std::int16_t slip_mode = parlay_slip_mode;
};

// The row that a request chooses, or null.
const NumberRoute* find_number_route(std::int16_t a1, std::string_view a2);
const MatchRoute* find_match_route(std::int16_t a1, std::int16_t a4);

}  // namespace tkw::slips
