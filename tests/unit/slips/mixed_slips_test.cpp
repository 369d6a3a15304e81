/*
 * Tests the mixed match-slip builders. A MatchSlip goes through match_slip_packet, and the test
 * compares the resulting packet byte for byte with one built by expected(). expected() takes the
 * layout's opening (length, identity pair and size code), adds the play-mode slot and the columns
 * the case marks, and hands them to expected_packet. Further cases cover play_mode_slot alone, how
 * far the pipe-separated match list is read, multiple and parlay cells, and which ErrorKind each
 * bad field raises. The last tests check the dispatcher's route table (find_match_route) and whole
 * requests through a rig, which must be sent, resent after a rejection, or refused and timed out.
 */
#include "slips/mixed/mixed.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/error.h"
#include "slips/dispatch.h"
#include "support/errors.h"
#include "support/guarded_text.h"
#include "support/rig.h"
#include "unit/slips/mixed_packets.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using slips::MatchSlip;
using slips::Slot;
using slips::match::MatchSlipLayout;
using namespace slips::mixed;

// Builds only the packet bytes; nothing is sent, so failures surface as exceptions that
// error_building turns into an ErrorKind.
Bytes packet_of(const MatchSlipLayout& layout, const MatchSlip& slip) {
  return slips::match::match_slip_packet(layout, slip);
}

// Runs the build through error_of and returns the kind it reports. The cases compare the result
// with one expected ErrorKind, and the built packet is thrown away.
std::optional<ErrorKind> error_building(const MatchSlipLayout& layout, const MatchSlip& slip) {
  return error_of([&] { packet_of(layout, slip); });
}

// What every packet of a slip opens with: the length, the identity pair and the size code.
struct Opening {
  // Key for expected(): entries are matched by address, so a copy of a layout would not be found.
  const MatchSlipLayout* layout;
  // Packet length handed to expected_packet. The request tests see whole packets five bytes
  // longer, e.g. 0x3C = 60 gives 65.
  int len;
  // Bytes placed in slip column 1 of every packet of this layout.
  Slot identity;
  // First byte of slip column 2; its second byte is always 00 here.
  std::uint8_t size;
};

// One opening per layout. expected() searches this table, so a layout missing from it fails the
// test instead of yielding a packet.
constexpr Opening openings[] = {
    {&xuan_hao_tzd_zc_hg3_2, 0x3C, {0x55, 0xFF}, 0x08},
    {&xuan_hao_tzd_zc_hg6_2, 0x3C, {0x55, 0xFF}, 0x09},
    {&xuan_hao_tzd_zc_hg8_2, 0x46, {0xD5, 0x11}, 0x0A},
    {&xuan_hao_tzd_lc_hg3_2, 0x2C, {0x55, 0xBB}, 0x04},
    {&xuan_hao_tzd_lc_hg6_2, 0x38, {0x55, 0xEE}, 0x05},
    {&xuan_hao_tzd_lc_hg8_2, 0x4C, {0x55, 0x11}, 0x06},
};

// Play-mode slot when each match names its own play: game code 59 on the football slips and every
// basketball slip (a0 0 in these tests).
constexpr Slot own_plays{0x00, 0x11};
// Play-mode slot when one play covers the whole football slip, e.g. a0 56 with slip mode 2, a0 50
// or 52.
constexpr Slot one_play{0x20, 0x00};

// A packet of the slip whose header carries `mode` and whose other slip columns are 00 00 except
// `slots`, with the checksum stated.
Bytes expected(const MatchSlipLayout& layout, Slot mode, std::vector<SlotAt> slots,
               std::uint8_t checksum) {
  // Linear search by layout address. The header columns 1 to 3 are appended to the caller's marks,
  // so callers list only the cells the bet marks. Example: football 3 with own_plays adds
  // {1,55,FF}, {2,08,00} and {3,00,11}.
  for (const Opening& opening : openings) {
    if (opening.layout != &layout) continue;
    slots.push_back({1, opening.identity[0], opening.identity[1]});
    slots.push_back({2, opening.size, 0x00});
    slots.push_back({3, mode[0], mode[1]});
    return expected_packet(opening.len, slots, checksum);
  }
  // Reached only for a layout missing from openings; the test is marked failed and an empty packet
  // is returned so the comparison also fails.
  ADD_FAILURE() << "no opening for the layout";
  return {};
}

// What the dispatcher hands a mixed builder besides the bet: the terminal game code (56 for 16, 59
// for 19, none for 29) and the slip mode, 1 for one match of game 16.
MatchSlip builder_args(const MatchSlipExample& slip) {
  // Game codes other than 16 and 19 (here 29) give a0 0, which is how the basketball layouts are
  // called throughout these tests.
  const std::int16_t a0 = slip.a1 == "16" ? 56 : slip.a1 == "19" ? 59 : 0;
  // Slip mode 1 only for game 16 with a single match, otherwise 2, matching the slip_mode
  // find_match_route reports for those codes and counts.
  return {.a0 = a0,
          .a2 = static_cast<std::int16_t>(slip.a1 == "16" && slip.a4 == 1 ? 1 : 2),
          .a3 = slip.a3,
          .a4 = slip.a4,
          .a5 = slip.a5,
          .a12 = slip.a12};
}

// Each stored example is built with the arguments the dispatcher would pass; the example's name
// labels any mismatch.
TEST(MixedSlips, EveryBuildersPacketByteForByte) {
  for (const MatchSlipExample& slip : mixed_slips()) {
    EXPECT_EQ(packet_of(slip.builder, builder_args(slip)), slip.packet) << slip.name;
  }
}

