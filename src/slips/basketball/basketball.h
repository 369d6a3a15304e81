// The basketball single-play match slips: win/lose, handicap win/lose and over/under for one to
// three, four to six, and seven or eight matches, and the winning-margin slip for up to three. Each
// builder is a layout row of the match-slip engine.
#pragma once

#include "slips/match/match_slip.h"

namespace tkw::slips::basketball {

// Win/lose.
extern const match::MatchSlipLayout xuan_hao_tzd_lc_sf3_2;
extern const match::MatchSlipLayout xuan_hao_tzd_lc_sf6_2;
extern const match::MatchSlipLayout xuan_hao_tzd_lc_sf8_2;
// Handicap win/lose.
extern const match::MatchSlipLayout xuan_hao_tzd_lc_rfsf3_2;
extern const match::MatchSlipLayout xuan_hao_tzd_lc_rfsf6_2;
extern const match::MatchSlipLayout xuan_hao_tzd_lc_rfsf8_2;
// Over/under total points.
extern const match::MatchSlipLayout xuan_hao_tzd_lc_dxf3_2;
extern const match::MatchSlipLayout xuan_hao_tzd_lc_dxf6_2;
extern const match::MatchSlipLayout xuan_hao_tzd_lc_dxf8_2;
// Winning margin, up to three matches; a bet of more reads the others but marks only three.
extern const match::MatchSlipLayout xuan_hao_tzd_lc_sfc3_2;

}  // namespace tkw::slips::basketball
