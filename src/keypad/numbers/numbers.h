// Number-game and traditional-football keypad entry.
#pragma once

#include "keypad/bet.h"

namespace tkw::keypad::numbers {

bool xuan_hao_ctzc(const link::Keypad& keypad, const MatchBet& bet);
bool xuan_hao_dlt(const link::Keypad& keypad, const NumberBet& bet);
bool xuan_hao_p3(const link::Keypad& keypad, const NumberBet& bet);
bool xuan_hao_p5(const link::Keypad& keypad, const NumberBet& bet);
bool xuan_hao_p7(const link::Keypad& keypad, const NumberBet& bet);
bool xuan_hao_31x7(const link::Keypad& keypad, const NumberBet& bet);

}  // namespace tkw::keypad::numbers
