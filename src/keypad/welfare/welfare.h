// Welfare-game keypad entry.
#pragma once

#include <span>

#include "keypad/bet.h"

namespace tkw::keypad::welfare {

// The play codes of each welfare host method and their routines, in the method's order.
std::span<const PlayRoute> tkw_hao_15x5_routes();
std::span<const PlayRoute> tkw_hao_3d_routes();
std::span<const PlayRoute> tkw_hao_ssq_routes();
std::span<const PlayRoute> tkw_hao_7lc_routes();
std::span<const PlayRoute> tkw_hao_sx6x1_routes();
std::span<const PlayRoute> tkw_hao_k3_routes();

}  // namespace tkw::keypad::welfare
