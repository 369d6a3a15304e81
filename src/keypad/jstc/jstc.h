// 11-select-5 keypad entry: one engine, one row per play type. Each routine is the row named after
// it; calling the row keys F2, the play's menu number and its F1 presses, then, when a1 is "19" and
// a2 the row's play code, the parts of a5, and the closing keys.
#pragma once

#include <string_view>

#include "keypad/bet.h"

namespace tkw::keypad::jstc {

// entry_plain keys every part back to back; entry_fields moves to the next field with arrow Down
// after each part but the last, empty parts included, so each part lands in its own field.
enum class Mode { entry_plain, entry_fields };

struct Play {
  std::string_view play_code;
  std::string_view play_menu_number;  // keyed after F2
  int submode_presses;                // F1 presses after the menu number
  Mode mode;

  // Returns false when the ticket ended at its error trap, after the menu keys.
  bool operator()(const link::Keypad& keypad, const NumberBet& bet) const;
};

using enum Mode;

// clang-format off
//                                                 play  menu  F1  mode
inline constexpr Play xuan_hao_jstc_11x5r1        {"1",  "01", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5r2        {"2",  "02", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5r2dt      {"3",  "02", 1,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5r3        {"4",  "03", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5r3dt      {"5",  "03", 1,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5r4        {"6",  "04", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5r4dt      {"7",  "04", 1,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5r5        {"8",  "05", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5r5dt      {"9",  "05", 1,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5r6        {"10", "06", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5r6dt      {"11", "06", 1,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5r7        {"12", "07", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5r7dt      {"13", "07", 1,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5r8        {"14", "08", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q2zds     {"15", "09", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q2zdt     {"16", "09", 1,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5q2zhz     {"17", "09", 2,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q2zkd     {"18", "09", 3,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q2zhids   {"19", "10", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q2zhifs   {"20", "10", 1,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q2zhidwfs {"21", "10", 2,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5q2zhihz   {"22", "10", 3,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q2zhikd   {"23", "10", 4,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q3zds     {"24", "11", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q3zdt     {"25", "11", 1,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5q3zhz     {"26", "11", 2,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q3zkd     {"27", "11", 3,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q3zhids   {"28", "12", 0,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q3zhifs   {"29", "12", 1,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q3zhidwfs {"30", "12", 2,  entry_fields};
inline constexpr Play xuan_hao_jstc_11x5q3zhihz   {"31", "12", 3,  entry_plain};
inline constexpr Play xuan_hao_jstc_11x5q3zhikd   {"32", "12", 4,  entry_plain};

// What tkw_hao_11x5 chooses from by play code.
inline constexpr const Play* tkw_hao_11x5_plays[] = {
    &xuan_hao_jstc_11x5r1,      &xuan_hao_jstc_11x5r2,        &xuan_hao_jstc_11x5r2dt,
    &xuan_hao_jstc_11x5r3,      &xuan_hao_jstc_11x5r3dt,      &xuan_hao_jstc_11x5r4,
    &xuan_hao_jstc_11x5r4dt,    &xuan_hao_jstc_11x5r5,        &xuan_hao_jstc_11x5r5dt,
    &xuan_hao_jstc_11x5r6,      &xuan_hao_jstc_11x5r6dt,      &xuan_hao_jstc_11x5r7,
    &xuan_hao_jstc_11x5r7dt,    &xuan_hao_jstc_11x5r8,        &xuan_hao_jstc_11x5q2zds,
    &xuan_hao_jstc_11x5q2zdt,   &xuan_hao_jstc_11x5q2zhz,     &xuan_hao_jstc_11x5q2zkd,
    &xuan_hao_jstc_11x5q2zhids, &xuan_hao_jstc_11x5q2zhifs,   &xuan_hao_jstc_11x5q2zhidwfs,
    &xuan_hao_jstc_11x5q2zhihz, &xuan_hao_jstc_11x5q2zhikd,   &xuan_hao_jstc_11x5q3zds,
    &xuan_hao_jstc_11x5q3zdt,   &xuan_hao_jstc_11x5q3zhz,     &xuan_hao_jstc_11x5q3zkd,
    &xuan_hao_jstc_11x5q3zhids, &xuan_hao_jstc_11x5q3zhifs,   &xuan_hao_jstc_11x5q3zhidwfs,
    &xuan_hao_jstc_11x5q3zhihz, &xuan_hao_jstc_11x5q3zhikd,
};
// clang-format on

}  // namespace tkw::keypad::jstc
