// The football single-play match slips: win/draw/lose for one to eight matches, correct score and
// half/full time for up to three, total goals for up to six. Each builder is a layout row of the
// match-slip engine.
#pragma once

#include "slips/match/match_slip.h"

namespace tkw::slips::football {

// Win/draw/lose: one match (with the single-match mark), two or three, four to six, seven or eight.
extern const match::MatchSlipLayout xuan_hao_tzd_zc_spf1_2;
extern const match::MatchSlipLayout xuan_hao_tzd_zc_spf3_2;
extern const match::MatchSlipLayout xuan_hao_tzd_zc_spf6_2;
extern const match::MatchSlipLayout xuan_hao_tzd_zc_spf8_2;
// Correct score and half/full time, one to three matches.
extern const match::MatchSlipLayout xuan_hao_tzd_zc_bf3_2;
extern const match::MatchSlipLayout xuan_hao_tzd_zc_bqc3_2;
// Total goals, one to three matches and four to six.
extern const match::MatchSlipLayout xuan_hao_tzd_zc_zjq3_2;
extern const match::MatchSlipLayout xuan_hao_tzd_zc_zjq6_2;

}  // namespace tkw::slips::football
