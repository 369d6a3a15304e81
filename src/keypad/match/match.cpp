/*
 * Keys a match ticket on the terminal keypad. xuan_hao first checks that a5 holds enough fields,
 * then keys minus, the game code and Enter. It hands each weekday, match number and selection
 * triple to key_match, keys the parlay code when the ticket is a parlay, and leaves the multiple
 * and the confirmation to finish_ticket. Every key carries the bet's delay a6, and any Error ends
 * the call with false.
 */
#include "keypad/match/match.h"

#include <string>
#include <vector>

#include "keypad/match/parlay.h"
#include "keypad/ticket.h"
#include "link/text.h"
#include "platform/error.h"

namespace tkw::keypad::match {

namespace {

// a5 is read in triples, so match i starts at field 3 × i.
constexpr int fields_per_match = 3;
constexpr std::int32_t confirm_threshold = 500;

// One match: weekday and match number back to back, the selection codes one after another, then
// F1 and Backspace, each with its wait.
void key_match(const link::Keypad& keypad, const std::string& weekday, const std::string& match_no,
               const std::string& selection, std::int16_t a6) {
  link::anjian_dll(keypad, weekday, a6);
  link::anjian_dll(keypad, match_no, a6);
  for (const std::string& code : link::split_parts(selection, ",")) {
    link::anjian_dll(keypad, code, a6);
  }
  keypad.pause(closing_wait_ms);
  link::anjian_f1_dll(keypad, a6);
  keypad.pause(closing_wait_ms);
  link::anjian_backspace_dll(keypad, a6);
  keypad.pause(closing_wait_ms);
}

}  // namespace

bool xuan_hao(const link::Keypad& keypad, const MatchBet& bet) {
  try {
    const std::vector<std::string> fields = link::split_parts(bet.a5, "|");
    const int matches = bet.a4;
    // This check runs before any key, so a short list never leaves a half-keyed ticket: a4 = 2
    // needs 6 fields, and "1|001|3|1|002" with 5 throws. An a4 of zero or below skips both the
    // check and the match loop.
    if (matches > 0 && fields.size() < static_cast<std::size_t>(matches) * fields_per_match) {
      throw Error(ErrorKind::invalid_call, "the match list has " + std::to_string(fields.size()) +
                                               " fields for " + std::to_string(matches) +
                                               " matches");
    }

    link::anjian_jianhao_dll(keypad, bet.a6);
    // Games 16 and 19 have no keypad code, so only minus is keyed before the wait and Enter.
    if (const auto code = keypad_game_code(bet.a1)) {
      link::anjian_dll(keypad, std::to_string(*code), bet.a6);
    }
    keypad.pause(bet.a8);
    link::anjian_enter_dll(keypad, bet.a6);
    keypad.pause(bet.a8);

    for (int i = 0; i < matches; ++i) {
      const std::size_t first = static_cast<std::size_t>(i) * fields_per_match;
      key_match(keypad, fields[first], fields[first + 1], fields[first + 2], bet.a6);
    }

    // quzhi turns "3x4" into "04", and a type outside the table keys "00".
    if (bet.a2 != "01") {
      link::anjian_f2_dll(keypad, bet.a6);
      keypad.pause(closing_wait_ms);
      link::anjian_dll(keypad, quzhi(bet.a2), bet.a6);
      link::anjian_enter_dll(keypad, bet.a6);
      keypad.pause(closing_wait_ms);
    }

    finish_ticket(keypad, {bet.a3, bet.a6, bet.a9, bet.a10}, confirm_threshold);
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace tkw::keypad::match
