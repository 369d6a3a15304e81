#include "platform/event_loop.h"

#include "platform/error.h"

namespace tkw::platform {

void Timer::set_interval(Millis interval) {
  if (interval == interval_) return;
  interval_ = interval;
  if (enabled_) next_due_ = clock_->now() + interval_;
}

void Timer::set_enabled(bool enabled) {
  if (enabled && !enabled_) next_due_ = clock_->now() + interval_;
  enabled_ = enabled;
}

void EventLoop::watch(SerialPort& port, std::function<void()> handler) {
  watches_.push_back(Watch{&port, std::move(handler)});
}

Timer& EventLoop::add_timer(Millis interval, std::function<void(std::int64_t ticks)> tick) {
  timers_.push_back(Timer(clock_, interval, std::move(tick)));
  return timers_.back();
}

void EventLoop::do_events() {
  for (Watch& w : watches_) {
    try {
      if (!w.port->port_open() || w.port->r_threshold() <= 0) continue;
      if (w.port->in_buffer_count() < static_cast<std::size_t>(w.port->r_threshold())) continue;
      w.handler();
    } catch (const Error&) {
      // A notification has no caller to report to; the waiting request sees its own time-out.
    }
  }
  for (Timer& t : timers_) {
    if (!t.enabled_ || t.interval_.count() <= 0) continue;
    const Duration now = clock_.now();
    if (now < t.next_due_) continue;
    const std::int64_t ticks = (now - t.next_due_) / t.interval_ + 1;
    t.next_due_ += ticks * t.interval_;
    try {
      t.tick_(ticks);
    } catch (const Error&) {
      // As above: a tick outside any request has nobody to fail.
    }
  }
}

}  // namespace tkw::platform
