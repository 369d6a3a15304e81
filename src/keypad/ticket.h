// The closing keys of a match, number-game or traditional-football keypad ticket: the multiple
// step, the closing Enter and the confirmation of a large amount. The 11-select-5 and welfare
// tickets close in orders of their own, with the multiple as two digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/keys.h"

namespace tkw::keypad {

// What the closing keys read of a ticket.
struct TicketClose {
  std::int16_t a3 = 0;   // multiple
  std::int16_t a6 = 0;   // key delay
  std::int32_t a9 = 0;   // ticket amount
  std::string_view a10;  // confirmation keys
};

// The wait after each closing key.
inline constexpr std::int16_t closing_wait_ms = 300;

// When the multiple is above 1: F5, wait, its digits, Enter, wait. Then Enter, wait, and
// confirm_step.
void finish_ticket(const link::Keypad& keypad, const TicketClose& ticket, std::int32_t threshold);

// When the amount is at least the threshold: wait, every keyable character of `a10` ("|"
// included, which keys nothing), wait, Enter, wait.
void confirm_step(const link::Keypad& keypad, const TicketClose& ticket, std::int32_t threshold);

// The multiple as the terminal's two-digit field takes it: "07" for 7. Cutting a larger or
// negative multiple to two characters would put a different bet on the ticket, so such a multiple
// throws overflow instead.
std::string two_digit_multiple(std::int16_t multiple);

}  // namespace tkw::keypad
