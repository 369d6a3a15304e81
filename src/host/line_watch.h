// What the parts that show the lines (the simulated terminal, the trace) follow of each call that
// the script host makes: the ports tkw_init is about to open, and the confirmation keys of the
// request, which their keypad view hides.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "control/user_control.h"
#include "host/keypad_view.h"

namespace tkw::host {

struct LinePorts {
  std::int16_t keypad = 0;
  std::int16_t reader = 0;
};

// The port numbers of a tkw_init call whose arguments convert; nothing for any other call.
std::optional<LinePorts> ports_to_open(std::string_view method, control::Args args);

// The confirmation keys a10 of a bet method's call, or "" when the call has none.
std::string_view confirmation_keys(std::string_view method, control::Args args);

class LineWatch {
 public:
  explicit LineWatch(KeypadView::Sink show_key) : keys_(std::move(show_key)) {}
  LineWatch(const LineWatch&) = delete;
  LineWatch& operator=(const LineWatch&) = delete;

  void call_begins(std::string_view method, control::Args args);
  // Also after a call that failed.
  void call_ends();

 protected:
  ~LineWatch() = default;

  LinePorts ports_;
  KeypadView keys_;
};

}  // namespace tkw::host
