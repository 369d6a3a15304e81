// Match-bet keypad entry.
#pragma once

#include "keypad/bet.h"

namespace tkw::keypad::match {

// Keys one match ticket: minus and the terminal game code, the matches of `a5` (weekday, match
// number and selection codes of each, then F1 and Backspace), the parlay code after F2 unless
// `a2` is "01", and the closing keys with the threshold 500. Returns false when it ended at its
// error trap: a port error, an overlong text or an arrow pause out of range; and, before any key,
// an `a5` with fewer than three fields for each of the `a4` matches.
bool xuan_hao(const link::Keypad& keypad, const MatchBet& bet);

}  // namespace tkw::keypad::match
