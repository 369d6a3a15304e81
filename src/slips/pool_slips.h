// The traditional football pools slips: 14 matches and any 9.
#pragma once

#include <string_view>

#include "slips/slip_bet.h"

namespace tkw::slips {

// The message shown when a pools slip could not be sent.
inline constexpr std::string_view pool_slip_error_text = "打印错误!";

// Each sends one slip of the "@#"-separated lines of a5 (up to five on the 14-match slip, three on
// the any-9 slip; more are left off), character a of a line being the outcome "3", "1" or "0" of
// match a; any other character leaves the match unmarked. The code and play code are not read. On
// an error (a closed reader port) they show pool_slip_error_text and return, having sent nothing.
void xuan_hao_tzd_ctzc_14c2_2(const link::SlipReader& reader, std::string_view code,
                              const SlipBet& bet);
void xuan_hao_tzd_ctzc_9c1_2(const link::SlipReader& reader, std::string_view code,
                             const SlipBet& bet);

}  // namespace tkw::slips
