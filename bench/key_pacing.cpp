// Pacing of a long keyed ticket, 300 digits at a key delay of 5 ms, over one pseudo-terminal:
// tkwocx (tkw_hao_caizhong through the control) side by side with three reference senders written
// here, taking turns within one run and writing one byte a write through the same port:
//  - plain: a relative nanosleep of the pause after each frame;
//  - scheduled: frame k at t0 + k x pause (a sleep to 60 us before, a spin for the rest), which
//    lets a frame's writes eat into the pause after it;
//  - after: the whole pause after each frame, to a deadline read once the frame's last byte has
//    been written, with the same sleep and spin: the best a sender can do when no key may follow
//    its frame sooner than a whole pause.
// A reader thread on the master side decodes the frames and stamps their arrival; the device under
// the keypad port stamps, at the sender, when each frame's first write began and its last ended.
//
// Figures per sender: the span from the first frame's start to the last's over 299 pauses, at the
// reader and at the sender; the shortest and the 5th-percentile gap from a frame's last byte to the
// next frame's first over the pause, at the sender; the same for the gap between two frames'
// arrivals at the reader; the sending thread's processor time over the wall time of its keying.
// Goals: tkwocx's median span at the reader within 0.002 of the "after" reference's in the same
// run, on a quiet machine, and no gap after a frame at tkwocx's sender shorter than the pause.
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
constexpr Duration reference_spin = std::chrono::microseconds(60);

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

// When a frame went out at the sender: its first write began, its last write ended.
struct FrameStamp {
  Duration first;
  Duration last;
};

// The keypad device, stamping each frame's writes.
class StampingDevice final : public platform::SerialDevice {
 public:
  StampingDevice(std::unique_ptr<platform::SerialDevice> inner, std::vector<FrameStamp>& stamps)
      : inner_(std::move(inner)), stamps_(stamps) {}
  void configure(const platform::LineSettings& settings) override { inner_->configure(settings); }
  platform::DeviceId id() const override { return inner_->id(); }
  void write(std::span<const std::uint8_t> bytes) override {
    if (!decoder_.pending()) stamps_.push_back({monotonic_now(), Duration{}});
    inner_->write(bytes);
    for (std::uint8_t byte : bytes) {
      if (decoder_.push(byte)) stamps_.back().last = monotonic_now();
    }
  }
  std::size_t read(std::span<std::uint8_t> into) override { return inner_->read(into); }
  void discard_input() override { inner_->discard_input(); }
  void discard_output() override { inner_->discard_output(); }
  std::size_t output_waiting() override { return inner_->output_waiting(); }

 private:
  std::unique_ptr<platform::SerialDevice> inner_;
  std::vector<FrameStamp>& stamps_;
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
  std::vector<FrameStamp> stamps;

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

// The references' sleep: to reference_spin before `at`, then a spin for the rest.
void sleep_and_spin_until(Duration at) {
  if (at - monotonic_now() > reference_spin) nanosleep_until(at - reference_spin);
  while (monotonic_now() < at) {
  }
}

std::string digits() {
  std::string text;
  for (std::size_t i = 0; i < keys; ++i)
    text += static_cast<char>('0' + i % 10);
  return text;
}

enum SenderIndex : std::size_t { plain, scheduled, after, tkwocx };
struct Sender {
  const char* name;
  std::function<void(control::UserControl1&)> send;
};

const std::array<Sender, 4> senders{{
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
         sleep_and_spin_until(t0 + std::chrono::milliseconds(pause_ms) * static_cast<long>(i));
         write_frame(control.form1().MSComm, link::digit_key(static_cast<int>(i % 10)));
       }
     }},
    {"after",
     [](control::UserControl1& control) {
       for (std::size_t i = 0; i < keys; ++i) {
         write_frame(control.form1().MSComm, link::digit_key(static_cast<int>(i % 10)));
         sleep_and_spin_until(monotonic_now() + std::chrono::milliseconds(pause_ms));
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

Gaps gaps_over_pause(std::vector<Duration> gaps) {
  std::sort(gaps.begin(), gaps.end());
  const auto ratio = [](Duration gap) { return double(gap.count()) / (1e6 * pause_ms); };
  return {ratio(gaps.front()), ratio(gaps[gaps.size() / 20])};
}

// Gaps between consecutive arrivals over the pause.
Gaps arrival_gaps(const std::vector<Duration>& arrivals) {
  std::vector<Duration> gaps;
  for (std::size_t i = 1; i < arrivals.size(); ++i)
    gaps.push_back(arrivals[i] - arrivals[i - 1]);
  return gaps_over_pause(std::move(gaps));
}

// Gaps from each frame's last write to the next frame's first over the pause.
Gaps after_frame_gaps(const std::vector<FrameStamp>& stamps) {
  std::vector<Duration> gaps;
  for (std::size_t i = 1; i < stamps.size(); ++i)
    gaps.push_back(stamps[i].first - stamps[i - 1].last);
  return gaps_over_pause(std::move(gaps));
}

std::vector<Duration> frame_starts(const std::vector<FrameStamp>& stamps) {
  std::vector<Duration> starts;
  for (const FrameStamp& stamp : stamps)
    starts.push_back(stamp.first);
  return starts;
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
      runs[s].push_back({span_of(arrivals), span_of(frame_starts(rig.backend.stamps)),
                         after_frame_gaps(rig.backend.stamps), arrival_gaps(arrivals),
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
      "sender     run  span reader  span sender  gap after frame      gap reader min / p5  cpu\n"
      "                                          at sender min / p5\n");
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
  const double difference = spans[tkwocx] - spans[after];
  std::printf(
      "tkwocx span - after span (medians at the reader): %+.5f  goal within 0.002 on a quiet "
      "machine: %s\n",
      difference, std::abs(difference) <= 0.002 ? "met" : "MISSED");
  std::printf("shortest gap after a frame at tkwocx's sender / pause: %.6f  goal >= 1: %s\n",
              tkwocx_shortest, tkwocx_shortest >= 1.0 ? "met" : "MISSED");
  return 0;
}
