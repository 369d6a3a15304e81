/*
 * Tests turning marks into slip bytes and back. A MarkGrid's marks become a two-byte slot per
 * column in plain, doubled or full form, and a SlipLayout orders the identity pair and its runs of
 * slots into a body. slip_packet wraps a body as AA BB CC, a length byte, the body and a checksum.
 * decode_slip_packet and find_slip_frame read such bytes back, and send_slip writes a packet on
 * the reader port.
 */
#include "slips/packet.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/error.h"
#include "support/errors.h"
#include "support/rig.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using platform::Bytes;
using slips::Cell;
using slips::MarkGrid;
using slips::Slot;
using slips::SlotForm;

// Rows 1 to 8 set bits 0 to 7 of the first byte and rows 9 to 12 the low nibble of the second. For
// rows 9 and 12 that nibble is 0x09. Doubled repeats it into the high nibble, giving 0x99. Only
// full form puts rows 13 to 16 in the high nibble, so rows 13 and 16 give 0x90 there and nothing
// in the other forms.
TEST(SlipSlot, RowsPackIntoTheTwoBytesOfEachForm) {
  const struct {
    std::vector<int> rows;
    Slot plain, doubled, full;
  } cases[] = {
      {{}, {0x00, 0x00}, {0x00, 0x00}, {0x00, 0x00}},
      {{1, 8}, {0x81, 0x00}, {0x81, 0x00}, {0x81, 0x00}},
      {{2, 3, 4, 5, 6, 7}, {0x7E, 0x00}, {0x7E, 0x00}, {0x7E, 0x00}},
      {{9, 12}, {0x00, 0x09}, {0x00, 0x99}, {0x00, 0x09}},
      {{10, 11}, {0x00, 0x06}, {0x00, 0x66}, {0x00, 0x06}},
      {{1, 9, 10, 11, 12}, {0x01, 0x0F}, {0x01, 0xFF}, {0x01, 0x0F}},
      {{13, 16}, {0x00, 0x00}, {0x00, 0x00}, {0x00, 0x90}},
      {{9, 10, 11, 12, 13, 14, 15, 16}, {0x00, 0x0F}, {0x00, 0xFF}, {0x00, 0xFF}},
  };
  for (const auto& c : cases) {
    // A fresh grid for each case, so marks from one case never reach the next.
    MarkGrid grid(3, 16);
    for (int row : c.rows)
      grid.mark({2, row});
    EXPECT_EQ(slips::column_slot(grid, 2, SlotForm::plain), c.plain)
        << ::testing::PrintToString(c.rows);
    EXPECT_EQ(slips::column_slot(grid, 2, SlotForm::doubled), c.doubled);
    EXPECT_EQ(slips::column_slot(grid, 2, SlotForm::full), c.full);
    // Marks in column 2 leave column 1 untouched.
    EXPECT_EQ(slips::column_slot(grid, 1, SlotForm::full), slips::blank_slot) << "its neighbour";
  }
}

// Columns run from 1 to 26 and rows from 1 to 12, so zero, negative and one-past-the-end cells all
// throw.
TEST(SlipGrid, MarkOutsideTheGridThrowsAndMarkingTwiceChangesNothing) {
  MarkGrid grid(26, 12);
  for (const Cell cell : {Cell{27, 4}, Cell{0, 4}, Cell{3, 0}, Cell{3, 13}, Cell{-1, -1}}) {
    EXPECT_EQ(error_of([&] { grid.mark(cell); }), ErrorKind::out_of_range)
        << "(" << cell.column << ", " << cell.row << ")";
  }
  grid.mark({26, 12});
  grid.mark({26, 12});
  // Row 12 is bit 3 of the second byte, and it reads 0x08 after two marks: a second mark neither
  // toggles it off nor adds to it.
  EXPECT_EQ(slips::column_slot(grid, 26, SlotForm::plain), (Slot{0x00, 0x08}));
  EXPECT_FALSE(grid.marked({25, 12}));
}

TEST(SlipPacket, ChecksumIsTheBodySumModulo256) {
  // 0xFF + 0x2D is 300, and 300 - 256 gives the checksum 0x2C.
  const slips::Bytes body{0xFF, 0x2D};  // 300
  EXPECT_EQ(slips::slip_checksum(body), 0x2C);
  EXPECT_EQ(slips::slip_packet(body), (slips::Bytes{0xAA, 0xBB, 0xCC, 0x02, 0xFF, 0x2D, 0x2C}));
  EXPECT_EQ(slips::slip_checksum({}), 0x00);
  EXPECT_EQ(slips::slip_packet({}), (slips::Bytes{0xAA, 0xBB, 0xCC, 0x00, 0x00}));
}

