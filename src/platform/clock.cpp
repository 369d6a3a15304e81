#include "platform/clock.h"

#include <sys/prctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace tkw::platform {

namespace {

// A sleep wakes late by the machine's wake-up latency (on a virtual machine whose idle processors
// halt, 30 to 60 us typically, measured by bench_key_pacing), which alone would stretch a 5 ms key
// pause by about 1%. So the sleep ends a little early, by the lateness this thread has seen, and
// the last stretch up to the deadline is a short spin: never more than max_spin, never a whole
// pause, and never past the deadline's start (a pause is never short).
constexpr std::int64_t max_spin_ns = 50'000;

struct ThreadTiming {
  bool slack_set = false;
  // Lateness of this thread's recent wake-ups: rises at once to a late wake-up, decays slowly, so
  // that it sits near the high end of what the machine gives.
  std::int64_t wake_late_ns = max_spin_ns / 2;
};

thread_local ThreadTiming timing;

void set_timer_slack() {
  // The default slack of 50 us would be added to every key pause; pacing must stay exact. The
  // slack belongs to a thread: set it on each thread that sleeps.
  if (timing.slack_set) return;
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  timing.slack_set = true;
}

timespec to_timespec(Duration d) {
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(d);
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(secs.count());
  ts.tv_nsec = static_cast<long>((d - secs).count());
  return ts;
}

void nanosleep_until(Duration deadline) {
  const timespec ts = to_timespec(deadline);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace

SystemClock::SystemClock() {
  set_timer_slack();
}

Duration SystemClock::now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

void SystemClock::sleep_until(Duration deadline) {
  set_timer_slack();
  const Duration start = now();
  if (start >= deadline) return;
  const Duration early(std::min<std::int64_t>(timing.wake_late_ns, max_spin_ns));
  const Duration wake_at = deadline - std::min<Duration>(early, (deadline - start) / 2);
  nanosleep_until(wake_at);

  const std::int64_t late = std::clamp<std::int64_t>((now() - wake_at).count(), 0, max_spin_ns);
  std::int64_t& estimate = timing.wake_late_ns;
  estimate = late > estimate ? late : estimate - (estimate - late) / 16;

  // The final stretch: at most max_spin_ns, and none when the wake-up came late enough.
  Duration t = now();
  while (t < deadline) {
    if (deadline - t > Duration(max_spin_ns)) {
      nanosleep_until(deadline);  // a wake-up far too early (it should not happen): sleep again
    } else {
      cpu_relax();
    }
    t = now();
  }
}

}  // namespace tkw::platform
