// Random slip-reader behaviour through the whole cycle, on the virtual clock: delays, rejections,
// garbage between replies, replies split into pieces or merged, silence; and across sequences of
// requests: replies that come late or again after a request ended, requests that send nothing,
// readers that send bytes without end. Whatever the reader does, a request succeeds only when the
// reader completed the slip last sent for it, the keypad sees only the keys the cycle calls for,
// and the same seed gives the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/rig.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {
namespace {

using std::chrono::milliseconds;

// What the reader does with one packet.
struct Behaviour {
  enum class Kind { silence, garbage, reject, accept } kind = Kind::silence;
  int others = 0;          // after the accepted reply: replies that are not the completion
  bool completes = false;  // the completion follows them
  std::vector<FakeSlipReader::Reply> replies;
  std::int64_t last_ms = 0;  // when the last byte of the replies arrives, after the packet
  int repeats = 0;           // replies said again after the completion
  bool flooded = false;      // bytes that are no reply keep coming, in among the replies
  std::int64_t end_ms = 0;   // when the reader falls silent, after the packet
};

class RandomReader {
 public:
  explicit RandomReader(std::uint32_t seed) : rng_(seed) {}

  int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

  Behaviour behaviour() {
    Behaviour b;
    b.kind = static_cast<Behaviour::Kind>(below(4));
    Bytes stream;
    const auto put = [&stream](const Bytes& bytes) {
      stream.insert(stream.end(), bytes.begin(), bytes.end());
    };
    const auto maybe_garbage = [&] {
      if (below(3) == 0) put(garbage());
    };
    switch (b.kind) {
      case Behaviour::Kind::silence:
        break;
      case Behaviour::Kind::garbage:
        put(garbage());
        break;
      case Behaviour::Kind::reject:
        maybe_garbage();
        put(rejected());
        break;
      case Behaviour::Kind::accept:
        maybe_garbage();
        if (below(5) == 0) put(completed());  // before the acceptance: dropped
        put(accepted());
        b.others = below(4) == 0 ? 4 + below(5) : below(3);
        for (int i = 0; i < b.others; ++i) {
          maybe_garbage();
          put(below(2) == 0 ? accepted() : rejected());
        }
        b.completes = below(4) != 0;
        maybe_garbage();
        if (b.completes) put(completed());
        break;
    }
    // Cut the stream into pieces: one piece merges every reply, many split them.
    std::int64_t at = below(1500);
    std::size_t from = 0;
    while (from < stream.size()) {
      const std::size_t length = below(3) == 0 ? stream.size() - from : 1 + below(4);
      const std::size_t to = std::min(stream.size(), from + length);
      b.replies.push_back({at, Bytes(stream.begin() + static_cast<std::ptrdiff_t>(from),
                                     stream.begin() + static_cast<std::ptrdiff_t>(to))});
      b.last_ms = at;
      at += below(600);
      from = to;
    }
    b.end_ms = b.last_ms;
    return b;
  }

  // A behaviour that may go on after its replies: the accepted and completed replies said again
  // later; or, from a reader that gives no reply, bytes every few milliseconds for seconds. (Bytes
  // in among the replies could cut a rejection and a later reply apart, and the reader's replies
  // to a packet after the one resent are nobody's to tell apart.)
  Behaviour lasting_behaviour() {
    Behaviour b = behaviour();
    if (b.kind == Behaviour::Kind::accept && b.completes && below(3) == 0) {
      b.repeats = 1 + below(8);
      std::int64_t at = b.last_ms;
      for (int i = 0; i < b.repeats; ++i) {
        at += 50 + below(1500);
        b.replies.push_back({at, below(2) == 0 ? accepted() : completed()});
      }
      b.end_ms = at;
    }
    const bool replies = b.kind == Behaviour::Kind::reject || b.kind == Behaviour::Kind::accept;
    if (!replies && below(3) == 0) {
      b.flooded = true;
      const std::int64_t start = below(1000);
      const std::int64_t end = start + 2000 + below(4000);
      const std::int64_t step = 5 + below(16);
      for (std::int64_t at = start; at < end; at += step)
        b.replies.push_back({at, garbage()});
      b.end_ms = std::max(b.end_ms, end);
    }
    return b;
  }

