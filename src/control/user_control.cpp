/*
 * Runs host calls through the method table, looked up by name or by dispatch id, after checking
 * the argument count against the row's parameters. Methods that start a request share one flag per
 * control, so only one of them runs at a time, while the others run freely. The hidden form is
 * built on first use and serves both do_events and settle_wait.
 */
#include "control/user_control.h"

#include <string>

#include "platform/error.h"

namespace tkw::control {

const MethodRow* find_method(std::string_view name) {
  for (const MethodRow& row : method_table()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const MethodRow* find_method(std::int32_t dispatch_id) {
  const std::span<const MethodRow> methods = method_table();
  // The offset is taken in 64 bits so that subtracting from any int32 cannot overflow: id
  // 0x60030002 gives position 2, the third row, and any id below first_dispatch_id gives a
  // negative position and null.
  const std::int64_t position = static_cast<std::int64_t>(dispatch_id) - first_dispatch_id;
  if (position < 0 || position >= static_cast<std::int64_t>(methods.size())) return nullptr;
  return &methods[static_cast<std::size_t>(position)];
}

Value UserControl1::invoke(std::string_view name, Args args) {
  const MethodRow* row = find_method(name);
  if (!row) throw Error(ErrorKind::unknown_method, "no method " + excerpt(name));
  return invoke(*row, args);
}

Value UserControl1::invoke(std::int32_t dispatch_id, Args args) {
  const MethodRow* row = find_method(dispatch_id);
  if (!row) {
    throw Error(ErrorKind::unknown_method,
                "no method with dispatch id " + std::to_string(dispatch_id));
  }
  return invoke(*row, args);
}

Value UserControl1::invoke(const MethodRow& row, Args args) {
  if (args.size() != row.params.size()) {
    throw Error(ErrorKind::wrong_argument_count,
                std::string(row.name) + " takes " + std::to_string(row.params.size()) +
                    " arguments, not " + std::to_string(args.size()));
  }
  // Methods that start no request run even while a request waits, and they leave the flag alone.
  if (!row.starts_request) return row.body(*this, args);
  // A call made while a request waits (from the host's message box, say) would reset that
  // request's seconds, stop its timers or put keys between its keys, so it fails untouched.
  if (request_running_) {
    throw Error(ErrorKind::request_running,
                std::string(row.name) + " cannot start while a request of this thread is running");
  }
  request_running_ = true;
  // The guard clears the flag in its destructor, so it is reset whether the body returns or
  // throws; otherwise a method that threw would leave every later request failing with
  // request_running.
  struct Ended {
    bool& running;
    ~Ended() { running = false; }
  } ended{request_running_};
  return row.body(*this, args);
}

Form1& UserControl1::form1() {
  // The form is made on the first call and kept for the life of the control.
  if (!form1_) form1_ = std::make_unique<Form1>(platform_);
  return *form1_;
}

void UserControl1::do_events() {
  form1().events.do_events();
}

void settle_wait(link::TerminalLink& form, std::int16_t a7) {
  // An a7 of zero or less makes no pass; a7 = 3 gives three 100 ms sleeps, each followed by event
  // processing, about 300 ms in all.
  for (std::int16_t pass = 0; pass < a7; ++pass) {
    form.clock.sleep_for(platform::Millis(100));
    form.events.do_events();
  }
}

}  // namespace tkw::control
