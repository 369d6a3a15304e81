// Every slip method end to end: the built script host on the real clock, its slip-reader port the
// slave of a pseudo-terminal pair whose master plays the reader, its keypad port another.
#include <gtest/gtest.h>

#include "support/script_host.h"
#include "unit/slips/basketball_packets.h"
#include "unit/slips/football_packets.h"
#include "unit/slips/mixed_packets.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using namespace std::chrono_literals;

// One slip request and what it should come to: the packet the reader sees and the keys pressed.
struct Sending {
  std::string method;
  SlipRequest request;
  Bytes packet;
  std::vector<std::string> keys;
  std::string name{};
};

// Each request in turn through one script host: every call succeeds, keys its keys, and adds its
// packet, once, to those the reader has seen.
void expect_each_sent_and_confirmed(const std::vector<Sending>& sendings) {
  ScriptHostRun host(TKW_SCRIPT_HOST);
  ASSERT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
  std::vector<Bytes> packets;
  for (const Sending& c : sendings) {
    KeyedCall outcome = host.keyed_call(c.method, c.request.args());
    EXPECT_EQ(outcome.answer["result"], 1) << c.method << " " << c.name;
    EXPECT_EQ(outcome.keys, c.keys) << c.method << " " << c.name;
    packets.push_back(c.packet);
    EXPECT_EQ(host.packets(), packets) << c.method << " " << c.name;
  }
  EXPECT_EQ(host.finish(), 0);
  EXPECT_EQ(host.errors(), "");
}

// Match slips with a 5 s time-out, each confirmed by Enter alone.
std::vector<Sending> match_sendings(const std::vector<MatchSlipExample>& slips) {
  std::vector<Sending> sendings;
  for (const MatchSlipExample& slip : slips) {
    SlipRequest request = match_request(slip);
    request.a11 = "5";
    sendings.push_back({"tkw_hao_2dai", request, slip.packet, {"Enter"}, slip.name});
  }
  return sendings;
}

TEST(SlipEndToEnd, EveryNumberSlipMethodSendsItsSlipAndConfirms) {
  expect_each_sent_and_confirmed({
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
  });
}

TEST(SlipEndToEnd, EveryFootballMatchSlipIsSentAndConfirmed) {
  expect_each_sent_and_confirmed(match_sendings(football_slips()));
}

TEST(SlipEndToEnd, EveryBasketballMatchSlipIsSentAndConfirmed) {
  expect_each_sent_and_confirmed(match_sendings(basketball_slips()));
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

TEST(SlipEndToEnd, EveryMixedParlaySlipIsSentAndConfirmed) {
  expect_each_sent_and_confirmed(match_sendings(mixed_slips()));
}

// The reader answers only long after the request timed out, and its late replies wait on the line
// while the host pauses without processing events: a request that sends nothing takes none of them.
TEST(SlipEndToEnd, ALateDoneCountsForNoRequestThatSendsNothing) {
  ScriptHostRun host(TKW_SCRIPT_HOST);
  host.slip_reader = [](const Bytes&) {
    return std::vector<SlipReply>{{2500ms, Bytes{0xAA, 0xFF, 0xAA, 0xAA, 0xDD, 0xAA}}};
  };
  ASSERT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
  const KeyedCall timed_out = host.keyed_call("tkw_hao_p3_2dai", SlipRequest{.a11 = "0"}.args());
  EXPECT_EQ(timed_out.answer["result"], 0);
  EXPECT_TRUE(timed_out.keys.empty());
  EXPECT_EQ(host.keyed_call("tkw_hao_return", {"3000"}).keys, std::vector<std::string>{"Esc"});

  const KeyedCall sends_nothing =
      host.keyed_call("tkw_hao_dlt_2dai", SlipRequest{.a1 = "3", .a11 = "0"}.args());
  EXPECT_EQ(sends_nothing.answer["result"], 0);
  EXPECT_TRUE(sends_nothing.keys.empty());
  EXPECT_EQ(host.packets().size(), 1u);
  EXPECT_EQ(host.finish(), 0);
}

// Bytes every 5 ms for 12 s, none of them a reply: the request still ends at its time-out.
TEST(SlipEndToEnd, AFloodingReaderEndsAtTheTimeOut) {
  ScriptHostRun host(TKW_SCRIPT_HOST);
  host.slip_reader = [](const Bytes&) {
    std::vector<SlipReply> flood;
    for (auto at = 0ms; at < 12s; at += 5ms)
      flood.push_back({at, Bytes{0x13, 0xAA, 0x00, 0x37}});
    return flood;
  };
  ASSERT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
  const KeyedCall flooded = host.keyed_call("tkw_hao_p3_2dai", SlipRequest{.a11 = "1"}.args());
  EXPECT_EQ(flooded.answer["result"], 0);
  EXPECT_TRUE(flooded.keys.empty());
  EXPECT_EQ(host.packets(), std::vector<Bytes>{pick3_123()});
  EXPECT_EQ(host.finish(), 0);
}

}  // namespace
}  // namespace tkw::testing