// With each match naming its play, a match is four fields: the list is read no further than the
// fourth field of the last match.
TEST(MixedSlips, ReadNoFurtherThanTheFieldsOfTheirMatches) {
  // The example's list plus a trailing separator must give the same packet as the stored one,
  // which holds only if reading stops at the last match's fourth field.
  const MatchSlipExample slip = mixed_slips()[2];
  // The second argument is 64 << 20 = 67108864.
  const GuardedText list(slip.a5 + "|", std::size_t{64} << 20);
  MatchSlip bet = builder_args(slip);
  // The bet reads from the guarded copy rather than the example's own string.
  bet.a5 = list.text();
  EXPECT_EQ(packet_of(slip.builder, bet), slip.packet);
}

// The play-mode slot follows the terminal game code, and on the slip for up to three football
// matches also the slip mode; the basketball slips read neither.
TEST(MixedSlips, PlayModeSlotOfEachSlip) {
  // Each row gives the layout, game code a0, slip mode a2 and the slot play_mode_slot must return.
  const struct {
    const char* slip;
    const MatchSlipLayout& layout;
    std::int16_t a0, a2;
    Slot mode;
  } cases[] = {
      {"football 3", xuan_hao_tzd_zc_hg3_2, 56, 1, {0x08, 0x00}},
      {"football 3", xuan_hao_tzd_zc_hg3_2, 56, 2, {0x20, 0x00}},
      {"football 3", xuan_hao_tzd_zc_hg3_2, 59, 2, {0x00, 0x11}},
      {"football 3", xuan_hao_tzd_zc_hg3_2, 59, 1, {0x08, 0x00}},
      {"football 3", xuan_hao_tzd_zc_hg3_2, 59, 0, {0x00, 0x11}},
      {"football 3", xuan_hao_tzd_zc_hg3_2, 56, 0, {0x00, 0x00}},
      {"football 3", xuan_hao_tzd_zc_hg3_2, 56, -1, {0x00, 0x00}},
      {"football 3", xuan_hao_tzd_zc_hg3_2, 50, 3, {0x20, 0x00}},
      {"football 6", xuan_hao_tzd_zc_hg6_2, 56, 2, {0x20, 0x00}},
      {"football 6", xuan_hao_tzd_zc_hg6_2, 56, 1, {0x20, 0x00}},
      {"football 6", xuan_hao_tzd_zc_hg6_2, 56, 0, {0x20, 0x00}},
      {"football 6", xuan_hao_tzd_zc_hg6_2, 59, 1, {0x00, 0x11}},
      {"football 8", xuan_hao_tzd_zc_hg8_2, 56, 1, {0x20, 0x00}},
      {"football 8", xuan_hao_tzd_zc_hg8_2, 59, 2, {0x00, 0x11}},
      {"football 8", xuan_hao_tzd_zc_hg8_2, 0, 2, {0x20, 0x00}},
      {"basketball 3", xuan_hao_tzd_lc_hg3_2, 0, 1, {0x00, 0x11}},
      {"basketball 6", xuan_hao_tzd_lc_hg6_2, 56, 2, {0x00, 0x11}},
      {"basketball 8", xuan_hao_tzd_lc_hg8_2, 0, 0, {0x00, 0x11}},
  };
  // Worked rows for football 3: a0 56 with a2 1 gives 08 00, and a0 59 with a2 1 also gives 08 00,
  // so slip mode 1 wins over the game code there. a0 59 with a2 0 gives 00 11; a0 56 with a2 0 or
  // -1 gives 00 00. Football 6 and 8 give 20 00 for every code but 59, whatever a2 is.
  for (const auto& c : cases) {
    EXPECT_EQ(
        slips::match::play_mode_slot(c.layout, {.a0 = c.a0, .a2 = c.a2, .a5 = "", .a12 = "01"}),
        c.mode)
        << c.slip << " a0 " << c.a0 << " a2 " << c.a2;
  }
  // No match and no multiple: the header alone.
  EXPECT_EQ(packet_of(xuan_hao_tzd_zc_hg3_2, {.a0 = 56, .a2 = 0, .a4 = 0, .a5 = "", .a12 = "01"}),
            expected_packet(0x3C, {{1, 0x55, 0xFF}, {2, 0x08, 0x00}}, 0x5C));
  // The basketball slip puts 00 11 in column 3 even with a0 0 and a2 1.
  EXPECT_EQ(packet_of(xuan_hao_tzd_lc_hg8_2, {.a0 = 0, .a2 = 1, .a4 = 0, .a5 = "", .a12 = "01"}),
            expected_packet(0x4C, {{1, 0x55, 0x11}, {2, 0x06, 0x00}, {3, 0x00, 0x11}}, 0x7D));
}

