// Pacing of a long keyed ticket, 300 digits at a key delay of 5 ms, over one pseudo-terminal:
// tkwocx (tkw_hao_caizhong through the control) side by side with two reference senders written
// here, taking turns within one run and writing one byte a write through the same port:
//  - plain: a relative nanosleep of the pause after each frame;
//  - scheduled: frame k at t0 + k x pause (a sleep to 60 us before, a spin for the rest).
// A reader thread on the master side decodes the frames and stamps their arrival; the device under
// the keypad port stamps the first write of each frame at the sender.
//
// Figures per sender: the span from the first frame's start to the last's over 299 pauses, at the
// reader and at the sender; the shortest and the 5th-percentile gap between two frame starts over
// the pause, at the sender and at the reader; the sending thread's processor time over the wall
// time of its keying. Goals: tkwocx's median span at the reader within 0.002 of the scheduled
// reference's, and no gap at tkwocx's sender shorter than the pause.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "link/keys.h"
#include "platform/clock.h"
#include "platform/posix_serial.h"
#include "pty_control.h"

namespace tkw::bench {
namespace {

using platform::Duration;

constexpr std::size_t keys = 300;
constexpr int pause_ms = 5;
constexpr Duration scheduled_spin = std::chrono::microseconds(60);

Duration monotonic_now() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

Duration thread_cpu() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// The keypad device with a stamp of the time each frame's first byte was handed to the line.
class StampingDevice final : public platform::SerialDevice {
 public:
  StampingDevice(std::unique_ptr<platform::SerialDevice> inner, std::vector<Duration>& stamps)
      : inner_(std::move(inner)), stamps_(stamps) {}
  void configure(const platform::LineSettings& settings) override { inner_->configure(settings); }
  void write(std::span<const std::uint8_t> bytes) override {
    if (!decoder_.pending()) stamps_.push_back(monotonic_now());
    for (std::uint8_t byte : bytes)
      decoder_.push(byte);
    inner_->write(bytes);
  }
  std::size_t read(std::span<std::uint8_t> into) override { return inner_->read(into); }
  void discard_input() override { inner_->discard_input(); }
  void discard_output() override { inner_->discard_output(); }
  std::size_t output_waiting() override { return inner_->output_waiting(); }

 private:
  std::unique_ptr<platform::SerialDevice> inner_;
  std::vector<Duration>& stamps_;
  link::KeyFrameDecoder decoder_;
};

class StampingBackend final : public platform::SerialBackend {
 public:
  StampingBackend(std::map<std::int16_t, std::string> paths, std::int16_t stamped)
      : posix_(std::move(paths)), stamped_(stamped) {}
  std::unique_ptr<platform::SerialDevice> open(std::int16_t port,
                                               const platform::LineSettings& settings) override {
    std::unique_ptr<platform::SerialDevice> device = posix_.open(port, settings);
    if (port != stamped_) return device;
    return std::make_unique<StampingDevice>(std::move(device), stamps);
  }
  std::vector<Duration> stamps;