// 255 bytes of 0x01 sum to 0xFF, and the packet is 255 + 5 = 260 bytes. A 256-byte body cannot be
// told in one length byte and throws.
TEST(SlipPacket, LongestBodyStillHasItsLengthByte) {
  const slips::Bytes longest(255, 0x01);
  const slips::Bytes packet = slips::slip_packet(longest);
  ASSERT_EQ(packet.size(), 260u);
  EXPECT_EQ(packet[3], 0xFF);
  EXPECT_EQ(packet.back(), 0xFF);
  EXPECT_THROW(slips::slip_packet(slips::Bytes(256, 0x01)), Error);
}

// The reader's side, on packets written out by hand.
TEST(SlipPacketDecoder, WellFormedPacketsAndEachFault) {
  using enum slips::PacketFault;
  // A header fault means under four bytes or a wrong start byte. A length fault means the size is
  // not the length byte plus five, so trailing bytes fail too. Any fault leaves the body empty.
  const struct {
    const char* name;
    Bytes packet;
    std::optional<slips::PacketFault> fault;
    Bytes body;
  } rows[] = {
      {"empty body", {0xAA, 0xBB, 0xCC, 0x00, 0x00}, std::nullopt, {}},
      {"two body bytes", {0xAA, 0xBB, 0xCC, 0x02, 0xFF, 0x02, 0x01}, std::nullopt, {0xFF, 0x02}},
      {"a sum of 300", {0xAA, 0xBB, 0xCC, 0x02, 0xFF, 0x2D, 0x2C}, std::nullopt, {0xFF, 0x2D}},
      {"checksum one short", {0xAA, 0xBB, 0xCC, 0x02, 0xFF, 0x02, 0x00}, checksum, {}},
      {"checksum over start bytes and LEN too", {0xAA, 0xBB, 0xCC, 0x01, 0x05, 0x37}, checksum, {}},
      {"third start byte wrong", {0xAA, 0xBB, 0xCD, 0x00, 0x00}, header, {}},
      {"first start byte wrong", {0xAB, 0xBB, 0xCC, 0x00, 0x00}, header, {}},
      {"no length byte", {0xAA, 0xBB, 0xCC}, header, {}},
      {"nothing", {}, header, {}},
      {"no checksum", {0xAA, 0xBB, 0xCC, 0x00}, length, {}},
      {"a body byte short", {0xAA, 0xBB, 0xCC, 0x01, 0x00}, length, {}},
      {"a byte too many", {0xAA, 0xBB, 0xCC, 0x00, 0x00, 0x00}, length, {}},
      {"two packets in one",
       {0xAA, 0xBB, 0xCC, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0x00, 0x00},
       length,
       {}},
  };
  for (const auto& row : rows) {
    const slips::DecodedSlip decoded = slips::decode_slip_packet(row.packet);
    EXPECT_EQ(decoded.fault, row.fault) << row.name;
    EXPECT_EQ(Bytes(decoded.body.begin(), decoded.body.end()), row.body) << row.name;
  }
}

TEST(SlipPacketDecoder, WholeSlipsGiveTheirBodiesInPlace) {
  const Bytes pick3 = pick3_123();
  const slips::DecodedSlip slip = slips::decode_slip_packet(pick3);
  EXPECT_FALSE(slip.fault);
  // The body is a view into the packet just after the three start bytes and the length byte, not a
  // copy.
  EXPECT_EQ(slip.body.data(), pick3.data() + 4);
  ASSERT_EQ(slip.body.size(), 0x34u);
  EXPECT_EQ(slip.body[0], 0x09) << "the identity pair first";
  EXPECT_EQ(slip.body[1], 0x0D);

  Bytes longest{0xAA, 0xBB, 0xCC, 0xFF};
  longest.insert(longest.end(), 255, 0x01);
  longest.push_back(0xFF);
  EXPECT_EQ(slips::decode_slip_packet(longest).body.size(), 255u);
  EXPECT_FALSE(slips::decode_slip_packet(longest).fault);
}

// start is where the first packet begins, or where a possible start at the end of the bytes
// begins, or the end of the bytes if nothing can begin one. A size of 0 means the packet is not
// complete yet. The checksum is not checked.
TEST(SlipFrames, TheFirstPacketInAStreamOfBytes) {
  const struct {
    const char* name;
    Bytes bytes;
    std::size_t start, size;
  } rows[] = {
      {"nothing", {}, 0, 0},
      {"a whole packet", {0xAA, 0xBB, 0xCC, 0x00, 0x00}, 0, 5},
      {"bytes that begin no packet, then one",
       {0x01, 0x02, 0xAA, 0xBB, 0xCC, 0x02, 0x10, 0x20, 0x30},
       2,
       7},
      {"a false start", {0xAA, 0xAA, 0xBB, 0xCC, 0x00, 0x00}, 1, 5},
      {"two start bytes, then a packet", {0xAA, 0xBB, 0x00, 0xAA, 0xBB, 0xCC, 0x00, 0x00}, 3, 5},
      {"the first of two packets",
       {0xAA, 0xBB, 0xCC, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0x00, 0x00},
       0,
       5},
      {"a wrong checksum is framed all the same", {0xAA, 0xBB, 0xCC, 0x01, 0x05, 0x00}, 0, 6},
      {"start bytes cut off", {0x01, 0xAA, 0xBB}, 1, 0},
      {"no length byte yet", {0xAA, 0xBB, 0xCC}, 0, 0},
      {"the body not all there", {0xAA, 0xBB, 0xCC, 0x02, 0x10, 0x20}, 0, 0},
      {"nothing that begins a packet", {0x00, 0xBB, 0xCC}, 3, 0},
  };
  for (const auto& row : rows) {
    const slips::SlipFrame frame = slips::find_slip_frame(row.bytes);
    EXPECT_EQ(frame.start, row.start) << row.name;
    EXPECT_EQ(frame.size, row.size) << row.name;
  }
}

