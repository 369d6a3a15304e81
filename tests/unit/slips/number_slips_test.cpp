/*
 * Tests the pick 3, pick 5 and 7-star number-slip builders, plus the super lotto builders' refusal
 * of codes 3 and 6, through the SlipNumbers fixture. The fixture runs a builder with a game code
 * and a SlipBet holding a2 and a5 and returns the packets the rig's reader received. The three
 * tests check exact packets, codes a builder ignores, and bets that raise an ErrorKind while
 * sending nothing and leaving the reply state as it was.
 */
#include "slips/number_slips.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/errors.h"
#include "support/rig.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using Builder = slips::NumberSlipBuilder;

// Ports are opened once per test, before any build.
struct SlipNumbers : ::testing::Test {
  SlipNumbers() { rig.open_ports(); }
  // Runs the builder on a fresh request; returns what went to the reader.
  std::vector<Bytes> build(Builder builder, std::string_view code, std::string a2, std::string a5) {
    // Clearing the reader port's writes lets each call see only its own packets; the loops expect
    // exactly one packet, or none, per case.
    rig.serial.wire(reader_port).clear_writes();
    slips::SlipBet bet;
    bet.a2 = std::move(a2);
    bet.a5 = std::move(a5);
    // A new SlipReader on MSComm2 per call, sharing the fixture's reply state and message box; the
    // game code goes in beside the bet.
    builder(link::SlipReader(rig.control.form1().MSComm2, reply, rig.message_box), code, bet);
    return rig.reader.packets();
  }
  Rig rig;
  // Shared with every build; the error test checks that a failing build leaves it as set.
  link::ReplyState reply;
};

// Packet length for the pick 3 and pick 5 slips.
constexpr int pick_len = 0x34;
// Packet length for the 7-star slip.
constexpr int seven_len = 0x48;

// Each row gives the builder, game code, play a2, numbers a5 and the exact packet. Example: pick 5
// line "12345" marks columns 3 to 7 with 08, 10, 20, 40 and 80. Pick 3 "1|2|3|4|" marks columns 3,
// 9, 15 and 21, one line every six columns, and the empty fifth part adds nothing.
TEST_F(SlipNumbers, PacketsByteForByte) {
  const struct {
    const char* name;
    Builder builder;
    std::string_view code;
    std::string a2, a5;
    Bytes packet;
  } cases[] = {
      {"pick 3", slips::xuan_hao_p3p5_2dai, "1", "1", "123", pick3_123()},
      {"pick 3 has no compound play", slips::xuan_hao_p3p5_2dai, "1", "2", "123", pick3_123()},
      {"pick 3 lines six columns apart, a trailing empty fifth", slips::xuan_hao_p3p5_2dai, "1",
       "x", "1|2|3|4|",
       expected_packet(pick_len,
                       {{1, 0x09, 0x0D},
                        {2, 0x04, 0},
                        {3, 0x08, 0},
                        {9, 0x10, 0},
                        {15, 0x20, 0},
                        {21, 0x40, 0}},
                       0x92)},
      {"pick 3 empty", slips::xuan_hao_p3p5_2dai, "1", "1", "",
       expected_packet(pick_len, {{1, 0x09, 0x0D}, {2, 0x04, 0}}, 0x1A)},
      {"pick 5 line", slips::xuan_hao_p3p5_2dai_p5, "101", "1", "12345",
       expected_packet(pick_len,
                       {{1, 0x09, 0x0D},
                        {2, 0x08, 0},
                        {3, 0x08, 0},
                        {4, 0x10, 0},
                        {5, 0x20, 0},
                        {6, 0x40, 0},
                        {7, 0x80, 0}},
                       0x16)},
      {"pick 5 compound", slips::xuan_hao_p3p5_2dai_p5, "101", "2", "1|23|456|7|89",
       pick5_compound()},
      {"pick 5 compound with an empty sixth part", slips::xuan_hao_p3p5_2dai_p5, "101", "2",
       "1|23|456|7|89|", pick5_compound()},
      {"pick 5 four lines", slips::xuan_hao_p3p5_2dai_p5, "101", "1", "12345|67890|11111|99999",
       expected_packet(
           pick_len,
           {{1, 0x09, 0x0D},  {2, 0x08, 0},  {3, 0x08, 0},    {4, 0x10, 0},     {5, 0x20, 0},
            {6, 0x40, 0},     {7, 0x80, 0},  {9, 0x00, 0x01}, {10, 0x00, 0x02}, {11, 0x00, 0x04},
            {12, 0x00, 0x08}, {13, 0x04, 0}, {15, 0x08, 0},   {16, 0x08, 0},    {17, 0x08, 0},
            {18, 0x08, 0},    {19, 0x08, 0}, {21, 0, 0x08},   {22, 0, 0x08},    {23, 0, 0x08},
            {24, 0, 0x08},    {25, 0, 0x08}},
           0x79)},
      {"pick 5 play that names no play", slips::xuan_hao_p3p5_2dai_p5, "101", "3", "12a",
       expected_packet(pick_len, {{1, 0x09, 0x0D}, {2, 0x08, 0}}, 0x1E)},
      {"7-star line", slips::xuan_hao_7x_2dai, "6", "1", "1234567|",
       expected_packet(seven_len,
                       {{1, 0x2D, 0x12},
                        {2, 0x08, 0},
                        {3, 0x10, 0},
                        {4, 0x20, 0},
                        {5, 0x40, 0},
                        {6, 0x80, 0},
                        {7, 0x00, 0x01},
                        {8, 0x00, 0x02}},
                       0x3A)},
      {"7-star compound", slips::xuan_hao_7x_2dai, "6", "2", "0|1|2|3|4|56|789",
       expected_packet(seven_len,
                       {{1, 0x2D, 0x12},
                        {2, 0x04, 0},
                        {3, 0x08, 0},
                        {4, 0x10, 0},
                        {5, 0x20, 0},
                        {6, 0x40, 0x08},
                        {7, 0x80, 0x01},
                        {8, 0x00, 0x0E}},
                       0x52)},
      {"7-star play that names no play", slips::xuan_hao_7x_2dai, "6", "3", "1234567",
       expected_packet(seven_len, {{1, 0x2D, 0x12}}, 0x3F)},
      {"7-star empty", slips::xuan_hao_7x_2dai, "6", "1", "",
       expected_packet(seven_len, {{1, 0x2D, 0x12}}, 0x3F)},
  };
  // One packet per case: the fixture's clearing keeps earlier cases out.
  for (const auto& c : cases) {
    EXPECT_EQ(build(c.builder, c.code, c.a2, c.a5), std::vector<Bytes>{c.packet}) << c.name;
  }
}

