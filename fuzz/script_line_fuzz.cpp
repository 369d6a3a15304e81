// Any line to the script host: a call or a line that is no request gets exactly one answer, a JSON
// object that names the line and holds a result or an error; a blank line and a line that asks to
// process events get none.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "program/script_host.h"
#include "support/rig.h"

namespace {

// Long waits and time-outs only make the virtual clock spin; they find nothing more.
bool has_long_number(std::string_view line) {
  std::size_t run = 0;
  for (char c : line) {
    run = c >= '0' && c <= '9' ? run + 1 : 0;
    if (run > 4) return true;
  }
  return false;
}

bool asks_for_events(std::string_view line) {
  const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
  return parsed.is_object() && parsed.contains("do_events_ms");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string_view::npos || has_long_number(line)) return 0;

  tkw::testing::Rig rig;
  rig.open_ports();
  rig.reader.otherwise = {{50, tkw::testing::accepted()}, {250, tkw::testing::completed()}};
  std::ostringstream answers;
  tkw::program::ScriptHost host(rig.control, answers);
  host.run_line(line, 1);

  const std::string out = answers.str();
  if (out.empty()) {
    const bool blank = line.find_first_not_of(" \t\r") == std::string_view::npos;
    if (!blank && !asks_for_events(line)) std::abort();
    return 0;
  }
  if (out.find('\n') != out.size() - 1) std::abort();
  const nlohmann::json answer = nlohmann::json::parse(out, nullptr, false);
  if (!answer.is_object() || answer.value("line", 0) != 1) std::abort();
  if (answer.contains("result") == answer.contains("error")) std::abort();
  return 0;
}
