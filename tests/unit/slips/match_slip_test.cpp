#include "slips/match/match_slip.h"

#include <gtest/gtest.h>

#include "support/guarded_text.h"
#include "unit/slips/football_packets.h"

namespace tkw::testing {
namespace {

using slips::Cell;
using slips::SlotRun;
using namespace slips::match;

// A slip of one group with two options, two blank slots before the number columns and none
// between the runs after them, that empties one option cell and the two-match parlay cell.
constexpr SlipOption test_options[] = {{"3", 1, 0}, {"1", 1, 1}};
constexpr Cell test_emptied[] = {{6, 2}, {7, 1}};
constexpr SlotRun test_runs[] = {slips::blanks(2), slips::packed(1, 5), slips::packed(6, 6),
                                 slips::packed(7, 10)};
constexpr MatchSlipLayout test_slip{
    .identity = {0x12, 0x34},
    .groups = 1,
    .option_columns = 1,
    .banded_matches = 3,
    .options = test_options,
    .parlay = three_match_parlay,
    .emptied = test_emptied,
    .runs = test_runs,
};
static_assert(slips::body_length(slip_layout(test_slip)) == 0x1A);
static_assert(packs_whole_grid(slip_layout(test_slip)));

TEST(MatchSlipEngine, EmptiedCellsGoOutEmptyAndRunsKeepTheirBlankSlots) {
  // Match 1 marks "3" and "1" in rows 1 and 2 of column 6, match 2 "1" in row 6; row 2 and the
  // parlay mark (7, 1) are emptied, the multiple's (7, 9) stays.
  EXPECT_EQ(match_slip_packet(test_slip, {.a3 = 1, .a4 = 2, .a5 = "1|1|31|0|0|1", .a12 = "02"}),
            hex("AA BB CC 1A 12 34 00 00 00 00 01 00 00 00 01 00 00 00 00 00 21 00 00 11 00 00 00 "
                "00 00 00 7A"));
}

TEST(MatchSlipEngine, PacksWholeGridChecksEveryColumnOnceInOrder) {
  constexpr SlotRun gap[] = {slips::packed(1, 5), slips::packed(7, 10)};
  constexpr SlotRun swapped[] = {slips::packed(6, 10), slips::packed(1, 5)};
  constexpr SlotRun short_of_one[] = {slips::packed(1, 9), slips::blanks(1)};
  EXPECT_FALSE(packs_whole_grid({10, 12, slips::SlotForm::doubled, slips::Slot{}, gap}));
  EXPECT_FALSE(packs_whole_grid({10, 12, slips::SlotForm::doubled, slips::Slot{}, swapped}));
  EXPECT_FALSE(packs_whole_grid({10, 12, slips::SlotForm::doubled, slips::Slot{}, short_of_one}));
  EXPECT_TRUE(packs_whole_grid({10, 12, slips::SlotForm::doubled, slips::Slot{}, test_runs}));
}

// The fields after the bet's matches are not read at all, however long the list goes on: a
// sending costs the matches it marks, not the whole list.
TEST(MatchSlipEngine, ReadsNoFurtherThanTheFieldsOfItsMatches) {
  const std::vector<MatchSlipExample> slips = football_slips();
  for (const MatchSlipExample& slip : {slips[1], slips[7]}) {
    const GuardedText list(slip.a5 + "|", std::size_t{64} << 20);
    EXPECT_EQ(match_packet(slip.builder, slip.a3, slip.a4, list.text(), slip.a12), slip.packet)
        << slip.name;
  }
}

}  // namespace
}  // namespace tkw::testing
