// The cost of building and sending one slip packet (the 7-star slip, the largest number slip), on
// a line that takes the bytes without delay, against the time the packet then takes on the wire at
// 38400 baud: building must be a vanishing part of a slip's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "link/terminal_link.h"
#include "slips/number_slips.h"

namespace {

using namespace tkw;

class NullDevice final : public platform::SerialDevice {
 public:
  void configure(const platform::LineSettings&) override {}
  platform::DeviceId id() const override { return platform::DeviceId{}; }
  void write(std::span<const std::uint8_t> bytes) override { last_size = bytes.size(); }
  std::size_t read(std::span<std::uint8_t>) override { return 0; }
  void discard_input() override {}
  void discard_output() override {}
  std::size_t output_waiting() override { return 0; }
  static inline std::size_t last_size = 0;
};

class NullBackend final : public platform::SerialBackend {
 public:
  std::unique_ptr<platform::SerialDevice> open(std::int16_t,
                                               const platform::LineSettings&) override {
    return std::make_unique<NullDevice>();
  }
};

void BM_SevenStarSlip(benchmark::State& state) {
  platform::VirtualClock clock;
  NullBackend serial;
  platform::MessageBox box;
  link::TerminalLink form(link::Platform{clock, serial, box});
  link::init_com_m1cd(form, 1, 2);
  slips::SlipBet bet;
  bet.a1 = 6;
  bet.a2 = "2";
  bet.a5 = "0123|4567|89|0|12|345|6789";
  for (auto _ : state)
    slips::xuan_hao_7x_2dai(form.slip_reader(), "6", bet);
  const double wire_ns = static_cast<double>(NullDevice::last_size) * 10 / 38400 * 1e9;
  state.counters["packet_bytes"] = static_cast<double>(NullDevice::last_size);
  state.counters["wire_ns"] = wire_ns;
}
BENCHMARK(BM_SevenStarSlip);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const double build_ns = run.GetAdjustedRealTime();
      const double wire_ns = run.counters.at("wire_ns");
      std::printf("build time / wire time of the packet: %.6f\n", build_ns / wire_ns);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
