/*
 * Checks the basketball match slip layouts from three sides: packets built by match_packet against
 * packets worked out by hand, the play-code and match-count routes that pick a layout, and whole
 * requests run through a SlipRig with a fake reader and keypad. Table-driven helpers from
 * slip_testing take each row's layout, multiple, match count, match list and parlay code, then
 * build and compare the packet or compare the error kind raised. Match lists are flat, with three
 * fields per match: weekday, match number and selection.
 */
#include "slips/basketball/basketball.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "slips/dispatch.h"
#include "support/rig.h"
#include "unit/slips/basketball_packets.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using slips::Slot;
using slips::match::MatchSlipLayout;
using namespace slips::basketball;

// Each hand-worked example in basketball_packets.h is built and compared whole, checksum included.
TEST(BasketballSlips, EveryBuildersPacketByteForByte) {
  expect_examples_byte_for_byte(basketball_slips());
}

TEST(BasketballSlips, MorePacketsByteForByte) {
  // The first two rows give the same bytes. Fields past three per match and a trailing separator
  // are ignored, and a one-match slip never reads its parlay code, so "x" passes. A match count of
  // 0 or -3 reads no match and leaves only the identity pair in slot 1 and the multiple's cell in
  // slot 14.
  const PacketCase cases[] = {
      {"one match reads only its three fields and no parlay code", xuan_hao_tzd_lc_sf3_2, 1, 1,
       "1|1|2|x|y|z", "x",
       hex("AA BB CC 1C 3E 77 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 80 11 00 00 00 "
           "00 00 00 49")},
      {"a trailing field separator changes nothing", xuan_hao_tzd_lc_sf3_2, 1, 1, "1|1|2|", "01",
       hex("AA BB CC 1C 3E 77 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 80 11 00 00 00 "
           "00 00 00 49")},
      {"weekdays \"01\", \"8\" and \"\" mark no weekday", xuan_hao_tzd_lc_rfsf3_2, 1, 3,
       "01|1|2|8|2|1|| 3|21", "03",
       expected_packet(0x1C, {{1, 0x3F, 0x77}, {5, 0x21, 0x33}, {9, 0x21, 0x33}, {11, 0x04, 0x11}},
                       0x73)},
      // Matches 1 to 3 marked in their bands, the fourth read and left off, and no parlay mark.
      {"winning margin, four matches", xuan_hao_tzd_lc_sfc3_2, 1, 4, "1|1|11|2|2|12|3|3|01|4|4|02",
       "04",
       hex("AA BB CC 22 98 88 00 00 21 44 00 00 21 33 00 00 00 00 00 00 00 00 21 44 00 00 00 00 00 "
           "00 00 11 00 00 00 00 00 00 4F")},
      {"winning margin, no match: the multiple alone", xuan_hao_tzd_lc_sfc3_2, 1, 0, "", "x",
       expected_packet(0x22, {{1, 0x98, 0x88}, {14, 0x00, 0x11}}, 0x31)},
      {"winning margin, a negative count: the multiple alone", xuan_hao_tzd_lc_sfc3_2, 1, -3,
       "1|1|11", "x", expected_packet(0x22, {{1, 0x98, 0x88}, {14, 0x00, 0x11}}, 0x31)},
  };
  expect_packets(cases);
}