 private:
  // Never the frame marker, so garbage cannot make a reply of its own.
  Bytes garbage() {
    Bytes bytes(1 + below(5));
    for (std::uint8_t& byte : bytes)
      byte = static_cast<std::uint8_t>(below(0xAA));
    return bytes;
  }

  std::mt19937 rng_;
};

std::vector<std::string> confirm_keys(const SlipRequest& request) {
  if (std::stoi(request.a9) < 500) return {"Enter"};
  return {"Enter", "1", "2", "Enter"};
}

TEST(SlipFaults, ReaderBehavioursNeverFakeASuccessOrAKey) {
  constexpr std::size_t scripted_packets = 60;
  int successes = 0;
  int give_ups = 0;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomReader random(seed);
    SlipRig rig;
    SlipRequest request;
    request.a11 = std::to_string(random.below(5));
    request.a9 = random.below(2) == 0 ? "499" : "500";
    request.a6 = std::to_string(random.below(50));
    std::vector<Behaviour> behaviours;
    for (std::size_t i = 0; i < scripted_packets; ++i) {
      behaviours.push_back(random.behaviour());
      rig.reader.answer(i, behaviours.back().replies);
    }

    const std::int16_t result = rig.call_slip("tkw_hao_p3_2dai", request);

    const std::vector<Bytes> packets = rig.reader.packets();
    ASSERT_GE(packets.size(), 1u);
    ASSERT_LT(packets.size(), scripted_packets);
    for (const Bytes& packet : packets)
      EXPECT_EQ(packet, packets.front());
    for (std::size_t i = 0; i + 1 < packets.size(); ++i) {
      EXPECT_EQ(behaviours[i].kind, Behaviour::Kind::reject) << "packet " << i << " resent";
    }
    const Behaviour& last = behaviours[packets.size() - 1];
    const bool reader_completed =
        last.kind == Behaviour::Kind::accept && last.completes && last.others < 6;
    const std::int64_t sent_ms =
        std::chrono::duration_cast<milliseconds>(rig.reader.packet_times().back()).count();
    const std::int64_t deadline_ms = (std::stoi(request.a11) + 1) * 1000;

    EXPECT_TRUE(rig.keypad.well_formed());
    if (result == 1) {
      EXPECT_TRUE(reader_completed);
      EXPECT_EQ(rig.keypad.keys(), confirm_keys(request));
      ++successes;
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_FALSE(reader_completed && sent_ms + last.last_ms + 600 < deadline_ms)
          << "completed in good time, yet failed";
      const std::vector<std::string> keys = rig.keypad.keys();
      if (!keys.empty()) {
        EXPECT_EQ(keys, std::vector<std::string>{"Enter"}) << "only the poll giving up";
        EXPECT_GE(last.others, 6);
        ++give_ups;
      }
      EXPECT_LE(rig.now_ms(), deadline_ms + 100 + std::stoi(request.a6) + 100);
    }

    // Whatever was left behind, the next request runs clean once the stale replies are gone.
    rig.clock.advance(std::chrono::seconds(10));
    rig.keypad.clear();
    rig.reader.answer(packets.size(), {{50, accepted()}, {250, completed()}});
    EXPECT_EQ(rig.call_slip("tkw_hao_p3_2dai", request), 1);
    EXPECT_EQ(rig.keypad.keys(), confirm_keys(request));
  }
  // The seeds reach every outcome.
  EXPECT_GT(successes, 20);
  EXPECT_GT(give_ups, 0);
}

struct Sequence {
  std::string trace;  // everything the run did, to compare runs of one seed
  int successes = 0;
  int sent_nothing = 0;
  int flooded = 0;
};

