#include "slips/packet.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/errors.h"
#include "support/rig.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using slips::Cell;
using slips::MarkGrid;
using slips::Slot;
using slips::SlotForm;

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
    MarkGrid grid(3, 16);
    for (int row : c.rows)
      grid.mark({2, row});
    EXPECT_EQ(slips::column_slot(grid, 2, SlotForm::plain), c.plain)
        << ::testing::PrintToString(c.rows);
    EXPECT_EQ(slips::column_slot(grid, 2, SlotForm::doubled), c.doubled);
    EXPECT_EQ(slips::column_slot(grid, 2, SlotForm::full), c.full);
    EXPECT_EQ(slips::column_slot(grid, 1, SlotForm::full), slips::blank_slot) << "its neighbour";
  }
}

TEST(SlipGrid, MarkOutsideTheGridThrowsAndMarkingTwiceChangesNothing) {
  MarkGrid grid(26, 12);
  for (const Cell cell : {Cell{27, 4}, Cell{0, 4}, Cell{3, 0}, Cell{3, 13}, Cell{-1, -1}}) {
    EXPECT_EQ(error_of([&] { grid.mark(cell); }), ErrorKind::out_of_range)
        << "(" << cell.column << ", " << cell.row << ")";
  }
  grid.mark({26, 12});
  grid.mark({26, 12});
  EXPECT_EQ(slips::column_slot(grid, 26, SlotForm::plain), (Slot{0x00, 0x08}));
  EXPECT_FALSE(grid.marked({25, 12}));
}

TEST(SlipPacket, ChecksumIsTheBodySumModulo256) {
  const slips::Bytes body{0xFF, 0x2D};  // 300
  EXPECT_EQ(slips::slip_checksum(body), 0x2C);
  EXPECT_EQ(slips::slip_packet(body), (slips::Bytes{0xAA, 0xBB, 0xCC, 0x02, 0xFF, 0x2D, 0x2C}));
  EXPECT_EQ(slips::slip_checksum({}), 0x00);
  EXPECT_EQ(slips::slip_packet({}), (slips::Bytes{0xAA, 0xBB, 0xCC, 0x00, 0x00}));
}

TEST(SlipPacket, LongestBodyStillHasItsLengthByte) {
  const slips::Bytes longest(255, 0x01);
  const slips::Bytes packet = slips::slip_packet(longest);
  ASSERT_EQ(packet.size(), 260u);
  EXPECT_EQ(packet[3], 0xFF);
  EXPECT_EQ(packet.back(), 0xFF);
  EXPECT_THROW(slips::slip_packet(slips::Bytes(256, 0x01)), Error);
}

// A layout exercising every kind of run: grid columns out of order on the slip, a blank and a
// constant pair between them.
constexpr int marked_identity[] = {1, 4, 9, 11, 12};
constexpr slips::SlotRun mixed_runs[] = {slips::blanks(1), slips::packed(4, 5),
                                         slips::constant(0x00, 0x88), slips::packed(2, 2)};

TEST(SlipLayout, IdentityPairFromMarksOrWritten) {
  const slips::SlipLayout from_marks{5, 12, SlotForm::plain, slips::IdentityRows(marked_identity),
                                     mixed_runs};
  const slips::SlipLayout written{5, 12, SlotForm::doubled, Slot{0x1C, 0x99}, mixed_runs};
  static_assert(slips::body_length({5, 12, SlotForm::plain, Slot{}, mixed_runs}) == 12);

  MarkGrid grid = slips::fresh_grid(from_marks);
  EXPECT_EQ(slips::identity_pair(from_marks, grid), (Slot{0x09, 0x0D}));
  grid.mark({2, 1});
  grid.mark({4, 9});
  grid.mark({5, 8});
  EXPECT_EQ(slips::slip_body(from_marks, grid),
            (slips::Bytes{0x09, 0x0D, 0x00, 0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x88, 0x01, 0x00}));

  MarkGrid empty = slips::fresh_grid(written);
  EXPECT_EQ(slips::column_slot(empty, 1, SlotForm::plain), slips::blank_slot);
  empty.mark({4, 12});
  EXPECT_EQ(slips::slip_body(written, empty),
            (slips::Bytes{0x1C, 0x99, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00}));
}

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
  EXPECT_EQ(form().MSComm2.r_threshold(), 3);
  EXPECT_EQ(rig.now_ms(), 0) << "no wait";
}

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