// Two matches of which only the first has a selection: the option slot of that selection's rows
// in band 1, beside the two-match parlay mark in row 1 of the first parlay column.
TEST(BasketballSlips, SelectionCodesOfEachPlay) {
  // Each selection text comes with the slots it should add beside the identity and parlay mark,
  // and with the packet checksum. The rows show how codes combine and are skipped: "21", "12" and
  // "2,1" all set 0x03, characters outside the play's codes are passed over ("10", "x2y"), and "3"
  // or "" add no slot.
  struct Selection {
    std::string text;
    std::vector<SlotAt> options;
    std::uint8_t checksum;
  };
  // len is the packet's length byte. parlay_slot is the slip column of the first parlay column: 11
  // for the three-match layouts and 14 for winning margin.
  const struct {
    const char* play;
    const MatchSlipLayout& layout;
    int len;
    Slot identity;
    int parlay_slot;
    std::vector<Selection> selections;
  } cases[] = {
      {"win/lose",
       xuan_hao_tzd_lc_sf3_2,
       0x1C,
       {0x3E, 0x77},
       11,
       {{"2", {{9, 0x01, 0}}, 0xB7},
        {"1", {{9, 0x02, 0}}, 0xB8},
        {"21", {{9, 0x03, 0}}, 0xB9},
        {"12", {{9, 0x03, 0}}, 0xB9},
        {"2,1", {{9, 0x03, 0}}, 0xB9},
        {"10", {{9, 0x02, 0}}, 0xB8},
        {"x2y", {{9, 0x01, 0}}, 0xB7},
        {"3", {}, 0xB6},
        {"", {}, 0xB6}}},
      {"handicap win/lose",
       xuan_hao_tzd_lc_rfsf3_2,
       0x1C,
       {0x3F, 0x77},
       11,
       {{"2", {{9, 0x01, 0}}, 0xB8}, {"1", {{9, 0x02, 0}}, 0xB9}, {"3", {}, 0xB7}}},
      {"over/under",
       xuan_hao_tzd_lc_dxf3_2,
       0x1C,
       {0x33, 0x77},
       11,
       {{"1", {{9, 0x01, 0}}, 0xAC},
        {"2", {{9, 0x02, 0}}, 0xAD},
        {"21", {{9, 0x03, 0}}, 0xAE},
        {"3", {}, 0xAB}}},
      {"winning margin",
       xuan_hao_tzd_lc_sfc3_2,
       0x22,
       {0x98, 0x88},
       14,
       {{"11", {{10, 0x01, 0}}, 0x22},
        {"12", {{10, 0x02, 0}}, 0x23},
        {"01", {{10, 0x04, 0}}, 0x25},
        {"02", {{10, 0x08, 0}}, 0x29},
        {"13", {{11, 0x01, 0}}, 0x22},
        {"14", {{11, 0x02, 0}}, 0x23},
        {"03", {{11, 0x04, 0}}, 0x25},
        {"04", {{11, 0x08, 0}}, 0x29},
        {"15", {{12, 0x01, 0}}, 0x22},
        {"16", {{12, 0x02, 0}}, 0x23},
        {"05", {{12, 0x04, 0}}, 0x25},
        {"06", {{12, 0x08, 0}}, 0x29},
        {"1602", {{10, 0x08, 0}, {12, 0x02, 0}}, 0x2B},
        {"0112", {{10, 0x07, 0}}, 0x28},
        {"11 01", {{10, 0x05, 0}}, 0x26},
        {"11,12,13,14,15,16,01,02,03,04,05,06",
         {{10, 0x0F, 0}, {11, 0x0F, 0}, {12, 0x0F, 0}},
         0x4E},
        {"2", {}, 0x21},
        {"10", {}, 0x21},
        {"", {}, 0x21}}},
  };
  // The winning-margin rows spread twelve codes over slots 10 to 12, four bits each. They fit a
  // reading of every pair of adjacent characters as a code: "0112" gives 01, 11 and 12, so
  // 0x04|0x01|0x02 = 0x07 in slot 10. Each checksum exceeds the empty selection's by the option
  // bytes, e.g. 0x21 + 0x08 + 0x02 = 0x2B for "1602".
  for (const auto& c : cases) {
    for (const Selection& selection : c.selections) {
      // The selection goes into the first of two matches, with weekday, number and multiple all 0
      // and the second match empty. So only the identity, the two-match mark 0x01 and the
      // selection's own slots are expected.
      std::vector<SlotAt> slots{{1, c.identity[0], c.identity[1]}, {c.parlay_slot, 0x01, 0}};
      slots.insert(slots.end(), selection.options.begin(), selection.options.end());
      EXPECT_EQ(match_packet(c.layout, 0, 2, "0|0|" + selection.text + "|0|0|"),
                expected_packet(c.len, slots, selection.checksum))
          << c.play << " \"" << selection.text << "\"";
    }
  }
}

