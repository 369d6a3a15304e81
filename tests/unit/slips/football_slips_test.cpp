/*
 * Checks the football match-slip builders in two layers. First, packets are compared byte for
 * byte: the worked examples, extra edge cases, a table of single-field marks on a two-match slip,
 * where each parlay code lands for each match count, and which bad fields raise which error kind.
 * Second, builders are called directly to see that a sent packet clears reply_received and a
 * refused one leaves it set. Finally, whole requests go through the rig's "tkw_hao_2dai" call:
 * they are sent, resent on rejection, withheld and timed out when refused, and time out when the
 * reader port is missing.
 */
#include "slips/football/football.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/rig.h"
#include "unit/slips/football_packets.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using namespace slips::football;

TEST(FootballSlips, WorkedExamplesByteForByte) {
  expect_examples_byte_for_byte(football_slips());
}

// Each case gives name, builder, multiple, match count, match list, parlay code and packet. With
// one match, or with none, the parlay code is not checked. That is why "x" builds the same packet
// as the "01" worked example, and why a match count of 0 with an empty list marks only the
// identity and the multiple.
TEST(FootballSlips, MorePacketsByteForByte) {
  const PacketCase cases[] = {
      {"correct score, one match: 15 as 10 and 5, \"10\" and \"21\"", xuan_hao_tzd_zc_bf3_2, 1, 1,
       "3|15|10,21", "01",
       hex("AA BB CC 2A C2 AA 00 00 04 00 00 00 08 00 01 00 00 00 00 00 01 00 00 00 01 00 00 00 00 "
           "00 00 00 00 00 00 00 00 00 80 11 00 00 00 00 00 00 0C")},
      {"correct score, no match: the multiple alone", xuan_hao_tzd_zc_bf3_2, 1, 0, "", "x",
       expected_packet(0x2A, {{1, 0xC2, 0xAA}, {18, 0x00, 0x11}}, 0x7D)},
      {"correct score, five matches: the fourth and fifth leave no mark, no parlay mark",
       xuan_hao_tzd_zc_bf3_2, 2, 5, "1|1|10|5|250|2110|7|999|09,99|9|4|1|1|5|10", "03",
       hex("AA BB CC 2A C2 AA 00 00 01 00 10 44 01 CC 80 CC 20 CC 00 00 11 00 00 00 10 00 00 00 00 "
           "44 00 00 20 44 00 00 00 00 00 22 00 00 00 00 00 00 B1")},
      {"half/full time, one match: \"31\" and \"30\"", xuan_hao_tzd_zc_bqc3_2, 1, 1, "3|15|31,30",
       "01",
       hex("AA BB CC 20 32 88 00 00 04 00 00 00 08 00 01 00 00 00 00 00 06 00 00 00 00 00 00 00 80 "
           "11 00 00 00 00 00 00 5E")},
      {"half/full time, no match: the multiple alone", xuan_hao_tzd_zc_bqc3_2, 1, 0, "", "x",
       expected_packet(0x20, {{1, 0x32, 0x88}, {13, 0x00, 0x11}}, 0xCB)},
      {"win/draw/lose, fields after the last match are ignored", xuan_hao_tzd_zc_spf1_2, 1, 1,
       "1|1|3|x|y|z", "x",
       hex("AA BB CC 1C 31 77 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 80 11 00 00 00 "
           "00 00 00 3C")},
  };
  expect_packets(cases);
}

