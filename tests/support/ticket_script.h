// The keys and waits that a keypad ticket should produce, written the way a ticket reads: keys,
// each followed by its key delay (an arrow by 50 ms more), and waits that lengthen the pause of the
// key before them. A wait before the first key shows only in the ticket's duration.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_devices.h"

namespace tkw::testing {

class TicketScript {
 public:
  explicit TicketScript(std::int64_t key_delay) : delay_(key_delay) {}

  // Named keys: "Enter", "F5", "Down", "3" ...
  TicketScript& keys(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
      key(name);
    return *this;
  }
  // One key for each character of `text`.
  TicketScript& text(std::string_view text) {
    for (char c : text)
      key(std::string_view(&c, 1));
    return *this;
  }
  TicketScript& wait(std::int64_t ms) {
    if (strokes_.empty()) {
      lead_ms_ += ms;
    } else {
      strokes_.back().pause_ms += ms;
    }
    return *this;
  }
  TicketScript& repeat(const TicketScript& other) {
    wait(other.lead_ms_);
    strokes_.insert(strokes_.end(), other.strokes_.begin(), other.strokes_.end());
    return *this;
  }

  // The closing keys of a match, number or traditional-football ticket: the multiple step when
  // `multiple` is above 1, Enter, and the confirmation with `a10_keys` when `confirm`.
  TicketScript& finish(int multiple, bool confirm, std::string_view a10_keys) {
    if (multiple > 1)
      keys({"F5"}).wait(300).text(std::to_string(multiple)).keys({"Enter"}).wait(300);
    keys({"Enter"}).wait(300);
    if (confirm) wait(300).text(a10_keys).wait(300).keys({"Enter"}).wait(300);
    return *this;
  }

  const std::vector<Stroke>& strokes() const { return strokes_; }
  // From the start of the ticket to its end.
  std::int64_t duration_ms() const {
    std::int64_t total = lead_ms_;
    for (const Stroke& s : strokes_)
      total += s.pause_ms;
    return total;
  }

 private:
  void key(std::string_view name) {
    const bool arrow = name == "Up" || name == "Down" || name == "Right";
    strokes_.push_back({std::string(name), delay_ + (arrow ? 50 : 0)});
  }

  std::int64_t delay_;
  std::int64_t lead_ms_ = 0;
  std::vector<Stroke> strokes_;
};

}  // namespace tkw::testing
