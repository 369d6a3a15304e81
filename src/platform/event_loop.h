// The thread's message processing: receive notifications of serial ports and window timers, run
// only where a wait processes events (or the host pumps them between calls).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"

namespace tkw::platform {

class EventLoop;

// A window timer: ticks every interval while enabled, only when events are processed; ticks that
// were missed while nobody processed events coalesce into one call of its handler, which is told
// how many ticks that call stands for (1 when none was missed).
class Timer {
 public:
  void set_interval(Millis interval);
  Millis interval() const { return interval_; }
  // Switching on a timer that is already on keeps its phase.
  void set_enabled(bool enabled);
  bool enabled() const { return enabled_; }

 private:
  friend class EventLoop;
  Timer(Clock& clock, Millis interval, std::function<void(std::int64_t ticks)> tick)
      : clock_(&clock), interval_(interval), tick_(std::move(tick)) {}

  Clock* clock_;
  Millis interval_;
  bool enabled_ = false;
  Duration next_due_{0};
  std::function<void(std::int64_t ticks)> tick_;
};

class EventLoop {
 public:
  explicit EventLoop(Clock& clock) : clock_(clock) {}
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // `handler` runs in do_events() while the open port's waiting input has reached its receive
  // threshold (a threshold of 0 raises nothing).
  void watch(SerialPort& port, std::function<void()> handler);
  // The timer lives as long as the loop; it starts switched off.
  Timer& add_timer(Millis interval, std::function<void(std::int64_t ticks)> tick);

  // Runs every due notification once, in order: ports first, then timers. Never blocks. A handler's
  // error ends that handler only: nobody waits for its result.
  void do_events();

 private:
  struct Watch {
    SerialPort* port;
    std::function<void()> handler;
  };
  Clock& clock_;
  std::vector<Watch> watches_;
  std::deque<Timer> timers_;
};

}  // namespace tkw::platform