// Win/draw/lose for two matches with nothing but match 1's fields and the multiple marked; the
// parlay mark of two matches stands in row 1 of slip column 11.
TEST(FootballSlips, WeekdayMatchNumberSelectionAndMultiple) {
  // Each match1 string holds match 1's weekday, its match number and the start of its selection.
  // Appending "|0|0|" ends that selection and gives match 2 weekday 0, number 0 and an empty
  // selection, so only match 1 and the multiple can mark. Every case with no slot has checksum
  // 0xA9.
  const struct {
    std::string match1;
    std::int16_t a3;
    std::vector<SlotAt> slots;
    std::uint8_t checksum;
  } cases[] = {
      {"4|0|", 0, {{3, 0x08, 0}}, 0xB1},
      {"5|0|", 0, {{4, 0x01, 0}}, 0xAA},
      {"7|0|", 0, {{4, 0x04, 0}}, 0xAD},
      {"07|0|", 0, {}, 0xA9},
      {" 7|0|", 0, {}, 0xA9},
      {"8|0|", 0, {}, 0xA9},
      {"|0|", 0, {}, 0xA9},
      {"0|999|", 0, {{5, 0x0C, 0}, {6, 0x0C, 0}, {7, 0x0C, 0}}, 0xCD},
      {"0|500|", 0, {{7, 0x08, 0}}, 0xB1},
      {"0|3|", 0, {{5, 0x03, 0}}, 0xAC},
      {"0|012|", 0, {{5, 0x02, 0}, {6, 0x01, 0}}, 0xAC},
      {"0| 7 |", 0, {{5, 0x0A, 0}}, 0xB3},
      {"0|0|", 0, {}, 0xA9},
      {"0|-5|", 0, {}, 0xA9},
      {"0|0|3,1", 0, {{9, 0x03, 0}}, 0xAC},
      {"0|0|1,0", 0, {{9, 0x06, 0}}, 0xAF},
      {"0|0|310", 0, {{9, 0x07, 0}}, 0xB0},
      {"0|0|x9", 0, {}, 0xA9},
      {"0|0|", 1, {{11, 0x01, 0x11}}, 0xBA},
      {"0|0|", 7, {{12, 0x00, 0x44}}, 0xED},
      {"0|0|", 58, {{12, 0x00, 0x88}, {14, 0x00, 0x22}}, 0x53},
      {"0|0|", 99, {{13, 0x00, 0x11}, {14, 0x00, 0x33}}, 0xED},
      {"0|0|", -3, {}, 0xA9},
  };
  // The table shows three rules. Weekday "07", " 7", "8" and "" mark nothing. Match numbers put
  // units, tens and hundreds in columns 5, 6 and 7, and "012" and "500" show that zero digits
  // leave no mark. A multiple of 0 or -3 marks nothing.
  for (const auto& c : cases) {
    std::vector<SlotAt> slots{{1, 0x31, 0x77}, {11, 0x01, 0x00}};
    for (const SlotAt& slot : c.slots) {
      // A multiple of 1 lands in column 11, alongside the parlay mark. So a column-11 slot
      // replaces the default {11, 0x01, 0x00} instead of adding a second slot for the same column.
      if (slot.column == 11) slots[1] = slot;
      if (slot.column != 11) slots.push_back(slot);
    }
    EXPECT_EQ(match_packet(xuan_hao_tzd_zc_spf3_2, c.a3, 2, c.match1 + "|0|0|"),
              expected_packet(0x1C, slots, c.checksum))
        << c.match1 << " multiple " << c.a3;
  }
}

