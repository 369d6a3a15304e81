// Pacing of a long keyed ticket over a real pseudo-terminal: 300 keys at a key delay of 5 ms,
// written by link::press through SerialPort on the POSIX backend and paused on SystemClock, while
// a reader thread on the master side decodes the frames and stamps each one's arrival.
//
// Figures: the measured time of the ticket divided by the sum of its specified pauses (goal at most
// 1.005), and the shortest gap between two consecutive frames at the reader divided by its
// specified pause (goal at least 1.0: no pause may be short). The shortest gap between the starts
// of two presses at the sender and the delivery latency across the pty (write to decoded frame)
// are printed too: a gap at the reader is the sender's gap plus the difference of two deliveries.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "link/keys.h"
#include "platform/clock.h"
#include "platform/posix_serial.h"
#include "support/pty_pair.h"

namespace tkw::bench {
namespace {

using testing::PtyPair;

using platform::Duration;

struct Figures {
  double pacing_ratio = 0;
  double reader_gap_ratio = 0;
  double sender_gap_ratio = 0;
  double overshoot_us_per_pause = 0;
  double delivery_us_min = 0;
  double delivery_us_median = 0;
  double delivery_us_max = 0;
  std::size_t frames = 0;
  std::size_t malformed = 0;
};
std::vector<Figures> runs;  // one a repetition

// Decodes frames off the master until `expected` arrived or `stop` is set; stamps each frame.
// The reader polls without sleeping, so that its own wake-up latency stays out of the stamps.
void read_frames(int master, std::size_t expected, platform::Clock& clock,
                 const std::atomic<bool>& stop, std::vector<Duration>& arrivals,
                 std::size_t& malformed) {
  link::KeyFrameDecoder decoder;
  while (arrivals.size() < expected && !stop.load(std::memory_order_relaxed)) {
    std::uint8_t chunk[256];
    const ssize_t n = ::read(master, chunk, sizeof chunk);
    const Duration at = clock.now();
    for (ssize_t i = 0; i < n; ++i) {
      if (const auto decoded = decoder.push(chunk[i])) {
        if (decoded->malformed) {
          ++malformed;
        } else {
          arrivals.push_back(at);
        }
      }
    }
  }
}

Duration shortest_gap(const std::vector<Duration>& stamps) {
  Duration shortest = Duration::max();
  for (std::size_t i = 1; i < stamps.size(); ++i) {
    shortest = std::min(shortest, stamps[i] - stamps[i - 1]);
  }
  return shortest;
}

void BM_KeyPacing(benchmark::State& state) {
  const auto keys = static_cast<std::size_t>(state.range(0));
  const auto key_delay = static_cast<std::int16_t>(state.range(1));

  PtyPair pty;
  platform::SystemClock clock;
  platform::PosixSerialBackend backend({{1, pty.path()}});
  platform::SerialPort port(backend);
  port.set_comm_port(1);
  port.set_settings("9600,n,8,1");
  port.set_port_open(true);
  const std::int16_t arrow_extra_delay = 0;
  const link::Keypad keypad{port, clock, arrow_extra_delay};

  for (auto _ : state) {
    std::vector<Duration> arrivals;
    std::vector<Duration> presses(keys);
    arrivals.reserve(keys);
    std::size_t malformed = 0;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
      platform::SystemClock reader_clock;
      read_frames(pty.master(), keys, reader_clock, stop, arrivals, malformed);
    });

    const Duration start = clock.now();
    for (std::size_t i = 0; i < keys; ++i) {
      presses[i] = clock.now();
      link::press(keypad, link::digit_key(static_cast<int>(i % 10)), key_delay);
    }
    const Duration end = clock.now();

    // Every frame was written before the last pause began: they have long arrived.
    stop.store(true);
    reader.join();
    if (arrivals.size() != keys || malformed != 0) {
      state.SkipWithError("the reader did not decode every frame");
      break;
    }

    const double pause_ns = 1e6 * double(key_delay);
    const double specified_ns = pause_ns * double(keys);
    const double total_ns = double((end - start).count());
    state.SetIterationTime(total_ns / 1e9);

    std::vector<double> delivery_us(keys);
    for (std::size_t i = 0; i < keys; ++i) {
      delivery_us[i] = double((arrivals[i] - presses[i]).count()) / 1e3;
    }
    std::sort(delivery_us.begin(), delivery_us.end());

    Figures last;
    last.pacing_ratio = total_ns / specified_ns;
    last.reader_gap_ratio = double(shortest_gap(arrivals).count()) / pause_ns;
    last.sender_gap_ratio = double(shortest_gap(presses).count()) / pause_ns;
    last.overshoot_us_per_pause = (total_ns - specified_ns) / 1e3 / double(keys);
    last.delivery_us_min = delivery_us.front();
    last.delivery_us_median = delivery_us[keys / 2];
    last.delivery_us_max = delivery_us.back();
    last.frames = arrivals.size();
    last.malformed = malformed;
    runs.push_back(last);
    state.counters["pacing_ratio"] = last.pacing_ratio;
    state.counters["reader_gap_ratio"] = last.reader_gap_ratio;
    state.counters["sender_gap_ratio"] = last.sender_gap_ratio;
  }
}

BENCHMARK(BM_KeyPacing)
    ->Args({300, 5})
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tkw::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& runs = tkw::bench::runs;
  if (runs.empty()) return 1;
  std::printf("\nrun  pacing  reader-gap  sender-gap  overshoot/pause  delivery min/median/max\n");
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto& f = runs[i];
    std::printf("%3zu  %.5f  %.5f     %.5f     %6.1f us        %.1f / %.1f / %.1f us\n", i + 1,
                f.pacing_ratio, f.reader_gap_ratio, f.sender_gap_ratio, f.overshoot_us_per_pause,
                f.delivery_us_min, f.delivery_us_median, f.delivery_us_max);
  }
  const auto median = [&](double tkw::bench::Figures::*field) {
    std::vector<double> v;
    for (const auto& f : runs)
      v.push_back(f.*field);
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const auto lowest = [&](double tkw::bench::Figures::*field) {
    double low = runs.front().*field;
    for (const auto& f : runs)
      low = std::min(low, f.*field);
    return low;
  };
  using F = tkw::bench::Figures;
  const double pacing = median(&F::pacing_ratio);
  const double reader_gap = median(&F::reader_gap_ratio);
  std::printf(
      "pacing ratio (measured / sum of specified pauses), median of %zu: %.5f  goal <= 1.005: "
      "%s\n",
      runs.size(), pacing, pacing <= 1.005 ? "met" : "MISSED");
  std::printf(
      "shortest gap at the reader / its pause, median of %zu: %.5f (lowest %.5f)  goal >= 1.0: "
      "%s\n",
      runs.size(), reader_gap, lowest(&F::reader_gap_ratio), reader_gap >= 1.0 ? "met" : "MISSED");
  std::printf("shortest gap at the sender / its pause, lowest of %zu: %.5f\n", runs.size(),
              lowest(&F::sender_gap_ratio));
  return 0;
}