// Requests one after another on one control, each with its own reader behaviours, with the host
// idling between them (processing events or not) until the reader has fallen silent.
void run_sequence(std::uint32_t seed, Sequence& run) {
  constexpr std::size_t scripted_packets = 60;
  RandomReader random(seed);
  SlipRig rig;
  std::vector<Behaviour> behaviours;  // by packet, across the whole run
  const int requests = 2 + random.below(4);
  for (int r = 0; r < requests; ++r) {
    SCOPED_TRACE("request " + std::to_string(r));
    const bool sends_nothing = random.below(4) == 0;
    SlipRequest request;
    if (sends_nothing) request.a1 = "3";
    request.a11 = std::to_string(random.below(5));
    request.a9 = random.below(2) == 0 ? "499" : "500";
    request.a6 = std::to_string(random.below(50));
    const std::size_t first = rig.reader.packets().size();
    behaviours.resize(first);
    for (std::size_t i = 0; i < scripted_packets; ++i) {
      behaviours.push_back(random.lasting_behaviour());
      rig.reader.answer(first + i, behaviours.back().replies);
    }

    rig.keypad.clear();
    const std::int64_t start = rig.now_ms();
    const std::int16_t result =
        rig.call_slip(sends_nothing ? "tkw_hao_dlt_2dai" : "tkw_hao_p3_2dai", request);
    const std::int64_t took = rig.now_ms() - start;

    const std::vector<Bytes> packets = rig.reader.packets();
    const std::vector<std::string> keys = rig.keypad.keys();
    const std::int64_t deadline_ms = (std::stoi(request.a11) + 1) * 1000;
    EXPECT_TRUE(rig.keypad.well_formed());
    if (sends_nothing) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(keys.empty());
      EXPECT_EQ(packets.size(), first);
      EXPECT_EQ(took, deadline_ms + 100);
      ++run.sent_nothing;
    } else {
      ASSERT_GT(packets.size(), first);
      ASSERT_LT(packets.size(), first + scripted_packets);
      for (std::size_t i = first; i < packets.size(); ++i)
        EXPECT_EQ(packets[i], pick3_123());
      for (std::size_t i = first; i + 1 < packets.size(); ++i) {
        EXPECT_EQ(behaviours[i].kind, Behaviour::Kind::reject) << "packet " << i << " resent";
      }
      const Behaviour& last = behaviours[packets.size() - 1];
      run.flooded += last.flooded ? 1 : 0;
      if (result == 1) {
        EXPECT_EQ(last.kind, Behaviour::Kind::accept);
        EXPECT_TRUE(last.completes);
        EXPECT_LT(last.others, 6);
        EXPECT_EQ(keys, confirm_keys(request));
        ++run.successes;
      } else {
        EXPECT_EQ(result, 0);
        if (!keys.empty()) {
          EXPECT_EQ(keys, std::vector<std::string>{"Enter"}) << "only the poll giving up";
          EXPECT_GE(last.others + last.repeats, 6);
        }
        EXPECT_LE(took, deadline_ms + 100 + std::stoi(request.a6) + 100);
      }
    }
    run.trace += std::to_string(result) + " " + std::to_string(took) + " " +
                 std::to_string(packets.size()) + " " + std::to_string(keys.size()) + ";";

    // The host idles until the reader has said all it had to say about the packets so far.
    Duration quiet{0};
    const std::vector<Duration> sent = rig.reader.packet_times();
    for (std::size_t i = 0; i < sent.size(); ++i)
      quiet = std::max(quiet, sent[i] + milliseconds(behaviours[i].end_ms + 1));
    rig.keypad.clear();
    if (random.below(2) == 0) {
      while (rig.clock.now() < quiet) {
        rig.clock.advance(milliseconds(10));
        rig.control.do_events();
      }
    } else if (rig.clock.now() < quiet) {
      rig.clock.advance(quiet - rig.clock.now());
    }
    EXPECT_TRUE(rig.keypad.keys().empty()) << "a key between calls";
    EXPECT_FALSE(rig.control.form1().Timer2.enabled());
    run.trace += std::to_string(rig.now_ms()) + ";";
  }
}

TEST(SlipFaults, SequencesOfRequestsKeepEachRequestsReplies) {
  int successes = 0;
  int sent_nothing = 0;
  int flooded = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Sequence run;
    run_sequence(seed, run);
    successes += run.successes;
    sent_nothing += run.sent_nothing;
    flooded += run.flooded;
    if (seed % 10 == 0) {
      Sequence again;
      run_sequence(seed, again);
      EXPECT_EQ(again.trace, run.trace) << "the same seed";
    }
  }
  // The seeds reach every kind of request.
  EXPECT_GT(successes, 50);
  EXPECT_GT(sent_nothing, 50);
  EXPECT_GT(flooded, 10);
}

}  // namespace
}  // namespace tkw::testing