// One match on Sunday (no weekday mark) no. 0 (no number mark), multiple 0 and no parlay mark: the
// packet holds the header and the option cells the selection marks in band 1, each in the
// columns of the match's play only.
TEST(MixedSlips, EachPlayMarksOnlyItsOwnRange) {
  // Rows with no options show plays whose cells this layout lacks, and play codes that are not an
  // exact match: "051" marks nothing where "51" marks column 11. Checksums move with the marked
  // bytes; on football 3 with a0 59, no mark gives 0x6D and a single 0x04 gives 0x71.
  const struct {
    const MatchSlipLayout& layout;
    std::int16_t a0;
    std::string play;  // the match's play, where it names its own
    std::string selection;
    std::vector<SlotAt> options;
    std::uint8_t checksum;
  } cases[] = {
      {xuan_hao_tzd_zc_hg3_2, 59, "51", "3", {{11, 0x01, 0}}, 0x6E},
      {xuan_hao_tzd_zc_hg3_2, 59, "56", "3", {{12, 0x01, 0}}, 0x6E},
      {xuan_hao_tzd_zc_hg3_2, 59, "52", "10", {{13, 0x01, 0}}, 0x6E},
      {xuan_hao_tzd_zc_hg3_2, 59, "54", "10", {{22, 0x04, 0}}, 0x71},
      {xuan_hao_tzd_zc_hg3_2, 59, "53", "3", {{24, 0x08, 0}}, 0x75},
      {xuan_hao_tzd_zc_hg3_2, 59, "52", "1001", {{13, 0x09, 0}, {18, 0x02, 0}}, 0x78},
      {xuan_hao_tzd_zc_hg3_2, 59, "53", "01234567", {{24, 0x0F, 0}, {25, 0x0F, 0}}, 0x8B},
      {xuan_hao_tzd_zc_hg3_2, 59, "51", "-1", {{11, 0x0A, 0}}, 0x77},
      {xuan_hao_tzd_zc_hg3_2, 59, "54", "-1", {{21, 0x08, 0}, {22, 0x08, 0}, {23, 0x08, 0}}, 0x85},
      {xuan_hao_tzd_zc_hg3_2, 59, "55", "3", {}, 0x6D},
      {xuan_hao_tzd_zc_hg3_2, 59, "051", "3", {}, 0x6D},
      {xuan_hao_tzd_zc_hg3_2, 59, "", "3", {}, 0x6D},
      {xuan_hao_tzd_zc_hg3_2, 52, "", "10", {{13, 0x01, 0}}, 0x7D},
      {xuan_hao_tzd_zc_hg3_2, 51, "", "310", {{11, 0x07, 0}}, 0x83},
      {xuan_hao_tzd_zc_hg3_2, 54, "", "33", {{21, 0x01, 0}}, 0x7D},
      {xuan_hao_tzd_zc_hg3_2, 50, "", "310", {}, 0x7C},
      {xuan_hao_tzd_zc_hg6_2, 59, "53", "07", {{13, 0x01, 0}, {14, 0x08, 0}}, 0x77},
      {xuan_hao_tzd_zc_hg6_2, 59, "56", "10", {{12, 0x06, 0}}, 0x74},
      {xuan_hao_tzd_zc_hg6_2, 59, "52", "10", {}, 0x6E},
      {xuan_hao_tzd_zc_hg6_2, 59, "54", "10", {}, 0x6E},
      {xuan_hao_tzd_zc_hg6_2, 53, "", "3", {{13, 0x08, 0}}, 0x85},
      {xuan_hao_tzd_zc_hg8_2, 59, "51", "1", {{11, 0x02, 0}}, 0x03},
      {xuan_hao_tzd_zc_hg8_2, 59, "56", "0", {{12, 0x04, 0}}, 0x05},
      {xuan_hao_tzd_zc_hg8_2, 59, "53", "3", {}, 0x01},
      {xuan_hao_tzd_zc_hg8_2, 56, "", "31", {{12, 0x03, 0}}, 0x13},
      {xuan_hao_tzd_zc_hg8_2, 51, "", "31", {{11, 0x03, 0}}, 0x13},
      {xuan_hao_tzd_lc_hg3_2, 0, "64", "1", {{11, 0x01, 0}}, 0x26},
      {xuan_hao_tzd_lc_hg3_2, 0, "64", "2", {{11, 0x02, 0}}, 0x27},
      {xuan_hao_tzd_lc_hg3_2, 0, "61", "1", {{12, 0x02, 0}}, 0x27},
      {xuan_hao_tzd_lc_hg3_2, 0, "62", "1", {{17, 0x02, 0}}, 0x27},
      {xuan_hao_tzd_lc_hg3_2, 0, "63", "1", {}, 0x25},
      {xuan_hao_tzd_lc_hg3_2, 0, "63", "11", {{14, 0x01, 0}}, 0x26},
      {xuan_hao_tzd_lc_hg3_2, 0, "63", "-1", {{13, 0x0F, 0}}, 0x34},
      {xuan_hao_tzd_lc_hg3_2, 0, "64", "-1", {{11, 0x0D, 0}}, 0x32},
      {xuan_hao_tzd_lc_hg3_2, 0, "65", "12", {}, 0x25},
      {xuan_hao_tzd_lc_hg3_2, 0, "064", "1", {}, 0x25},
      {xuan_hao_tzd_lc_hg6_2, 0, "64", "2", {{11, 0x02, 0}}, 0x5B},
      {xuan_hao_tzd_lc_hg6_2, 0, "61", "2", {{12, 0x01, 0}}, 0x5A},
      {xuan_hao_tzd_lc_hg6_2, 0, "62", "12", {{13, 0x03, 0}}, 0x5C},
      {xuan_hao_tzd_lc_hg6_2, 0, "62", "-1", {{13, 0x0E, 0}}, 0x67},
      {xuan_hao_tzd_lc_hg6_2, 0, "63", "11", {}, 0x59},
      {xuan_hao_tzd_lc_hg8_2, 0, "64", "1", {{11, 0x01, 0}}, 0x7E},
      {xuan_hao_tzd_lc_hg8_2, 0, "61", "21", {{12, 0x03, 0}}, 0x80},
      {xuan_hao_tzd_lc_hg8_2, 0, "62", "2", {{13, 0x01, 0}}, 0x7E},
      {xuan_hao_tzd_lc_hg8_2, 0, "63", "11", {}, 0x7D},
  };
  // Each case is one match on the football or basketball slip with weekday 0, number 0 and
  // multiple 0.
  for (const auto& c : cases) {
    // Only code 59 and the basketball slips (a0 0) put a play field before each match; other codes
    // give one play for the slip.
    const bool own = c.a0 == 59 || c.a0 == 0;
    // Example: a0 59, play "51", selection "3" gives "51|0|0|3", marking column 11 with 01. a0 52
    // with "10" gives "0|0|10", marking column 13 with 01 under one_play.
    const std::string a5 = (own ? c.play + "|" : "") + "0|0|" + c.selection;
    EXPECT_EQ(packet_of(c.layout, {.a0 = c.a0, .a3 = 0, .a4 = 1, .a5 = a5, .a12 = "01"}),
              expected(c.layout, own ? own_plays : one_play, c.options, c.checksum))
        << "a0 " << c.a0 << " play \"" << c.play << "\" selection \"" << c.selection << "\"";
  }
}