// The multiples 99 (50, 40, 9), 88 (50, 30, 8), 44 (40, 4) and 11 (10, 1) together reach every
// multiple cell of the parlay group, whose columns stand at the end of each slip.
TEST(BasketballSlips, MultipleCellsOfEachSize) {
  // a4 is the match count of each list. two_match_mark is the first byte expected in the first
  // parlay column: 0x01 only where a4 is 2, the count that marks 0x01 in the parlay table below.
  const struct {
    const char* slip;
    const MatchSlipLayout& layout;
    int len;
    Slot identity;
    std::int16_t a4;
    int p1;  // slip column of the first parlay column
    std::uint8_t two_match_mark;
    std::uint8_t checksums[4];
  } cases[] = {
      {"three matches",
       xuan_hao_tzd_lc_sf3_2,
       0x1C,
       {0x3E, 0x77},
       2,
       11,
       0x01,
       {0xFA, 0xE8, 0x4F, 0xE9}},
      {"six matches",
       xuan_hao_tzd_lc_rfsf6_2,
       0x2C,
       {0x3D, 0xBB},
       4,
       19,
       0x00,
       {0x3C, 0x2A, 0x91, 0x2B}},
      {"eight matches",
       xuan_hao_tzd_lc_dxf8_2,
       0x3C,
       {0x53, 0xFF},
       7,
       27,
       0x00,
       {0x96, 0x84, 0xEB, 0x85}},
      {"winning margin",
       xuan_hao_tzd_lc_sfc3_2,
       0x22,
       {0x98, 0x88},
       0,
       14,
       0x00,
       {0x64, 0x52, 0xB9, 0x53}},
  };
  const struct {
    std::int16_t a3;
    std::uint8_t seconds[4];  // second bytes of the four parlay columns
  } multiples[] = {
      {99, {0x00, 0x00, 0x11, 0x33}},
      {88, {0x00, 0x88, 0x88, 0x22}},
      {44, {0x88, 0x00, 0x00, 0x11}},
      {11, {0x11, 0x00, 0x22, 0x00}},
  };
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < std::size(multiples); ++i) {
      std::vector<SlotAt> slots{{1, c.identity[0], c.identity[1]}};
      // Only the first column's first byte can hold a parlay mark; the other first bytes stay 0
      // and each column's second byte comes from the multiple.
      for (int column = 0; column < 4; ++column) {
        const std::uint8_t first = column == 0 ? c.two_match_mark : 0x00;
        slots.push_back({c.p1 + column, first, multiples[i].seconds[column]});
      }
      // Each of the a4 matches gets weekday 0, number 0 and an empty selection, which mark
      // nothing. Only the multiple and the count's parlay mark change from one expected packet to
      // the next.
      EXPECT_EQ(match_packet(c.layout, multiples[i].a3, c.a4, repeated("0|0|", c.a4)),
                expected_packet(c.len, slots, c.checksums[i]))
          << c.slip << " multiple " << multiples[i].a3;
    }
  }
}