// A layout exercising every kind of run: grid columns out of order on the slip, a blank and a
// constant pair between them.
constexpr int marked_identity[] = {1, 4, 9, 11, 12};
// With two bytes for the identity pair, the blank, the two packed columns 4 to 5, the constant and
// column 2 make a body of 12 bytes.
constexpr slips::SlotRun mixed_runs[] = {slips::blanks(1), slips::packed(4, 5),
                                         slips::constant(0x00, 0x88), slips::packed(2, 2)};

TEST(SlipLayout, IdentityPairFromMarksOrWritten) {
  const slips::SlipLayout from_marks{5, 12, SlotForm::plain, slips::IdentityRows(marked_identity),
                                     mixed_runs};
  const slips::SlipLayout written{5, 12, SlotForm::doubled, Slot{0x1C, 0x99}, mixed_runs};
  static_assert(slips::body_length({5, 12, SlotForm::plain, Slot{}, mixed_runs}) == 12);

  MarkGrid grid = slips::fresh_grid(from_marks);
  // Identity rows 1 and 4 give 0x09, and rows 9, 11 and 12 give 0x0D.
  EXPECT_EQ(slips::identity_pair(from_marks, grid), (Slot{0x09, 0x0D}));
  grid.mark({2, 1});
  grid.mark({4, 9});
  grid.mark({5, 8});
  // The body follows run order, not column order. It holds the identity pair, the blank 00 00,
  // column 4 with row 9 as 00 01, column 5 with row 8 as 80 00, the constant 00 88, and last
  // column 2 with row 1 as 01 00.
  EXPECT_EQ(slips::slip_body(from_marks, grid),
            (slips::Bytes{0x09, 0x0D, 0x00, 0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x88, 0x01, 0x00}));

  MarkGrid empty = slips::fresh_grid(written);
  // A written identity pair leaves column 1 of the fresh grid unmarked.
  EXPECT_EQ(slips::column_slot(empty, 1, SlotForm::plain), slips::blank_slot);
  empty.mark({4, 12});
  // In doubled form, row 12 in column 4 gives 00 88, the same bytes as the constant that follows.
  EXPECT_EQ(slips::slip_body(written, empty),
            (slips::Bytes{0x1C, 0x99, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00}));
}

// Each test opens the rig's ports first, and slip_reader ties the second port of form1 to this
// fixture's reply state.
struct SlipSend : ::testing::Test {
  SlipSend() { rig.open_ports(); }
  link::TerminalLink& form() { return rig.control.form1(); }
  FakeWire& reader() { return rig.serial.wire(reader_port); }
  link::SlipReader slip_reader() { return {form().MSComm2, reply, rig.message_box}; }
  Rig rig;
  link::ReplyState reply;
};

TEST_F(SlipSend, ClearsReplyAndStaleInputThenWritesOnceAndArmsTheReceiveEvent) {
  reply.reply_received = true;
  form().MSComm2.set_r_threshold(1);
  reader().arrive_now(accepted());
  const int discards = reader().input_discards;
  const slips::Bytes packet = slips::slip_packet(slips::Bytes{0x09, 0x0D});

  link::send_slip(slip_reader(), packet);

  EXPECT_FALSE(reply.reply_received);
  EXPECT_EQ(reader().input_discards, discards + 1);
  EXPECT_EQ(form().MSComm2.in_buffer_count(), 0u) << "the stale reply is gone";
  ASSERT_EQ(reader().writes().size(), 1u);
  EXPECT_EQ(reader().writes()[0].bytes, packet);
  // Sending sets the receive threshold to 3 and returns without waiting for a reply.
  EXPECT_EQ(form().MSComm2.r_threshold(), 3);
  EXPECT_EQ(rig.now_ms(), 0) << "no wait";
}

// The reply flag is cleared before the closed port is found, and nothing is written.
TEST_F(SlipSend, ClosedPortFailsAfterClearingTheReply) {
  form().MSComm2.set_port_open(false);
  reply.reply_received = true;
  EXPECT_EQ(error_of([&] {
              link::send_slip(slip_reader(), slips::slip_packet(slips::Bytes{0x09, 0x0D}));
            }),
            ErrorKind::port_not_open);
  EXPECT_FALSE(reply.reply_received);
  EXPECT_TRUE(reader().writes().empty());
}

}  // namespace
}  // namespace tkw::testing
