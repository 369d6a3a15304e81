// What the parts that show the lines (the simulated terminal, the trace) follow of each call that
// the script host makes: the confirmation keys of the request, which their keypad view hides.
#pragma once

#include <string_view>

#include "control/user_control.h"
#include "program/keypad_view.h"

namespace tkw::program {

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

  KeypadView keys_;
};

}  // namespace tkw::program
