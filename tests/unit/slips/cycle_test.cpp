#include "slips/dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "platform/error.h"
#include "slips/basketball/basketball.h"
#include "slips/football/football.h"
#include "slips/mixed/mixed.h"
#include "slips/number_slips.h"
#include "slips/pool_slips.h"
#include "support/errors.h"
#include "support/rig.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

Bytes times(int n, const Bytes& frame) {
  Bytes all;
  for (int i = 0; i < n; ++i)
    all.insert(all.end(), frame.begin(), frame.end());
  return all;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct SlipCycle : ::testing::Test {
  std::int16_t call(const SlipRequest& request, std::string_view method = "tkw_hao_p3_2dai") {
    return rig.call_slip(method, request);
  }
  link::TerminalLink& form() { return rig.control.form1(); }
  std::vector<std::int64_t> packet_ms() {
    std::vector<std::int64_t> ms;
    for (Duration at : rig.reader.packet_times())
      ms.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(at).count());
    return ms;
  }
  SlipRig rig;
};

TEST_F(SlipCycle, AcceptedThenCompletedPressesEnterOnce) {
  rig.reader.answer(0, {{50, accepted()}, {450, completed()}});
  EXPECT_EQ(call({}), 1);
  EXPECT_EQ(rig.reader.packets(), std::vector<Bytes>{pick3_123()});
  // Accepted at 100, completed read by the poll at 500, noticed after the round ending at 600;
  // Enter, then its delay 10, 100 ms and the extra wait 20.
  EXPECT_EQ(rig.keypad.strokes(), (std::vector<Stroke>{{"Enter", 130}}));
  EXPECT_EQ(rig.now_ms(), 730);
  EXPECT_FALSE(form().Timer3.enabled());
  EXPECT_FALSE(form().Timer2.enabled());
}

TEST_F(SlipCycle, ConfirmationFrom500) {
  const struct {
    std::string a9;
    std::vector<Stroke> strokes;
  } cases[] = {
      {"499", {{"Enter", 130}}},
      {"500", {{"Enter", 430}, {"1", 10}, {"2", 310}, {"Enter", 310}}},
      {"2147483647", {{"Enter", 430}, {"1", 10}, {"2", 310}, {"Enter", 310}}},
  };
  for (const auto& c : cases) {
    SlipRig fresh({{50, accepted()}, {450, completed()}});
    EXPECT_EQ(fresh.call_slip("tkw_hao_p3_2dai", {.a9 = c.a9}), 1) << c.a9;
    EXPECT_EQ(fresh.keypad.strokes(), c.strokes) << c.a9;
  }
}