// Every parlay code for every match count of each size: matches that mark nothing but the parlay,
// so the packet is the identity pair and the parlay slot. Column 0 expects no mark; refused, an
// error.
TEST(BasketballSlips, ParlayLandsOnlyOnItsOwnCountsCells) {
  // Each row gives a layout, its length byte and identity, a match count, and for each parlay code
  // a mark(slot, first byte, checksum), none(checksum) or refused. With one match every code, "x"
  // too, lands on 0x80, and with two matches on 0x01. From three matches up the code picks one
  // bit: for six matches "02" is 0x01 and "09" is 0x80 in slot 21, and "10" and "11" move on to
  // slot 22. "00" means no mark for three matches but is refused above that, where "01" means no
  // mark.
  const ParlayLandings cases[] = {
      {xuan_hao_tzd_lc_sf3_2,
       0x1C,
       {0x3E, 0x77},
       1,
       {{"00", mark(11, 0x80, 0x35)}, {"01", mark(11, 0x80, 0x35)}, {"x", mark(11, 0x80, 0x35)}}},
      {xuan_hao_tzd_lc_sf3_2,
       0x1C,
       {0x3E, 0x77},
       2,
       {{"00", mark(11, 0x01, 0xB6)}, {"11", mark(11, 0x01, 0xB6)}, {"x", mark(11, 0x01, 0xB6)}}},
      {xuan_hao_tzd_lc_sf3_2,
       0x1C,
       {0x3E, 0x77},
       3,
       {{"00", none(0xB5)},
        {"01", refused},
        {"02", mark(11, 0x02, 0xB7)},
        {"03", mark(11, 0x04, 0xB9)},
        {"04", mark(11, 0x08, 0xBD)},
        {"05", refused},
        {"06", refused},
        {"07", refused},
        {"08", refused},
        {"09", refused},
        {"10", refused},
        {"11", refused},
        {"13", refused},
        {"-1", refused},
        {"x", refused}}},
      {xuan_hao_tzd_lc_rfsf6_2,
       0x2C,
       {0x3D, 0xBB},
       4,
       {{"00", refused},
        {"01", none(0xF8)},
        {"02", mark(19, 0x01, 0xF9)},
        {"03", mark(19, 0x02, 0xFA)},
        {"04", mark(19, 0x04, 0xFC)},
        {"05", mark(19, 0x08, 0x00)},
        {"06", mark(19, 0x10, 0x08)},
        {"07", refused},
        {"08", refused},
        {"09", refused},
        {"10", refused},
        {"11", refused},
        {"x", refused}}},
      {xuan_hao_tzd_lc_rfsf6_2,
       0x2C,
       {0x3D, 0xBB},
       5,
       {{"00", refused},
        {"01", none(0xF8)},
        {"02", mark(20, 0x01, 0xF9)},
        {"07", mark(20, 0x20, 0x18)},
        {"08", mark(20, 0x40, 0x38)},
        {"09", refused},
        {"10", refused},
        {"11", refused}}},
      {xuan_hao_tzd_lc_rfsf6_2,
       0x2C,
       {0x3D, 0xBB},
       6,
       {{"00", refused},
        {"01", none(0xF8)},
        {"02", mark(21, 0x01, 0xF9)},
        {"05", mark(21, 0x08, 0x00)},
        {"09", mark(21, 0x80, 0x78)},
        {"10", mark(22, 0x01, 0xF9)},
        {"11", mark(22, 0x02, 0xFA)},
        {"12", refused}}},
      {xuan_hao_tzd_lc_dxf8_2,
       0x3C,
       {0x53, 0xFF},
       7,
       {{"00", refused},
        {"01", none(0x52)},
        {"02", mark(27, 0x01, 0x53)},
        {"07", mark(27, 0x20, 0x72)},
        {"08", refused},
        {"09", refused}}},
      {xuan_hao_tzd_lc_dxf8_2,
       0x3C,
       {0x53, 0xFF},
       8,
       {{"00", refused},
        {"01", none(0x52)},
        {"02", mark(28, 0x01, 0x53)},
        {"08", mark(28, 0x40, 0x92)},
        {"09", refused},
        {"11", refused}}},
      {xuan_hao_tzd_lc_sfc3_2,
       0x22,
       {0x98, 0x88},
       1,
       {{"00", mark(14, 0x80, 0xA0)}, {"x", mark(14, 0x80, 0xA0)}}},
      {xuan_hao_tzd_lc_sfc3_2, 0x22, {0x98, 0x88}, 2, {{"x", mark(14, 0x01, 0x21)}}},
      {xuan_hao_tzd_lc_sfc3_2,
       0x22,
       {0x98, 0x88},
       3,
       {{"00", none(0x20)},
        {"01", refused},
        {"02", mark(14, 0x02, 0x22)},
        {"03", mark(14, 0x04, 0x24)},
        {"04", mark(14, 0x08, 0x28)},
        {"05", refused},
        {"07", refused},
        {"08", refused},
        {"09", refused},
        {"11", refused},
        {"13", refused},
        {"x", refused}}},
      {xuan_hao_tzd_lc_sfc3_2, 0x22, {0x98, 0x88}, 0, {{"x", none(0x20)}}},
      {xuan_hao_tzd_lc_sfc3_2, 0x22, {0x98, 0x88}, 4, {{"x", none(0x20)}}},
  };
  expect_parlay_landings(cases);
}

