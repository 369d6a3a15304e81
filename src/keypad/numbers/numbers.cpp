/*
 * Keys number-game and traditional-football tickets from per-routine play tables. enter splits a5
 * at "|" and walks every play whose play codes list a2. It keys the parts a4 times when the game
 * code also fits, presses plus where the play asks, and closes with finish_ticket. listed and
 * overlap read the blank-separated code lists, and plays_distinct proves at compile time that no
 * two plays of a routine answer the same game and play pair.
 */
#include "keypad/numbers/numbers.h"

#include <string>
#include <string_view>
#include <vector>

#include "keypad/ticket.h"
#include "link/text.h"
#include "platform/error.h"

namespace tkw::keypad::numbers {

namespace {

constexpr std::int16_t plus_wait_ms = 150;
constexpr std::int32_t football_confirm_threshold = 500;

// True when `code` is one of the blank-separated codes of `list` (an empty code never is).
constexpr bool listed(std::string_view list, std::string_view code) {
  while (!list.empty()) {
    const std::size_t blank = list.find(' ');
    // substr(0, npos) takes the whole tail, so the last code needs no trailing blank: "31 33 34"
    // is read as "31", then "33", then "34".
    if (list.substr(0, blank) == code) return true;
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return false;
}

constexpr bool overlap(std::string_view a, std::string_view b) {
  // any_game overlaps every list, including an empty one.
  if (a == any_game || b == any_game) return true;
  while (!a.empty()) {
    const std::size_t blank = a.find(' ');
    if (listed(b, a.substr(0, blank))) return true;
    if (blank == std::string_view::npos) break;
    a.remove_prefix(blank + 1);
  }
  return false;
}

// At most one play of a routine answers a pair of game and play codes.
constexpr bool plays_distinct(std::span<const Play> plays) {
  for (std::size_t i = 0; i < plays.size(); ++i) {
    for (std::size_t j = i + 1; j < plays.size(); ++j) {
      // Two plays clash only when both their play codes and their game codes share an entry. The
      // dlt plays all share game "03" but have different play codes, so they pass.
      if (overlap(plays[i].plays, plays[j].plays) && overlap(plays[i].games, plays[j].games)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(plays_distinct(xuan_hao_ctzc.plays) && plays_distinct(xuan_hao_dlt.plays) &&
              plays_distinct(xuan_hao_p3.plays) && plays_distinct(xuan_hao_p5.plays) &&
              plays_distinct(xuan_hao_p7.plays) && plays_distinct(xuan_hao_31x7.plays));

void key_pass(const link::Keypad& keypad, const Play& play, const std::vector<std::string>& parts,
              std::int16_t a6) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (play.mode == plain) {
      play.keys(keypad, parts[i], a6);
      continue;
    }
    // With fields_skip_0, the parts "1|0|3" key 1, Down, Down, 3. The zero's field stays empty but
    // the Down still moves past it, and no Down follows the last part.
    if (play.mode != fields_skip_0 || parts[i] != "0") play.keys(keypad, parts[i], a6);
    if (i + 1 < parts.size()) link::anjian_xia_dll(keypad, a6);
  }
}

// The engine; `a11` is the threshold of the confirm_step.
bool enter(const link::Keypad& keypad, std::span<const Play> plays, const NumberBet& bet) {
  try {
    const std::vector<std::string> parts = link::split_parts(bet.a5, "|");
    for (const Play& play : plays) {
      // The loop does not stop at the first match. plays_distinct leaves at most one play keying
      // numbers, yet the plus step of every play whose play code matches still runs.
      if (!listed(play.plays, bet.a2)) continue;
      const bool keys_numbers = play.games == any_game || listed(play.games, bet.a1);
      if (keys_numbers) {
        // An a4 of zero or below keys no numbers, but the plus step and the closing keys still
        // run.
        for (std::int16_t pass = 0; pass < bet.a4; ++pass)
          key_pass(keypad, play, parts, bet.a6);
      }
      if (play.plus == whatever_game || (keys_numbers && play.plus == with_numbers)) {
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

bool Routine::operator()(const link::Keypad& keypad, const NumberBet& bet) const {
  return enter(keypad, plays, bet);
}

// The football caller's threshold is ignored, and the ticket always confirms at 500.
bool FootballPoolsRoutine::operator()(const link::Keypad& keypad, const MatchBet& bet) const {
  // The game code goes back to text from the number the host's text was converted to, so "031"
  // arrives as "31".
  const NumberBet ticket{.a1 = std::to_string(bet.a1),
                         .a2 = bet.a2,
                         .a3 = bet.a3,
                         .a4 = bet.a4,
                         .a5 = bet.a5,
                         .a6 = bet.a6,
                         .a8 = bet.a8,
                         .a9 = bet.a9,
                         .a10 = bet.a10,
                         .a11 = football_confirm_threshold};
  return enter(keypad, plays, ticket);
}

}  // namespace tkw::keypad::numbers