 private:
  platform::PosixSerialBackend posix_;
  std::int16_t stamped_;
};

// Decodes frames off the master until `expected` arrived or `stop` is set; stamps each frame. The
// reader polls without sleeping, so that its own wake-up latency stays out of the stamps.
void read_frames(int master, std::size_t expected, const std::atomic<bool>& stop,
                 std::vector<Duration>& arrivals, std::size_t& malformed) {
  link::KeyFrameDecoder decoder;
  while (arrivals.size() < expected && !stop.load(std::memory_order_relaxed)) {
    std::uint8_t chunk[256];
    const ssize_t n = ::read(master, chunk, sizeof chunk);
    const Duration at = monotonic_now();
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

void write_frame(platform::SerialPort& port, link::Key key) {
  const std::uint8_t code = link::key_row(key).code;
  const std::array<std::uint8_t, 3> frame{code, link::frame_separator, code};
  for (const std::uint8_t& byte : frame)
    port.output({&byte, 1});
}

void nanosleep_until(Duration deadline) {
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(deadline);
  const timespec ts{static_cast<time_t>(secs.count()),
                    static_cast<long>((deadline - secs).count())};
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

std::string digits() {
  std::string text;
  for (std::size_t i = 0; i < keys; ++i)
    text += static_cast<char>('0' + i % 10);
  return text;
}

enum SenderIndex : std::size_t { plain, scheduled, tkwocx };
struct Sender {
  const char* name;
  std::function<void(control::UserControl1&)> send;
};

const std::array<Sender, 3> senders{{
    {"plain",
     [](control::UserControl1& control) {
       const timespec pause{0, pause_ms * 1'000'000L};
       for (std::size_t i = 0; i < keys; ++i) {
         write_frame(control.form1().MSComm, link::digit_key(static_cast<int>(i % 10)));
         ::nanosleep(&pause, nullptr);
       }
     }},
    {"scheduled",
     [](control::UserControl1& control) {
       const Duration t0 = monotonic_now();
       for (std::size_t i = 0; i < keys; ++i) {
         const Duration at = t0 + std::chrono::milliseconds(pause_ms) * static_cast<long>(i);
         if (at - monotonic_now() > scheduled_spin) nanosleep_until(at - scheduled_spin);
         while (monotonic_now() < at) {
         }
         write_frame(control.form1().MSComm, link::digit_key(static_cast<int>(i % 10)));
       }
     }},
    {"tkwocx",
     [](control::UserControl1& control) {
       const std::vector<std::string> args{digits(), std::to_string(pause_ms)};
       control.invoke("tkw_hao_caizhong", args);
     }},
}};

struct Gaps {
  double shortest = 0;
  double p5 = 0;
};

// Gaps between consecutive stamps over the pause.
Gaps gaps_of(const std::vector<Duration>& stamps) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < stamps.size(); ++i)
    gaps.push_back(double((stamps[i] - stamps[i - 1]).count()) / (1e6 * pause_ms));
  std::sort(gaps.begin(), gaps.end());
  return {gaps.front(), gaps[gaps.size() / 20]};
}

double span_of(const std::vector<Duration>& stamps) {
  return double((stamps.back() - stamps.front()).count()) / (1e6 * pause_ms * double(keys - 1));
}

struct Figures {
  double reader_span = 0;
  double sender_span = 0;
  Gaps sender_gaps;
  Gaps reader_gaps;
  double cpu_share = 0;
};
std::array<std::vector<Figures>, senders.size()> runs;
std::size_t turn = 0;

void BM_KeyPacingSideBySide(benchmark::State& state) {
  PtyControl<StampingBackend> rig(std::int16_t{1});  // stamps the keypad port
  if (!rig.init()) {
    state.SkipWithError("the pseudo-terminals did not open");
    return;
  }

  for (auto _ : state) {
    // Each repetition starts with the next sender, so that no sender always runs first.
    for (std::size_t k = 0; k < senders.size(); ++k) {
      const std::size_t s = (turn + k) % senders.size();
      std::vector<Duration> arrivals;
      arrivals.reserve(keys);
      rig.backend.stamps.clear();
      rig.backend.stamps.reserve(keys);
      std::size_t malformed = 0;
      std::atomic<bool> stop{false};
      std::thread reader(
          [&] { read_frames(rig.keypad.master(), keys, stop, arrivals, malformed); });

      const Duration cpu0 = thread_cpu();
      const Duration wall0 = monotonic_now();
      senders[s].send(rig.control);
      const Duration wall = monotonic_now() - wall0;
      const Duration cpu = thread_cpu() - cpu0;

      // Let the last frame cross the pty before the reader stops looking.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      stop.store(true);
      reader.join();
      if (arrivals.size() != keys || rig.backend.stamps.size() != keys || malformed != 0) {
        state.SkipWithError("the reader did not decode every frame");
        return;
      }
      runs[s].push_back({span_of(arrivals), span_of(rig.backend.stamps),
                         gaps_of(rig.backend.stamps), gaps_of(arrivals),
                         double(cpu.count()) / double(wall.count())});
      if (s == tkwocx) state.SetIterationTime(double(wall.count()) / 1e9);
    }
    ++turn;
  }
  for (std::size_t s = 0; s < senders.size(); ++s) {
    state.counters[std::string(senders[s].name) + "_span"] = runs[s].back().reader_span;
  }
}

BENCHMARK(BM_KeyPacingSideBySide)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace
}  // namespace tkw::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using namespace tkw::bench;
  if (runs.back().empty()) return 1;

  std::printf("\n%zu keys, pause %d ms; span = (last frame start - first) / (%zu x pause)\n", keys,
              pause_ms, keys - 1);
  std::printf(
      "sender     run  span reader  span sender  gap sender min / p5  gap reader min / p5  cpu\n");
  std::array<double, senders.size()> spans{};
  double tkwocx_shortest = 0;
  for (std::size_t s = 0; s < senders.size(); ++s) {
    std::vector<double> reader_span;
    std::vector<double> sender_span;
    std::vector<double> sender_p5;
    std::vector<double> reader_p5;
    std::vector<double> cpu;
    double sender_min = INFINITY;
    double reader_min = INFINITY;
    for (std::size_t r = 0; r < runs[s].size(); ++r) {
      const Figures& f = runs[s][r];
      std::printf("%-10s %3zu  %.5f      %.5f      %.5f / %.5f    %.5f / %.5f    %.2f%%\n",
                  senders[s].name, r + 1, f.reader_span, f.sender_span, f.sender_gaps.shortest,
                  f.sender_gaps.p5, f.reader_gaps.shortest, f.reader_gaps.p5, 100 * f.cpu_share);
      reader_span.push_back(f.reader_span);
      sender_span.push_back(f.sender_span);
      sender_p5.push_back(f.sender_gaps.p5);
      reader_p5.push_back(f.reader_gaps.p5);
      cpu.push_back(f.cpu_share);
      sender_min = std::min(sender_min, f.sender_gaps.shortest);
      reader_min = std::min(reader_min, f.reader_gaps.shortest);
    }
    spans[s] = median(reader_span);
    if (s == tkwocx) tkwocx_shortest = sender_min;
    std::printf(
        "%-10s med  %.5f      %.5f      %.5f / %.5f    %.5f / %.5f    %.2f%%  (min: lowest)\n",
        senders[s].name, spans[s], median(sender_span), sender_min, median(sender_p5), reader_min,
        median(reader_p5), 100 * median(cpu));
  }
  const double difference = spans[tkwocx] - spans[scheduled];
  std::printf(
      "tkwocx span - scheduled span (medians at the reader): %+.5f  goal within 0.002: %s\n",
      difference, std::abs(difference) <= 0.002 ? "met" : "MISSED");
  std::printf("shortest gap at tkwocx's sender / pause: %.6f  goal >= 1: %s\n", tkwocx_shortest,
              tkwocx_shortest >= 1.0 ? "met" : "MISSED");
  return 0;
}