// Codes are matched as text: "01" and "06" are refused where "1" and "6" are accepted. The super
// lotto builders ignore codes 3 and 6. Each call must return without throwing.
TEST_F(SlipNumbers, ForeignCodeAndSuperLottoSendNothing) {
  const struct {
    Builder builder;
    std::string_view code;
  } cases[] = {
      {slips::xuan_hao_p3p5_2dai, "101"},  {slips::xuan_hao_p3p5_2dai, "01"},
      {slips::xuan_hao_p3p5_2dai_p5, "1"}, {slips::xuan_hao_7x_2dai, "06"},
      {slips::xuan_hao_dlt1_2dai, "3"},    {slips::xuan_hao_dlt2_2dai, "3"},
      {slips::xuan_hao_dlt1_2dai, "6"},    {slips::xuan_hao_dlt2_2dai, "6"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(build(c.builder, c.code, "1", "123").empty()) << c.code;
  }
}

// Each row must raise its kind. Non-digits, including a blank, a sign and a full-width digit, give
// type_mismatch; one digit, position or line too many gives out_of_range. An empty first 7-star
// line still counts, so "|1" is a second line.
TEST_F(SlipNumbers, BetsThatDoNotFitThrowAndSendNothing) {
  const struct {
    const char* name;
    Builder builder;
    std::string_view code;
    std::string a2, a5;
    ErrorKind kind;
  } cases[] = {
      {"letter", slips::xuan_hao_p3p5_2dai, "1", "1", "12a", ErrorKind::type_mismatch},
      {"blank", slips::xuan_hao_p3p5_2dai, "1", "1", "1 2", ErrorKind::type_mismatch},
      {"sign", slips::xuan_hao_p3p5_2dai_p5, "101", "2", "-1", ErrorKind::type_mismatch},
      {"wide digit", slips::xuan_hao_7x_2dai, "6", "1", "\xEF\xBC\x91", ErrorKind::type_mismatch},
      {"fifth pick 3 line", slips::xuan_hao_p3p5_2dai, "1", "1", "1|2|3|4|5",
       ErrorKind::out_of_range},
      {"fourth pick 3 digit", slips::xuan_hao_p3p5_2dai, "1", "1", "1234", ErrorKind::out_of_range},
      {"sixth pick 5 digit", slips::xuan_hao_p3p5_2dai_p5, "101", "1", "123456",
       ErrorKind::out_of_range},
      {"sixth pick 5 position", slips::xuan_hao_p3p5_2dai_p5, "101", "2", "1|2|3|4|5|6",
       ErrorKind::out_of_range},
      {"eighth 7-star digit", slips::xuan_hao_7x_2dai, "6", "1", "12345678",
       ErrorKind::out_of_range},
      {"eighth 7-star position", slips::xuan_hao_7x_2dai, "6", "2", "0|1|2|3|4|5|6|7",
       ErrorKind::out_of_range},
      {"second 7-star line", slips::xuan_hao_7x_2dai, "6", "1", "1234567|1",
       ErrorKind::out_of_range},
      {"second 7-star line after an empty one", slips::xuan_hao_7x_2dai, "6", "1", "|1",
       ErrorKind::out_of_range},
  };
  for (const auto& c : cases) {
    // Set before each case so the check after the build shows the failed build left it untouched.
    reply.reply_received = true;
    EXPECT_EQ(error_of([&] { build(c.builder, c.code, c.a2, c.a5); }), c.kind) << c.name;
    EXPECT_TRUE(rig.reader.packets().empty()) << c.name;
    EXPECT_TRUE(reply.reply_received) << c.name << ": left as it was";
  }
}

}  // namespace
}  // namespace tkw::testing
