#include "slips/match/match_slip.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "link/convert.h"
#include "link/text.h"
#include "platform/error.h"

namespace tkw::slips::match {

namespace {

constexpr Slot own_plays_mode{0x00, 0x11};
constexpr Slot one_play_mode{0x20, 0x00};
constexpr Slot single_match_mode{0x08, 0x00};

// A number shown by marking fixed values, largest first, each at most once.
struct Denomination {
  int value;
  int column;  // match number: column of the group; multiple: column of the parlay group, from 0
  int row;     // match number: row within the band; multiple: row of the slip
};

constexpr Denomination match_no_marks[] = {
    {500, 5, 3}, {400, 5, 2}, {200, 5, 1}, {100, 5, 0}, {50, 4, 3}, {40, 4, 2},
    {20, 4, 1},  {10, 4, 0},  {5, 3, 3},   {4, 3, 2},   {2, 3, 1},  {1, 3, 0},
};

constexpr Denomination multiple_marks[] = {
    {50, 3, 10}, {40, 3, 9}, {30, 2, 12}, {20, 2, 11}, {10, 2, 10}, {9, 2, 9},  {8, 1, 12},
    {7, 1, 11},  {6, 1, 10}, {5, 1, 9},   {4, 0, 12},  {3, 0, 11},  {2, 0, 10}, {1, 0, 9},
};

// Weekdays "1" to "4" stand in the group's first column, "5" to "7" in its second.
constexpr std::string_view weekdays[] = {"1", "2", "3", "4", "5", "6", "7"};
constexpr int weekdays_per_column = 4;

template <typename Place>
void mark_denominations(int n, std::span<const Denomination> marks, const Place& place) {
  for (const Denomination& mark : marks) {
    if (n >= mark.value) {
      place(mark);
      n %= mark.value;
    }
  }
}

// Above the largest value the marks would show another number.
void check_at_most(int n, int limit, const char* what) {
  if (n > limit) {
    throw Error(ErrorKind::overflow, std::string(what) + " " + std::to_string(n) +
                                         " is above the slip's " + std::to_string(limit));
  }
}

// The parlay mark's cell, or nothing: a match count without a place on the slip, or a code whose
// row is 0. A code of the count's places that lands on no cell of its parlay types would mark the
// multiple, the single match or another count's parlay, so it fails the slip.
std::optional<Cell> parlay_cell(const MatchSlipLayout& layout, const MatchSlip& slip) {
  const int first = parlay_column(layout);
  std::optional<std::int16_t> code;
  bool placed = false;
  bool row_zero = false;
  for (const ParlayPlace& place : layout.parlay) {
    if (place.matches != slip.a4) continue;
    if (!place.by_code) return Cell{first + place.column, place.row};
    if (!code) code = link::to_i16(slip.a12);
    const int row = place.row + (*code - place.first_code);
    if (*code >= place.first_code && *code <= place.last_code) {
      return Cell{first + place.column, row};
    }
    placed = true;
    row_zero = row_zero || row == 0;
  }
  if (!placed || row_zero) return std::nullopt;
  throw Error(ErrorKind::out_of_range, "parlay code \"" + slip.a12 + "\" has no cell for " +
                                           std::to_string(slip.a4) + " matches on this slip");
}

bool names_own_plays(const MatchSlipLayout& layout, const MatchSlip& slip) {
  return layout.plays == Plays::own ||
         (layout.plays == Plays::by_game && slip.a0 == own_plays_terminal_code);
}

// A play has a range on the slip when some option belongs to it; a match of another play marks no
// option, so its selection is not read.
bool has_range(const MatchSlipLayout& layout, std::string_view play) {
  return std::ranges::any_of(layout.options,
                             [&](const SlipOption& option) { return option.play == play; });
}

// The fields of one match as the slip reads them: each only when it is first needed, so that a
// list may end after a field that nothing reads. Only the fields of the first `a4` matches are
// split off the list; whatever follows them is never looked at, however long it is.
class MatchFields {
 public:
  MatchFields(const MatchSlipLayout& layout, const MatchSlip& slip)
      : matches_(slip.a4),
        own_plays_(names_own_plays(layout, slip)),
        fields_(link::split_parts(slip.a5, "|", fields_read())),
        slip_play_(layout.plays == Plays::by_game ? std::to_string(slip.a0) : std::string()) {}

