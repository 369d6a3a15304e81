#include "keypad/welfare/welfare.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "link/keys.h"
#include "link/text.h"
#include "platform/error.h"

namespace tkw::keypad::welfare {

namespace {

using enum EntryShape;

// host method, play code, routine, game code, game menu digit, play keys, entry shape
// clang-format off
constexpr std::array<WelfareRow, 50> rows{{
    {"tkw_hao_15x5",  "1",  "xuan_hao_jsfc_15x5",      "13", "4", "",    entry_single_block},
    {"tkw_hao_15x5",  "2",  "xuan_hao_jsfc_15x5fs",    "13", "4", "a",   entry_line_per_enter},
    {"tkw_hao_15x5",  "3",  "xuan_hao_jsfc_15x5dt",    "13", "4", "b",   entry_line_per_enter},
    {"tkw_hao_sx6x1", "1",  "xuan_hao_jsfc_sx6x1",     "17", "5", "",    entry_line_multiple_key},
    {"tkw_hao_sx6x1", "2",  "xuan_hao_jsfc_sx6x1dxwx", "17", "5", "b",   entry_line_per_enter},
    {"tkw_hao_k3",    "1",  "xuan_hao_jsfc_k3",        "18", "6", "",    entry_line_multiple},
    {"tkw_hao_k3",    "2",  "xuan_hao_jsfc_k3hz",      "18", "6", "b5",  entry_block_then_multiple},
    {"tkw_hao_k3",    "3",  "xuan_hao_jsfc_k3ebt",     "18", "6", "b1",  entry_block_then_multiple},
    {"tkw_hao_k3",    "4",  "xuan_hao_jsfc_k3ethfx",   "18", "6", "b2",  entry_block_then_multiple},
    {"tkw_hao_k3",    "5",  "xuan_hao_jsfc_k3sthtx",   "18", "6", "b3",  entry_no_numbers},
    {"tkw_hao_k3",    "6",  "xuan_hao_jsfc_k3slhtx",   "18", "6", "b4",  entry_no_numbers},
    {"tkw_hao_ssq",   "1",  "xuan_hao_jsfc_ssq",       "15", "1", "",    entry_line_multiple_key},
    {"tkw_hao_ssq",   "2",  "xuan_hao_jsfc_ssqfs",     "15", "1", "a",   entry_line_per_enter},
    {"tkw_hao_ssq",   "3",  "xuan_hao_jsfc_ssqdt",     "15", "1", "b",   entry_line_per_enter},
    {"tkw_hao_7lc",   "1",  "xuan_hao_jsfc_7lc",       "16", "3", "",    entry_line_multiple_key},
    {"tkw_hao_7lc",   "2",  "xuan_hao_jsfc_7lcfs",     "16", "3", "a",   entry_line_per_enter},
    {"tkw_hao_7lc",   "3",  "xuan_hao_jsfc_7lcdt",     "16", "3", "b",   entry_line_per_enter},
    {"tkw_hao_3d",    "1",  "xuan_hao_jsfc_3d",        "14", "2", "",    entry_line_multiple},
    {"tkw_hao_3d",    "2",  "xuan_hao_jsfc_3dzx",      "14", "2", "",    entry_line_a_multiple},
    {"tkw_hao_3d",    "3",  "xuan_hao_jsfc_3dbdzx",    "14", "2", "b1",  entry_block_then_multiple},
    {"tkw_hao_3d",    "4",  "xuan_hao_jsfc_3dbdzs",    "14", "2", "b1a", entry_block_then_multiple},
    {"tkw_hao_3d",    "5",  "xuan_hao_jsfc_3dbdzl",    "14", "2", "b1b", entry_block_then_multiple},
    {"tkw_hao_3d",    "6",  "xuan_hao_jsfc_3dzhbd",    "14", "2", "b1d", entry_block_then_multiple},
    {"tkw_hao_3d",    "7",  "xuan_hao_jsfc_3ddxdbd",   "14", "2", "b1e", entry_block_then_multiple},
    {"tkw_hao_3d",    "8",  "xuan_hao_jsfc_3ddxsbd",   "14", "2", "b1f", entry_block_then_multiple},
    {"tkw_hao_3d",    "9",  "xuan_hao_jsfc_3dwxds",    "14", "2", "b2",  entry_line_per_enter},
    {"tkw_hao_3d",    "10", "xuan_hao_jsfc_3ddxqfs",   "14", "2", "b3",  entry_block_then_multiple},
    {"tkw_hao_3d",    "11", "xuan_hao_jsfc_3dzsqfs",   "14", "2", "b3a", entry_block_then_multiple},
    {"tkw_hao_3d",    "12", "xuan_hao_jsfc_3dzlqfs",   "14", "2", "b3b", entry_block_then_multiple},
    {"tkw_hao_3d",    "13", "xuan_hao_jsfc_3dzhqfs",   "14", "2", "b3d", entry_block_then_multiple},
    {"tkw_hao_3d",    "14", "xuan_hao_jsfc_3ddxdqfs",  "14", "2", "b3e", entry_block_then_multiple},
    {"tkw_hao_3d",    "15", "xuan_hao_jsfc_3ddxsqfs",  "14", "2", "b3f", entry_block_then_multiple},
    {"tkw_hao_3d",    "16", "xuan_hao_jsfc_3ddtdx",    "14", "2", "b4",  entry_block_then_multiple},
    {"tkw_hao_3d",    "17", "xuan_hao_jsfc_3ddtzs",    "14", "2", "b4a", entry_block_then_multiple},
    {"tkw_hao_3d",    "18", "xuan_hao_jsfc_3ddtzl",    "14", "2", "b4b", entry_block_then_multiple},
    {"tkw_hao_3d",    "19", "xuan_hao_jsfc_3ddtzh",    "14", "2", "b4d", entry_block_then_multiple},
    {"tkw_hao_3d",    "20", "xuan_hao_jsfc_3ddtdxd",   "14", "2", "b4e", entry_block_then_multiple},
    {"tkw_hao_3d",    "21", "xuan_hao_jsfc_3ddtdxs",   "14", "2", "b4f", entry_block_then_multiple},
    {"tkw_hao_3d",    "22", "xuan_hao_jsfc_3ddxqbd1",  "14", "2", "b0",  entry_block_then_multiple},
    {"tkw_hao_3d",    "23", "xuan_hao_jsfc_3dzsbd1",   "14", "2", "b0a", entry_block_then_multiple},
    {"tkw_hao_3d",    "24", "xuan_hao_jsfc_3dzlbd1",   "14", "2", "b0b", entry_block_then_multiple},
    {"tkw_hao_3d",    "25", "xuan_hao_jsfc_3dzhbd1",   "14", "2", "b0d", entry_block_then_multiple},
    {"tkw_hao_3d",    "26", "xuan_hao_jsfc_3ddxdbd1",  "14", "2", "b0e", entry_block_then_multiple},
    {"tkw_hao_3d",    "27", "xuan_hao_jsfc_3ddxsbd1",  "14", "2", "b0f", entry_block_then_multiple},
    {"tkw_hao_3d",    "28", "xuan_hao_jsfc_3ddxqfs1",  "14", "2", "b2",  entry_block_then_multiple},
    {"tkw_hao_3d",    "29", "xuan_hao_jsfc_3dzsfs1",   "14", "2", "b2a", entry_block_then_multiple},
    {"tkw_hao_3d",    "30", "xuan_hao_jsfc_3dzlfs1",   "14", "2", "b2b", entry_block_then_multiple},
    {"tkw_hao_3d",    "31", "xuan_hao_jsfc_3dzhfs1",   "14", "2", "b2d", entry_block_then_multiple},
    {"tkw_hao_3d",    "32", "xuan_hao_jsfc_3ddxdfs1",  "14", "2", "b2e", entry_block_then_multiple},
    {"tkw_hao_3d",    "33", "xuan_hao_jsfc_3ddxsfs1",  "14", "2", "b2f", entry_block_then_multiple},
}};
// clang-format on

constexpr std::int16_t line_wait_ms = 300;
constexpr std::int32_t large_amount = 10;
constexpr std::size_t line_without_up = 4;

// Every key of one bet goes out with the bet's key delay.
struct Keys {
  link::Keypad keypad;
  std::int16_t yanchi;

