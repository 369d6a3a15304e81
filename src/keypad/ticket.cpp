/*
 * Closing key sequences shared by the match and number-game engines, plus the two-digit multiple
 * that welfare entry uses. finish_ticket always ends by calling confirm_step.
 */
#include "keypad/ticket.h"

#include <string>

#include "platform/error.h"

namespace tkw::keypad {

void finish_ticket(const link::Keypad& keypad, const TicketClose& ticket, std::int32_t threshold) {
  // A multiple of 1 or less keys nothing here and goes straight to the closing Enter.
  if (ticket.a3 > 1) {
    link::anjian_f5_dll(keypad, ticket.a6);
    keypad.pause(closing_wait_ms);
    link::anjian_dll(keypad, std::to_string(ticket.a3), ticket.a6);
    link::anjian_enter_dll(keypad, ticket.a6);
    keypad.pause(closing_wait_ms);
  }
  link::anjian_enter_dll(keypad, ticket.a6);
  keypad.pause(closing_wait_ms);
  confirm_step(keypad, ticket, threshold);
}

void confirm_step(const link::Keypad& keypad, const TicketClose& ticket, std::int32_t threshold) {
  // The comparison is inclusive: an amount of 500 at threshold 500 is confirmed, while 499 is not.
  if (ticket.a9 < threshold) return;
  keypad.pause(closing_wait_ms);
  link::anjian_confirmation(keypad, ticket.a10, ticket.a6);
  keypad.pause(closing_wait_ms);
  link::anjian_enter_dll(keypad, ticket.a6);
  keypad.pause(closing_wait_ms);
}

std::string two_digit_multiple(std::int16_t multiple) {
  if (multiple < 0 || multiple > 99) {
    throw Error(ErrorKind::overflow,
                "the multiple " + std::to_string(multiple) + " does not fit the two-digit field");
  }
  // 7 gives "0" + "7" = "07", and 42 stays "42".
  return (multiple < 10 ? "0" : "") + std::to_string(multiple);
}

}  // namespace tkw::keypad