TEST(BasketballSlips, FieldAndConversionErrors) {
  // A field short of three per match gives invalid_call, a non-digit match number gives
  // type_mismatch, and values out of range give overflow: match numbers from 1000 (999 builds in
  // the examples) and multiples from 100 (99 builds above). Winning margin reads a fourth match's
  // fields even though it leaves that match off the packet, so four matches in nine fields fail.
  // The multiple is checked even when no match is read.
  const ErrorCase cases[] = {
      {"a field short", xuan_hao_tzd_lc_sf3_2, 1, 3, "1|1|2|1|1|2|1|1", "02",
       ErrorKind::invalid_call},
      {"no match list", xuan_hao_tzd_lc_dxf3_2, 1, 1, "", "01", ErrorKind::invalid_call},
      {"seven matches short of the seventh selection", xuan_hao_tzd_lc_rfsf8_2, 1, 7,
       repeated("1|1|2", 6) + "|7|7", "02", ErrorKind::invalid_call},
      {"a letter in the match number", xuan_hao_tzd_lc_rfsf3_2, 1, 1, "1|12a|2", "01",
       ErrorKind::type_mismatch},
      {"match number 1000", xuan_hao_tzd_lc_sf6_2, 1, 4, repeated("1|1|2", 3) + "|1|1000|2", "02",
       ErrorKind::overflow},
      {"match number beyond 16 bits", xuan_hao_tzd_lc_dxf8_2, 1, 8,
       repeated("1|1|2", 7) + "|1|40000|2", "02", ErrorKind::overflow},
      {"multiple 100", xuan_hao_tzd_lc_sf3_2, 100, 1, "1|1|2", "01", ErrorKind::overflow},
      {"multiple 120", xuan_hao_tzd_lc_dxf6_2, 120, 4, repeated("1|1|2", 4), "02",
       ErrorKind::overflow},
      {"winning margin, four matches in nine fields", xuan_hao_tzd_lc_sfc3_2, 1, 4,
       repeated("1|1|11", 3), "01", ErrorKind::invalid_call},
      {"winning margin, a fourth match number that is no number", xuan_hao_tzd_lc_sfc3_2, 1, 4,
       repeated("1|1|11", 3) + "|1|x|11", "01", ErrorKind::type_mismatch},
      {"winning margin, match number 1000", xuan_hao_tzd_lc_sfc3_2, 1, 1, "1|1000|11", "01",
       ErrorKind::overflow},
      {"winning margin, multiple 100", xuan_hao_tzd_lc_sfc3_2, 100, 0, "", "01",
       ErrorKind::overflow},
  };
  expect_errors(cases);
}

TEST(BasketballSlipRoutes, EachCodeAndCountChoosesItsLayout) {
  // Play codes 21, 22 and 24 each route to three layouts by count: 1 to 3, 4 to 6, and 7 or 8.
  // Code 23 has a route only for 1 to 3, although its layout builds a four-match list when called
  // directly. Counts 0, -1 and 9 have no route under any code.
  const struct {
    std::int16_t a1;
    std::vector<std::int16_t> a4;
    const MatchSlipLayout* layout;
  } cases[] = {
      {21, {1, 2, 3}, &xuan_hao_tzd_lc_sf3_2},   {21, {4, 5, 6}, &xuan_hao_tzd_lc_sf6_2},
      {21, {7, 8}, &xuan_hao_tzd_lc_sf8_2},      {22, {1, 2, 3}, &xuan_hao_tzd_lc_rfsf3_2},
      {22, {4, 5, 6}, &xuan_hao_tzd_lc_rfsf6_2}, {22, {7, 8}, &xuan_hao_tzd_lc_rfsf8_2},
      {23, {1, 2, 3}, &xuan_hao_tzd_lc_sfc3_2},  {24, {1, 2, 3}, &xuan_hao_tzd_lc_dxf3_2},
      {24, {4, 5, 6}, &xuan_hao_tzd_lc_dxf6_2},  {24, {7, 8}, &xuan_hao_tzd_lc_dxf8_2},
  };
  for (const auto& c : cases) {
    for (std::int16_t a4 : c.a4) {
      const slips::MatchRoute* route = slips::find_match_route(c.a1, a4);
      ASSERT_NE(route, nullptr) << c.a1 << " with " << a4;
      EXPECT_EQ(route->layout, c.layout) << c.a1 << " with " << a4;
    }
  }
  for (std::int16_t a1 : std::vector<std::int16_t>{21, 22, 23, 24}) {
    for (std::int16_t a4 : std::vector<std::int16_t>{0, -1, 9}) {
      EXPECT_EQ(slips::find_match_route(a1, a4), nullptr) << a1 << " with " << a4;
    }
  }
  EXPECT_EQ(slips::find_match_route(23, 4), nullptr);
}