// A match whose play has no cells on the slip reads no selection, so its list may end after its
// match number; a play with cells needs its selection.
TEST(MixedSlips, APlayWithoutARangeReadsNoSelection) {
  // A play without cells on the layout takes three fields per match, so "52|1|1" is complete on
  // football 6, while "53|1|1" lacks the selection 53 needs for its cells there.
  const struct {
    const MatchSlipLayout& layout;
    std::int16_t a0;
    std::string a5;
    std::optional<Bytes> packet;  // none: the list is a field short
  } cases[] = {
      {xuan_hao_tzd_zc_hg6_2, 59, "52|1|1",
       expected(xuan_hao_tzd_zc_hg6_2, own_plays, {{5, 0x01, 0}, {7, 0x01, 0}}, 0x70)},
      {xuan_hao_tzd_zc_hg6_2, 59, "54|1|1",
       expected(xuan_hao_tzd_zc_hg6_2, own_plays, {{5, 0x01, 0}, {7, 0x01, 0}}, 0x70)},
      {xuan_hao_tzd_zc_hg6_2, 59, "53|1|1", std::nullopt},
      {xuan_hao_tzd_zc_hg3_2, 50, "1|1",
       expected(xuan_hao_tzd_zc_hg3_2, one_play, {{5, 0x01, 0}, {7, 0x01, 0}}, 0x7E)},
      {xuan_hao_tzd_zc_hg3_2, 56, "1|1", std::nullopt},
      {xuan_hao_tzd_lc_hg3_2, 0, "65|1|1",
       expected(xuan_hao_tzd_lc_hg3_2, own_plays, {{5, 0x01, 0}, {7, 0x01, 0}}, 0x27)},
      {xuan_hao_tzd_lc_hg8_2, 0, "63|1|1",
       expected(xuan_hao_tzd_lc_hg8_2, own_plays, {{5, 0x01, 0}, {7, 0x01, 0}}, 0x7F)},
      {xuan_hao_tzd_lc_hg8_2, 0, "64|1|1", std::nullopt},
  };
  // Weekday 1 marks column 5 and match number 1 marks column 7 with 01 in each successful case.
  for (const auto& c : cases) {
    const MatchSlip slip{.a0 = c.a0, .a3 = 0, .a4 = 1, .a5 = c.a5, .a12 = "01"};
    // An absent packet means the list is one field short, and the build must fail with
    // invalid_call.
    if (!c.packet) {
      EXPECT_EQ(error_building(c.layout, slip), ErrorKind::invalid_call) << c.a5;
      continue;
    }
    EXPECT_EQ(packet_of(c.layout, slip), *c.packet) << c.a5;
  }
}

TEST(MixedSlips, MorePacketsByteForByte) {
  // Each row pairs a full MatchSlip with its exact packet. a4 of 0 or below reads no match at all,
  // so only the header and the multiple cell appear.
  const struct {
    const char* name;
    const MatchSlipLayout& layout;
    MatchSlip slip;
    Bytes packet;
  } cases[] = {
      // Matches 1 to 3 in their bands; the fourth is read and marks nothing, and four matches have
      // no parlay cell on this slip.
      {"basketball, four matches on the slip for three",
       xuan_hao_tzd_lc_hg3_2,
       {.a3 = 0, .a4 = 4, .a5 = "64|1|1|1|61|2|2|2|62|3|3|1|64|4|4|1", .a12 = "05"},
       expected(xuan_hao_tzd_lc_hg3_2, own_plays,
                {{5, 0x21, 0x44}, {7, 0x21, 0x33}, {11, 0x01, 0}, {12, 0x10, 0}, {17, 0x00, 0x22}},
                0x11)},
      {"no match: the header and the multiple",
       xuan_hao_tzd_zc_hg6_2,
       {.a0 = 56, .a3 = 1, .a4 = 0, .a5 = "", .a12 = "x"},
       expected(xuan_hao_tzd_zc_hg6_2, one_play, {{27, 0x00, 0x11}}, 0x8E)},
      {"a negative count: the header and the multiple",
       xuan_hao_tzd_lc_hg6_2,
       {.a3 = 1, .a4 = -2, .a5 = "64|1|1|1", .a12 = "x"},
       expected(xuan_hao_tzd_lc_hg6_2, own_plays, {{25, 0x00, 0x11}}, 0x6A)},
      {"weekday \"01\" marks nothing, match number \"012\" is 12",
       xuan_hao_tzd_lc_hg6_2,
       {.a3 = 0, .a4 = 1, .a5 = "64|01|012|", .a12 = "01"},
       expected(xuan_hao_tzd_lc_hg6_2, own_plays, {{7, 0x02, 0}, {8, 0x01, 0}}, 0x5C)},
      {"weekday \" 1\" marks nothing",
       xuan_hao_tzd_zc_hg8_2,
       {.a0 = 59, .a3 = 0, .a4 = 1, .a5 = "51| 1|0|3", .a12 = "01"},
       expected(xuan_hao_tzd_zc_hg8_2, own_plays, {{11, 0x01, 0}}, 0x02)},
      {"fields after the last match are ignored",
       xuan_hao_tzd_zc_hg8_2,
       {.a0 = 59, .a3 = 0, .a4 = 1, .a5 = "51| 1|0|3|x|y", .a12 = "01"},
       expected(xuan_hao_tzd_zc_hg8_2, own_plays, {{11, 0x01, 0}}, 0x02)},
  };
  // The row name labels any mismatch.
  for (const auto& c : cases) {
    EXPECT_EQ(packet_of(c.layout, c.slip), c.packet) << c.name;
  }
}

