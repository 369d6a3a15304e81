// The number-game slips: Pick 3 and Pick 5 share one slip, 7-star has its own; Super Lotto has no
// slip at all.
#pragma once

#include <string_view>

#include "slips/slip_bet.h"

namespace tkw::slips {

// Each sends one slip when `code` is its own ("1", "101", "6"), nothing otherwise. The bet a5 holds
// "|"-separated single lines or, in the compound play (a2 "2"), one part per position; a play code
// that names no play sends the slip with its fixed marks only. A character that is no digit, or
// that lies beyond the game's positions or lines, throws before anything is sent.
void xuan_hao_p3p5_2dai(const link::SlipReader& reader, std::string_view code, const SlipBet& bet);
void xuan_hao_p3p5_2dai_p5(const link::SlipReader& reader, std::string_view code,
                           const SlipBet& bet);
void xuan_hao_7x_2dai(const link::SlipReader& reader, std::string_view code, const SlipBet& bet);

// The Super Lotto plays ("1" and "3", "2" and "4"): no Super Lotto slip exists, so these send
// nothing and the request ends at its time-out.
void xuan_hao_dlt1_2dai(const link::SlipReader& reader, std::string_view code, const SlipBet& bet);
void xuan_hao_dlt2_2dai(const link::SlipReader& reader, std::string_view code, const SlipBet& bet);

}  // namespace tkw::slips