TEST(BasketballSlipRequests, EverySlipIsSentAcceptedAndConfirmed) {
  expect_sent_accepted_and_confirmed(basketball_slips());
}

TEST(BasketballSlipRequests, RejectedSlipIsSentAgainTheSame) {
  // Indices 0 and 10 are the three-match win/lose and three-match winning-margin examples. The
  // reader rejects the first sending after 50 ms and accepts and completes the second, so the same
  // packet goes out twice and Enter is pressed once.
  for (const MatchSlipExample& slip : {basketball_slips()[0], basketball_slips()[10]}) {
    SlipRig rig;
    rig.reader.answer(0, {{50, rejected()}});
    rig.reader.answer(1, {{50, accepted()}, {250, completed()}});
    EXPECT_EQ(rig.call_slip("tkw_hao_2dai", match_request(slip)), 1) << slip.name;
    EXPECT_EQ(rig.reader.packets(), (std::vector<Bytes>{slip.packet, slip.packet})) << slip.name;
    EXPECT_EQ(rig.keypad.keys(), std::vector<std::string>{"Enter"}) << slip.name;
  }
}

TEST(BasketballSlipRequests, ASlipNotBuiltIsNotSentAndTimesOut) {
  // Each request either finds no route (four winning-margin matches, nine or no matches), gives a
  // parlay type its count does not allow, or fails in the builder on a range, a number or a field
  // count. Every one sends no packet and times out.
  const RefusedRequest cases[] = {
      {"winning margin for four matches",
       {.a1 = "23", .a4 = "4", .a2 = "4x1", .a5 = repeated("1|1|11", 4)}},
      {"win/lose for nine matches",
       {.a1 = "21", .a4 = "9", .a2 = "01", .a5 = repeated("1|1|2", 9)}},
      {"over/under for no match", {.a1 = "24", .a4 = "0", .a2 = "01", .a5 = ""}},
      {"6x57 for four matches", {.a1 = "22", .a4 = "4", .a2 = "6x57", .a5 = repeated("1|1|2", 4)}},
      {"an unknown parlay type for seven matches",
       {.a1 = "24", .a4 = "7", .a2 = "7x2", .a5 = repeated("1|1|1", 7)}},
      {"5x26 for three winning-margin matches",
       {.a1 = "23", .a4 = "3", .a2 = "5x26", .a5 = repeated("1|1|11", 3)}},
      {"multiple 100", {.a1 = "21", .a3 = "100", .a4 = "1", .a2 = "01", .a5 = "1|1|2"}},
      {"match number 1000", {.a1 = "23", .a4 = "1", .a2 = "01", .a5 = "1|1000|11"}},
      {"a match number that is no number", {.a1 = "22", .a4 = "1", .a2 = "01", .a5 = "1|x|2"}},
      {"a field short", {.a1 = "24", .a4 = "2", .a2 = "2x1", .a5 = "1|1|1|1|1"}},
  };
  expect_not_sent_and_timed_out(cases);
}

}  // namespace
}  // namespace tkw::testing
