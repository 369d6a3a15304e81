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
  // A plain sleep of the calling thread; processes no events. A negative span sleeps 0.
  virtual void sleep_for(Millis span) = 0;
};

// The monotonic clock of the machine. Sleeps end at an absolute deadline, with the thread's timer
// slack set low; the sleep ends early by the wake-up lateness the thread has seen and spins the
// rest (at most 50 us), so that a long run of key pauses does not accumulate overshoot and no pause
// is ever shorter than asked.
class SystemClock final : public Clock {
 public:
  SystemClock();
  Duration now() override;
  void sleep_for(Millis span) override;
};

// Time that moves only when somebody sleeps (or a test advances it).
class VirtualClock final : public Clock {
 public:
  Duration now() override { return now_; }
  void sleep_for(Millis span) override {
    if (span.count() > 0) now_ += span;
  }
  void advance(Duration span) { now_ += span; }

 private:
  Duration now_{0};
};

}  // namespace tkw::platform
