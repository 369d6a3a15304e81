// The mixed-parlay match slips: football for one to three, four to six, and seven or eight
// matches, with one play for the whole slip (game code 16) or a play per match (game code 19), and
// basketball for two to eight matches, a play per match (game code 29). Each builder is the layout
// row named after it; calling the row builds its slip and sends it (match_slip.h). After the
// identity pair every mixed slip carries a header of three slots: its size code, the play-mode
// slot and a blank slot.
#pragma once

#include "slips/match/match_slip.h"

namespace tkw::slips::mixed {

// Football plays: "51" and "56" win/draw/lose ("3", "1", "0"; the fourth row carries no
// outcome), "52" correct score (home goals first; "90", "99" and "09" any other home win, draw and
// away win), "54" half/full time (the half-time outcome picks the column), "53" total goals ("7"
// seven or more). Basketball: "64" over/under ("1" over, "2" under), "61" handicap win/lose and
// "62" win/lose ("2" above "1"), "63" winning margin. "-1" stands on cells without an option; a
// selection holding that text marks them.
inline constexpr match::SlipOption football_one_to_three[] = {
    {"3", 1, 0, "51"},   {"1", 1, 1, "51"},   {"0", 1, 2, "51"},   {"-1", 1, 3, "51"},
    {"3", 2, 0, "56"},   {"1", 2, 1, "56"},   {"0", 2, 2, "56"},   {"-1", 2, 3, "56"},
    {"10", 3, 0, "52"},  {"42", 3, 1, "52"},  {"24", 3, 2, "52"},  {"01", 3, 3, "52"},
    {"20", 4, 0, "52"},  {"50", 4, 1, "52"},  {"05", 4, 2, "52"},  {"02", 4, 3, "52"},
    {"21", 5, 0, "52"},  {"51", 5, 1, "52"},  {"15", 5, 2, "52"},  {"12", 5, 3, "52"},
    {"30", 6, 0, "52"},  {"52", 6, 1, "52"},  {"25", 6, 2, "52"},  {"03", 6, 3, "52"},
    {"31", 7, 0, "52"},  {"90", 7, 1, "52"},  {"09", 7, 2, "52"},  {"13", 7, 3, "52"},
    {"32", 8, 0, "52"},  {"00", 8, 1, "52"},  {"33", 8, 2, "52"},  {"23", 8, 3, "52"},
    {"40", 9, 0, "52"},  {"11", 9, 1, "52"},  {"99", 9, 2, "52"},  {"04", 9, 3, "52"},
    {"41", 10, 0, "52"}, {"22", 10, 1, "52"}, {"-1", 10, 2, "52"}, {"14", 10, 3, "52"},
    {"33", 11, 0, "54"}, {"31", 11, 1, "54"}, {"30", 11, 2, "54"}, {"-1", 11, 3, "54"},
    {"13", 12, 0, "54"}, {"11", 12, 1, "54"}, {"10", 12, 2, "54"}, {"-1", 12, 3, "54"},
    {"03", 13, 0, "54"}, {"01", 13, 1, "54"}, {"00", 13, 2, "54"}, {"-1", 13, 3, "54"},
    {"0", 14, 0, "53"},  {"1", 14, 1, "53"},  {"2", 14, 2, "53"},  {"3", 14, 3, "53"},
    {"4", 15, 0, "53"},  {"5", 15, 1, "53"},  {"6", 15, 2, "53"},  {"7", 15, 3, "53"},
};
inline constexpr match::SlipOption football_four_to_six[] = {
    {"3", 1, 0, "51"}, {"1", 1, 1, "51"}, {"0", 1, 2, "51"}, {"-1", 1, 3, "51"},
    {"3", 2, 0, "56"}, {"1", 2, 1, "56"}, {"0", 2, 2, "56"}, {"-1", 2, 3, "56"},
    {"0", 3, 0, "53"}, {"1", 3, 1, "53"}, {"2", 3, 2, "53"}, {"3", 3, 3, "53"},
    {"4", 4, 0, "53"}, {"5", 4, 1, "53"}, {"6", 4, 2, "53"}, {"7", 4, 3, "53"},
};
inline constexpr match::SlipOption football_seven_or_eight[] = {
    {"3", 1, 0, "51"}, {"1", 1, 1, "51"}, {"0", 1, 2, "51"}, {"-1", 1, 3, "51"},
    {"3", 2, 0, "56"}, {"1", 2, 1, "56"}, {"0", 2, 2, "56"}, {"-1", 2, 3, "56"},
};
inline constexpr match::SlipOption basketball_two_or_three[] = {
    {"1", 1, 0, "64"},  {"2", 1, 1, "64"},  {"-1", 1, 2, "64"}, {"-1", 1, 3, "64"},
    {"2", 2, 0, "61"},  {"1", 2, 1, "61"},  {"-1", 2, 2, "61"}, {"-1", 2, 3, "61"},
    {"-1", 3, 0, "63"}, {"-1", 3, 1, "63"}, {"-1", 3, 2, "63"}, {"-1", 3, 3, "63"},
    {"11", 4, 0, "63"}, {"12", 4, 1, "63"}, {"01", 4, 2, "63"}, {"02", 4, 3, "63"},
    {"13", 5, 0, "63"}, {"14", 5, 1, "63"}, {"03", 5, 2, "63"}, {"04", 5, 3, "63"},
    {"15", 6, 0, "63"}, {"16", 6, 1, "63"}, {"05", 6, 2, "63"}, {"06", 6, 3, "63"},
    {"2", 7, 0, "62"},  {"1", 7, 1, "62"},  {"-1", 7, 2, "62"}, {"-1", 7, 3, "62"},
};
inline constexpr match::SlipOption basketball_four_to_eight[] = {
    {"1", 1, 0, "64"}, {"2", 1, 1, "64"}, {"-1", 1, 2, "64"}, {"-1", 1, 3, "64"},
    {"2", 2, 0, "61"}, {"1", 2, 1, "61"}, {"-1", 2, 2, "61"}, {"-1", 2, 3, "61"},
    {"2", 3, 0, "62"}, {"1", 3, 1, "62"}, {"-1", 3, 2, "62"}, {"-1", 3, 3, "62"},
};

// The mixed header (size code, play mode, blank), then a blank slot after each group's number
// columns and after each group's option columns.
inline constexpr SlotRun zc_hg3_runs[] = {constant(0x08, 0), play_mode(),   blanks(1),
                                          packed(1, 5),      blanks(1),     packed(6, 20),
                                          blanks(1),         packed(21, 24)};
inline constexpr SlotRun zc_hg6_runs[] = {
    constant(0x09, 0), play_mode(),    blanks(1), packed(1, 5),   blanks(1), packed(6, 9),
    blanks(1),         packed(10, 14), blanks(1), packed(15, 18), blanks(1), packed(19, 22)};
inline constexpr SlotRun zc_hg8_runs[] = {
    constant(0x0A, 0), play_mode(),    blanks(1), packed(1, 5),   blanks(1), packed(6, 7),
    blanks(1),         packed(8, 12),  blanks(1), packed(13, 14), blanks(1), packed(15, 19),
    blanks(1),         packed(20, 21), blanks(1), packed(22, 25)};
inline constexpr SlotRun lc_hg3_runs[] = {constant(0x04, 0), play_mode(),   blanks(1),
                                          packed(1, 5),      blanks(1),     packed(6, 12),
                                          blanks(1),         packed(13, 16)};
inline constexpr SlotRun lc_hg6_runs[] = {
    constant(0x05, 0), play_mode(),   blanks(1), packed(1, 5),   blanks(1), packed(6, 8),
    blanks(1),         packed(9, 13), blanks(1), packed(14, 16), blanks(1), packed(17, 20)};
inline constexpr SlotRun lc_hg8_runs[] = {
    constant(0x06, 0), play_mode(),    blanks(1), packed(1, 5),   blanks(1), packed(6, 8),
    blanks(1),         packed(9, 13),  blanks(1), packed(14, 16), blanks(1), packed(17, 21),
    blanks(1),         packed(22, 24), blanks(1), packed(25, 28)};

// The mixed slips empty no cell: a parlay code of another match count is refused, not marked.
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_hg3_2{
    .identity = {0x55, 0xFF},
    .groups = 1,
    .option_columns = 15,
    .banded_matches = 3,
    .options = football_one_to_three,
    .parlay = match::three_match_parlay,
    .emptied = {},
    .runs = zc_hg3_runs,
    .plays = match::Plays::by_game,
    .shows_single_match = true,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_hg6_2{
    .identity = {0x55, 0xFF},
    .groups = 2,
    .option_columns = 4,
    .banded_matches = 6,
    .options = football_four_to_six,
    .parlay = match::six_match_parlay,
    .emptied = {},
    .runs = zc_hg6_runs,
    .plays = match::Plays::by_game,
};
// This slip's type byte is 0xD5, where every other mixed slip sends 0x55.
inline constexpr match::MatchSlipLayout xuan_hao_tzd_zc_hg8_2{
    .identity = {0xD5, 0x11},
    .groups = 3,
    .option_columns = 2,
    .banded_matches = 8,
    .options = football_seven_or_eight,
    .parlay = match::eight_match_parlay,
    .emptied = {},
    .runs = zc_hg8_runs,
    .plays = match::Plays::by_game,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_hg3_2{
    .identity = {0x55, 0xBB},
    .groups = 1,
    .option_columns = 7,
    .banded_matches = 3,
    .options = basketball_two_or_three,
    .parlay = match::three_match_parlay,
    .emptied = {},
    .runs = lc_hg3_runs,
    .plays = match::Plays::own,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_hg6_2{
    .identity = {0x55, 0xEE},
    .groups = 2,
    .option_columns = 3,
    .banded_matches = 6,
    .options = basketball_four_to_eight,
    .parlay = match::six_match_parlay,
    .emptied = {},
    .runs = lc_hg6_runs,
    .plays = match::Plays::own,
};
inline constexpr match::MatchSlipLayout xuan_hao_tzd_lc_hg8_2{
    .identity = {0x55, 0x11},
    .groups = 3,
    .option_columns = 3,
    .banded_matches = 8,
    .options = basketball_four_to_eight,
    .parlay = match::eight_match_parlay,
    .emptied = {},
    .runs = lc_hg8_runs,
    .plays = match::Plays::own,
};

// Each slip's body length, and every grid column on the wire once.
static_assert(match::well_formed(xuan_hao_tzd_zc_hg3_2, 0x3C));
static_assert(match::well_formed(xuan_hao_tzd_zc_hg6_2, 0x3C));
static_assert(match::well_formed(xuan_hao_tzd_zc_hg8_2, 0x46));
static_assert(match::well_formed(xuan_hao_tzd_lc_hg3_2, 0x2C));
static_assert(match::well_formed(xuan_hao_tzd_lc_hg6_2, 0x38));
static_assert(match::well_formed(xuan_hao_tzd_lc_hg8_2, 0x4C));

}  // namespace tkw::slips::mixed
