// The basketball single-play match slips: win/lose, handicap win/lose and over/under for one to
// three, four to six, and seven or eight matches, and the winning-margin slip for up to three (a
// bet of more finds no slip: its request sends nothing). Each builder is the layout row named after
// it; calling the row builds its slip and sends it (match_slip.h).
#pragma once

#include <cstdint>
#include <span>

#include "slips/match/match_slip.h"

namespace tkw::slips::basketball {

// Win/lose and handicap win/lose take "2" in the band's first row and "1" in its second;
// over/under the other way round.
inline constexpr match::SlipOption win_lose[] = {{"2", 1, 0}, {"1", 1, 1}};
inline constexpr match::SlipOption over_under[] = {{"1", 1, 0}, {"2", 1, 1}};

// Option column k holds, from the top, "1" followed by 2k - 1 and by 2k, then "0" followed by
// the same: the margins of one side above those of the other. Searched in this order.
inline constexpr match::SlipOption winning_margin[] = {
    {"11", 1, 0}, {"01", 1, 2}, {"12", 1, 1}, {"02", 1, 3}, {"13", 2, 0}, {"03", 2, 2},
    {"14", 2, 1}, {"04", 2, 3}, {"15", 3, 0}, {"05", 3, 2}, {"16", 3, 1}, {"06", 3, 3},
};

// Cells the slips do not carry, emptied so that they always go out empty: the parlay cells that
// no parlay type of the slip's match counts uses, the two cells below the multiple's 40 and 50,
// and on the six- and eight-match slips the lower two rows of each band's option column.
inline constexpr match::RowSpan three_match_spans[] = {
    {7, 5, 7}, {8, 1, 8}, {9, 1, 8}, {10, 1, 8}, {10, 11, 12}};
inline constexpr match::RowSpan six_match_spans[] = {
    {6, 3, 4},    {6, 7, 8},  {6, 11, 12}, {12, 3, 4}, {12, 7, 8},
    {12, 11, 12}, {13, 6, 7}, {14, 8, 8},  {16, 3, 8}, {16, 11, 12}};
inline constexpr match::RowSpan eight_match_spans[] = {
    {6, 3, 4},  {6, 7, 8},    {6, 11, 12}, {12, 3, 4}, {12, 7, 8}, {12, 11, 12}, {18, 3, 4},
    {18, 7, 8}, {18, 11, 12}, {19, 7, 7},  {20, 8, 8}, {21, 1, 8}, {22, 1, 8},   {22, 11, 12}};
// The winning-margin slip also empties the weekday cell that no band carries.
inline constexpr match::RowSpan winning_margin_spans[] = {
    {2, 4, 4}, {2, 8, 8}, {2, 12, 12}, {9, 5, 7}, {10, 1, 8}, {11, 1, 8}, {12, 1, 8}, {12, 11, 12}};

inline constexpr auto three_match_emptied = match::cells_of<three_match_spans>();
inline constexpr auto six_match_emptied = match::cells_of<six_match_spans>();
inline constexpr auto eight_match_emptied = match::cells_of<eight_match_spans>();
inline constexpr auto winning_margin_emptied = match::cells_of<winning_margin_spans>();

// The winning-margin slip has two blank slots before its option columns.
inline constexpr SlotRun winning_margin_runs[] = {blanks(1),    packed(1, 5), blanks(2),
                                                  packed(6, 8), blanks(1),    packed(9, 12)};

// What the single-play slips of one size share; each play adds its slip type and options.
struct SlipSize {
  std::uint8_t size_byte;
  int groups;
  int banded_matches;
  std::span<const match::ParlayPlace> parlay;
  std::span<const Cell> emptied;
  std::span<const SlotRun> runs;
};

inline constexpr SlipSize three_matches{0x77,
                                        1,
                                        3,
                                        match::three_match_single_parlay,
                                        three_match_emptied,
                                        match::one_option_three_match_runs};
inline constexpr SlipSize six_matches{
    0xBB, 2, 6, match::six_match_parlay, six_match_emptied, match::one_option_six_match_runs};
inline constexpr SlipSize eight_matches{
    0xFF, 3, 8, match::eight_match_parlay, eight_match_emptied, match::one_option_eight_match_runs};

constexpr match::MatchSlipLayout single_play(std::uint8_t slip_type, const SlipSize& size,
                                             std::span<const match::SlipOption> options) {
  return {
      .identity = {slip_type, size.size_byte},
      .groups = size.groups,
      .option_columns = 1,
      .banded_matches = size.banded_matches,
      .options = options,
      .parlay = size.parlay,
      .emptied = size.emptied,
      .runs = size.runs,
  };
}

inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_sf3_2 =
    single_play(0x3E, three_matches, win_lose);
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_rfsf3_2 =
    single_play(0x3F, three_matches, win_lose);
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_dxf3_2 =
    single_play(0x33, three_matches, over_under);
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_sf6_2 =
    single_play(0x3C, six_matches, win_lose);
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_rfsf6_2 =
    single_play(0x3D, six_matches, win_lose);
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_dxf6_2 =
    single_play(0x21, six_matches, over_under);
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_sf8_2 =
    single_play(0x51, eight_matches, win_lose);
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_rfsf8_2 =
    single_play(0x52, eight_matches, win_lose);
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_dxf8_2 =
    single_play(0x53, eight_matches, over_under);

inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_sfc3_2{
    .identity = {0x98, 0x88},
    .groups = 1,
    .option_columns = 3,
    .banded_matches = 3,
    .options = winning_margin,
    .parlay = match::three_match_single_parlay,
    .emptied = winning_margin_emptied,
    .runs = winning_margin_runs,
};

// Each size's body length, and every grid column on the wire once.
static_assert(match::well_formed(xuan_hao_tzd_lc_sf3_2, 0x1C));
static_assert(match::well_formed(xuan_hao_tzd_lc_sf6_2, 0x2C));
static_assert(match::well_formed(xuan_hao_tzd_lc_sf8_2, 0x3C));
static_assert(match::well_formed(xuan_hao_tzd_lc_sfc3_2, 0x22));

}  // namespace tkw::slips::basketball
