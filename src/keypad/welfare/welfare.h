// Welfare-game keypad entry: one keying engine, driven by one row per play type.
#pragma once

#include <span>
#include <string_view>

#include "keypad/bet.h"

namespace tkw::keypad::welfare {

// How a play type keys the parts of a5 and the two-digit multiple.
enum class EntryShape {
  entry_single_block,         // the parts back to back; "d" and the multiple above 1
  entry_line_per_enter,       // each part closed by Enter; the multiple once at the end
  entry_line_multiple_key,    // each part followed by "d", arrow Up and the multiple above 1
  entry_line_multiple,        // each part followed by the multiple
  entry_line_a_multiple,      // each part followed by "a" and the multiple
  entry_block_then_multiple,  // the parts back to back, Enter, then the multiple
  entry_no_numbers,           // the multiple alone; no code check, a5 is not read
};

struct WelfareRow {
  std::string_view host_method;
  std::string_view play_code;
  std::string_view routine;
  std::string_view game_code;        // the numbers are keyed only when a1 equals it
  std::string_view game_menu_digit;  // pressed after F11
  std::string_view play_keys;        // pressed after F2, one key a character
  EntryShape shape;
};

// Every welfare play type, grouped by host method, each method's rows in its dispatch order.
std::span<const WelfareRow> welfare_play_table();

// The play codes of each welfare host method and their routines, in the method's order.
std::span<const PlayRoute> tkw_hao_15x5_routes();
std::span<const PlayRoute> tkw_hao_3d_routes();
std::span<const PlayRoute> tkw_hao_ssq_routes();
std::span<const PlayRoute> tkw_hao_7lc_routes();
std::span<const PlayRoute> tkw_hao_sx6x1_routes();
std::span<const PlayRoute> tkw_hao_k3_routes();

}  // namespace tkw::keypad::welfare