// Every parlay code for every match count: matches that mark nothing but the parlay, so the packet
// is the identity pair and the parlay slot. Column 0 expects no mark; refused, an error.
TEST(FootballSlips, ParlayLandsOnlyOnItsOwnCountsCells) {
  // Each entry gives builder, length, identity pair, match count and a list of parlay codes with
  // their expected outcome. With one or two matches, the code is not read. With three matches,
  // "00" marks nothing and "02" to "04" set 0x02 to 0x08. From four matches up, "01" marks nothing
  // and each higher code doubles the mark; past 0x80 it moves to the next column ("10" on six
  // matches is column 22, 0x01). Each mark's checksum exceeds the none checksum by the mark modulo
  // 256; for example, 0xF5 + 0x10 wraps to 0x05.
  const ParlayLandings cases[] = {
      {xuan_hao_tzd_zc_spf1_2,
       0x1C,
       {0x31, 0x77},
       1,
       {{"00", mark(11, 0x80, 0x28)}, {"01", mark(11, 0x80, 0x28)}, {"x", mark(11, 0x80, 0x28)}}},
      {xuan_hao_tzd_zc_spf3_2,
       0x1C,
       {0x31, 0x77},
       2,
       {{"00", mark(11, 0x01, 0xA9)}, {"11", mark(11, 0x01, 0xA9)}, {"x", mark(11, 0x01, 0xA9)}}},
      {xuan_hao_tzd_zc_spf3_2,
       0x1C,
       {0x31, 0x77},
       3,
       {{"00", none(0xA8)},
        {"01", refused},
        {"02", mark(11, 0x02, 0xAA)},
        {"03", mark(11, 0x04, 0xAC)},
        {"04", mark(11, 0x08, 0xB0)},
        {"05", refused},
        {"06", refused},
        {"07", refused},
        {"08", refused},
        {"09", refused},
        {"10", refused},
        {"11", refused},
        {"-1", refused},
        {"x", refused}}},
      {xuan_hao_tzd_zc_bf3_2,
       0x2A,
       {0xC2, 0xAA},
       1,
       {{"00", mark(18, 0x80, 0xEC)}, {"x", mark(18, 0x80, 0xEC)}}},
      {xuan_hao_tzd_zc_bf3_2,
       0x2A,
       {0xC2, 0xAA},
       2,
       {{"00", mark(18, 0x01, 0x6D)}, {"x", mark(18, 0x01, 0x6D)}}},
      {xuan_hao_tzd_zc_bf3_2,
       0x2A,
       {0xC2, 0xAA},
       3,
       {{"00", none(0x6C)},
        {"01", refused},
        {"02", mark(18, 0x02, 0x6E)},
        {"03", mark(18, 0x04, 0x70)},
        {"04", mark(18, 0x08, 0x74)},
        {"05", refused},
        {"07", refused},
        {"08", refused},
        {"09", refused},
        {"11", refused}}},
      {xuan_hao_tzd_zc_spf6_2,
       0x2C,
       {0x3A, 0xBB},
       4,
       {{"00", refused},
        {"01", none(0xF5)},
        {"02", mark(19, 0x01, 0xF6)},
        {"03", mark(19, 0x02, 0xF7)},
        {"04", mark(19, 0x04, 0xF9)},
        {"05", mark(19, 0x08, 0xFD)},
        {"06", mark(19, 0x10, 0x05)},
        {"07", refused},
        {"08", refused},
        {"09", refused},
        {"10", refused},
        {"11", refused},
        {"x", refused}}},
      {xuan_hao_tzd_zc_spf6_2,
       0x2C,
       {0x3A, 0xBB},
       5,
       {{"00", refused},
        {"01", none(0xF5)},
        {"02", mark(20, 0x01, 0xF6)},
        {"03", mark(20, 0x02, 0xF7)},
        {"04", mark(20, 0x04, 0xF9)},
        {"05", mark(20, 0x08, 0xFD)},
        {"06", mark(20, 0x10, 0x05)},
        {"07", mark(20, 0x20, 0x15)},
        {"08", mark(20, 0x40, 0x35)},
        {"09", refused},
        {"10", refused},
        {"11", refused}}},
      {xuan_hao_tzd_zc_spf6_2,
       0x2C,
       {0x3A, 0xBB},
       6,
       {{"00", refused},
        {"01", none(0xF5)},
        {"02", mark(21, 0x01, 0xF6)},
        {"03", mark(21, 0x02, 0xF7)},
        {"04", mark(21, 0x04, 0xF9)},
        {"05", mark(21, 0x08, 0xFD)},
        {"06", mark(21, 0x10, 0x05)},
        {"07", mark(21, 0x20, 0x15)},
        {"08", mark(21, 0x40, 0x35)},
        {"09", mark(21, 0x80, 0x75)},
        {"10", mark(22, 0x01, 0xF6)},
        {"11", mark(22, 0x02, 0xF7)},
        {"12", refused}}},
      {xuan_hao_tzd_zc_spf8_2,
       0x3C,
       {0x50, 0xFF},
       7,
       {{"00", refused},
        {"01", none(0x4F)},
        {"02", mark(27, 0x01, 0x50)},
        {"03", mark(27, 0x02, 0x51)},
        {"04", mark(27, 0x04, 0x53)},
        {"05", mark(27, 0x08, 0x57)},
        {"06", mark(27, 0x10, 0x5F)},
        {"07", mark(27, 0x20, 0x6F)},
        {"08", refused},
        {"09", refused},
        {"10", refused},
        {"11", refused}}},
      {xuan_hao_tzd_zc_spf8_2,
       0x3C,
       {0x50, 0xFF},
       8,
       {{"00", refused},
        {"01", none(0x4F)},
        {"02", mark(28, 0x01, 0x50)},
        {"03", mark(28, 0x02, 0x51)},
        {"04", mark(28, 0x04, 0x53)},
        {"05", mark(28, 0x08, 0x57)},
        {"06", mark(28, 0x10, 0x5F)},
        {"07", mark(28, 0x20, 0x6F)},
        {"08", mark(28, 0x40, 0x8F)},
        {"09", refused},
        {"10", refused},
        {"11", refused}}},
      {xuan_hao_tzd_zc_zjq6_2,
       0x30,
       {0x38, 0xCC},
       4,
       {{"00", refused},
        {"01", none(0x04)},
        {"06", mark(21, 0x10, 0x14)},
        {"09", refused},
        {"10", refused}}},
  };
  expect_parlay_landings(cases);
}