  void text(std::string_view hao) const { link::anjian_dll(keypad, hao, yanchi); }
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

// The terminal's multiple field holds two digits. Cutting a larger or negative multiple to two
// characters would put a different bet on the ticket, so such a multiple fails instead.
std::string two_digit_multiple(std::int16_t a3) {
  if (a3 < 0 || a3 > 99) {
    throw Error(ErrorKind::overflow,
                "the multiple " + std::to_string(a3) + " does not fit the two-digit field");
  }
  return (a3 < 10 ? "0" : "") + std::to_string(a3);
}

// The parts are those of a bet whose code check passed; `nn` is set where the shape keys it.
void key_entry(const Keys& keys, EntryShape shape, const std::vector<std::string>& parts,
               std::int16_t a3, const std::string& nn) {
  if (parts.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
    throw Error(ErrorKind::overflow, "a5 has more than 32767 parts");
  }
  switch (shape) {
    case entry_single_block:
      for (const std::string& part : parts)
        keys.text(part);
      if (a3 > 1) {
        keys.text("d");
        keys.text(nn);
        keys.enter_line();
      }
      keys.enter_line();
      return;
    case entry_line_per_enter:
      for (const std::string& part : parts) {
        keys.text(part);
        keys.enter_line();
      }
      keys.text(nn);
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
          keys.text(nn);
          keys.enter_line();
        }
      }
      keys.enter_line();
      return;
    case entry_line_multiple:
      for (const std::string& part : parts) {
        keys.text(part);
        keys.text(nn);
      }
      keys.enter_line();
      return;
    case entry_line_a_multiple:
      for (const std::string& part : parts) {
        keys.text(part);
        keys.text("a");
        keys.text(nn);
      }
      keys.enter_line();
      return;
    case entry_block_then_multiple:
      for (const std::string& part : parts)
        keys.text(part);
      keys.enter_line();
      keys.text(nn);
      keys.enter_line();
      return;
    case entry_no_numbers:
      keys.text(nn);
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
    keys.text(parts[i]);
    keys.enter_and_wait(bet.a8);
  }
}

// The opening keys choose the game and the play type; an error there fails the host call. From
// then on an error ends the bet quietly, the keys already sent staying sent.
bool key_bet(const WelfareRow& row, link::TerminalLink& link, const NumberBet& bet) {
  const bool checked =
      row.shape != entry_no_numbers && bet.a2 == row.play_code && bet.a1 == row.game_code;
  const std::vector<std::string> parts =
      checked ? link::split_parts(bet.a5, "|") : std::vector<std::string>();
  const std::string nn =
      keys_multiple(row.shape, parts.size(), bet.a3) ? two_digit_multiple(bet.a3) : std::string();

  const Keys keys{link.keypad(), bet.a6};
  js_wanfa(keys.keypad, bet.a6);
  keys.text(row.game_menu_digit);
  js_shoudongtouzhu(keys.keypad, bet.a6);
  for (const char& key : row.play_keys)
    keys.text(std::string_view(&key, 1));

  try {
    key_entry(keys, row.shape, parts, bet.a3, nn);
    confirm_step(keys, bet);
    if (link.state.init_done != 0) {
      keys.enter_line();
      xuan_hao_jsfc_dae(keys.keypad, bet.a6, bet.a8, bet.a9);
    }
    return true;
  } catch (const Error&) {
    return false;
  }
}

template <std::size_t row>
bool routine(link::TerminalLink& link, const NumberBet& bet) {
  return key_bet(rows[row], link, bet);
}

template <std::size_t... row>
constexpr std::array<PlayRoute, sizeof...(row)> make_routes(std::index_sequence<row...>) {
  return {{{rows[row].play_code, rows[row].routine, routine<row>}...}};
}

constexpr std::array<PlayRoute, rows.size()> routes =
    make_routes(std::make_index_sequence<rows.size()>());

// Each host method's routes are one run of the table.
constexpr bool grouped_by_host_method() {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].host_method == rows[i - 1].host_method) continue;
    for (std::size_t j = 0; j + 1 < i; ++j) {
      if (rows[j].host_method == rows[i].host_method) return false;
    }
  }
  return true;
}
static_assert(grouped_by_host_method());

std::span<const PlayRoute> routes_of(std::string_view host_method) {
  std::size_t first = 0;
  while (first < rows.size() && rows[first].host_method != host_method)
    ++first;
  std::size_t end = first;
  while (end < rows.size() && rows[end].host_method == host_method)
    ++end;
  return std::span<const PlayRoute>(routes).subspan(first, end - first);
}

}  // namespace

std::span<const WelfareRow> welfare_play_table() {
  return rows;
}

std::span<const PlayRoute> tkw_hao_15x5_routes() {
  return routes_of("tkw_hao_15x5");
}
std::span<const PlayRoute> tkw_hao_3d_routes() {
  return routes_of("tkw_hao_3d");
}
std::span<const PlayRoute> tkw_hao_ssq_routes() {
  return routes_of("tkw_hao_ssq");
}
std::span<const PlayRoute> tkw_hao_7lc_routes() {
  return routes_of("tkw_hao_7lc");
}
std::span<const PlayRoute> tkw_hao_sx6x1_routes() {
  return routes_of("tkw_hao_sx6x1");
}
std::span<const PlayRoute> tkw_hao_k3_routes() {
  return routes_of("tkw_hao_k3");
}

}  // namespace tkw::keypad::welfare
