// The match slips: one engine that lays a match bet out on any match slip, given the slip's layout
// row. A slip is column groups of three match bands (two weekday columns, three match-number
// columns, the play's option columns), then the four columns of the parlay group (the parlay mark
// in rows 1 to 8, the multiple in rows 9 to 12); every column packs in the doubled form. A
// mixed-parlay slip carries the option columns of several plays, and each match marks only those
// of its own play.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "link/slip_reader.h"
#include "slips/packet.h"
#include "slips/slip_bet.h"

namespace tkw::slips::match {

inline constexpr int slip_rows = 12;
inline constexpr int band_rows = 4;
inline constexpr int bands_per_group = 3;
// Two weekday columns and three match-number columns open every group.
inline constexpr int number_columns = 5;
inline constexpr int parlay_columns = 4;
inline constexpr int max_multiple = 99;
inline constexpr int max_match_no = 999;

// One entry of a slip's option table: a selection code and its cell in a match's band, by option
// column of the group (from 1) and row within the band (0 to 3), and on a mixed-parlay slip the
// play whose range it lies in. A match marks every entry of its play whose code occurs anywhere in
// its selection.
struct SlipOption {
  std::string_view code;
  int column;
  int row;
  std::string_view play = {};
};

// How the matches of a bet name their plays.
enum class Plays {
  one,      // a single-play slip: weekday, match number and selection a match
  by_game,  // the terminal game code is every match's play, three fields a match, except on the
            // game whose matches name their own plays
  own,      // each match names its own play ahead of its three fields
};

// The terminal game code (59) of the football mixed parlay whose matches name their own plays,
// the host's game code 19.
inline constexpr std::int16_t own_plays_terminal_code = 59;

// Where a bet of `matches` matches puts its parlay mark, in column `column` (0 to 3) of the parlay
// group: either always at `row`, or, for the parlay codes first_code to last_code (those of that
// count's parlay types), at `row` plus the code's distance from first_code.
struct ParlayPlace {
  std::int16_t matches;
  int column;
  int row;
  bool by_code;
  std::int16_t first_code;
  std::int16_t last_code;
};

constexpr ParlayPlace fixed_parlay(std::int16_t matches, int row) {
  return {matches, 0, row, false, 0, 0};
}
constexpr ParlayPlace coded_parlay(std::int16_t matches, int column, std::int16_t first_code,
                                   std::int16_t last_code, int first_row) {
  return {matches, column, first_row, true, first_code, last_code};
}

// The parlay places every match slip takes from its size. One match: the single-match cell, on
// the slips whose builders receive one; two matches: always row 1; three: the codes of "3x1",
// "3x3" and "3x4" in rows 2 to 4, all in the parlay group's first column. Four to six and seven
// or eight matches: a column per count, the code's row one less than the code.
inline constexpr ParlayPlace three_match_parlay[] = {fixed_parlay(2, 1),
                                                     coded_parlay(3, 0, 2, 4, 2)};
inline constexpr ParlayPlace three_match_single_parlay[] = {fixed_parlay(1, 8), fixed_parlay(2, 1),
                                                            coded_parlay(3, 0, 2, 4, 2)};
inline constexpr ParlayPlace six_match_parlay[] = {
    coded_parlay(4, 0, 2, 6, 1), coded_parlay(5, 1, 2, 8, 1), coded_parlay(6, 2, 2, 9, 1),
    coded_parlay(6, 3, 10, 11, 1)};
inline constexpr ParlayPlace eight_match_parlay[] = {coded_parlay(7, 0, 2, 7, 1),
                                                     coded_parlay(8, 1, 2, 8, 1)};

// Rows first_row to last_row of one grid column.
struct RowSpan {
  int column;
  int first_row;
  int last_row;
};

// The cells of a list of spans, for a layout's emptied cells.
template <const auto& spans>
constexpr auto cells_of() {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (const RowSpan& span : spans)
      n += static_cast<std::size_t>(span.last_row - span.first_row + 1);
    return n;
  }();
  std::array<Cell, count> cells{};
  std::size_t at = 0;
  for (const RowSpan& span : spans) {
    for (int row = span.first_row; row <= span.last_row; ++row)
      cells[at++] = {span.column, row};
  }
  return cells;
}