// The multiples 99 (50, 40, 9) and 88 (50, 30, 8) in the parlay group at the end of each slip.
TEST(MixedSlips, MultipleCellsOfEachSlip) {
  // Each layout with a game code whose slot expected() can predict, and the checksums for
  // multiples 99 and 88 in that order.
  const struct {
    const MatchSlipLayout& layout;
    std::int16_t a0;
    int p1;  // slip column of the first parlay column
    std::uint8_t checksums[2];
  } cases[] = {
      {xuan_hao_tzd_zc_hg3_2, 56, 27, {0xC0, 0xAE}}, {xuan_hao_tzd_zc_hg6_2, 59, 27, {0xB2, 0xA0}},
      {xuan_hao_tzd_zc_hg8_2, 59, 32, {0x45, 0x33}}, {xuan_hao_tzd_lc_hg3_2, 0, 19, {0x69, 0x57}},
      {xuan_hao_tzd_lc_hg6_2, 0, 25, {0x9D, 0x8B}},  {xuan_hao_tzd_lc_hg8_2, 0, 35, {0xC1, 0xAF}},
  };
  // The second bytes written into the four parlay columns starting at p1, for each multiple.
  const struct {
    std::int16_t a3;
    std::uint8_t seconds[4];  // second bytes of the four parlay columns
  } multiples[] = {
      {99, {0x00, 0x00, 0x11, 0x33}},
      {88, {0x00, 0x88, 0x88, 0x22}},
  };
  // Each layout is built with both multiples and no match.
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < std::size(multiples); ++i) {
      std::vector<SlotAt> slots;
      // Zero bytes are left out because expected_packet already fills unlisted columns with 00 00.
      // Example: 99 on football 3 (p1 27) gives {29,00,11} and {30,00,33}.
      for (int column = 0; column < 4; ++column) {
        if (multiples[i].seconds[column] != 0)
          slots.push_back({c.p1 + column, 0x00, multiples[i].seconds[column]});
      }
      // Only football 3 uses a0 56 here, the one row under one_play; the others are 59 or
      // basketball.
      EXPECT_EQ(
          packet_of(c.layout, {.a0 = c.a0, .a3 = multiples[i].a3, .a4 = 0, .a5 = "", .a12 = "01"}),
          expected(c.layout, c.a0 == 56 ? one_play : own_plays, slots, c.checksums[i]))
          << "slip column " << c.p1 << " multiple " << multiples[i].a3;
    }
  }
}

TEST(MixedSlips, FieldAndConversionErrors) {
  // Short lists raise invalid_call, non-numeric fields type_mismatch, and values beyond range
  // overflow. Match number 1000 and multiple 100 overflow even though 99 is accepted by
  // MultipleCellsOfEachSlip.
  const struct {
    const char* name;
    const MatchSlipLayout& layout;
    MatchSlip slip;
    ErrorKind error;
  } cases[] = {
      {"no match list",
       xuan_hao_tzd_zc_hg3_2,
       {.a0 = 56, .a4 = 1, .a5 = "", .a12 = "01"},
       ErrorKind::invalid_call},
      {"a match of its play alone",
       xuan_hao_tzd_lc_hg3_2,
       {.a4 = 2, .a5 = "64|1|1|1|62", .a12 = "01"},
       ErrorKind::invalid_call},
      {"a match without its weekday",
       xuan_hao_tzd_zc_hg8_2,
       {.a0 = 59, .a4 = 1, .a5 = "51", .a12 = "01"},
       ErrorKind::invalid_call},
      {"the fourth match's selection missing on the slip for three",
       xuan_hao_tzd_lc_hg3_2,
       {.a4 = 4, .a5 = "64|1|1|1|61|2|2|2|62|3|3|1|64|4|4", .a12 = "01"},
       ErrorKind::invalid_call},
      {"a letter in the match number",
       xuan_hao_tzd_lc_hg6_2,
       {.a4 = 1, .a5 = "64|1|12a|1", .a12 = "01"},
       ErrorKind::type_mismatch},
      {"the fourth match number is no number on the slip for three",
       xuan_hao_tzd_zc_hg3_2,
       {.a0 = 56, .a4 = 4, .a5 = "1|1|3|2|2|3|3|3|3|4|x|3", .a12 = "01"},
       ErrorKind::type_mismatch},
      {"match number 1000",
       xuan_hao_tzd_zc_hg8_2,
       {.a0 = 56, .a4 = 1, .a5 = "1|1000|3", .a12 = "01"},
       ErrorKind::overflow},
      {"match number beyond 16 bits",
       xuan_hao_tzd_lc_hg8_2,
       {.a4 = 1, .a5 = "64|1|40000|1", .a12 = "01"},
       ErrorKind::overflow},
      {"multiple 100",
       xuan_hao_tzd_zc_hg3_2,
       {.a0 = 56, .a3 = 100, .a4 = 0, .a5 = "", .a12 = "01"},
       ErrorKind::overflow},
      {"multiple 120",
       xuan_hao_tzd_lc_hg6_2,
       {.a3 = 120, .a4 = 0, .a5 = "", .a12 = "01"},
       ErrorKind::overflow},
  };
  // Each case must raise exactly its kind; no packet is checked.
  for (const auto& c : cases) {
    EXPECT_EQ(error_building(c.layout, c.slip), c.error) << c.name;
  }
}

