// Number-game and traditional-football keypad entry: one engine over one play table. Each routine
// keys the parts of `a5` (split at "|") `a4` times over in the keying mode of its play, then the
// closing keys. A game or play code outside the table keys no numbers; the closing keys (and, for
// Super Lotto play "4", the plus step) run all the same. A routine returns false when it ended at
// its error trap (a port error, an overlong text, an arrow pause out of range).
#pragma once

#include "keypad/bet.h"

namespace tkw::keypad::numbers {

// Traditional football; the game code is a number and the confirmation threshold is 500.
bool xuan_hao_ctzc(const link::Keypad& keypad, const MatchBet& bet);
// The others confirm at the threshold `a11`.
bool xuan_hao_dlt(const link::Keypad& keypad, const NumberBet& bet);
bool xuan_hao_p3(const link::Keypad& keypad, const NumberBet& bet);
bool xuan_hao_p5(const link::Keypad& keypad, const NumberBet& bet);
bool xuan_hao_p7(const link::Keypad& keypad, const NumberBet& bet);
bool xuan_hao_31x7(const link::Keypad& keypad, const NumberBet& bet);

}  // namespace tkw::keypad::numbers
