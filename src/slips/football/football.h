// The football single-play match slips: win/draw/lose for one to eight matches, correct score and
// half/full time for up to three, total goals for up to six. Each builder is the layout row named
// after it; calling the row builds its slip and sends it (match_slip.h).
#pragma once

#include "slips/match/match_slip.h"

namespace tkw::slips::football {

// Each selection code at its option column and row in the band: "3" win, "1" draw, "0" lose.
inline constexpr match::SlipOption win_draw_lose[] = {{"3", 1, 0}, {"1", 1, 1}, {"0", 1, 2}};

// Scores, home goals first, in the order they are searched; "90", "99" and "09" stand for any other
// home win, draw and away win. Row 2 of the eighth column carries no score.
inline constexpr match::SlipOption correct_score[] = {
    {"10", 1, 0}, {"20", 2, 0}, {"21", 3, 0}, {"30", 4, 0}, {"31", 5, 0}, {"32", 6, 0},
    {"40", 7, 0}, {"41", 8, 0}, {"42", 1, 1}, {"50", 2, 1}, {"51", 3, 1}, {"52", 4, 1},
    {"90", 5, 1}, {"00", 6, 1}, {"11", 7, 1}, {"22", 8, 1}, {"33", 6, 2}, {"99", 7, 2},
    {"01", 1, 3}, {"02", 2, 3}, {"12", 3, 3}, {"03", 4, 3}, {"13", 5, 3}, {"23", 6, 3},
    {"04", 7, 3}, {"14", 8, 3}, {"24", 1, 2}, {"05", 2, 2}, {"15", 3, 2}, {"25", 4, 2},
    {"09", 5, 2},
};

// The half-time outcome picks the column, the full-time outcome the row.
inline constexpr match::SlipOption half_full_time[] = {
    {"33", 1, 0}, {"31", 1, 1}, {"30", 1, 2}, {"13", 2, 0}, {"11", 2, 1},
    {"10", 2, 2}, {"03", 3, 0}, {"01", 3, 1}, {"00", 3, 2},
};

// Goals 0 to 3 down the first column, 4 to 7 ("7" is seven or more) down the second.
inline constexpr match::SlipOption total_goals[] = {{"0", 1, 0}, {"1", 1, 1}, {"2", 1, 2},
                                                    {"3", 1, 3}, {"4", 2, 0}, {"5", 2, 1},
                                                    {"6", 2, 2}, {"7", 2, 3}};

inline constexpr match::ParlayPlace single_match_parlay[] = {match::fixed_parlay(1, 8)};

// On the wire a blank slot follows the identity pair, each group's number columns and each
// group's option columns.
inline constexpr SlotRun bf3_runs[] = {blanks(1),     packed(1, 5), blanks(1),
                                       packed(6, 13), blanks(1),    packed(14, 17)};
inline constexpr SlotRun bqc3_runs[] = {blanks(1),    packed(1, 5), blanks(1),
                                        packed(6, 8), blanks(1),    packed(9, 12)};
inline constexpr SlotRun zjq3_runs[] = {blanks(1),    packed(1, 5), blanks(1),
                                        packed(6, 7), blanks(1),    packed(8, 11)};
inline constexpr SlotRun zjq6_runs[] = {blanks(1), packed(1, 5),  blanks(1), packed(6, 7),
                                        blanks(1), packed(8, 12), blanks(1), packed(13, 14),
                                        blanks(1), packed(15, 18)};

// Parlay cells that no parlay type of the slip's own match counts uses.
inline constexpr match::RowSpan spf3_spans[] = {{7, 5, 7}};
inline constexpr match::RowSpan spf6_spans[] = {{13, 6, 7}, {14, 8, 8}};
inline constexpr match::RowSpan spf8_spans[] = {{19, 7, 7}, {20, 8, 8}};
inline constexpr match::RowSpan zjq3_spans[] = {{8, 5, 7}};
inline constexpr match::RowSpan zjq6_spans[] = {{15, 6, 7}, {16, 8, 8}};
// The correct-score and half/full-time slips also empty the cells their layouts do not carry.
inline constexpr match::RowSpan bf3_spans[] = {{14, 5, 7}, {2, 4, 4},  {2, 8, 8},    {2, 12, 12},
                                               {13, 3, 3}, {13, 7, 7}, {13, 11, 11}, {15, 1, 8},
                                               {16, 1, 8}, {17, 1, 8}, {17, 11, 12}};
inline constexpr match::RowSpan bqc3_spans[] = {
    {9, 5, 7},   {2, 4, 4},  {2, 8, 8},  {2, 12, 12}, {6, 4, 4},   {6, 8, 8},
    {6, 12, 12}, {7, 4, 4},  {7, 8, 8},  {7, 12, 12}, {8, 4, 4},   {8, 8, 8},
    {8, 12, 12}, {10, 1, 8}, {11, 1, 8}, {12, 1, 8},  {12, 11, 12}};

inline constexpr auto spf3_emptied = match::cells_of<spf3_spans>();
inline constexpr auto spf6_emptied = match::cells_of<spf6_spans>();
inline constexpr auto spf8_emptied = match::cells_of<spf8_spans>();
inline constexpr auto zjq3_emptied = match::cells_of<zjq3_spans>();
inline constexpr auto zjq6_emptied = match::cells_of<zjq6_spans>();
inline constexpr auto bf3_emptied = match::cells_of<bf3_spans>();
inline constexpr auto bqc3_emptied = match::cells_of<bqc3_spans>();

inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_spf1_2{
    .identity = {0x31, 0x77},
    .groups = 1,
    .option_columns = 1,
    .banded_matches = 3,
    .options = win_draw_lose,
    .parlay = single_match_parlay,
    .emptied = spf3_emptied,
    .runs = match::one_option_three_match_runs,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_spf3_2{
    .identity = {0x31, 0x77},
    .groups = 1,
    .option_columns = 1,
    .banded_matches = 3,
    .options = win_draw_lose,
    .parlay = match::three_match_parlay,
    .emptied = spf3_emptied,
    .runs = match::one_option_three_match_runs,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_spf6_2{
    .identity = {0x3A, 0xBB},
    .groups = 2,
    .option_columns = 1,
    .banded_matches = 6,
    .options = win_draw_lose,
    .parlay = match::six_match_parlay,
    .emptied = spf6_emptied,
    .runs = match::one_option_six_match_runs,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_spf8_2{
    .identity = {0x50, 0xFF},
    .groups = 3,
    .option_columns = 1,
    .banded_matches = 8,
    .options = win_draw_lose,
    .parlay = match::eight_match_parlay,
    .emptied = spf8_emptied,
    .runs = match::one_option_eight_match_runs,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_bf3_2{
    .identity = {0xC2, 0xAA},
    .groups = 1,
    .option_columns = 8,
    .banded_matches = 3,
    .options = correct_score,
    .parlay = match::three_match_single_parlay,
    .emptied = bf3_emptied,
    .runs = bf3_runs,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_bqc3_2{
    .identity = {0x32, 0x88},
    .groups = 1,
    .option_columns = 3,
    .banded_matches = 3,
    .options = half_full_time,
    .parlay = match::three_match_single_parlay,
    .emptied = bqc3_emptied,
    .runs = bqc3_runs,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_zjq3_2{
    .identity = {0x93, 0x77},
    .groups = 1,
    .option_columns = 2,
    .banded_matches = 3,
    .options = total_goals,
    .parlay = match::three_match_single_parlay,
    .emptied = zjq3_emptied,
    .runs = zjq3_runs,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_zjq6_2{
    .identity = {0x38, 0xCC},
    .groups = 2,
    .option_columns = 2,
    .banded_matches = 6,
    .options = total_goals,
    .parlay = match::six_match_parlay,
    .emptied = zjq6_emptied,
    .runs = zjq6_runs,
};

// Each slip's body length, and every grid column on the wire once.
static_assert(match::well_formed(xuan_hao_tzd_zc_spf3_2, 0x1C));
static_assert(match::well_formed(xuan_hao_tzd_zc_spf6_2, 0x2C));
static_assert(match::well_formed(xuan_hao_tzd_zc_spf8_2, 0x3C));
static_assert(match::well_formed(xuan_hao_tzd_zc_bf3_2, 0x2A));
static_assert(match::well_formed(xuan_hao_tzd_zc_bqc3_2, 0x20));
static_assert(match::well_formed(xuan_hao_tzd_zc_zjq3_2, 0x1E));
static_assert(match::well_formed(xuan_hao_tzd_zc_zjq6_2, 0x30));

}  // namespace tkw::slips::football
