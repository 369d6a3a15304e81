/*
 * Builds the traditional football pools slips. Each "@#"-separated line of the bet is a string of
 * outcome characters, one per match, and each outcome becomes a mark in that match's column, at a
 * row set by the outcome. The two slips differ only in their layout and in where their lines sit,
 * so build_pool_slip serves both. It turns any Error into a message on the reader.
 */
#include "slips/pool_slips.h"

#include <algorithm>
#include <string>

#include "link/text.h"
#include "platform/error.h"
#include "slips/packet.h"

namespace tkw::slips {

namespace {

// Characters past the fourteenth in a line are ignored.
constexpr std::size_t matches_per_line = 14;

// The rows of one line's three outcomes, from the row of "3" downwards.
struct Outcome {
  char32_t code;
  int rows_above;  // how far above the row of "3" its cell lies
};
// With row_of_3 at 12, "3" marks row 12, "1" row 11 and "0" row 10.
constexpr Outcome outcomes[] = {{U'3', 0}, {U'1', 1}, {U'0', 2}};

struct PoolLine {
  int column_before;  // the column before match 1
  int row_of_3;
};

struct PoolSlip {
  const SlipLayout& slip;
  std::span<const PoolLine> lines;
};

constexpr SlotRun fourteen_runs[] = {blanks(3), packed(5, 18), blanks(1), packed(20, 33)};
constexpr SlipLayout fourteen_slip{33, 12, SlotForm::plain, Slot{0xBC, 0x11}, fourteen_runs};
static_assert(body_length(fourteen_slip) == 0x42);
// Matches 1 to 14 fall in columns 5 to 18 for the first three lines and in columns 20 to 33 for
// the last two, the columns the packed runs cover.
constexpr PoolLine fourteen_lines[] = {{4, 12}, {4, 8}, {4, 4}, {19, 12}, {19, 8}};

constexpr SlotRun any_nine_runs[] = {constant(0x00, 0x88), blanks(1), packed(4, 17), blanks(1)};
constexpr SlipLayout any_nine_slip{33, 12, SlotForm::doubled, Slot{0x1C, 0x99}, any_nine_runs};
static_assert(body_length(any_nine_slip) == 0x24);
constexpr PoolLine any_nine_lines[] = {{3, 12}, {3, 8}, {3, 4}};

void build_pool_slip(const link::SlipReader& reader, const PoolSlip& pool, const SlipBet& bet) {
  try {
    MarkGrid grid = fresh_grid(pool.slip);
    const std::vector<std::string> lines = link::split_parts(bet.a5, "@#");
    // Lines beyond the slip's places are left off, and a shorter bet leaves the remaining places
    // unmarked.
    const std::size_t line_count = std::min(lines.size(), pool.lines.size());
    for (std::size_t m = 0; m < line_count; ++m) {
      const std::u32string chars = link::decode_chars(lines[m]);
      const PoolLine& place = pool.lines[m];
      for (std::size_t a = 0; a < std::min(chars.size(), matches_per_line); ++a) {
        for (const Outcome& outcome : outcomes) {
          if (chars[a] != outcome.code) continue;
          // On the second 14-match line (4, 8), a "1" for match 1 marks column 5, row 7.
          grid.mark(
              {place.column_before + static_cast<int>(a) + 1, place.row_of_3 - outcome.rows_above});
        }
      }
    }
    send_grid(reader, pool.slip, grid);
  } catch (const Error&) {
    reader.show_message(pool_slip_error_text);
  }
}

constexpr PoolSlip fourteen{fourteen_slip, fourteen_lines};
constexpr PoolSlip any_nine{any_nine_slip, any_nine_lines};

}  // namespace

void xuan_hao_tzd_ctzc_14c2_2(const link::SlipReader& reader, std::string_view,
                              const SlipBet& bet) {
  build_pool_slip(reader, fourteen, bet);
}

void xuan_hao_tzd_ctzc_9c1_2(const link::SlipReader& reader, std::string_view, const SlipBet& bet) {
  build_pool_slip(reader, any_nine, bet);
}

}  // namespace tkw::slips
