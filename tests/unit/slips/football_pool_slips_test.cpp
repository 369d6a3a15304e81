/*
 * Checks the fourteen-match and any-nine pool slip builders byte for byte, and how they behave
 * when the reader port is closed. A fixture opens the rig's ports and fixes every bet field except
 * a5. Each build hands the builder a new SlipReader on form1's MSComm2 and returns the packets the
 * rig's reader recorded. Expected packets are assembled from slot lists by expected_packet, so a
 * case states only the marked columns, the length and the checksum.
 */
#include "slips/pool_slips.h"

#include <gtest/gtest.h>

#include "support/rig.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using Builder = slips::NumberSlipBuilder;

// Both lengths are passed as the len argument of expected_packet, one per slip, and are shared by
// every case of that slip.
constexpr int fourteen_len = 0x42;
constexpr int any_nine_len = 0x24;

// Joins the copies with the separator between them and adds none at either end, so repeat("31", 3)
// gives "31@#31@#31". A count of zero or less gives an empty string. "@#" is the line separator
// the builders read in a5.
std::string repeat(std::string_view line, int times, std::string_view separator = "@#") {
  std::string text;
  for (int i = 0; i < times; ++i) {
    if (i > 0) text += separator;
    text += line;
  }
  return text;
}

// Slip columns first..last all holding the same slot.
std::vector<SlotAt> run(int first, int last, std::uint8_t a, std::uint8_t b) {
  std::vector<SlotAt> slots;
  for (int column = first; column <= last; ++column)
    slots.push_back({column, a, b});
  return slots;
}

// Runs are concatenated in the order listed, so the identity slots come first in each case. The
// resulting slot list and checksum go to expected_packet unchanged.
Bytes packet_of(int len, std::initializer_list<std::vector<SlotAt>> runs, std::uint8_t checksum) {
  std::vector<SlotAt> slots;
  for (const std::vector<SlotAt>& slots_of_run : runs)
    slots.insert(slots.end(), slots_of_run.begin(), slots_of_run.end());
  return expected_packet(len, slots, checksum);
}

// The ports are opened once per test, before any build. a2, a3 and a4 keep these values for every
// case, so only the a5 text varies between packets.
struct SlipPools : ::testing::Test {
  SlipPools() {
    rig.open_ports();
    bet.a2 = "9";
    bet.a3 = 7;
    bet.a4 = 3;
  }
  // The reader port's earlier writes are cleared first. Because of this, PacketsByteForByte can
  // run many cases on one fixture and still expect exactly one packet per call. The reply state is
  // not reset between calls.
  std::vector<Bytes> build(Builder builder, std::string a5) {
    rig.serial.wire(reader_port).clear_writes();
    bet.a5 = std::move(a5);
    builder(link::SlipReader(rig.control.form1().MSComm2, reply, rig.message_box), "0", bet);
    return rig.reader.packets();
  }
  Rig rig;
  slips::SlipBet bet;
  link::ReplyState reply;
};

