// The script host's engine: JSON Lines in, one JSON line out per call, saying which line it
// answers.
//
//   {"call": "tkw_hao_return", "args": ["10"]}  ->  {"line":1,"call":"tkw_hao_return","result":1}
//   {"call": "banben"}                          ->  {"line":2,"call":"banben","result":"2.68"}
//   {"do_events_ms": 500}    processes the thread's events for 500 ms; answers nothing
//
// The arguments are texts in interface order ("args" may be left out for none); a result is a
// number, a text, or null for none. A failed call answers
// {"line": n, "call": ..., "error": {"code": 13, "kind": "type mismatch", "message": ...}}; a line
// that is no such object, or is longer than longest_line, answers {"line": n, "error": {...}} and
// the script goes on. Blank lines are skipped. Once an answer cannot be written no further line
// runs, since nobody could learn what it did; a script that cannot be read to its end stops there,
// and the line it broke off in answers as an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "control/user_control.h"

namespace tkw::program {

// Room for eleven texts of 32767 characters, each written as JSON escapes of up to 12 bytes.
inline constexpr std::size_t longest_line = 8 * 1024 * 1024;

class ScriptHost {
 public:
  ScriptHost(control::UserControl1& control, std::ostream& answers)
      : control_(control), answers_(answers) {}

  // Every line of `script` until its end, an answer that cannot be written, or a failure of the
  // script's stream buffer. A line longer than longest_line is skipped to its end without being
  // kept.
  void run(std::istream& script);
  // One line, numbered from 1.
  void run_line(std::string_view line, std::size_t number);

  // Whether every line so far was well-formed, and every answer was written.
  bool all_well_formed() const { return all_well_formed_; }
  bool all_answered() const { return all_answered_; }
  // Why the script could not be read to its end, when it could not.
  const std::optional<std::string>& read_failure() const { return read_failure_; }

 private:
  struct Request;
  std::string call(const Request& request, std::size_t number);
  void line_error(std::size_t number, const std::string& message);
  void answer(const std::string& text);
  void process_events(std::int64_t ms);

  control::UserControl1& control_;
  std::ostream& answers_;
  bool all_well_formed_ = true;
  bool all_answered_ = true;
  std::optional<std::string> read_failure_;
};

// --port N=PATH: port N (1 to 32767) is the device at PATH.
struct PortPath {
  std::int16_t port;
  std::string path;
};
std::optional<PortPath> parse_port_option(std::string_view text);

}  // namespace tkw::program