TEST(FootballSlips, FieldAndConversionErrors) {
  // A missing field, or an empty list, is invalid_call. A match number with a letter in it, or an
  // empty one, is type_mismatch, even though an empty weekday only leaves no mark. Match number
  // 1000 and multiple 100 are overflow, so 999 and 99 are the largest accepted. The last two cases
  // show that errors in later matches are raised the same way.
  const ErrorCase cases[] = {
      {"a field short", xuan_hao_tzd_zc_spf3_2, 1, 3, "1|1|3|1|1|3|1|1", "02",
       ErrorKind::invalid_call},
      {"no match list", xuan_hao_tzd_zc_spf1_2, 1, 1, "", "01", ErrorKind::invalid_call},
      {"a letter in the match number", xuan_hao_tzd_zc_spf1_2, 1, 1, "1|12a|3", "01",
       ErrorKind::type_mismatch},
      {"an empty match number", xuan_hao_tzd_zc_spf1_2, 1, 1, "1||3", "01",
       ErrorKind::type_mismatch},
      {"match number 1000", xuan_hao_tzd_zc_spf1_2, 1, 1, "1|1000|3", "01", ErrorKind::overflow},
      {"match number beyond 16 bits", xuan_hao_tzd_zc_spf1_2, 1, 1, "1|40000|3", "01",
       ErrorKind::overflow},
      {"multiple 100", xuan_hao_tzd_zc_spf1_2, 100, 1, "1|1|3", "01", ErrorKind::overflow},
      {"multiple 32767", xuan_hao_tzd_zc_zjq6_2, 32767, 4, repeated("1|1|3", 4), "02",
       ErrorKind::overflow},
      {"a fifth match short of its selection", xuan_hao_tzd_zc_bf3_2, 1, 5,
       repeated("1|1|10", 4) + "|1|1", "03", ErrorKind::invalid_call},
      {"a fourth match number that is no number", xuan_hao_tzd_zc_bqc3_2, 1, 4,
       repeated("1|1|33", 3) + "|1|x|33", "03", ErrorKind::type_mismatch},
      {"a fourth match number above 999", xuan_hao_tzd_zc_bqc3_2, 1, 4,
       repeated("1|1|33", 3) + "|1|1000|33", "03", ErrorKind::overflow},
  };
  expect_errors(cases);
}

TEST(FootballSlips, BuilderSendsItsPacketOrNothing) {
  // One rig and reader serve both calls, and the recorded packets are not cleared between them.
  // The second check's size of 1 is therefore the first call's packet still standing.
  Rig rig;
  rig.open_ports();
  link::ReplyState reply;
  const link::SlipReader reader(rig.control.form1().MSComm2, reply, rig.message_box);
  // Entry 1 is the three-match win/draw/lose example.
  const MatchSlipExample slip = football_slips()[1];
  // reply_received is set to true beforehand so the test can see the builder change it. A packet
  // that was sent must leave it false.
  reply.reply_received = true;
  slip.builder(reader, {.a3 = slip.a3, .a4 = slip.a4, .a5 = slip.a5, .a12 = slip.a12});
  EXPECT_EQ(rig.reader.packets(), std::vector<Bytes>{slip.packet});
  EXPECT_FALSE(reply.reply_received);

  reply.reply_received = true;
  // Three matches need nine fields, and "1|1|3" has three. The builder fails before sending, so no
  // second packet is recorded and reply_received stays true.
  slip.builder(reader, {.a3 = slip.a3, .a4 = slip.a4, .a5 = "1|1|3", .a12 = slip.a12});
  EXPECT_EQ(rig.reader.packets().size(), 1u) << "a short match list sends nothing";
  EXPECT_TRUE(reply.reply_received) << "and leaves the reply state alone";
}

TEST(FootballSlipRequests, EverySlipIsSentAcceptedAndConfirmed) {
  expect_sent_accepted_and_confirmed(football_slips());
}

TEST(FootballSlipRequests, RejectedSlipIsSentAgainTheSame) {
  // Entry 2 is the four-match example. The reader rejects the first two sendings and accepts the
  // third, which then completes. The call must return 1 after sending the identical packet three
  // times, and must press Enter only once.
  const MatchSlipExample slip = football_slips()[2];
  SlipRig rig;
  rig.reader.answer(0, {{50, rejected()}});
  rig.reader.answer(1, {{50, rejected()}});
  rig.reader.answer(2, {{50, accepted()}, {250, completed()}});
  EXPECT_EQ(rig.call_slip("tkw_hao_2dai", match_request(slip)), 1);
  EXPECT_EQ(rig.reader.packets(), (std::vector<Bytes>{slip.packet, slip.packet, slip.packet}));
  EXPECT_EQ(rig.keypad.keys(), std::vector<std::string>{"Enter"});
}

