// The slip dispatchers: send a slip, wait for the reader, resend on rejection, confirm on
// completion.
#pragma once

#include <cstdint>
#include <string>

#include "link/terminal_link.h"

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

// True when the reader accepted and completed the slip within the time-out.
bool xuan_hao_tzd_2(link::TerminalLink& link, const SlipBet& bet);
bool xuan_hao_tzd_2_ct(link::TerminalLink& link, const SlipBet& bet);

}  // namespace tkw::slips
