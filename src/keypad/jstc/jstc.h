// 11-select-5 keypad entry.
#pragma once

#include <span>

#include "keypad/bet.h"

namespace tkw::keypad::jstc {

// The play codes of tkw_hao_11x5 and their routines, in the method's order.
std::span<const PlayRoute> tkw_hao_11x5_routes();

}  // namespace tkw::keypad::jstc
