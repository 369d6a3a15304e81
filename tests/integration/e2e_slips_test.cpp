// Every slip method end to end: the built script host on the real clock, its slip-reader port the
// slave of a pseudo-terminal pair whose master plays the reader, its keypad port another.
#include <gtest/gtest.h>

#include "support/script_host.h"
#include "unit/slips/basketball_packets.h"
#include "unit/slips/football_packets.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using namespace std::chrono_literals;

TEST(SlipEndToEnd, EveryNumberSlipMethodSendsItsSlipAndConfirms) {
  const struct {
    std::string_view method;
    SlipRequest request;
    Bytes packet;
    std::vector<std::string> keys;
  } cases[] = {
      {"tkw_hao_p3_2dai",
       {.a9 = "600", .a10 = "86", .a11 = "5"},
       pick3_123(),
       {"Enter", "8", "6", "Enter"}},
      {"tkw_hao_p5_2dai",
       {.a1 = "101", .a2 = "2", .a5 = "1|23|456|7|89", .a11 = "5"},
       pick5_compound(),
       {"Enter"}},
      {"tkw_hao_p7_2dai",
       {.a1 = "6", .a2 = "3", .a11 = "5"},
       expected_packet(0x48, {{1, 0x2D, 0x12}}, 0x3F),
       {"Enter"}},
      {"tkw_hao_ctzc_2dai",
       {.a1 = "31", .a5 = "", .a11 = "5"},
       expected_packet(0x42, {{1, 0xBC, 0x11}}, 0xCD),
       {"Enter"}},
      {"tkw_hao_dlt_2dai",
       {.a1 = "32", .a5 = "", .a11 = "5"},
       expected_packet(0x24, {{1, 0x1C, 0x99}, {2, 0x00, 0x88}}, 0x3D),
       {"Enter"}},
  };
  ScriptHostRun host(TKW_SCRIPT_HOST);
  ASSERT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
  std::vector<Bytes> packets;
  for (const auto& c : cases) {
    KeyedCall outcome = host.keyed_call(c.method, c.request.args());
    EXPECT_EQ(outcome.answer["result"], 1) << c.method;
    EXPECT_EQ(outcome.keys, c.keys) << c.method;
    packets.push_back(c.packet);
    EXPECT_EQ(host.packets(), packets) << c.method;
  }
  EXPECT_EQ(host.finish(), 0);
  EXPECT_EQ(host.errors(), "");
}

TEST(SlipEndToEnd, EveryFootballMatchSlipIsSentAndConfirmed) {
  ScriptHostRun host(TKW_SCRIPT_HOST);
  ASSERT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
  std::vector<Bytes> packets;
  for (const MatchSlipExample& slip : football_slips()) {
    SlipRequest request = match_request(slip);
    request.a11 = "5";
    KeyedCall outcome = host.keyed_call("tkw_hao_2dai", request.args());
    EXPECT_EQ(outcome.answer["result"], 1) << slip.name;
    EXPECT_EQ(outcome.keys, std::vector<std::string>{"Enter"}) << slip.name;
    packets.push_back(slip.packet);
    EXPECT_EQ(host.packets(), packets) << slip.name;
  }
  EXPECT_EQ(host.finish(), 0);
  EXPECT_EQ(host.errors(), "");
}

TEST(SlipEndToEnd, EveryBasketballMatchSlipIsSentAndConfirmed) {
  ScriptHostRun host(TKW_SCRIPT_HOST);
  ASSERT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
  std::vector<Bytes> packets;
  for (const MatchSlipExample& slip : basketball_slips()) {
    SlipRequest request = match_request(slip);
    request.a11 = "5";
    KeyedCall outcome = host.keyed_call("tkw_hao_2dai", request.args());
    EXPECT_EQ(outcome.answer["result"], 1) << slip.name;
    EXPECT_EQ(outcome.keys, std::vector<std::string>{"Enter"}) << slip.name;
    packets.push_back(slip.packet);
    EXPECT_EQ(host.packets(), packets) << slip.name;
  }
  EXPECT_EQ(host.finish(), 0);
  EXPECT_EQ(host.errors(), "");
}

TEST(SlipEndToEnd, RejectedSlipIsSentAgain) {
  ScriptHostRun host(TKW_SCRIPT_HOST);
  int seen = 0;
  host.slip_reader = [&seen](const Bytes&) -> std::vector<SlipReply> {
    if (seen++ == 0) return {{0ms, rejected()}};
    return {{0ms, accepted()}, {300ms, completed()}};
  };
  host.call("tkw_init", {"1", "2"});
  KeyedCall outcome = host.keyed_call("tkw_hao_p3_2dai", SlipRequest{.a11 = "5"}.args());
  EXPECT_EQ(outcome.answer["result"], 1);
  EXPECT_EQ(outcome.keys, (std::vector<std::string>{"Enter"}));
  EXPECT_EQ(host.packets(), (std::vector<Bytes>{pick3_123(), pick3_123()}));
  EXPECT_EQ(host.finish(), 0);
}

TEST(SlipEndToEnd, UnansweredOrUnsentSlipsFail) {
  const struct {
    const char* name;
    std::string_view method;
    SlipRequest request;
    std::size_t packets;
  } cases[] = {
      {"a reader that never answers", "tkw_hao_p3_2dai", {.a11 = "0"}, 1},
      {"a bet the slip cannot take", "tkw_hao_p3_2dai", {.a5 = "12a", .a11 = "0"}, 0},
      {"super lotto has no slip", "tkw_hao_dlt_2dai", {.a1 = "3", .a11 = "0"}, 0},
      {"no match slip for one mixed-parlay match",
       "tkw_hao_2dai",
       {.a1 = "19", .a4 = "1", .a2 = "01", .a5 = "51|1|101|3", .a7 = "x", .a11 = "0"},
       0},
  };
  for (const auto& c : cases) {
    ScriptHostRun host(TKW_SCRIPT_HOST);
    host.slip_reader = [](const Bytes&) { return std::vector<SlipReply>{}; };
    host.call("tkw_init", {"1", "2"});
    KeyedCall outcome = host.keyed_call(c.method, c.request.args());
    EXPECT_EQ(outcome.answer["result"], 0) << c.name;
    EXPECT_TRUE(outcome.keys.empty()) << c.name;
    EXPECT_EQ(host.packets().size(), c.packets) << c.name;
    EXPECT_EQ(host.finish(), 0);
  }
}

}  // namespace
}  // namespace tkw::testing
