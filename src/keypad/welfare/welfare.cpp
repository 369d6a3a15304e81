#include "keypad/welfare/welfare.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "keypad/ticket.h"
#include "link/keys.h"
#include "link/text.h"
#include "platform/error.h"

namespace tkw::keypad::welfare {

namespace {

// Each host method chooses among the play types of one game.
template <std::size_t n>
constexpr bool one_game(const Play* const (&plays)[n], const Game& game) {
  for (const Play* play : plays) {
    if (&play->game != &game) return false;
  }
  return true;
}
static_assert(numbered_from_1(tkw_hao_15x5_plays) && one_game(tkw_hao_15x5_plays, game_15x5));
static_assert(numbered_from_1(tkw_hao_sx6x1_plays) && one_game(tkw_hao_sx6x1_plays, game_sx6x1));
static_assert(numbered_from_1(tkw_hao_k3_plays) && one_game(tkw_hao_k3_plays, game_k3));
static_assert(numbered_from_1(tkw_hao_ssq_plays) && one_game(tkw_hao_ssq_plays, game_ssq));
static_assert(numbered_from_1(tkw_hao_7lc_plays) && one_game(tkw_hao_7lc_plays, game_7lc));
static_assert(numbered_from_1(tkw_hao_3d_plays) && one_game(tkw_hao_3d_plays, game_3d));

constexpr std::int16_t line_wait_ms = 300;
constexpr std::int32_t large_amount = 10;
constexpr std::size_t line_without_up = 4;

// Every key of one bet goes out with the bet's key delay.
struct Keys {
  link::Keypad keypad;
  std::int16_t yanchi;

  void text(std::string_view hao) const { link::anjian_dll(keypad, hao, yanchi); }
  void confirmation(std::string_view hao) const { link::anjian_confirmation(keypad, hao, yanchi); }
  void up() const { link::anjian_shang_dll(keypad, yanchi); }
  void enter_and_wait(std::int64_t ms) const {
    link::anjian_enter_dll(keypad, yanchi);
    keypad.pause(ms);
  }
  void enter_line() const { enter_and_wait(line_wait_ms); }
};

void js_wanfa(const link::Keypad& keypad, std::int16_t yanchi) {
  link::anjian_f11_dll(keypad, yanchi);
}

void js_shoudongtouzhu(const link::Keypad& keypad, std::int16_t yanchi) {
  link::anjian_f2_dll(keypad, yanchi);
}

// The large-amount step.
void xuan_hao_jsfc_dae(const link::Keypad& keypad, std::int16_t b6, std::int16_t b8,
                       std::int32_t b9) {
  if (b9 <= large_amount) return;
  link::anjian_enter_dll(keypad, b6);
  keypad.pause(b8);
}

// Whether the shape keys the two-digit multiple for a bet with these parts and this multiple.
bool keys_multiple(EntryShape shape, std::size_t parts, std::int16_t a3) {
  if (shape == entry_single_block) return a3 > 1;
  if (shape == entry_line_multiple_key) return parts > 0 && a3 > 1;
  if (shape == entry_line_multiple || shape == entry_line_a_multiple) return parts > 0;
  return true;
}

// The parts are those of a bet whose code check passed; `multiple_keys` is set where the shape keys
// it.
void key_entry(const Keys& keys, EntryShape shape, const std::vector<std::string>& parts,
               std::int16_t a3, const std::string& multiple_keys) {
  if (parts.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
    throw Error(ErrorKind::overflow, "a5 has more than 32767 parts");
  }
  switch (shape) {
    case entry_single_block:
      for (const std::string& part : parts)
        keys.text(part);
      if (a3 > 1) {
        keys.text("d");
        keys.text(multiple_keys);
        keys.enter_line();
      }
      keys.enter_line();
      return;
    case entry_line_per_enter:
      for (const std::string& part : parts) {
        keys.text(part);
        keys.enter_line();
      }
      keys.text(multiple_keys);
      keys.enter_line();
      return;
    case entry_line_multiple_key:
      for (std::size_t k = 0; k < parts.size(); ++k) {
        keys.text(parts[k]);
        if (a3 > 1) {
          keys.text("d");
          // The fifth line alone goes without arrow Up; the terminal is driven with exactly
          // this sequence.
          if (k != line_without_up) keys.up();
          keys.text(multiple_keys);
          keys.enter_line();
        }
      }
      keys.enter_line();
      return;
    case entry_line_multiple:
      for (const std::string& part : parts) {
        keys.text(part);
        keys.text(multiple_keys);
      }
      keys.enter_line();
      return;
    case entry_line_a_multiple:
      for (const std::string& part : parts) {
        keys.text(part);
        keys.text("a");
        keys.text(multiple_keys);
      }
      keys.enter_line();
      return;
    case entry_block_then_multiple:
      for (const std::string& part : parts)
        keys.text(part);
      keys.enter_line();
      keys.text(multiple_keys);
      keys.enter_line();
      return;
    case entry_no_numbers:
      keys.text(multiple_keys);
      keys.enter_line();
      return;
  }
}

// Above the threshold (strictly) both confirmation parts are keyed, each closed by Enter.
void confirm_step(const Keys& keys, const NumberBet& bet) {
  if (bet.a9 <= bet.a11) return;
  const std::vector<std::string> parts = link::split_parts(bet.a10, "|");
  for (std::size_t i = 0; i < 2; ++i) {
    if (i >= parts.size()) {
      throw Error(ErrorKind::invalid_call, "a10 has no confirmation part " + std::to_string(i));
    }
    keys.confirmation(parts[i]);
    keys.enter_and_wait(bet.a8);
  }
}

}  // namespace

// The opening keys choose the game and the play type; an error there fails the host call. From
// then on an error ends the bet quietly, the keys already sent staying sent.
bool Play::operator()(const link::Keypad& keypad, const NumberBet& bet) const {
  const bool checked = shape != entry_no_numbers && bet.a2 == play_code && bet.a1 == game.game_code;
  const std::vector<std::string> parts =
      checked ? link::split_parts(bet.a5, "|") : std::vector<std::string>();
  const std::string multiple_keys =
      keys_multiple(shape, parts.size(), bet.a3) ? two_digit_multiple(bet.a3) : std::string();

  const Keys keys{keypad, bet.a6};
  js_wanfa(keys.keypad, bet.a6);
  keys.text(game.game_menu_digit);
  js_shoudongtouzhu(keys.keypad, bet.a6);
  for (const char& key : play_keys)
    keys.text(std::string_view(&key, 1));

  try {
    key_entry(keys, shape, parts, bet.a3, multiple_keys);
    confirm_step(keys, bet);
    if (keypad.init_done != 0) {
      keys.enter_line();
      xuan_hao_jsfc_dae(keys.keypad, bet.a6, bet.a8, bet.a9);
    }
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace tkw::keypad::welfare