TEST(FootballSlipRequests, ASlipTheBuilderRefusesIsNotSentAndTimesOut) {
  // These requests build no packet: a slip asked for more matches than it takes, a parlay type
  // that does not exist for the count, a multiple or match number out of range, a match number
  // that is not a number, or a field missing. Each must send nothing and end in a timeout.
  const RefusedRequest cases[] = {
      {"half/full time for four matches",
       {.a1 = "12", .a4 = "4", .a2 = "4x1", .a5 = repeated("1|1|33", 4)}},
      {"correct score for four matches",
       {.a1 = "14", .a4 = "4", .a2 = "4x1", .a5 = repeated("1|1|10", 4)}},
      {"8x247 for seven matches",
       {.a1 = "11", .a4 = "7", .a2 = "8x247", .a5 = repeated("1|1|3", 7)}},
      {"4x6 for three matches", {.a1 = "14", .a4 = "3", .a2 = "4x6", .a5 = repeated("1|1|10", 3)}},
      {"an unknown parlay type for four matches",
       {.a1 = "13", .a4 = "4", .a2 = "4x2", .a5 = repeated("1|1|0", 4)}},
      {"multiple 100", {.a1 = "11", .a3 = "100", .a4 = "1", .a2 = "01", .a5 = "1|1|3"}},
      {"match number 1000", {.a1 = "12", .a4 = "1", .a2 = "01", .a5 = "1|1000|33"}},
      {"a match number that is no number", {.a1 = "12", .a4 = "1", .a2 = "01", .a5 = "1|x|33"}},
      {"a field short", {.a1 = "11", .a4 = "2", .a2 = "2x1", .a5 = "1|1|3|1|1"}},
  };
  expect_not_sent_and_timed_out(cases);
}

// Each of these codes has a cell for the bet's own number of matches, where it would show that
// number's type of the same place: "4x5" with three matches would go out as "3x4".
TEST(FootballSlipRequests, AParlayTypeOfAnotherNumberOfMatchesIsNotSent) {
  // The RefusedRequest fields are a1 game code, a3 multiple, a4 match count, a2 parlay type and a5
  // match list. Where a3 is left out, the request uses its default.
  const RefusedRequest cases[] = {
      {"4x5 for three matches", {.a1 = "11", .a4 = "3", .a2 = "4x5", .a5 = repeated("1|1|3", 3)}},
      {"3x4 for four matches", {.a1 = "11", .a4 = "4", .a2 = "3x4", .a5 = repeated("1|1|3", 4)}},
      {"3x3 for four matches", {.a1 = "11", .a4 = "4", .a2 = "3x3", .a5 = repeated("1|1|3", 4)}},
      {"5x26 for six matches", {.a1 = "11", .a4 = "6", .a2 = "5x26", .a5 = repeated("1|1|3", 6)}},
      {"8x247 for six matches", {.a1 = "11", .a4 = "6", .a2 = "8x247", .a5 = repeated("1|1|3", 6)}},
      {"2x1 for one match", {.a1 = "11", .a4 = "1", .a2 = "2x1", .a5 = "1|1|3"}},
      {"3x1 for two matches on the total-goals slip",
       {.a1 = "13", .a4 = "2", .a2 = "3x1", .a5 = repeated("1|1|0", 2)}},
  };
  expect_not_sent_and_timed_out(cases);
}

TEST(FootballSlipRequests, ClosedReaderPortIsTrappedAndTimesOut) {
  // The reader port is listed as missing before open_ports, so it never opens. This differs from
  // the pool-slip test, where a port that was open is closed afterwards.
  Rig closed;
  closed.serial.missing = {reader_port};
  closed.open_ports();
  // The full call returns 0. The clock must then stand at 4100 ms, meaning the call waited out its
  // time. No message may be shown, unlike the single message a builder on a closed port shows in
  // the pool-slip tests.
  EXPECT_EQ(number_of(closed.call("tkw_hao_2dai", match_request(football_slips()[0]).args())), 0);
  EXPECT_EQ(closed.now_ms(), 4100);
  EXPECT_TRUE(closed.messages.empty());
}

}  // namespace
}  // namespace tkw::testing
