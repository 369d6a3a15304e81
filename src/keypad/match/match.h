// Match-bet keypad entry.
#pragma once

#include "keypad/bet.h"

namespace tkw::keypad::match {

bool xuan_hao(const link::Keypad& keypad, const MatchBet& bet);

}  // namespace tkw::keypad::match