// Every parlay code for the match counts of each slip, with matches that mark nothing but the
// parlay: the football slips read one play for the whole slip (20 00), the basketball slips a play
// per match that has no cells.
TEST(MixedSlips, ParlayLandsOnlyOnItsOwnCountsCells) {
  // Header columns besides column 1 for each layout: the size code in column 2 and the slip's
  // play-mode slot in column 3.
  const std::vector<SlotAt> zc3{{2, 0x08, 0}, {3, 0x20, 0}};
  const std::vector<SlotAt> zc6{{2, 0x09, 0}, {3, 0x20, 0}};
  const std::vector<SlotAt> zc8{{2, 0x0A, 0}, {3, 0x20, 0}};
  const std::vector<SlotAt> lc3{{2, 0x04, 0}, {3, 0x00, 0x11}};
  const std::vector<SlotAt> lc6{{2, 0x05, 0}, {3, 0x00, 0x11}};
  const std::vector<SlotAt> lc8{{2, 0x06, 0}, {3, 0x00, 0x11}};
  // The per-match list for the basketball slips, naming play 99, which the test's comment counts
  // as a play with no cells.
  const std::string own_play = "99|0|0|x";
  // Each row gives a layout with its length and identity pair, a match count, and the parlay codes
  // tried: none(checksum) for no parlay mark, mark(column, byte, checksum) for one mark, or
  // refused. Example: six matches on football 6 give code "09" at column 29 as 0x80 and "10" at
  // column 30 as 0x01. Codes outside a count's range, such as "05" for three matches, are refused.
  const ParlayLandings cases[] = {
      {xuan_hao_tzd_zc_hg3_2,
       0x3C,
       {0x55, 0xFF},
       1,
       {{"01", none(0x7C)}, {"x", none(0x7C)}},
       "0|0|",
       zc3},
      {xuan_hao_tzd_zc_hg3_2,
       0x3C,
       {0x55, 0xFF},
       2,
       {{"00", mark(27, 0x01, 0x7D)}, {"11", mark(27, 0x01, 0x7D)}, {"x", mark(27, 0x01, 0x7D)}},
       "0|0|",
       zc3},
      {xuan_hao_tzd_zc_hg3_2,
       0x3C,
       {0x55, 0xFF},
       3,
       {{"00", none(0x7C)},
        {"01", refused},
        {"02", mark(27, 0x02, 0x7E)},
        {"03", mark(27, 0x04, 0x80)},
        {"04", mark(27, 0x08, 0x84)},
        {"05", refused},
        {"08", refused},
        {"09", refused},
        {"11", refused},
        {"13", refused},
        {"-1", refused},
        {"x", refused}},
       "0|0|",
       zc3},
      {xuan_hao_tzd_zc_hg6_2,
       0x3C,
       {0x55, 0xFF},
       4,
       {{"00", refused},
        {"01", none(0x7D)},
        {"02", mark(27, 0x01, 0x7E)},
        {"06", mark(27, 0x10, 0x8D)},
        {"07", refused},
        {"10", refused},
        {"x", refused}},
       "0|0|",
       zc6},
      {xuan_hao_tzd_zc_hg6_2,
       0x3C,
       {0x55, 0xFF},
       5,
       {{"02", mark(28, 0x01, 0x7E)}, {"08", mark(28, 0x40, 0xBD)}, {"09", refused}},
       "0|0|",
       zc6},
      {xuan_hao_tzd_zc_hg6_2,
       0x3C,
       {0x55, 0xFF},
       6,
       {{"00", refused},
        {"09", mark(29, 0x80, 0xFD)},
        {"10", mark(30, 0x01, 0x7E)},
        {"11", mark(30, 0x02, 0x7F)},
        {"12", refused}},
       "0|0|",
       zc6},
      {xuan_hao_tzd_zc_hg8_2,
       0x46,
       {0xD5, 0x11},
       7,
       {{"01", none(0x10)},
        {"02", mark(32, 0x01, 0x11)},
        {"07", mark(32, 0x20, 0x30)},
        {"08", refused}},
       "0|0|",
       zc8},
      {xuan_hao_tzd_zc_hg8_2,
       0x46,
       {0xD5, 0x11},
       8,
       {{"00", refused}, {"08", mark(33, 0x40, 0x50)}, {"09", refused}},
       "0|0|",
       zc8},
      {xuan_hao_tzd_lc_hg3_2, 0x2C, {0x55, 0xBB}, 2, {{"x", mark(19, 0x01, 0x26)}}, own_play, lc3},
      {xuan_hao_tzd_lc_hg3_2,
       0x2C,
       {0x55, 0xBB},
       3,
       {{"00", none(0x25)}, {"01", refused}, {"04", mark(19, 0x08, 0x2D)}, {"05", refused}},
       own_play,
       lc3},
      {xuan_hao_tzd_lc_hg6_2,
       0x38,
       {0x55, 0xEE},
       4,
       {{"06", mark(25, 0x10, 0x69)}, {"07", refused}},
       own_play,
       lc6},
      {xuan_hao_tzd_lc_hg6_2, 0x38, {0x55, 0xEE}, 5, {{"08", mark(26, 0x40, 0x99)}}, own_play, lc6},
      {xuan_hao_tzd_lc_hg6_2,
       0x38,
       {0x55, 0xEE},
       6,
       {{"00", refused}, {"09", mark(27, 0x80, 0xD9)}, {"11", mark(28, 0x02, 0x5B)}},
       own_play,
       lc6},
      {xuan_hao_tzd_lc_hg8_2,
       0x4C,
       {0x55, 0x11},
       7,
       {{"01", none(0x7D)}, {"07", mark(35, 0x20, 0x9D)}, {"08", refused}},
       own_play,
       lc8},
      {xuan_hao_tzd_lc_hg8_2, 0x4C, {0x55, 0x11}, 8, {{"08", mark(36, 0x40, 0xBD)}}, own_play, lc8},
  };
  expect_parlay_landings(cases);
}

