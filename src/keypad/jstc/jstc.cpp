#include "keypad/jstc/jstc.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "keypad/ticket.h"
#include "link/keys.h"
#include "link/text.h"
#include "platform/error.h"

namespace tkw::keypad::jstc {

namespace {

// entry_plain keys every part back to back; entry_fields moves to the next field with arrow Down
// after each part but the last, empty parts included, so each part lands in its own field.
enum class Mode { entry_plain, entry_fields };

struct PlayRow {
  std::string_view play_code;
  std::string_view routine;
  std::string_view play_menu_number;  // keyed after F2
  int submode_presses;                // F1 presses after the menu number
  Mode mode;
};

using enum Mode;

constexpr std::array<PlayRow, 32> jstc_play_table{{
    {"1", "xuan_hao_jstc_11x5r1", "01", 0, entry_plain},
    {"2", "xuan_hao_jstc_11x5r2", "02", 0, entry_plain},
    {"3", "xuan_hao_jstc_11x5r2dt", "02", 1, entry_fields},
    {"4", "xuan_hao_jstc_11x5r3", "03", 0, entry_plain},
    {"5", "xuan_hao_jstc_11x5r3dt", "03", 1, entry_fields},
    {"6", "xuan_hao_jstc_11x5r4", "04", 0, entry_plain},
    {"7", "xuan_hao_jstc_11x5r4dt", "04", 1, entry_fields},
    {"8", "xuan_hao_jstc_11x5r5", "05", 0, entry_plain},
    {"9", "xuan_hao_jstc_11x5r5dt", "05", 1, entry_fields},
    {"10", "xuan_hao_jstc_11x5r6", "06", 0, entry_plain},
    {"11", "xuan_hao_jstc_11x5r6dt", "06", 1, entry_fields},
    {"12", "xuan_hao_jstc_11x5r7", "07", 0, entry_plain},
    {"13", "xuan_hao_jstc_11x5r7dt", "07", 1, entry_fields},
    {"14", "xuan_hao_jstc_11x5r8", "08", 0, entry_plain},
    {"15", "xuan_hao_jstc_11x5q2zds", "09", 0, entry_plain},
    {"16", "xuan_hao_jstc_11x5q2zdt", "09", 1, entry_fields},
    {"17", "xuan_hao_jstc_11x5q2zhz", "09", 2, entry_plain},
    {"18", "xuan_hao_jstc_11x5q2zkd", "09", 3, entry_plain},
    {"19", "xuan_hao_jstc_11x5q2zhids", "10", 0, entry_plain},
    {"20", "xuan_hao_jstc_11x5q2zhifs", "10", 1, entry_plain},
    {"21", "xuan_hao_jstc_11x5q2zhidwfs", "10", 2, entry_fields},
    {"22", "xuan_hao_jstc_11x5q2zhihz", "10", 3, entry_plain},
    {"23", "xuan_hao_jstc_11x5q2zhikd", "10", 4, entry_plain},
    {"24", "xuan_hao_jstc_11x5q3zds", "11", 0, entry_plain},
    {"25", "xuan_hao_jstc_11x5q3zdt", "11", 1, entry_fields},
    {"26", "xuan_hao_jstc_11x5q3zhz", "11", 2, entry_plain},
    {"27", "xuan_hao_jstc_11x5q3zkd", "11", 3, entry_plain},
    {"28", "xuan_hao_jstc_11x5q3zhids", "12", 0, entry_plain},
    {"29", "xuan_hao_jstc_11x5q3zhifs", "12", 1, entry_plain},
    {"30", "xuan_hao_jstc_11x5q3zhidwfs", "12", 2, entry_fields},
    {"31", "xuan_hao_jstc_11x5q3zhihz", "12", 3, entry_plain},
    {"32", "xuan_hao_jstc_11x5q3zhikd", "12", 4, entry_plain},
}};

constexpr std::string_view game_code = "19";
constexpr std::int16_t max_multiple = 99;  // the terminal takes the multiple as two digits

void key_numbers(const link::Keypad& keypad, const PlayRow& row, const NumberBet& bet) {
  const std::vector<std::string> parts = link::split_parts(bet.a5, "|");
  for (std::size_t i = 0; i < parts.size(); ++i) {
    link::anjian_dll(keypad, parts[i], bet.a6);
    if (row.mode == entry_fields && i + 1 < parts.size()) link::anjian_xia_dll(keypad, bet.a6);
  }
}

// Only reached for multiples 2 to 99, which two digits always hold.
std::string two_digit_multiple(std::int16_t multiple) {
  const std::string text = "0" + std::to_string(multiple);
  return text.substr(text.size() - 2);
}

void close_ticket(const link::Keypad& keypad, const NumberBet& bet) {
  if (bet.a3 > 1) {
    link::anjian_f5_dll(keypad, bet.a6);
    link::anjian_dll(keypad, two_digit_multiple(bet.a3), bet.a6);
    link::anjian_enter_dll(keypad, bet.a6);
    keypad.pause(closing_wait_ms);
  }
  if (bet.a9 > bet.a11) {
    const std::vector<std::string> confirmation = link::split_parts(bet.a10, "|");
    if (confirmation.empty()) {
      throw Error(ErrorKind::invalid_call, "the ticket amount needs confirmation keys");
    }
    link::anjian_dll(keypad, confirmation.front(), bet.a6);
    link::anjian_enter_dll(keypad, bet.a6);
    keypad.pause(bet.a8);
  }
  link::anjian_enter_dll(keypad, bet.a6);
  keypad.pause(closing_wait_ms);
}

// The menu keys go out before the trap, so a dead keypad port fails the host call instead of
// passing for a ticket that ended early.
bool enter_ticket(const PlayRow& row, link::TerminalLink& link, const NumberBet& bet) {
  if (bet.a3 > max_multiple) {
    throw Error(ErrorKind::overflow, "an 11-select-5 multiple above 99 does not fit two digits");
  }
  const link::Keypad keypad = link.keypad();
  link::anjian_f2_dll(keypad, bet.a6);
  link::anjian_dll(keypad, row.play_menu_number, bet.a6);
  for (int i = 0; i < row.submode_presses; ++i)
    link::anjian_f1_dll(keypad, bet.a6);
  try {
    if (bet.a2 == row.play_code && bet.a1 == game_code) key_numbers(keypad, row, bet);
    close_ticket(keypad, bet);
    return true;
  } catch (const Error&) {
    return false;
  }
}

template <std::size_t index>
bool xuan_hao_jstc_11x5(link::TerminalLink& link, const NumberBet& bet) {
  return enter_ticket(std::get<index>(jstc_play_table), link, bet);
}

template <std::size_t... index>
constexpr std::array<PlayRoute, sizeof...(index)> make_routes(std::index_sequence<index...>) {
  return {{PlayRoute{std::get<index>(jstc_play_table).play_code,
                     std::get<index>(jstc_play_table).routine, xuan_hao_jstc_11x5<index>}...}};
}

constexpr auto routes = make_routes(std::make_index_sequence<jstc_play_table.size()>{});

}  // namespace

std::span<const PlayRoute> tkw_hao_11x5_routes() {
  return routes;
}

}  // namespace tkw::keypad::jstc
