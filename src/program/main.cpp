// tkwocx [--port N=PATH]... [--simulate] [--trace] [SCRIPT]: runs a script of calls to the control
// as a host would, on the real serial ports or on the simulated terminal.
//
// Exit status: 0 when every line was well-formed and every answer written, 1 when a line was
// malformed, an answer could not be written, standard output was closed at start or the script
// could not be read, 2 for a command line it cannot run. --help and --version exit 0, or 1 when
// their text could not be written.
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "control/user_control.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/message_box.h"
#include "platform/output_file.h"
#include "platform/posix_serial.h"
#include "platform/standard_descriptors.h"
#include "program/line_trace.h"
#include "program/script_host.h"
#include "program/simulated_terminal.h"

namespace {

using namespace tkw;

constexpr int exit_usage = 2;
constexpr int exit_failed = 1;

// The machine's serial ports, saying on standard error which device a port opens when nothing
// named one for it, so that keys never go to a device the user did not choose without a word.
class Devices final : public platform::SerialBackend {
 public:
  explicit Devices(std::ostream& errors) : errors_(errors) {}
  std::unique_ptr<platform::SerialDevice> open(std::int16_t port,
                                               const platform::LineSettings& settings) override {
    if (ports_.falls_back(port) && announced_.insert(port).second) {
      errors_ << "tkwocx: port " << port << " is " << ports_.device_path(port) << " (no --port "
              << port << "=PATH and no $TKW_PORT_" << port << ")\n"
              << std::flush;
    }
    return ports_.open(port, settings);
  }
  platform::PosixSerialBackend ports_;

 private:
  std::ostream& errors_;
  std::set<std::int16_t> announced_;
};

}  // namespace

int main(int argc, char** argv) {
  // Started without a standard descriptor, the first port would take its number and receive the
  // answers or the trace.
  const std::optional<platform::MissingDescriptors> missing =
      platform::open_missing_standard_descriptors();
  if (!missing) return exit_failed;
  // A reader of the answers, the trace or the view that goes away must not end the session: the
  // writes fail instead, and the exit status says so.
  std::signal(SIGPIPE, SIG_IGN);
  // A reader that is late, even behind a non-blocking pipe, is waited for.
  const std::unique_ptr<platform::OutputFile> output_file = platform::OutputFile::standard_output();
  const std::unique_ptr<platform::OutputFile> error_file = platform::OutputFile::standard_error();
  std::ostream output(output_file.get());
  std::ostream errors(error_file.get());

  CLI::App app{
      "Calls the terminal-entry control from a script of JSON Lines (SCRIPT, or standard input): "
      "{\"call\": \"tkw_init\", \"args\": [\"1\", \"2\"]} or {\"do_events_ms\": 500}. Writes one "
      "JSON answer per call to standard output.",
      "tkwocx"};
  app.footer(
      "Exit status: 0 when every line was well-formed and answered; 1 when a line was malformed, "
      "an answer could not be written (no further line then runs), standard output was closed at "
      "start (no line runs) or the script could not be read; 2 for a command line it cannot "
      "run.\n\nThe methods, with their arguments, results and error codes, are described in "
      "docs/methods.md in the source tree and in share/doc/tkwocx/methods.md under the install "
      "prefix.");
  app.set_version_flag("--version", "tkwocx " TKW_PACKAGE_VERSION);
  std::vector<std::string> port_options;
  bool simulate = false;
  bool trace = false;
  std::string script = "-";
  CLI::Option* ports =
      app.add_option("--port", port_options,
                     "Port N is the device PATH (ahead of $TKW_PORT_<N> and /dev/ttyS<N-1>)")
          ->type_name("N=PATH")
          ->allow_extra_args(false)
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
               "Write each port's device and the bytes of both lines to standard error with their "
               "times (confirmation keys hidden)");
  app.add_option("SCRIPT", script, "JSON Lines to run; standard input when left out or -");

  Devices devices(errors);
  try {
    app.parse(argc, argv);
    std::set<std::int16_t> given;
    for (const std::string& option : port_options) {
      program::PortPath port = *program::parse_port_option(option);
      if (!given.insert(port.port).second) {
        throw CLI::ValidationError("--port", "port " + std::to_string(port.port) + " given twice");
      }
      devices.ports_.map_port(port.port, std::move(port.path));
    }
  } catch (const CLI::Success& e) {  // --help or --version
    const char* const text =
        dynamic_cast<const CLI::CallForVersion*>(&e) != nullptr ? "the version" : "the help";
    if (missing->output) {
      errors << "tkwocx: standard output is closed; " << text << " was not written\n" << std::flush;
      return exit_failed;
    }
    const int status = app.exit(e, output, errors);
    if (!output.flush()) {
      errors << "tkwocx: " << text
             << " was not written to standard output: " << std::strerror(output_file->failure())
             << '\n'
             << std::flush;
      return exit_failed;
    }
    return status;
  } catch (const CLI::ParseError& e) {
    errors << "tkwocx: " << e.what() << "\nRun with --help for the options.\n" << std::flush;
    return exit_usage;
  }

  std::unique_ptr<platform::InputFile> input;
  try {
    input =
        script == "-" ? platform::InputFile::standard_input() : platform::InputFile::open(script);
  } catch (const Error& e) {
    errors << "tkwocx: " << e.what() << '\n' << std::flush;
    return exit_usage;
  }
  // Whatever ran, nobody would hear of it.
  if (missing->output) {
    errors << "tkwocx: standard output is closed; no line was run\n" << std::flush;
    return exit_failed;
  }

  platform::SystemClock clock;
  const platform::Duration origin = clock.now();
  std::optional<program::SimulatedTerminal> simulated;
  platform::SerialBackend* serial = &devices;
  if (simulate) serial = &simulated.emplace(clock, origin, errors, !trace);
  std::optional<program::LineTrace> line_trace;
  if (trace) {
    program::LineTrace::DeviceName device_name = [&devices](std::int16_t port) {
      return devices.ports_.device_path(port);
    };
    if (simulate) device_name = [](std::int16_t) { return std::string("the simulated terminal"); };
    serial = &line_trace.emplace(*serial, std::move(device_name), clock, origin, errors);
  }

  platform::MessageBox message_box;
  control::UserControl1 control(link::Platform{clock, *serial, message_box});
  program::ScriptHost host(control, output);
  std::istream lines(input.get());
  host.run(lines);
  if (host.read_failure()) {
    errors << "tkwocx: cannot read the script: " << *host.read_failure() << '\n' << std::flush;
  }
  if (!host.all_answered()) {
    errors << "tkwocx: an answer could not be written; no further line was run\n" << std::flush;
  }
  const bool views_written = !((simulate || trace) && !errors);
  const bool all_done = host.all_well_formed() && host.all_answered() && !host.read_failure();
  return all_done && views_written ? 0 : exit_failed;
}
