// The script host's engine: JSON Lines in, one JSON line out per call.
//
//   {"call": "tkw_hao_return", "args": ["10"]}  ->  {"call":"tkw_hao_return","result":1}
//   {"call": "banben"}                          ->  {"call":"banben","result":"2.68"}
//   {"do_events_ms": 500}    processes the thread's events for 500 ms; answers nothing
//
// The arguments are texts in interface order ("args" may be left out for none); a result is a
// number, a text, or null for none. A failed call answers
// {"call": ..., "error": {"code": 13, "kind": "type mismatch", "message": ...}}; a line that is no
// such object answers {"line": n, "error": {...}} and the script goes on. Blank lines are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "control/user_control.h"
#include "program/line_watch.h"

namespace tkw::program {

class ScriptHost {
 public:
  ScriptHost(control::UserControl1& control, std::ostream& answers)
      : control_(control), answers_(answers) {}

  // `watch` follows every call from now on.
  void add_watch(LineWatch& watch) { watches_.push_back(&watch); }

  // Every line of `script` until its end.
  void run(std::istream& script);
  // One line, numbered from 1.
  void run_line(std::string_view line, std::size_t number);

 private:
  struct Request;
  std::string call(const Request& request);
  void process_events(std::int64_t ms);

  control::UserControl1& control_;
  std::ostream& answers_;
  std::vector<LineWatch*> watches_;
};

// --port N=PATH: port N (1 to 32767) is the device at PATH.
struct PortPath {
  std::int16_t port;
  std::string path;
};
std::optional<PortPath> parse_port_option(std::string_view text);

}  // namespace tkw::program