  std::string_view play(int m) const { return own_plays_ ? field(m, 0) : slip_play_; }
  const std::string& weekday(int m) const { return field(m, day_offset()); }
  const std::string& match_no(int m) const { return field(m, day_offset() + 1); }
  const std::string& selection(int m) const { return field(m, day_offset() + 2); }

 private:
  std::size_t day_offset() const { return own_plays_ ? 1 : 0; }
  std::size_t fields_per_match() const { return day_offset() + 3; }
  std::size_t fields_read() const {
    return matches_ > 0 ? static_cast<std::size_t>(matches_) * fields_per_match() : 0;
  }
  const std::string& field(int m, std::size_t offset) const {
    const std::size_t at = static_cast<std::size_t>(m) * fields_per_match() + offset;
    if (at >= fields_.size()) {
      throw Error(ErrorKind::invalid_call, "the match list has " + std::to_string(fields_.size()) +
                                               " fields for " + std::to_string(matches_) +
                                               " matches");
    }
    return fields_[at];
  }

  std::int16_t matches_;
  bool own_plays_;
  std::vector<std::string> fields_;
  std::string slip_play_;
};

void mark_match(MarkGrid& grid, const MatchSlipLayout& layout, int m, const std::string& weekday,
                std::int16_t match_no, std::string_view play,
                std::optional<std::string_view> selection) {
  const int column = (m / bands_per_group) * group_columns(layout);
  const int r0 = (m % bands_per_group) * band_rows + 1;
  for (std::size_t d = 0; d < std::size(weekdays); ++d) {
    if (weekday != weekdays[d]) continue;
    const int day = static_cast<int>(d);
    grid.mark({column + 1 + day / weekdays_per_column, r0 + day % weekdays_per_column});
  }
  mark_denominations(match_no, match_no_marks, [&](const Denomination& mark) {
    grid.mark({column + mark.column, r0 + mark.row});
  });
  if (!selection) return;
  for (const SlipOption& option : layout.options) {
    if (option.play == play && selection->find(option.code) != std::string_view::npos) {
      grid.mark({column + number_columns + option.column, r0 + option.row});
    }
  }
}

}  // namespace

Slot play_mode_slot(const MatchSlipLayout& layout, const MatchSlip& slip) {
  const bool own = names_own_plays(layout, slip);
  if (!layout.shows_single_match) return own ? own_plays_mode : one_play_mode;
  if (slip.a2 == 1) return single_match_mode;
  if (own) return own_plays_mode;
  return slip.a2 > 1 ? one_play_mode : blank_slot;
}

Bytes match_slip_packet(const MatchSlipLayout& layout, const MatchSlip& slip) {
  const SlipLayout wire = slip_layout(layout);
  MarkGrid grid = fresh_grid(wire);

  check_at_most(slip.a3, max_multiple, "multiple");
  const int parlay = parlay_column(layout);
  mark_denominations(slip.a3, multiple_marks, [&](const Denomination& mark) {
    grid.mark({parlay + mark.column, mark.row});
  });
  if (const std::optional<Cell> cell = parlay_cell(layout, slip)) grid.mark(*cell);

  const MatchFields fields(layout, slip);
  for (int m = 0; m < slip.a4; ++m) {
    const std::int16_t match_no = link::to_i16(fields.match_no(m));
    check_at_most(match_no, max_match_no, "match number");
    const std::string_view play = fields.play(m);
    std::optional<std::string_view> selection;
    if (has_range(layout, play)) selection = fields.selection(m);
    if (m < layout.banded_matches) {
      mark_match(grid, layout, m, fields.weekday(m), match_no, play, selection);
    }
  }

  for (const Cell& cell : layout.emptied)
    grid.empty(cell);
  return slip_packet(slip_body(wire, grid, play_mode_slot(layout, slip)));
}

void MatchSlipLayout::operator()(const link::SlipReader& reader, const MatchSlip& slip) const {
  try {
    link::send_slip(reader, match_slip_packet(*this, slip));
  } catch (const Error&) {
    // A match slip fails quietly: the dispatcher's wait then ends at the time-out.
  }
}

}  // namespace tkw::slips::match
