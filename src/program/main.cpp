// tkwocx [--port N=PATH]... [--simulate] [--trace] [SCRIPT]: runs a script of calls to the control
// as a host would, on the real serial ports or on the simulated terminal.
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "control/user_control.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/posix_serial.h"
#include "program/line_trace.h"
#include "program/script_host.h"
#include "program/simulated_terminal.h"

int main(int argc, char** argv) {
  using namespace tkw;

  CLI::App app{
      "Calls the terminal-entry control from a script of JSON Lines (SCRIPT, or standard input): "
      "{\"call\": \"tkw_init\", \"args\": [\"1\", \"2\"]} or {\"do_events_ms\": 500}. Writes one "
      "JSON answer per call to standard output.",
      "tkwocx"};
  std::vector<std::string> port_options;
  bool simulate = false;
  bool trace = false;
  std::string script;
  CLI::Option* ports =
      app.add_option("--port", port_options,
                     "Port N is the device PATH (ahead of $TKW_PORT_<N> and /dev/ttyS<N-1>)")
          ->type_name("N=PATH")
          ->check(CLI::Validator(
              [](const std::string& text) {
                return program::parse_port_option(text) ? std::string()
                                                        : "expected N=PATH, N from 1 to 32767";
              },
              ""));
  CLI::Option* simulated_option = app.add_flag(
      "--simulate", simulate,
      "Attach both ports to the built-in simulated terminal; its view goes to standard error");
  ports->excludes(simulated_option);
  app.add_flag("--trace", trace,
               "Write the bytes of both lines to standard error with their times (confirmation "
               "keys hidden)");
  app.add_option("SCRIPT", script, "JSON Lines to run; standard input when left out")
      ->check(CLI::ExistingFile);

  std::map<std::int16_t, std::string> overrides;
  try {
    app.parse(argc, argv);
    for (const std::string& option : port_options) {
      program::PortPath port = *program::parse_port_option(option);
      if (!overrides.emplace(port.port, std::move(port.path)).second) {
        throw CLI::ValidationError("--port", "port " + std::to_string(port.port) + " given twice");
      }
    }
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  platform::SystemClock clock;
  const platform::Duration origin = clock.now();
  std::optional<program::SimulatedTerminal> simulated;
  std::optional<platform::PosixSerialBackend> devices;
  platform::SerialBackend* serial = nullptr;
  if (simulate) {
    serial = &simulated.emplace(clock, origin, std::cerr);
  } else {
    serial = &devices.emplace(std::move(overrides));
  }
  std::optional<program::LineTrace> line_trace;
  if (trace) serial = &line_trace.emplace(*serial, clock, origin, std::cerr);

  platform::MessageBox message_box;
  control::UserControl1 control(link::Platform{clock, *serial, message_box});
  program::ScriptHost host(control, std::cout);
  if (simulated) host.add_watch(*simulated);
  if (line_trace) host.add_watch(*line_trace);

  if (script.empty()) {
    host.run(std::cin);
    return 0;
  }
  std::ifstream file(script);
  if (!file) {
    std::cerr << "tkwocx: cannot read " << script << '\n';
    return 1;
  }
  host.run(file);
  return 0;
}