TEST(MixedSlips, BuilderSendsItsPacketOrNothing) {
  // A full rig with open ports, so builders send through the reader wired to MSComm2.
  Rig rig;
  rig.open_ports();
  link::ReplyState reply;
  const link::SlipReader reader(rig.control.form1().MSComm2, reply, rig.message_box);
  const MatchSlipExample slip = mixed_slips()[8];
  MatchSlip bet = builder_args(slip);
  // The reply flag is set beforehand so the test can see the builder clear it when it sends.
  reply.reply_received = true;
  // Builders are called with the reader rather than just returning bytes, so this path sends the
  // packet.
  slip.builder(reader, bet);
  EXPECT_EQ(rig.reader.packets(), std::vector<Bytes>{slip.packet});
  EXPECT_FALSE(reply.reply_received);

  reply.reply_received = true;
  // "05" is not accepted for this example's match count, so the builder must neither send nor
  // touch the flag.
  bet.a12 = "05";
  slip.builder(reader, bet);
  // Still one packet: the count includes the one sent by the first call.
  EXPECT_EQ(rig.reader.packets().size(), 1u) << "a parlay code of another count sends nothing";
  EXPECT_TRUE(reply.reply_received) << "and leaves the reply state alone";
}

TEST(MixedSlipRoutes, EachCodeAndCountChoosesItsLayout) {
  const struct {
    std::int16_t a1;
    std::vector<std::int16_t> a4;
    const MatchSlipLayout* layout;
    std::int16_t slip_mode;
  } cases[] = {
      {16, {1}, &xuan_hao_tzd_zc_hg3_2, 1},       {16, {2, 3}, &xuan_hao_tzd_zc_hg3_2, 2},
      {16, {4, 5, 6}, &xuan_hao_tzd_zc_hg6_2, 2}, {16, {7, 8}, &xuan_hao_tzd_zc_hg8_2, 2},
      {19, {2, 3}, &xuan_hao_tzd_zc_hg3_2, 2},    {19, {4, 5, 6}, &xuan_hao_tzd_zc_hg6_2, 2},
      {19, {7, 8}, &xuan_hao_tzd_zc_hg8_2, 2},    {29, {2, 3}, &xuan_hao_tzd_lc_hg3_2, 2},
      {29, {4, 5, 6}, &xuan_hao_tzd_lc_hg6_2, 2}, {29, {7, 8}, &xuan_hao_tzd_lc_hg8_2, 2},
  };
  for (const auto& c : cases) {
    for (std::int16_t a4 : c.a4) {
      // Returns null when no layout serves the code and count; the layout is compared by address.
      const slips::MatchRoute* route = slips::find_match_route(c.a1, a4);
      ASSERT_NE(route, nullptr) << c.a1 << " with " << a4;
      EXPECT_EQ(route->layout, c.layout) << c.a1 << " with " << a4;
      EXPECT_EQ(route->slip_mode, c.slip_mode) << c.a1 << " with " << a4;
    }
  }
  // Counts 0, -1 and 9 have no route for any of the three codes.
  for (std::int16_t a1 : std::vector<std::int16_t>{16, 19, 29}) {
    for (std::int16_t a4 : std::vector<std::int16_t>{0, -1, 9}) {
      EXPECT_EQ(slips::find_match_route(a1, a4), nullptr) << a1 << " with " << a4;
    }
  }
  // A single match has a route only for code 16 (slip mode 1); codes 19 and 29 need at least two
  // matches.
  EXPECT_EQ(slips::find_match_route(19, 1), nullptr);
  EXPECT_EQ(slips::find_match_route(29, 1), nullptr);
}

TEST(MixedSlipRequests, EverySlipIsSentAcceptedAndConfirmed) {
  expect_sent_accepted_and_confirmed(mixed_slips());
}

