// Time as the component sees it: a monotonic now() and a plain sleep. Injected everywhere so that
// tests run hours of waiting in microseconds of real time.
#pragma once

#include <chrono>

namespace tkw::platform {

using Duration = std::chrono::nanoseconds;
using Millis = std::chrono::milliseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  // Time since an arbitrary fixed origin; never goes backwards.
  virtual Duration now() = 0;
  // A plain sleep of the calling thread until now() has reached `deadline`, never less; returns at
  // once when it has. Processes no events.
  virtual void sleep_until(Duration deadline) = 0;
  // A plain sleep of `span` from now; a negative span sleeps 0.
  void sleep_for(Millis span) {
    if (span.count() > 0) sleep_until(now() + span);
  }
};

// The monotonic clock of the machine. Sleeps end at an absolute deadline, with the thread's timer
// slack set low; the sleep ends early by the wake-up lateness the thread has seen and spins the
// rest (a short, bounded stretch), so that a pause ends on time and is never shorter than asked.
class SystemClock final : public Clock {
 public:
  SystemClock();
  Duration now() override;
  void sleep_until(Duration deadline) override;
};

// Time that moves only when somebody sleeps (or a test advances it).
class VirtualClock final : public Clock {
 public:
  Duration now() override { return now_; }
  void sleep_until(Duration deadline) override {
    if (deadline <= now_) return;
    now_ = deadline + late_;
    late_ = Duration{0};
  }
  void advance(Duration span) { now_ += span; }
  // The next sleep wakes `by` after its deadline, as a thread on a loaded machine does.
  void wake_late(Duration by) { late_ = by; }

 private:
  Duration now_{0};
  Duration late_{0};
};

}  // namespace tkw::platform
