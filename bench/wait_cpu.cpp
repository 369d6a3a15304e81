// Processor time used while a request waits, on a link whose two ports are real pseudo-terminals:
//  - settle_wait with a7 = 100 (100 passes of a 100 ms pause and the thread's events, 10 s), with a
//    slip accepted just before the wait so that the receive event, the completion poll (Timer2)
//    and the seconds tick (Timer3) all run during it;
//  - whole Pick 3 slip requests (tkw_hao_p3_2dai) against a reader played here, which accepts the
//    packet after 50 ms and reports it done a little over a second later;
//  - a Pick 3 slip request with a 1 s time-out against a reader that sends bytes that are no reply
//    every millisecond and never stops.
//
// Figures: processor time over the wall time of the wait (goal < 1%): of the whole process for
// settle_wait, of the calling thread (the component's only one) for the slip requests; and the time
// from the reader's done reply to the confirming Enter on the keypad line, bounded by the
// completion poll's interval plus one wait round of the dispatcher (200 + 100 ms).
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "control/user_control.h"
#include "link/terminal_link.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/posix_serial.h"
#include "pty_control.h"

namespace tkw::bench {
namespace {

using testing::PtyPair;

struct Figures {
  double cpu_s = 0;
  double wall_s = 0;
  double specified_s = 0;
  bool ran = false;
};
Figures last;

double seconds_of(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void BM_SettleWaitCpu(benchmark::State& state) {
  const auto a7 = static_cast<std::int16_t>(state.range(0));
  PtyPair keypad_pty;
  PtyPair slips_pty;
  platform::SystemClock clock;
  platform::PosixSerialBackend backend({{1, keypad_pty.path()}, {3, slips_pty.path()}});
  platform::MessageBox message_box;
  control::Form1 form(link::Platform{clock, backend, message_box});
  if (link::init_com_m1cd(form, 1, 3) != 3) {
    state.SkipWithError("the pseudo-terminals did not open");
    return;
  }

  for (auto _ : state) {
    link::begin_slip_request(form);
    link::begin_sending(form);
    link::send_slip(form.slip_reader(), std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC, 0x00, 0x00});
    const link::ReplyFrame accepted = link::reply_frame(link::reply_accepted);
    if (::write(slips_pty.master(), accepted.data(), accepted.size()) !=
        static_cast<ssize_t>(accepted.size())) {
      state.SkipWithError("cannot write the reply");
      return;
    }

    const double cpu0 = seconds_of(CLOCK_PROCESS_CPUTIME_ID);
    const double wall0 = seconds_of(CLOCK_MONOTONIC);
    control::settle_wait(form, a7);
    const double wall = seconds_of(CLOCK_MONOTONIC) - wall0;
    const double cpu = seconds_of(CLOCK_PROCESS_CPUTIME_ID) - cpu0;

    link::end_slip_request(form);
    last = Figures{cpu, wall, 0.1 * a7, true};
    if (!form.reply().reply_received) state.SkipWithError("the receive event did not run");
  }
  state.counters["cpu_per_wall_pct"] = 100.0 * last.cpu_s / last.wall_s;
  state.counters["wall_per_specified"] = last.wall_s / (0.1 * a7);
  state.counters["cpu_ms"] = 1e3 * last.cpu_s;
  state.counters["seconds_ticked"] = form.reply().elapsed_seconds;
}

BENCHMARK(BM_SettleWaitCpu)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr double done_bound_ms = 200 + 100;

struct SlipFigures {
  double cpu_share = 0;
  double done_to_enter_ms = 0;
};
std::vector<SlipFigures> slip_runs;

// Waits up to `patience_ms` for input on `fd`; false when none came.
bool wait_readable(int fd, int patience_ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, patience_ms) == 1;
}

// The reader's side of one request: takes the packet, accepts it after 50 ms, reports it done
// `done_after` after the packet, and stamps the done reply and the Enter that confirms it. False
// when the component did not get that far within generous limits.
bool play_reader(int reader_master, int keypad_master, std::chrono::milliseconds done_after,
                 double& done_to_enter_ms) {
  std::vector<std::uint8_t> packet;
  while (packet.size() < 4 || packet.size() < std::size_t{packet[3]} + 5) {
    if (!wait_readable(reader_master, 10'000)) return false;
    std::uint8_t chunk[256];
    const ssize_t n = ::read(reader_master, chunk, sizeof chunk);
    if (n > 0) packet.insert(packet.end(), chunk, chunk + n);
  }
  const double packet_at = seconds_of(CLOCK_MONOTONIC);
  const std::uint8_t accepted[] = {link::reply_marker, link::reply_accepted, link::reply_marker};
  const std::uint8_t completed[] = {link::reply_marker, link::reply_completed, link::reply_marker};
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (::write(reader_master, accepted, sizeof accepted) != sizeof accepted) return false;
  std::this_thread::sleep_for(done_after - std::chrono::milliseconds(50));
  const double done_at = seconds_of(CLOCK_MONOTONIC);
  if (::write(reader_master, completed, sizeof completed) != sizeof completed) return false;

  link::KeyFrameDecoder decoder;
  while (wait_readable(keypad_master, 10'000)) {
    std::uint8_t chunk[64];
    const ssize_t n = ::read(keypad_master, chunk, sizeof chunk);
    const double at = seconds_of(CLOCK_MONOTONIC);
    for (ssize_t i = 0; i < n; ++i) {
      const auto decoded = decoder.push(chunk[i]);
      if (decoded && decoded->key == "Enter") {
        done_to_enter_ms = 1e3 * (at - done_at);
        return at > packet_at;
      }
    }
  }
  return false;
}

void BM_SlipWait(benchmark::State& state) {
  PtyControl<> rig;
  if (!rig.init()) {
    state.SkipWithError("the pseudo-terminals did not open");
    return;
  }
  // Pick 3 "123", amount 2 (no confirmation keys), key delay 10 ms, no settle wait, 10 s time-out.
  const std::vector<std::string> request{"1", "1", "1", "1", "123", "2", "", "10", "0", "0", "10"};

  for (auto _ : state) {
    // Done replies at different phases of the completion poll and of the wait rounds.
    for (int k = 0; k < static_cast<int>(state.range(0)); ++k) {
      const std::chrono::milliseconds done_after(1000 + 41 * k);
      double done_to_enter_ms = 0;
      bool played = false;
      std::thread reader([&] {
        played =
            play_reader(rig.reader.master(), rig.keypad.master(), done_after, done_to_enter_ms);
      });
      const double cpu0 = seconds_of(CLOCK_THREAD_CPUTIME_ID);
      const double wall0 = seconds_of(CLOCK_MONOTONIC);
      const control::Value result = rig.control.invoke("tkw_hao_p3_2dai", request);
      const double wall = seconds_of(CLOCK_MONOTONIC) - wall0;
      const double cpu = seconds_of(CLOCK_THREAD_CPUTIME_ID) - cpu0;
      reader.join();
      if (!played || result != control::Value(std::int16_t{1})) {
        state.SkipWithError("the slip request did not complete");
        return;
      }
      slip_runs.push_back({cpu / wall, done_to_enter_ms});
    }
  }
  state.counters["cpu_per_wall_pct"] = 100.0 * slip_runs.back().cpu_share;
  state.counters["done_to_enter_ms"] = slip_runs.back().done_to_enter_ms;
}

BENCHMARK(BM_SlipWait)->Arg(5)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

struct FloodFigures {
  double cpu_s = 0;
  double wall_s = 0;
  bool ran = false;
};
FloodFigures flood;
// A time-out of 1 s ends at the check after the second tick: 2.1 s.
constexpr double flood_specified_s = 2.1;

void BM_FloodedSlipWait(benchmark::State& state) {
  PtyControl<> rig;
  if (!rig.init()) {
    state.SkipWithError("the pseudo-terminals did not open");
    return;
  }
  const std::vector<std::string> request{"1", "1", "1", "1", "123", "2", "", "10", "0", "0", "1"};

  for (auto _ : state) {
    std::atomic<bool> ended = false;
    std::thread reader([&] {
      const std::vector<std::uint8_t> junk(32, 0x13);
      while (!ended) {
        std::uint8_t chunk[256];
        while (::read(rig.reader.master(), chunk, sizeof chunk) > 0) {
        }
        if (::write(rig.reader.master(), junk.data(), junk.size()) < 0 && errno != EAGAIN) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    const double cpu0 = seconds_of(CLOCK_THREAD_CPUTIME_ID);
    const double wall0 = seconds_of(CLOCK_MONOTONIC);
    const control::Value result = rig.control.invoke("tkw_hao_p3_2dai", request);
    flood.wall_s = seconds_of(CLOCK_MONOTONIC) - wall0;
    flood.cpu_s = seconds_of(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    ended = true;
    reader.join();
    if (result != control::Value(std::int16_t{0})) {
      state.SkipWithError("the flooded request did not fail at its time-out");
      return;
    }
    flood.ran = true;
  }
  state.counters["cpu_per_wall_pct"] = 100.0 * flood.cpu_s / flood.wall_s;
  state.counters["wall_per_specified"] = flood.wall_s / flood_specified_s;
}

BENCHMARK(BM_FloodedSlipWait)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tkw::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using namespace tkw::bench;
  const auto& f = last;
  if (f.ran) {
    const double pct = 100.0 * f.cpu_s / f.wall_s;
    std::printf("settle_wait: processor time %.3f ms of %.3f s wall = %.4f%%  goal < 1%%: %s\n",
                1e3 * f.cpu_s, f.wall_s, pct, pct < 1.0 ? "met" : "MISSED");
    std::printf("settle_wait: wall time / specified wait (%.1f s): %.5f\n", f.specified_s,
                f.wall_s / f.specified_s);
  }
  if (!slip_runs.empty()) {
    double cpu_max = 0;
    std::vector<double> latency;
    for (const SlipFigures& r : slip_runs) {
      cpu_max = std::max(cpu_max, r.cpu_share);
      latency.push_back(r.done_to_enter_ms);
    }
    std::sort(latency.begin(), latency.end());
    std::printf(
        "slip wait: processor time of the calling thread, highest of %zu requests: %.4f%%"
        "  goal < 1%%: %s\n",
        slip_runs.size(), 100 * cpu_max, cpu_max < 0.01 ? "met" : "MISSED");
    std::printf(
        "done reply to confirming Enter: min %.1f / median %.1f / max %.1f ms  bound %.0f ms"
        " (poll interval + one wait round): %s\n",
        latency.front(), latency[latency.size() / 2], latency.back(), done_bound_ms,
        latency.back() <= done_bound_ms ? "met" : "MISSED");
  }
  if (flood.ran) {
    const double pct = 100.0 * flood.cpu_s / flood.wall_s;
    std::printf(
        "flooded slip wait: ended after %.3f s (time-out 1 s: %.1f s specified), processor time"
        " of the calling thread %.4f%%  goal < 1%%: %s\n",
        flood.wall_s, flood_specified_s, pct, pct < 1.0 ? "met" : "MISSED");
  }
  return f.ran && !slip_runs.empty() && flood.ran ? 0 : 1;
}
