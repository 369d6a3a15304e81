#include "slips/number_slips.h"

#include <optional>
#include <string>

#include "link/text.h"
#include "platform/error.h"
#include "slips/packet.h"

namespace tkw::slips {

namespace {

// Digit d is marked in row d + 3 on every number slip.
constexpr int digit_row_offset = 3;

constexpr int pick_identity[] = {1, 4, 9, 11, 12};
constexpr SlotRun pick_runs[] = {packed(2, 26)};
constexpr int seven_star_identity[] = {1, 3, 4, 6, 10, 13};
constexpr SlotRun seven_star_runs[] = {packed(2, 36)};

constexpr SlipLayout pick_slip{26, 12, SlotForm::plain, IdentityRows(pick_identity), pick_runs};
constexpr SlipLayout seven_star_slip{36, 16, SlotForm::full, IdentityRows(seven_star_identity),
                                     seven_star_runs};
static_assert(body_length(pick_slip) == 0x34);
static_assert(body_length(seven_star_slip) == 0x48);

// Where one number game puts its digits. A game with a compound mark reads the play code a2: "1"
// single lines, "2" compound with that mark, anything else no digits; a game without one always
// takes single lines.
struct NumberGame {
  std::string_view code;  // the game code text this game accepts
  const SlipLayout& slip;
  std::optional<Cell> game_mark;
  std::optional<Cell> compound_mark;
  int positions;                     // digits in a line, parts in a compound bet
  std::span<const int> line_starts;  // the column before each single line's first digit
  int compound_start = 0;            // the column before the first compound position
};

// Lines stand six columns apart on the Pick slip. Only one 7-star line has a settled place on its
// slip: a second one would overlap the first.
constexpr int pick_lines[] = {2, 8, 14, 20};
constexpr int seven_star_lines[] = {1};

enum class Play { single_lines, compound, none };

Play play_of(const NumberGame& game, std::string_view a2) {
  if (!game.compound_mark || a2 == "1") return Play::single_lines;
  if (a2 == "2") return Play::compound;
  return Play::none;
}

int digit_of(char32_t c) {
  if (c < U'0' || c > U'9') {
    throw Error(ErrorKind::type_mismatch, "a number slip takes only digits");
  }
  return static_cast<int>(c - U'0');
}

[[noreturn]] void beyond(const char* what, std::size_t index) {
  throw Error(ErrorKind::out_of_range, std::string(what) + " " + std::to_string(index + 1) +
                                           " lies beyond the slip's positions");
}

// The column of character k of part j. A character past the game's positions or lines would land
// on another line's cells or a play mark, so it fails the slip instead.
int column_of(const NumberGame& game, Play play, std::size_t j, std::size_t k) {
  const auto positions = static_cast<std::size_t>(game.positions);
  if (play == Play::compound) {
    if (j >= positions) beyond("compound part", j);
    return game.compound_start + static_cast<int>(j) + 1;
  }
  if (j >= game.line_starts.size()) beyond("line", j);
  if (k >= positions) beyond("digit", k);
  return game.line_starts[j] + static_cast<int>(k) + 1;
}

void build_number_slip(const link::SlipReader& reader, const NumberGame& game,
                       std::string_view code, const SlipBet& bet) {
  if (code != game.code) return;
  MarkGrid grid = fresh_grid(game.slip);
  if (game.game_mark) grid.mark(*game.game_mark);
  const Play play = play_of(game, bet.a2);
  if (play == Play::compound) grid.mark(*game.compound_mark);
  if (play != Play::none) {
    const std::vector<std::string> parts = link::split_parts(bet.a5, "|");
    for (std::size_t j = 0; j < parts.size(); ++j) {
      const std::u32string chars = link::decode_chars(parts[j]);
      for (std::size_t k = 0; k < chars.size(); ++k) {
        const int row = digit_of(chars[k]) + digit_row_offset;
        grid.mark({column_of(game, play, j, k), row});
      }
    }
  }
  send_grid(reader, game.slip, grid);
}

constexpr NumberGame pick3{.code = "1",
                           .slip = pick_slip,
                           .game_mark = Cell{2, 3},
                           .compound_mark = std::nullopt,
                           .positions = 3,
                           .line_starts = pick_lines};
constexpr NumberGame pick5{.code = "101",
                           .slip = pick_slip,
                           .game_mark = Cell{2, 4},
                           .compound_mark = Cell{8, 5},
                           .positions = 5,
                           .line_starts = pick_lines,
                           .compound_start = 2};
constexpr NumberGame seven_star{.code = "6",
                                .slip = seven_star_slip,
                                .game_mark = std::nullopt,
                                .compound_mark = Cell{6, 12},
                                .positions = 7,
                                .line_starts = seven_star_lines,
                                .compound_start = 1};

}  // namespace

void xuan_hao_p3p5_2dai(const link::SlipReader& reader, std::string_view code, const SlipBet& bet) {
  build_number_slip(reader, pick3, code, bet);
}

void xuan_hao_p3p5_2dai_p5(const link::SlipReader& reader, std::string_view code,
                           const SlipBet& bet) {
  build_number_slip(reader, pick5, code, bet);
}

void xuan_hao_7x_2dai(const link::SlipReader& reader, std::string_view code, const SlipBet& bet) {
  build_number_slip(reader, seven_star, code, bet);
}

void xuan_hao_dlt1_2dai(const link::SlipReader&, std::string_view, const SlipBet&) {}

void xuan_hao_dlt2_2dai(const link::SlipReader&, std::string_view, const SlipBet&) {}

}  // namespace tkw::slips