// The wire order of the single-play slips with one option column a group, of one, two and three
// groups: a blank slot after the identity pair, each group's number columns and each group's
// option column.
inline constexpr SlotRun one_option_three_match_runs[] = {
    blanks(1), packed(1, 5), blanks(1), packed(6, 6), blanks(1), packed(7, 10)};
inline constexpr SlotRun one_option_six_match_runs[] = {
    blanks(1),     packed(1, 5), blanks(1),      packed(6, 6), blanks(1),
    packed(7, 11), blanks(1),    packed(12, 12), blanks(1),    packed(13, 16)};
inline constexpr SlotRun one_option_eight_match_runs[] = {
    blanks(1),     packed(1, 5),   blanks(1),      packed(6, 6),  blanks(1),
    packed(7, 11), blanks(1),      packed(12, 12), blanks(1),     packed(13, 17),
    blanks(1),     packed(18, 18), blanks(1),      packed(19, 22)};

// One match slip as data. Matches fill the bands of a group from the top, then the next group;
// matches after the first `banded_matches` are read but leave no mark.
struct MatchSlipLayout {
  Slot identity;  // slip type byte, slip size byte
  int groups;
  int option_columns;  // per group
  int banded_matches;
  std::span<const SlipOption> options;  // in the order they are searched
  std::span<const ParlayPlace> parlay;  // a match count without a place makes no parlay mark
  std::span<const Cell> emptied;        // cells that go out empty whatever was marked
  std::span<const SlotRun> runs;        // the wire order after the identity pair
  Plays plays = Plays::one;
  // Whether the play-mode slot also tells a single match (slip mode 1) from a parlay.
  bool shows_single_match = false;

  // Builds the slip and sends it. After any error it returns quietly with nothing sent; a sending
  // that sends nothing ends at the dispatcher's time-out.
  void operator()(const link::SlipReader& reader, const MatchSlip& slip) const;
};

constexpr int group_columns(const MatchSlipLayout& layout) {
  return number_columns + layout.option_columns;
}
// The first column of the parlay group.
constexpr int parlay_column(const MatchSlipLayout& layout) {
  return layout.groups * group_columns(layout) + 1;
}
constexpr SlipLayout slip_layout(const MatchSlipLayout& layout) {
  return {parlay_column(layout) + parlay_columns - 1, slip_rows, SlotForm::doubled, layout.identity,
          layout.runs};
}

// True when the runs pack every grid column once, left to right.
constexpr bool packs_whole_grid(const SlipLayout& layout) {
  int next = 1;
  for (const SlotRun& run : layout.runs) {
    if (run.kind != SlotRun::Kind::packed) continue;
    if (run.first_column != next) return false;
    next += run.count;
  }
  return next == layout.columns + 1;
}

// The check every layout row passes at compile time: its body has the slip's length and carries
// every grid column once, in order.
constexpr bool well_formed(const MatchSlipLayout& layout, int slip_body_length) {
  return body_length(slip_layout(layout)) == slip_body_length &&
         packs_whole_grid(slip_layout(layout));
}

// The play-mode slot of a mixed-parlay slip: 00 11 when every match names its own play, else 20
// 00; on a slip that shows a single match, 08 00 for slip mode 1, and 00 00 for a slip mode below
// 1 when one play covers the slip.
Slot play_mode_slot(const MatchSlipLayout& layout, const MatchSlip& slip);

// The packet of one sending. Throws, having built nothing, for: fewer fields in the match list
// than the matches read need (a match's selection is read only when its play has options on the
// slip), a match number that does not convert or lies above 999, a multiple above 99, and a
// parlay code that does not convert or whose mark would land outside the cells of the bet's own
// match count (a code whose row is 0 makes no mark).
Bytes match_slip_packet(const MatchSlipLayout& layout, const MatchSlip& slip);

}  // namespace tkw::slips::match
