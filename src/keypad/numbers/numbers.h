// Number-game and traditional-football keypad entry: one engine over the plays of each routine.
// Each routine is the row named after it, holding its plays; calling the row keys the parts of
// `a5` (split at "|") `a4` times over in the keying mode of the play that answers the game and play
// codes, then the closing keys. A game or play code that no play answers keys no numbers; the
// closing keys (and, for Super Lotto play "4", the plus step) run all the same. A routine returns
// false when it ended at its error trap (a port error, an overlong text, an arrow pause out of
// range).
#pragma once

#include <span>
#include <string_view>

#include "keypad/bet.h"
#include "link/keys.h"

namespace tkw::keypad::numbers {

// How the parts of a pass are keyed: back to back, or one per terminal field with arrow Down
// between fields (skip_0: a part that is exactly "0" leaves its field empty).
enum class Mode { plain, fields, fields_skip_0 };

// After all passes: wait, plus, wait. with_numbers: only when the play's numbers were keyed;
// whatever_game: whenever the play code matches, also when the game code keyed no numbers.
enum class Plus { none, with_numbers, whatever_game };

using TextKeys = void (*)(const link::Keypad&, std::string_view, std::int16_t);

// The codes in `games` and `plays` are separated by blanks; any_game accepts every game code.
inline constexpr std::string_view any_game = "any";

struct Play {
  std::string_view games;
  std::string_view plays;
  Mode mode;
  TextKeys keys;
  Plus plus;
};

// The routines that take the codes as text confirm at the threshold `a11`.
struct Routine {
  std::span<const Play> plays;
  bool operator()(const link::Keypad& keypad, const NumberBet& bet) const;
};

// Traditional football takes the game code as a number and confirms at 500.
struct FootballPoolsRoutine {
  std::span<const Play> plays;
  bool operator()(const link::Keypad& keypad, const MatchBet& bet) const;
};

inline constexpr TextKeys general = link::anjian_dll;
inline constexpr TextKeys fourteen = link::anjian_14fu_dll;         // "-" presses arrow right
inline constexpr TextKeys any_nine = link::anjian_ctzc_renjiu_dll;  // stops after nine digits
using enum Mode;
using enum Plus;

// clang-format off
//                                          game codes  play codes                             mode           keys      plus step
inline constexpr Play ctzc_plays[]       = {{"31 33 34", "1",                                   plain,         general,  none},
                                            {"32",       "1",                                   plain,         any_nine, none},
                                            {any_game,   "2",                                   plain,         fourteen, none}};
inline constexpr Play dlt_plays[]        = {{"03",       "1",                                   plain,         general,  none},
                                            {"03",       "2",                                   fields_skip_0, general,  none},
                                            {"03",       "3",                                   plain,         general,  with_numbers},
                                            {"03",       "4",                                   fields_skip_0, general,  whatever_game}};
inline constexpr Play p3_plays[]         = {{"01",       "1 3",                                 plain,         general,  none},
                                            {"01",       "2 03 04 05 06 07 08 09 10 11 12 13",  fields,        general,  none}};
inline constexpr Play p5_plays[]         = {{"0101",     "1",                                   plain,         general,  none},
                                            {"0101",     "2",                                   fields,        general,  none}};
inline constexpr Play p7_plays[]         = {{"06",       "1",                                   plain,         general,  none},
                                            {"06",       "2",                                   fields,        general,  none}};
inline constexpr Play x31x7_plays[]      = {{"20",       "1",                                   plain,         general,  none},
                                            {"20",       "2",                                   fields_skip_0, general,  none}};

inline constexpr FootballPoolsRoutine xuan_hao_ctzc{ctzc_plays};
inline constexpr Routine xuan_hao_dlt{dlt_plays};
inline constexpr Routine xuan_hao_p3{p3_plays};
inline constexpr Routine xuan_hao_p5{p5_plays};
inline constexpr Routine xuan_hao_p7{p7_plays};
inline constexpr Routine xuan_hao_31x7{x31x7_plays};
// clang-format on

}  // namespace tkw::keypad::numbers