// The confirmation keys are keyed once the slip has completed; a text the keypad cannot take as
// one (more than 32767 characters, counted as characters, not bytes) fails the call before the
// slip goes out, whatever the amount.
TEST_F(SlipCycle, OverlongConfirmationKeysFailBeforeTheSlip) {
  std::string wide;
  for (int i = 0; i < 32767; ++i)
    wide += "中";
  const SlipRequest match{.a1 = "11", .a2 = "01", .a5 = "1|001|3"};
  const struct {
    std::string name;
    std::string method;
    SlipRequest request;
    std::optional<ErrorKind> error;
  } cases[] = {
      {"32768 digits",
       "tkw_hao_p3_2dai",
       {.a9 = "500", .a10 = std::string(32768, '1')},
       ErrorKind::overflow},
      {"32768 digits, small amount",
       "tkw_hao_p3_2dai",
       {.a9 = "2", .a10 = std::string(32768, '1')},
       ErrorKind::overflow},
      {"32768 characters of three bytes",
       "tkw_hao_p3_2dai",
       {.a9 = "500", .a10 = wide + "中"},
       ErrorKind::overflow},
      {"a match slip",
       "tkw_hao_2dai",
       {.a1 = match.a1,
        .a2 = match.a2,
        .a5 = match.a5,
        .a9 = "500",
        .a10 = std::string(32768, '1')},
       ErrorKind::overflow},
      {"32767 characters of three bytes",
       "tkw_hao_p3_2dai",
       {.a9 = "500", .a10 = wide},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SlipRig fresh(prompt_reader());
    EXPECT_EQ(error_of([&] { fresh.call_slip(c.method, c.request); }), c.error) << c.name;
    if (c.error) {
      EXPECT_TRUE(fresh.reader.packets().empty()) << c.name;
      EXPECT_TRUE(fresh.keypad.strokes().empty()) << c.name;
      EXPECT_EQ(fresh.now_ms(), 0) << c.name;
    } else {
      // Nothing of the text is a key: Enter, its 10 ms, 100 ms, the extra 20 ms, 300 ms, no key,
      // 300 ms; then Enter, 10 ms and 300 ms.
      EXPECT_EQ(fresh.reader.packets(), std::vector<Bytes>{pick3_123()}) << c.name;
      EXPECT_EQ(fresh.keypad.strokes(), (std::vector<Stroke>{{"Enter", 730}, {"Enter", 310}}))
          << c.name;
    }
  }
}

TEST_F(SlipCycle, RejectedSlipIsSentAgainWhole) {
  rig.reader.answer(0, {{50, rejected()}});
  rig.reader.answer(1, {{50, rejected()}});
  rig.reader.answer(2, {{50, accepted()}, {250, completed()}});
  EXPECT_EQ(call({}), 1);
  EXPECT_EQ(rig.reader.packets(), (std::vector<Bytes>{pick3_123(), pick3_123(), pick3_123()}));
  // Each rejection is taken at the next round, then 100 ms of wait before the new sending.
  EXPECT_EQ(packet_ms(), (std::vector<std::int64_t>{0, 300, 600}));
  EXPECT_EQ(rig.keypad.keys(), std::vector<std::string>{"Enter"});
}

TEST_F(SlipCycle, ResendingKeepsCountingFromTheRequestsStart) {
  // Rejected just before the first tick; the resent slip gets no answer. Timed out once two
  // seconds have been counted since the request began, not since the resend.
  rig.reader.answer(0, {{950, rejected()}});
  EXPECT_EQ(call({.a11 = "1"}), 0);
  EXPECT_EQ(packet_ms(), (std::vector<std::int64_t>{0, 1200}));
  EXPECT_EQ(rig.now_ms(), 2100);
  EXPECT_EQ(form().reply().elapsed_seconds, 2);
}

// Rejected at 1750, taken at 1800; the resend would be due at 2000, the moment the second tick
// takes the count past a11 = 1. The reader would accept and complete it, but the host would hear
// of a failure: no packet goes out, and the wait ends at its check at 2100.
TEST_F(SlipCycle, NoPacketGoesOutOnceTheTimeOutHasPassed) {
  rig.reader.answer(0, {{1750, rejected()}});
  rig.reader.answer(1, {{50, accepted()}, {250, completed()}});
  EXPECT_EQ(call({.a11 = "1"}), 0);
  EXPECT_EQ(packet_ms(), std::vector<std::int64_t>{0});
  EXPECT_EQ(rig.now_ms(), 2100);
  EXPECT_TRUE(rig.keypad.strokes().empty());
  EXPECT_EQ(form().reply().elapsed_seconds, 2);
}

TEST_F(SlipCycle, SilenceEndsAtTheTimeOut) {
  const struct {
    std::string a11;
    std::int64_t end_ms;
  } cases[] = {{"3", 4100}, {"1", 2100}, {"0", 1100}, {"-1", 100}, {"-32768", 100}};
  for (const auto& c : cases) {
    SlipRig fresh;
    EXPECT_EQ(fresh.call_slip("tkw_hao_p5_2dai", {.a7 = "5", .a11 = c.a11}), 0) << c.a11;
    EXPECT_EQ(fresh.now_ms(), c.end_ms) << c.a11 << ": no settle wait after a failure";
    EXPECT_EQ(fresh.reader.packets().size(), 1u);
    EXPECT_TRUE(fresh.keypad.strokes().empty());
    EXPECT_FALSE(fresh.control.form1().Timer3.enabled());
  }
}

TEST_F(SlipCycle, RepliesTogetherSplitOrAmongGarbage) {
  const Bytes garbage{0x00, 0x13, 0xDD, 0xFF};
  const struct {
    const char* name;
    std::vector<FakeSlipReader::Reply> replies;
  } cases[] = {
      {"accepted and completed together", {{50, accepted() + completed()}}},
      {"accepted split", {{50, {0xAA}}, {180, {0xFF}}, {330, {0xAA}}, {700, completed()}}},
      {"completed split", {{50, accepted()}, {300, {0xAA, 0xDD}}, {520, {0xAA}}}},
      {"completed before the accepted one is dropped",
       {{50, completed() + accepted() + completed()}}},
      {"garbage around both", {{50, garbage + accepted() + garbage}, {400, garbage + completed()}}},
      {"other replies before completion",
       {{50, accepted()}, {300, times(5, accepted()) + completed()}}},
      {"a stray byte with the completion", {{50, accepted()}, {450, completed() + Bytes{0xFF}}}},
      {"a stray byte just after the completion",
       {{50, accepted()}, {450, completed()}, {455, {0xEE}}}},
      {"a stray byte with the acceptance", {{50, accepted() + Bytes{0xFF}}, {450, completed()}}},
      {"stray bytes with the acceptance glued to the completion",
       {{50, accepted() + Bytes{0xEE, 0xAA}}, {450, {0xDD, 0xAA}}}},
  };
  for (const auto& c : cases) {
    SlipRig fresh(c.replies);
    EXPECT_EQ(fresh.call_slip("tkw_hao_p3_2dai", {}), 1) << c.name;
    EXPECT_EQ(fresh.keypad.keys(), std::vector<std::string>{"Enter"}) << c.name;
    EXPECT_EQ(fresh.reader.packets().size(), 1u) << c.name;
  }
}

// A reader that accepts and completes, with nothing or one stray byte after each reply. Its writes
// come whole, alone or together in any grouping into reads, and a clean answer is also cut into
// reads at every byte; reads come 100 ms apart (the poll meets two at once) or 250 ms apart. Every
// way, the slip is entered once.
TEST_F(SlipCycle, ASaneReaderCompletesOnceHoweverItsBytesAreRead) {
  const std::optional<std::uint8_t> strays[] = {std::nullopt, 0x00, 0xAA, 0xDD, 0xEE, 0xFF};
  struct Stream {
    Bytes bytes;
    std::vector<std::size_t> cuts;  // where a read may end
  };
  std::vector<Stream> streams{{accepted() + completed(), {1, 2, 3, 4, 5}}};
  for (const auto& after_accepted : strays) {
    for (const auto& after_completed : strays) {
      Stream stream{accepted(), {3}};
      if (after_accepted) {
        stream.bytes.push_back(*after_accepted);
        stream.cuts.push_back(4);
      }
      stream.bytes = stream.bytes + completed();
      if (after_completed) {
        stream.cuts.push_back(stream.bytes.size());
        stream.bytes.push_back(*after_completed);
      }
      streams.push_back(stream);
    }
  }
  for (const Stream& stream : streams) {
    for (std::uint32_t chosen = 0; chosen < (1u << stream.cuts.size()); ++chosen) {
      for (const std::int64_t apart : {100, 250}) {
        std::vector<FakeSlipReader::Reply> reads{{50, {}}};
        std::string shown;
        for (std::size_t i = 0; i < stream.bytes.size(); ++i) {
          const auto cut = std::find(stream.cuts.begin(), stream.cuts.end(), i);
          if (cut != stream.cuts.end() && (chosen >> (cut - stream.cuts.begin()) & 1) != 0) {
            reads.push_back({reads.back().after_ms + apart, {}});
            shown += "|";
          }
          reads.back().bytes.push_back(stream.bytes[i]);
          shown += {' ', "0123456789ABCDEF"[stream.bytes[i] >> 4],
                    "0123456789ABCDEF"[stream.bytes[i] & 0xF]};
        }
        SlipRig fresh(reads);
        SCOPED_TRACE(shown + ", " + std::to_string(apart) + " ms apart");
        EXPECT_EQ(fresh.call_slip("tkw_hao_p3_2dai", {}), 1);
        EXPECT_EQ(fresh.keypad.keys(), std::vector<std::string>{"Enter"});
        EXPECT_EQ(fresh.reader.packets().size(), 1u);
      }
    }
  }
}

// Each packet is rejected, then the reader says done and sends two stray bytes that begin an
// acceptance. From the second packet on, the stray bytes of the packet before wait on the line
// when the next rejection arrives: glued to its marker they must not read as an acceptance.
TEST_F(SlipCycle, StrayBytesBeforeARejectionAreNoAcceptance) {
  rig.reader.otherwise = {{200, rejected()}, {400, completed()}, {600, {0x00, 0xAA, 0xFF}}};
  EXPECT_EQ(call({.a11 = "5"}), 0);
  EXPECT_GT(rig.reader.packets().size(), 2u);
  EXPECT_TRUE(rig.keypad.strokes().empty());
}

TEST_F(SlipCycle, PollGivingUpPressesTheOnlyEnterAndTheRequestTimesOut) {
  rig.reader.answer(0, {{50, accepted()}, {300, times(6, accepted()) + completed()}});
  EXPECT_EQ(call({.a6 = "40"}), 0);
  // The poll reads the six at 300 and gives up: Enter with the request's key delay, 100 ms. The
  // completed reply behind them is never read, and the cycle waits out its time, 140 ms late.
  EXPECT_EQ(rig.keypad.keys(), std::vector<std::string>{"Enter"});
  EXPECT_EQ(rig.serial.wire(keypad_port).writes().front().at, std::chrono::milliseconds(300));
  EXPECT_EQ(rig.now_ms(), 4140);
  EXPECT_EQ(rig.reader.packets().size(), 1u);
}

TEST_F(SlipCycle, BuilderErrorFailsAtOnceNothingSentFailsAtTheTimeOut) {
  const struct {
    const char* name;
    std::string method, a1, a2, a4, a5;
    std::int64_t end_ms;
  } cases[] = {
      {"a letter", "tkw_hao_p3_2dai", "1", "1", "1", "12a", 0},
      {"a fifth pick 3 line", "tkw_hao_p5_2dai", "1", "1", "1", "1|2|3|4|5", 0},
      {"a second 7-star line", "tkw_hao_p7_2dai", "6", "1", "1", "1|2", 0},
      {"super lotto", "tkw_hao_dlt_2dai", "3", "1", "1", "123", 4100},
      {"super lotto, other play", "tkw_hao_p3_2dai", "3", "5", "1", "123", 4100},
      {"no such game", "tkw_hao_ctzc_2dai", "33", "1", "1", "123", 4100},
      {"a match slip short of its selection", "tkw_hao_2dai", "22", "01", "1", "1|1", 4100},
      {"no match builder for 9 matches", "tkw_hao_2dai", "11", "01", "9", "1|1|3", 4100},
      {"correct score for no match", "tkw_hao_2dai", "14", "01", "0", "", 4100},
      {"half/full time for four matches", "tkw_hao_2dai", "12", "4x1", "4", "", 4100},
      {"winning margin for nine matches", "tkw_hao_2dai", "23", "01", "9", "", 4100},
  };
  for (const auto& c : cases) {
    SlipRig fresh(prompt_reader());
    EXPECT_EQ(fresh.call_slip(c.method, {.a1 = c.a1, .a4 = c.a4, .a2 = c.a2, .a5 = c.a5}), 0)
        << c.name;
    EXPECT_EQ(fresh.now_ms(), c.end_ms) << c.name;
    EXPECT_TRUE(fresh.reader.packets().empty()) << c.name;
    EXPECT_TRUE(fresh.keypad.strokes().empty()) << c.name;
  }
}

TEST_F(SlipCycle, SettleCountIsReadOnlyAfterSuccess) {
  SlipRequest request{.a7 = "x", .a11 = "0"};
  EXPECT_EQ(call(request), 0) << "timed out: a7 never converted";
  EXPECT_EQ(call(request, "tkw_hao_2dai"), 0) << "the match method never converts it";

  rig.reader.otherwise = {{50, accepted()}, {450, completed()}};
  EXPECT_EQ(error_of([&] { call(request); }), ErrorKind::type_mismatch);
  EXPECT_EQ(rig.keypad.keys(), std::vector<std::string>{"Enter"}) << "confirmed before the error";

  request.a7 = "3";
  const std::int64_t start = rig.now_ms();
  EXPECT_EQ(call(request), 1);
  EXPECT_EQ(rig.now_ms() - start, 730 + 300);
}

TEST_F(SlipCycle, SendingNothingAfterASuccessIsNoSuccess) {
  rig.reader.otherwise = {{50, accepted()}, {450, completed()}};
  EXPECT_EQ(call({}), 1);
  const std::int64_t start = rig.now_ms();
  EXPECT_EQ(call({.a1 = "3"}, "tkw_hao_dlt_2dai"), 0);
  EXPECT_EQ(rig.now_ms() - start, 4100);
  EXPECT_EQ(rig.reader.packets().size(), 1u);
  EXPECT_EQ(rig.keypad.keys(), std::vector<std::string>{"Enter"});
}

// What the reader and the host did before a request, and what the request then did: its result,
// the keys and packets of the whole run, and the request's own time.
struct AcrossRequests {
  const char* name;
  std::function<void(SlipRig&)> before;
  std::string_view method;
  SlipRequest request;
  std::int16_t result;
  std::vector<std::string> keys;
  std::size_t packets;
  std::int64_t request_ms;
};

// A first Pick 3 request whose packet gets `replies`, with a time-out of 0 seconds unless it
// completes.
void first_request(SlipRig& rig, std::vector<FakeSlipReader::Reply> replies,
                   std::int16_t expected) {
  rig.reader.answer(0, std::move(replies));
  EXPECT_EQ(rig.call_slip("tkw_hao_p3_2dai", {.a11 = "0"}), expected);
}

std::vector<FakeSlipReader::Reply> every_10_ms_for_20_s(const Bytes& bytes) {
  std::vector<FakeSlipReader::Reply> replies;
  for (std::int64_t at = 10; at <= 20'000; at += 10)
    replies.push_back({at, bytes});
  return replies;
}

// The host's own message loop between calls, in 10 ms steps.
void host_idles(SlipRig& rig, int ms) {
  for (int t = 0; t < ms; t += 10) {
    rig.clock.advance(std::chrono::milliseconds(10));
    rig.control.do_events();
  }
}

TEST(SlipFaults, RepliesCountOnlyForTheRequestThatWaitsForThem) {
  const SlipRequest sends_nothing{.a1 = "3", .a11 = "0"};
  const AcrossRequests cases[] = {
      // The late replies wait on the line when the next request starts at 1100.
      {"late accepted and done, waiting",
       [](SlipRig& rig) {
         first_request(rig, {{1050, accepted() + completed()}}, 0);
       },
       "tkw_hao_dlt_2dai",
       sends_nothing,
       0,
       {},
       1,
       1100},
      // They arrive at 1500, while the next request waits.
      {"late accepted and done, arriving",
       [](SlipRig& rig) {
         first_request(rig, {{1500, accepted() + completed()}}, 0);
       },
       "tkw_hao_dlt_2dai",
       sends_nothing,
       0,
       {},
       1,
       1100},
      {"late accepted and done, taken in by the host's loop",
       [](SlipRig& rig) {
         first_request(rig, {{1500, accepted() + completed()}}, 0);
         host_idles(rig, 1000);
       },
       "tkw_hao_2dai",
       {.a1 = "19", .a4 = "1", .a11 = "0"},
       0,
       {},
       1,
       1100},
      // Completed at 450 and noticed at 600; Enter and its waits end the request at 730, and
      // the reader says it all again at 800 and 900.
      {"replies repeated after a success",
       [](SlipRig& rig) {
         first_request(
             rig, {{50, accepted()}, {450, completed()}, {800, accepted()}, {900, completed()}}, 1);
         host_idles(rig, 500);
       },
       "tkw_hao_dlt_2dai",
       sends_nothing,
       0,
       {"Enter"},
       1,
       1100},
      // Six more accepted replies would make a running poll give up and press Enter.
      {"a late accepted reply between calls starts no poll",
       [](SlipRig& rig) {
         first_request(rig, {{1500, accepted()}, {1700, times(6, accepted())}}, 0);
         host_idles(rig, 3000);
         EXPECT_FALSE(rig.control.form1().Timer2.enabled());
         rig.reader.answer(1, {{50, accepted()}, {450, completed()}});
       },
       "tkw_hao_p3_2dai",
       {},
       1,
       {"Enter"},
       2,
       730},
      // The pools slip finds the reader's port closed and shows its message, which the operator
      // leaves open for 3 s: three seconds have passed when it closes, and the first check after
      // it, at 3100, ends the request.
      {"a message box held open",
       [](SlipRig& rig) {
         rig.serial.missing = {reader_port};
         rig.open_ports();
         rig.message_box.set_handler([&rig](const platform::Message& message) {
           EXPECT_EQ(message.text, "打印错误!");
           EXPECT_EQ(message.caption, "tkwocx");
           rig.clock.advance(std::chrono::seconds(3));
           return platform::MessageAnswer::ok;
         });
       },
       "tkw_hao_ctzc_2dai",
       {.a1 = "31", .a11 = "1"},
       0,
       {},
       0,
       3100},
      // The first request's Enter breaks off after its first byte. The next slip completes at 600
      // like the first, and its Enter fails with the port's error instead of finishing that frame.
      {"a key frame torn by a failing write",
       [](SlipRig& rig) {
         rig.serial.wire(keypad_port).bytes_before_one_failure = 1;
         first_request(rig, prompt_reader(), 0);
         rig.reader.answer(1, {{50, accepted()}, {450, completed()}});
       },
       "tkw_hao_p3_2dai",
       {},
       0,
       {"unfinished"},
       2,
       600},
      // Bytes every 10 ms for 20 s: the seconds still count, and the check after the tick at 2000
      // ends the request.
      {"a reader that sends junk without end",
       [](SlipRig& rig) {
         rig.reader.answer(0, every_10_ms_for_20_s({0xAA, 0x00, 0x13}));
       },
       "tkw_hao_p3_2dai",
       {.a11 = "1"},
       0,
       {},
       1,
       2100},
      // Accepted at 100; the poll at 300 reads six more and gives up: Enter, its 10 ms and
      // 100 ms. The rounds then end at 510, 610, ...; the tick due at 2000 is seen at 2010.
      {"a reader that repeats its acceptance without end",
       [](SlipRig& rig) { rig.reader.answer(0, every_10_ms_for_20_s(accepted())); },
       "tkw_hao_p3_2dai",
       {.a11 = "1"},
       0,
       {"Enter"},
       1,
       2110},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SlipRig rig;
    c.before(rig);
    const std::int64_t start = rig.now_ms();
    EXPECT_EQ(rig.call_slip(c.method, c.request), c.result);
    EXPECT_EQ(rig.now_ms() - start, c.request_ms);
    EXPECT_EQ(rig.keypad.keys(), c.keys);
    EXPECT_EQ(rig.reader.packets().size(), c.packets);
  }
}

TEST_F(SlipCycle, PollOfATimedOutRequestEndsWithIt) {
  // Accepted, then five other replies: the poll is one reply short of giving up when the request
  // times out.
  rig.reader.answer(0, {{50, accepted()}, {300, times(5, accepted())}});
  EXPECT_EQ(call({}), 0);
  EXPECT_FALSE(form().Timer2.enabled());
  EXPECT_EQ(form().reply().reply_poll_count, 0);

  // A stray reply while the host idles presses nothing.
  rig.serial.wire(reader_port).arrive_now(accepted());
  rig.clock.advance(std::chrono::seconds(1));
  rig.control.do_events();
  EXPECT_TRUE(rig.keypad.keys().empty());

  rig.reader.answer(1, {{50, accepted()}, {250, accepted() + completed()}});
  EXPECT_EQ(call({}), 1);
  EXPECT_EQ(rig.keypad.keys(), std::vector<std::string>{"Enter"});
}

TEST_F(SlipCycle, ClosedReaderPort) {
  Rig closed;
  closed.serial.missing = {reader_port};
  closed.open_ports();
  EXPECT_EQ(number_of(closed.call("tkw_hao_p3_2dai", SlipRequest{}.args())), 0);
  EXPECT_EQ(closed.now_ms(), 0) << "the number slip's port error fails the request at once";

  const SlipRequest pools{.a1 = "31", .a5 = "31031031031031"};
  EXPECT_EQ(number_of(closed.call("tkw_hao_ctzc_2dai", pools.args())), 0);
  EXPECT_EQ(closed.now_ms(), 4100) << "the pools slip traps it and waits out its time";
  EXPECT_EQ(closed.messages, std::vector<std::string>{"打印错误!"});
}

// The operator answers the pools slip's message by starting other calls on the same thread while
// the request still waits for its reader. Each call that would key, send or open a port fails
// untouched; the version still answers; the pools request times out as it would have.
TEST_F(SlipCycle, CallsFromAMessageBoxCannotStartAnotherRequest) {
  rig.reader.otherwise = prompt_reader();
  rig.serial.wire(reader_port).bytes_before_one_failure = 0;
  const std::vector<std::string> keypad_bet = {"11", "1", "1", "01", "1|001|3",
                                               "2",  "",  "0", "0",  "0"};
  const struct {
    const char* method;
    std::vector<std::string> args;
  } nested[] = {
      {"tkw_hao_p3_2dai", SlipRequest{}.args()},
      {"tkw_hao_2dai", SlipRequest{.a1 = "11", .a2 = "01", .a5 = "1|001|3"}.args()},
      {"tkw_hao", keypad_bet},
      {"tkw_hao_return", {"10"}},
      {"tkw_hao_jihuo", {"10"}},
      {"tkw_init", {"1", "2"}},
  };
  std::vector<std::optional<ErrorKind>> errors;
  std::vector<control::Value> versions;
  rig.message_box.set_handler([&](const platform::Message& message) {
    EXPECT_EQ(message.text, "打印错误!");
    for (const auto& call : nested)
      errors.push_back(error_of([&] { rig.call(call.method, call.args); }));
    versions.push_back(rig.call("banben", {}));
    return platform::MessageAnswer::ok;
  });
  const std::vector<std::int16_t> opened_before = rig.serial.opened;

  EXPECT_EQ(call({.a1 = "31", .a5 = "31031031031031"}, "tkw_hao_ctzc_2dai"), 0);
  EXPECT_EQ(rig.now_ms(), 4100);
  EXPECT_EQ(errors,
            std::vector<std::optional<ErrorKind>>(std::size(nested), ErrorKind::request_running));
  EXPECT_EQ(versions, std::vector<control::Value>{std::string("2.68")});
  EXPECT_TRUE(rig.reader.packets().empty());
  EXPECT_TRUE(rig.keypad.strokes().empty());
  EXPECT_EQ(rig.serial.opened, opened_before);

  // Ended, whether by its result or by an error, a request lets the next one start.
  EXPECT_EQ(error_of([&] { call({.a11 = "x"}); }), ErrorKind::type_mismatch);
  rig.reader.answer(0, {{50, accepted()}, {450, completed()}});
  EXPECT_EQ(call({}), 1);
  EXPECT_EQ(rig.reader.packets(), std::vector<Bytes>{pick3_123()});
}

TEST_F(SlipCycle, EveryNumberMethodSendsEveryNumberSlip) {
  const struct {
    std::string a1, a2, a5;
    std::size_t length;
  } slips[] = {
      {"1", "1", "123", 57}, {"101", "2", "1|2|3|4|5", 57}, {"6", "1", "1234567", 77},
      {"31", "1", "3", 71},  {"32", "1", "3", 41},
  };
  for (std::string_view method : {"tkw_hao_p3_2dai", "tkw_hao_p5_2dai", "tkw_hao_ctzc_2dai",
                                  "tkw_hao_p7_2dai", "tkw_hao_dlt_2dai"}) {
    for (const auto& slip : slips) {
      SlipRig fresh(prompt_reader());
      EXPECT_EQ(fresh.call_slip(method, {.a1 = slip.a1, .a2 = slip.a2, .a5 = slip.a5}), 1)
          << method << " " << slip.a1;
      ASSERT_EQ(fresh.reader.packets().size(), 1u);
      EXPECT_EQ(fresh.reader.packets()[0].size(), slip.length);
    }
  }
}

TEST(SlipDispatch, NumberSlipTable) {
  const struct {
    std::int16_t a1;
    std::string a2;
    slips::NumberSlipBuilder routine;
  } cases[] = {
      {1, "", slips::xuan_hao_p3p5_2dai},
      {1, "9", slips::xuan_hao_p3p5_2dai},
      {101, "2", slips::xuan_hao_p3p5_2dai_p5},
      {6, "1", slips::xuan_hao_7x_2dai},
      {3, "1", slips::xuan_hao_dlt1_2dai},
      {3, "3", slips::xuan_hao_dlt1_2dai},
      {3, "2", slips::xuan_hao_dlt2_2dai},
      {3, "4", slips::xuan_hao_dlt2_2dai},
      {3, "5", nullptr},
      {3, "01", nullptr},
      {31, "1", slips::xuan_hao_tzd_ctzc_14c2_2},
      {32, "1", slips::xuan_hao_tzd_ctzc_9c1_2},
      {33, "1", nullptr},
      {0, "1", nullptr},
  };
  for (const auto& c : cases) {
    const slips::NumberRoute* route = slips::find_number_route(c.a1, c.a2);
    EXPECT_EQ(route ? route->builder : nullptr, c.routine) << c.a1 << " " << c.a2;
  }
}

TEST(SlipDispatch, MatchSlipTable) {
  using namespace slips;
  const struct {
    std::int16_t a1;
    std::vector<std::int16_t> a4;
    const match::MatchSlipLayout* layout;
    std::int16_t slip_mode;
  } cases[] = {
      {11, {1}, &football::xuan_hao_tzd_zc_spf1_2, 2},
      {11, {2, 3}, &football::xuan_hao_tzd_zc_spf3_2, 2},
      {11, {4, 6}, &football::xuan_hao_tzd_zc_spf6_2, 2},
      {11, {7, 8}, &football::xuan_hao_tzd_zc_spf8_2, 2},
      {11, {0, 9, -1}, nullptr, 0},
      {12, {1, 3}, &football::xuan_hao_tzd_zc_bqc3_2, 2},
      {12, {0, 4, 9}, nullptr, 0},
      {13, {1, 3}, &football::xuan_hao_tzd_zc_zjq3_2, 2},
      {13, {4, 6}, &football::xuan_hao_tzd_zc_zjq6_2, 2},
      {13, {7}, nullptr, 0},
      {14, {1, 3}, &football::xuan_hao_tzd_zc_bf3_2, 2},
      {14, {0, 4}, nullptr, 0},
      {16, {1}, &mixed::xuan_hao_tzd_zc_hg3_2, 1},
      {16, {2, 3}, &mixed::xuan_hao_tzd_zc_hg3_2, 2},
      {16, {4, 6}, &mixed::xuan_hao_tzd_zc_hg6_2, 2},
      {16, {7, 8}, &mixed::xuan_hao_tzd_zc_hg8_2, 2},
      {19, {2}, &mixed::xuan_hao_tzd_zc_hg3_2, 2},
      {19, {5}, &mixed::xuan_hao_tzd_zc_hg6_2, 2},
      {19, {8}, &mixed::xuan_hao_tzd_zc_hg8_2, 2},
      {19, {1}, nullptr, 0},
      {21, {1, 3}, &basketball::xuan_hao_tzd_lc_sf3_2, 2},
      {21, {4, 6}, &basketball::xuan_hao_tzd_lc_sf6_2, 2},
      {21, {7, 8}, &basketball::xuan_hao_tzd_lc_sf8_2, 2},
      {22, {2}, &basketball::xuan_hao_tzd_lc_rfsf3_2, 2},
      {22, {5}, &basketball::xuan_hao_tzd_lc_rfsf6_2, 2},
      {22, {8}, &basketball::xuan_hao_tzd_lc_rfsf8_2, 2},
      {23, {1, 3}, &basketball::xuan_hao_tzd_lc_sfc3_2, 2},
      {23, {0, 4, 9}, nullptr, 0},
      {24, {1}, &basketball::xuan_hao_tzd_lc_dxf3_2, 2},
      {24, {6}, &basketball::xuan_hao_tzd_lc_dxf6_2, 2},
      {24, {7}, &basketball::xuan_hao_tzd_lc_dxf8_2, 2},
      {29, {2, 3}, &mixed::xuan_hao_tzd_lc_hg3_2, 2},
      {29, {4, 6}, &mixed::xuan_hao_tzd_lc_hg6_2, 2},
      {29, {7, 8}, &mixed::xuan_hao_tzd_lc_hg8_2, 2},
      {29, {1, 9}, nullptr, 0},
      {15, {1}, nullptr, 0},
      {31, {1}, nullptr, 0},
  };
  for (const auto& c : cases) {
    for (std::int16_t a4 : c.a4) {
      const slips::MatchRoute* route = slips::find_match_route(c.a1, a4);
      EXPECT_EQ(route ? route->layout : nullptr, c.layout) << c.a1 << " with " << a4;
      EXPECT_EQ(route ? route->slip_mode : 0, c.slip_mode) << c.a1 << " with " << a4;
    }
  }
}

}  // namespace
}  // namespace tkw::testing
