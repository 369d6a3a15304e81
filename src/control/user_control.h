// The control a host drives: 34 methods, text arguments, a 16-bit number, a text or nothing back.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "console/console.h"
#include "link/terminal_link.h"

namespace tkw::control {

// The control's hidden form: ports, timers and the state shared between calls,
// beside the station console, which nothing shows and no method calls.
struct Form1 : link::TerminalLink {
  explicit Form1(const link::Platform& platform)
      : link::TerminalLink(platform), console(events, message_box) {}

  console::Console console;
};

enum class ResultKind { number, text, none };
using Value = std::variant<std::monostate, std::int16_t, std::string>;

class UserControl1;
using Args = std::span<const std::string>;
using MethodBody = Value (*)(UserControl1& control, Args args);

struct MethodRow {
  std::string_view name;
  std::int32_t dispatch_id;
  std::span<const std::string_view> params;  // in interface order
  ResultKind result;
  MethodBody body;
  // Whether the method writes to a port or changes the working state: then it cannot run while
  // another such method of the thread runs (from a message box or an event it processes).
  bool starts_request = true;
};

inline constexpr std::int32_t first_dispatch_id = 0x60030000;

// The methods in interface order; the row at position p has dispatch id first_dispatch_id + p.
std::span<const MethodRow> method_table();
const MethodRow* find_method(std::string_view name);
const MethodRow* find_method(std::int32_t dispatch_id);

class UserControl1 {
 public:
  explicit UserControl1(const link::Platform& platform) : platform_(platform) {}

  // Throws unknown_method, wrong_argument_count, request_running, or whatever the method raises.
  Value invoke(std::string_view name, Args args);
  Value invoke(std::int32_t dispatch_id, Args args);

  // The form, created on first use.
  Form1& form1();
  // The host's own message loop between calls: receive events and timer ticks still due.
  void do_events();
  platform::MessageBox& message_box() { return platform_.message_box; }
  platform::Clock& clock() { return platform_.clock; }

 private:
  Value invoke(const MethodRow& row, Args args);

  link::Platform platform_;
  std::unique_ptr<Form1> form1_;
  bool request_running_ = false;
};

// `a7` passes of a 100 ms pause followed by processing the thread's events.
void settle_wait(link::TerminalLink& form, std::int16_t a7);

}  // namespace tkw::control