// The packet's length and its bytes 4 to 9 (identity pair, size code, play-mode slot) for every
// game code and match count that reaches a mixed slip.
TEST(MixedSlipRequests, PlayModeSlotForEachCodeAndMatchCount) {
  // Each row gives a game code, the match counts to try, one match repeated for each count, the
  // whole packet size, and the expected bytes 4 to 9.
  const struct {
    std::string a1;
    std::vector<int> a4;
    std::string match;
    std::size_t size;
    Bytes opening;
  } cases[] = {
      {"16", {1}, "1|1|3", 65, hex("55 FF 08 00 08 00")},
      {"16", {2, 3}, "1|1|3", 65, hex("55 FF 08 00 20 00")},
      {"16", {4, 5, 6}, "1|1|3", 65, hex("55 FF 09 00 20 00")},
      {"16", {7, 8}, "1|1|3", 75, hex("D5 11 0A 00 20 00")},
      {"19", {2, 3}, "51|1|1|3", 65, hex("55 FF 08 00 00 11")},
      {"19", {4, 5, 6}, "56|1|1|3", 65, hex("55 FF 09 00 00 11")},
      {"19", {7, 8}, "51|1|1|3", 75, hex("D5 11 0A 00 00 11")},
      {"29", {2, 3}, "64|1|1|1", 49, hex("55 BB 04 00 00 11")},
      {"29", {4, 5, 6}, "61|1|1|1", 61, hex("55 EE 05 00 00 11")},
      {"29", {7, 8}, "62|1|1|1", 81, hex("55 11 06 00 00 11")},
  };
  for (const auto& c : cases) {
    for (int a4 : c.a4) {
      const std::string name = c.a1 + " with " + std::to_string(a4);
      // A fresh rig per request, so packets() holds only this request's packet.
      SlipRig rig(prompt_reader());
      // One match is sent with parlay type "01", n matches with "<n>x1".
      const SlipRequest request{.a1 = c.a1,
                                .a4 = std::to_string(a4),
                                .a2 = a4 == 1 ? "01" : std::to_string(a4) + "x1",
                                .a5 = repeated(c.match, a4)};
      // The call must report 1 and send exactly one packet before its bytes are examined.
      EXPECT_EQ(rig.call_slip("tkw_hao_2dai", request), 1) << name;
      ASSERT_EQ(rig.reader.packets().size(), 1u) << name;
      const Bytes packet = rig.reader.packets()[0];
      ASSERT_EQ(packet.size(), c.size) << name;
      // Six bytes: identity pair, size code and 00, then the play-mode slot. Code 16 with one
      // match gives 08 00 in the slot; with more matches 20 00.
      EXPECT_EQ(Bytes(packet.begin() + 4, packet.begin() + 10), c.opening) << name;
    }
  }
}

// Three examples are each rejected once and then accepted and completed.
TEST(MixedSlipRequests, RejectedSlipIsSentAgainTheSame) {
  for (const MatchSlipExample& slip : {mixed_slips()[0], mixed_slips()[6], mixed_slips()[12]}) {
    SlipRig rig;
    // Packet 0 is answered by a rejection after 50; packet 1 by an acceptance after 50 and
    // completion after 250, in the units SlipRig::answer takes.
    rig.reader.answer(0, {{50, rejected()}});
    rig.reader.answer(1, {{50, accepted()}, {250, completed()}});
    EXPECT_EQ(rig.call_slip("tkw_hao_2dai", match_request(slip)), 1) << slip.name;
    // The resent packet must be identical to the first.
    EXPECT_EQ(rig.reader.packets(), (std::vector<Bytes>{slip.packet, slip.packet})) << slip.name;
    // Exactly one Enter key press is expected over the whole exchange.
    EXPECT_EQ(rig.keypad.keys(), std::vector<std::string>{"Enter"}) << slip.name;
  }
}

TEST(MixedSlipRequests, ASlipNotBuiltIsNotSentAndTimesOut) {
  // Each request either has no route (19 or 29 with one match, nine matches), has a parlay type
  // its count does not accept, or has a field that fails conversion or range. In every case
  // nothing may be sent and the call must time out.
  const RefusedRequest cases[] = {
      {"a play per match for one match", {.a1 = "19", .a4 = "1", .a2 = "01", .a5 = "51|1|1|3"}},
      {"basketball for one match", {.a1 = "29", .a4 = "1", .a2 = "01", .a5 = "64|1|1|1"}},
      {"one play for nine matches",
       {.a1 = "16", .a4 = "9", .a2 = "01", .a5 = repeated("1|1|3", 9)}},
      {"8x247 for seven matches",
       {.a1 = "19", .a4 = "7", .a2 = "8x247", .a5 = repeated("51|1|1|3", 7)}},
      {"4x11 for three matches", {.a1 = "16", .a4 = "3", .a2 = "4x11", .a5 = repeated("1|1|3", 3)}},
      {"a single match's parlay type for three matches",
       {.a1 = "29", .a4 = "3", .a2 = "01", .a5 = repeated("64|1|1|1", 3)}},
      {"an unknown parlay type for four matches",
       {.a1 = "29", .a4 = "4", .a2 = "4x2", .a5 = repeated("64|1|1|1", 4)}},
      {"multiple 100", {.a1 = "16", .a3 = "100", .a4 = "1", .a2 = "01", .a5 = "1|1|3"}},
      {"match number 1000", {.a1 = "19", .a4 = "2", .a2 = "2x1", .a5 = "51|1|1000|3|51|1|1|3"}},
      {"a match number that is no number",
       {.a1 = "29", .a4 = "2", .a2 = "2x1", .a5 = "64|1|x|1|64|1|1|1"}},
      {"a selection missing", {.a1 = "19", .a4 = "2", .a2 = "2x1", .a5 = "51|1|1|3|56|2|2"}},
  };
  expect_not_sent_and_timed_out(cases);
}

}  // namespace
}  // namespace tkw::testing
