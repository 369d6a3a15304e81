#include "keypad/numbers/numbers.h"

#include <string>
#include <string_view>
#include <vector>

#include "keypad/ticket.h"
#include "link/text.h"
#include "platform/error.h"

namespace tkw::keypad::numbers {

namespace {

// How the parts of a pass are keyed: back to back, or one per terminal field with arrow Down
// between fields (skip_0: a part that is exactly "0" leaves its field empty).
enum class Mode { plain, fields, fields_skip_0 };

// After all passes: wait, plus, wait. with_numbers: only when the play's numbers were keyed;
// whatever_game: whenever the play code matches, also when the game code keyed no numbers.
enum class Plus { none, with_numbers, whatever_game };

using TextKeys = void (*)(const link::Keypad&, std::string_view, std::int16_t);

// The codes in `games` and `plays` are separated by blanks; any_game accepts every game code.
constexpr std::string_view any_game = "any";

struct Play {
  std::string_view routine;
  std::string_view games;
  std::string_view plays;
  Mode mode;
  TextKeys keys;
  Plus plus;
};

constexpr auto general = link::anjian_dll;
constexpr auto fourteen = link::anjian_14fu_dll;         // "-" presses arrow right
constexpr auto any_nine = link::anjian_ctzc_renjiu_dll;  // stops after nine digits of each part
using enum Mode;
using enum Plus;

// clang-format off
constexpr Play play_table[] = {
  // routine          game codes  play codes                             mode           keys      plus step
  {"xuan_hao_ctzc",  "31 33 34", "1",                                   plain,         general,  none},
  {"xuan_hao_ctzc",  "32",       "1",                                   plain,         any_nine, none},
  {"xuan_hao_ctzc",  any_game,   "2",                                   plain,         fourteen, none},
  {"xuan_hao_dlt",   "03",       "1",                                   plain,         general,  none},
  {"xuan_hao_dlt",   "03",       "2",                                   fields_skip_0, general,  none},
  {"xuan_hao_dlt",   "03",       "3",                                   plain,         general,  with_numbers},
  {"xuan_hao_dlt",   "03",       "4",                                   fields_skip_0, general,  whatever_game},
  {"xuan_hao_p3",    "01",       "1 3",                                 plain,         general,  none},
  {"xuan_hao_p3",    "01",       "2 03 04 05 06 07 08 09 10 11 12 13",  fields,        general,  none},
  {"xuan_hao_p5",    "0101",     "1",                                   plain,         general,  none},
  {"xuan_hao_p5",    "0101",     "2",                                   fields,        general,  none},
  {"xuan_hao_p7",    "06",       "1",                                   plain,         general,  none},
  {"xuan_hao_p7",    "06",       "2",                                   fields,        general,  none},
  {"xuan_hao_31x7",  "20",       "1",                                   plain,         general,  none},
  {"xuan_hao_31x7",  "20",       "2",                                   fields_skip_0, general,  none},
};
// clang-format on

constexpr std::int16_t plus_wait_ms = 150;

// True when `code` is one of the blank-separated codes of `list` (an empty code never is).
constexpr bool listed(std::string_view list, std::string_view code) {
  while (!list.empty()) {
    const std::size_t blank = list.find(' ');
    if (list.substr(0, blank) == code) return true;
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return false;
}

constexpr bool overlap(std::string_view a, std::string_view b) {
  if (a == any_game || b == any_game) return true;
  while (!a.empty()) {
    const std::size_t blank = a.find(' ');
    if (listed(b, a.substr(0, blank))) return true;
    if (blank == std::string_view::npos) break;
    a.remove_prefix(blank + 1);
  }
  return false;
}

// At most one row of a routine answers a pair of game and play codes.
constexpr bool rows_distinct() {
  for (std::size_t i = 0; i < std::size(play_table); ++i) {
    for (std::size_t j = i + 1; j < std::size(play_table); ++j) {
      const Play& x = play_table[i];
      const Play& y = play_table[j];
      if (x.routine == y.routine && overlap(x.plays, y.plays) && overlap(x.games, y.games)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(rows_distinct());

void key_pass(const link::Keypad& keypad, const Play& play, const std::vector<std::string>& parts,
              std::int16_t a6) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (play.mode == plain) {
      play.keys(keypad, parts[i], a6);
      continue;
    }
    if (play.mode != fields_skip_0 || parts[i] != "0") play.keys(keypad, parts[i], a6);
    if (i + 1 < parts.size()) link::anjian_xia_dll(keypad, a6);
  }
}

// The engine; `a11` is the threshold of the confirm_step.
bool enter(const link::Keypad& keypad, std::string_view routine, const NumberBet& bet) {
  try {
    const std::vector<std::string> parts = link::split_parts(bet.a5, "|");
    for (const Play& play : play_table) {
      if (play.routine != routine || !listed(play.plays, bet.a2)) continue;
      const bool numbers = play.games == any_game || listed(play.games, bet.a1);
      if (numbers) {
        for (std::int16_t pass = 0; pass < bet.a4; ++pass)
          key_pass(keypad, play, parts, bet.a6);
      }
      if (play.plus == whatever_game || (numbers && play.plus == with_numbers)) {
        keypad.pause(plus_wait_ms);
        link::anjian_jiahao_dll(keypad, bet.a6);
        keypad.pause(plus_wait_ms);
      }
    }
    finish_ticket(keypad, {bet.a3, bet.a6, bet.a9, bet.a10}, bet.a11);
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace

bool xuan_hao_ctzc(const link::Keypad& keypad, const MatchBet& bet) {
  constexpr std::int32_t confirm_threshold = 500;
  const NumberBet ticket{.a1 = std::to_string(bet.a1),
                         .a2 = bet.a2,
                         .a3 = bet.a3,
                         .a4 = bet.a4,
                         .a5 = bet.a5,
                         .a6 = bet.a6,
                         .a8 = bet.a8,
                         .a9 = bet.a9,
                         .a10 = bet.a10,
                         .a11 = confirm_threshold};
  return enter(keypad, "xuan_hao_ctzc", ticket);
}
bool xuan_hao_dlt(const link::Keypad& keypad, const NumberBet& bet) {
  return enter(keypad, "xuan_hao_dlt", bet);
}
bool xuan_hao_p3(const link::Keypad& keypad, const NumberBet& bet) {
  return enter(keypad, "xuan_hao_p3", bet);
}
bool xuan_hao_p5(const link::Keypad& keypad, const NumberBet& bet) {
  return enter(keypad, "xuan_hao_p5", bet);
}
bool xuan_hao_p7(const link::Keypad& keypad, const NumberBet& bet) {
  return enter(keypad, "xuan_hao_p7", bet);
}
bool xuan_hao_31x7(const link::Keypad& keypad, const NumberBet& bet) {
  return enter(keypad, "xuan_hao_31x7", bet);
}

}  // namespace tkw::keypad::numbers