TEST_F(SlipPools, PacketsByteForByte) {
  const std::vector<SlotAt> fourteen_identity{{1, 0xBC, 0x11}};
  const std::vector<SlotAt> any_nine_identity{{1, 0x1C, 0x99}, {2, 0x00, 0x88}};
  // This is "31031031031031" laid over columns 5 to 18. In the second byte, "3", "1" and "0"
  // appear as 0x08, 0x04 and 0x02. The fifteenth-character case expects this same list, because
  // characters past the fourteenth are dropped.
  const std::vector<SlotAt> outcomes_310 = {
      {5, 0, 0x08},  {6, 0, 0x04},  {7, 0, 0x02},  {8, 0, 0x08},  {9, 0, 0x04},
      {10, 0, 0x02}, {11, 0, 0x08}, {12, 0, 0x04}, {13, 0, 0x02}, {14, 0, 0x08},
      {15, 0, 0x04}, {16, 0, 0x02}, {17, 0, 0x08}, {18, 0, 0x04}};
  const struct {
    const char* name;
    Builder builder;
    std::string a5;
    Bytes packet;
  } cases[] = {
      {"fourteen, one line", slips::xuan_hao_tzd_ctzc_14c2_2, "31031031031031",
       packet_of(fourteen_len, {fourteen_identity, outcomes_310}, 0x11)},
      {"fourteen, a fifteenth character is left off", slips::xuan_hao_tzd_ctzc_14c2_2,
       "310310310310313", packet_of(fourteen_len, {fourteen_identity, outcomes_310}, 0x11)},
      {"fourteen, three lines", slips::xuan_hao_tzd_ctzc_14c2_2,
       std::string(14, '3') + "@#" + std::string(14, '1') + "@#" + std::string(14, '0'),
       packet_of(fourteen_len, {fourteen_identity, run(5, 18, 0x42, 0x08)}, 0xD9)},
      {"fourteen, five lines and a sixth left off", slips::xuan_hao_tzd_ctzc_14c2_2,
       repeat(std::string(14, '3'), 6),
       packet_of(fourteen_len, {fourteen_identity, run(5, 18, 0x88, 0x08), run(20, 33, 0x80, 0x08)},
                 0x1D)},
      {"fourteen, lower case, x and a short line", slips::xuan_hao_tzd_ctzc_14c2_2, "a3x1o@#10",
       packet_of(fourteen_len, {fourteen_identity, {{5, 0x40, 0}, {6, 0x20, 0x08}, {8, 0, 0x04}}},
                 0x39)},
      {"fourteen, a character is not a byte", slips::xuan_hao_tzd_ctzc_14c2_2,
       "\xE4\xB8\xAD"
       "1",
       packet_of(fourteen_len, {fourteen_identity, {{6, 0, 0x04}}}, 0xD1)},
      {"fourteen, empty", slips::xuan_hao_tzd_ctzc_14c2_2, "",
       packet_of(fourteen_len, {fourteen_identity}, 0xCD)},
      {"any 9, one line", slips::xuan_hao_tzd_ctzc_9c1_2, "310310310-----",
       packet_of(any_nine_len,
                 {any_nine_identity,
                  {{4, 0, 0x88},
                   {5, 0, 0x44},
                   {6, 0, 0x22},
                   {7, 0, 0x88},
                   {8, 0, 0x44},
                   {9, 0, 0x22},
                   {10, 0, 0x88},
                   {11, 0, 0x44},
                   {12, 0, 0x22}}},
                 0x07)},
      {"any 9, three lines", slips::xuan_hao_tzd_ctzc_9c1_2, repeat(std::string(14, '1'), 3),
       packet_of(any_nine_len, {any_nine_identity, run(4, 17, 0x44, 0x44)}, 0xAD)},
      {"any 9, a fourth line is left off", slips::xuan_hao_tzd_ctzc_9c1_2,
       repeat(std::string(14, '1'), 4),
       packet_of(any_nine_len, {any_nine_identity, run(4, 17, 0x44, 0x44)}, 0xAD)},
      {"any 9, empty", slips::xuan_hao_tzd_ctzc_9c1_2, "",
       packet_of(any_nine_len, {any_nine_identity}, 0x3D)},
  };
  // All cases run on one fixture in sequence, so each one depends on build clearing the earlier
  // writes. Messages are checked only once, after the loop, which means no case may show any
  // message.
  for (const auto& c : cases) {
    EXPECT_EQ(build(c.builder, c.a5), std::vector<Bytes>{c.packet}) << c.name;
  }
  EXPECT_TRUE(rig.messages.empty());
}

// The closed-port case runs for both builders. Messages are cleared and the port is closed again
// before each build, so each builder must show exactly one message on its own, send no packet and
// leave reply_received false.
TEST_F(SlipPools, ClosedReaderPortShowsTheMessageOnceAndSendsNothing) {
  for (Builder builder : {slips::xuan_hao_tzd_ctzc_14c2_2, slips::xuan_hao_tzd_ctzc_9c1_2}) {
    rig.messages.clear();
    rig.control.form1().MSComm2.set_port_open(false);
    EXPECT_NO_THROW(build(builder, "3"));
    EXPECT_EQ(rig.messages, std::vector<std::string>{"打印错误!"});
    EXPECT_TRUE(rig.reader.packets().empty());
    EXPECT_FALSE(reply.reply_received);
  }
}

}  // namespace
}  // namespace tkw::testing
