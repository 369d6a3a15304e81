// Processor time used while a request waits: settle_wait with a7 = 100 (100 passes of a 100 ms
// pause and the thread's events, 10 s) on a link whose two ports are real pseudo-terminals, with a
// slip accepted just before the wait so that the receive event, the completion poll (Timer2) and
// the seconds tick (Timer3) all run during it.
//
// Figure: processor time of the whole process divided by the wall time of the wait (goal < 1%).
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <benchmark/benchmark.h>

#include "control/user_control.h"
#include "link/terminal_link.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/posix_serial.h"
#include "support/pty_pair.h"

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

}  // namespace
}  // namespace tkw::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto& f = tkw::bench::last;
  if (!f.ran) return 1;
  const double pct = 100.0 * f.cpu_s / f.wall_s;
  std::printf("processor time during the wait: %.3f ms of %.3f s wall = %.4f%%  goal < 1%%: %s\n",
              1e3 * f.cpu_s, f.wall_s, pct, pct < 1.0 ? "met" : "MISSED");
  std::printf("wall time / specified wait (%.1f s): %.5f\n", f.specified_s,
              f.wall_s / f.specified_s);
  return 0;
}
