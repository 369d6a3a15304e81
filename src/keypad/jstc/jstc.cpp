#include "keypad/jstc/jstc.h"

#include <cstddef>
#include <string>
#include <vector>

#include "keypad/ticket.h"
#include "link/keys.h"
#include "link/text.h"
#include "platform/error.h"

namespace tkw::keypad::jstc {

namespace {

static_assert(numbered_from_1(tkw_hao_11x5_plays));

constexpr std::string_view game_code = "19";

void key_numbers(const link::Keypad& keypad, const Play& play, const NumberBet& bet) {
  const std::vector<std::string> parts = link::split_parts(bet.a5, "|");
  for (std::size_t i = 0; i < parts.size(); ++i) {
    link::anjian_dll(keypad, parts[i], bet.a6);
    if (play.mode == entry_fields && i + 1 < parts.size()) link::anjian_xia_dll(keypad, bet.a6);
  }
}

void close_ticket(const link::Keypad& keypad, const NumberBet& bet,
                  const std::string& multiple_keys) {
  if (bet.a3 > 1) {
    link::anjian_f5_dll(keypad, bet.a6);
    link::anjian_dll(keypad, multiple_keys, bet.a6);
    link::anjian_enter_dll(keypad, bet.a6);
    keypad.pause(closing_wait_ms);
  }
  if (bet.a9 > bet.a11) {
    const std::vector<std::string> confirmation = link::split_parts(bet.a10, "|");
    if (confirmation.empty()) {
      throw Error(ErrorKind::invalid_call, "the ticket amount needs confirmation keys");
    }
    link::anjian_confirmation(keypad, confirmation.front(), bet.a6);
    link::anjian_enter_dll(keypad, bet.a6);
    keypad.pause(bet.a8);
  }
  link::anjian_enter_dll(keypad, bet.a6);
  keypad.pause(closing_wait_ms);
}

}  // namespace

// The multiple is checked and the menu keys go out before the trap, so a multiple the terminal
// cannot take or a dead keypad port fails the host call instead of passing for a ticket that
// ended early.
bool Play::operator()(const link::Keypad& keypad, const NumberBet& bet) const {
  const std::string multiple_keys = bet.a3 > 1 ? two_digit_multiple(bet.a3) : std::string();
  link::anjian_f2_dll(keypad, bet.a6);
  link::anjian_dll(keypad, play_menu_number, bet.a6);
  for (int i = 0; i < submode_presses; ++i)
    link::anjian_f1_dll(keypad, bet.a6);
  try {
    if (bet.a2 == play_code && bet.a1 == game_code) key_numbers(keypad, *this, bet);
    close_ticket(keypad, bet, multiple_keys);
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace tkw::keypad::jstc
