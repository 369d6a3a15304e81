/*
 * Reads a script byte by byte into lines of at most longest_line bytes, parses each line with a
 * streaming reader into a Request, and then either invokes the named method on the control or
 * processes the control's events for a span of milliseconds. Each call and each malformed line
 * yields one flushed JSON answer carrying its line number, while event lines and blank lines
 * answer nothing. A parse failure clears all_well_formed_, and an answer that cannot be written
 * clears all_answered_, which ends run's loop. Failures are turned into error objects through
 * host::current_failure inside catch blocks.
 */
#include "program/script_host.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/failure.h"
#include "platform/error.h"

namespace tkw::program {

namespace {

using Json = nlohmann::ordered_json;

// Upper bound for do_events_ms; it equals the 2147483647 quoted in Reader::events, and anything
// above it is refused.
constexpr std::uint64_t longest_events_ms = std::numeric_limits<std::int32_t>::max();
// Receive events and timer ticks are due every 200 ms at the most often; 10 ms steps keep them on
// time without spinning.
constexpr platform::Millis events_step{10};

[[noreturn]] void malformed(const std::string& message) {
  throw Error(ErrorKind::invalid_call, message);
}

std::string text(const Json& json) {
  // No indentation and no forced ASCII; invalid UTF-8 in an echoed text is replaced instead of
  // throwing, so such a line still gets its answer.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Call only inside a catch block.
Json current_error() {
  const host::Failure failure = host::current_failure();
  return Json{{"code", failure.code}, {"kind", failure.kind}, {"message", failure.message}};
}

// Only the int16 and string alternatives carry a result; any other alternative answers null.
Json result(const control::Value& value) {
  if (const auto* number = std::get_if<std::int16_t>(&value)) return *number;
  if (const auto* words = std::get_if<std::string>(&value)) return *words;
  return nullptr;
}

// The method name as an answer echoes it: whole when it is no longer than any name could be, else
// the short prefix that a message quotes.
constexpr std::size_t longest_echo = 64;
std::string echoed(std::string_view method) {
  if (method.size() <= longest_echo) return std::string(method);
  const std::string shown = excerpt(method);
  // A method longer than 64 bytes echoes excerpt's text with its first and last character dropped.
  return shown.substr(1, shown.size() - 2);
}

struct Parsed {
  std::optional<std::string> method;
  std::vector<std::string> args;
  std::optional<std::int64_t> events_ms;
  bool has_args = false;
};

// Takes the line's members as the parser meets them and stops at the first that does not fit,
// so that no document is built and a line holds no more than its own texts.
struct Reader {
  // Which member the last key named, so that the value after it is checked against that member's
  // rule.
  enum class Member { none, call, args, events };

  Parsed request;
  std::string problem;
  int depth = 0;  // 1 inside the object, 2 inside "args"
  Member member = Member::none;

  bool stop(std::string message) {
    problem = std::move(message);
    return false;
  }
  // A value that is no object member's or argument's.
  bool value(bool is_text) {
    // Depth 0 means the line's top-level value is a scalar, not an object.
    if (depth == 0) return stop("a line must be a JSON object");
    if (depth == 2) return is_text || stop("every argument must be a text");
    switch (member) {
      case Member::call:
        return is_text || stop("\"call\" must be a text");
      case Member::args:
        return stop("\"args\" must be an array of texts");
      case Member::events:
      case Member::none:
        break;
    }
    // Reached by do_events_ms holding anything but an unsigned whole number. Negative integers
    // come through number_integer, so -1 fails here with the range message.
    return events(std::nullopt);
  }
  bool events(std::optional<std::uint64_t> ms) {
    if (!ms || *ms > longest_events_ms) {
      return stop("\"do_events_ms\" must be a whole number from 0 to 2147483647");
    }
    // The bound keeps the value within int32, so the cast is exact.
    request.events_ms = static_cast<std::int64_t>(*ms);
    return true;
  }

  bool null() { return value(false); }
  bool boolean(bool) { return value(false); }
  bool number_integer(std::int64_t) { return value(false); }
  bool number_unsigned(std::uint64_t n) {
    if (depth == 1 && member == Member::events) return events(n);
    return value(false);
  }
  bool number_float(double, const std::string&) { return value(false); }
  bool binary(Json::binary_t&) { return value(false); }
  // Keys arrive through key(), not here; at depth 1 only "call" lets a text through value(true),
  // so the else branch always sets the method.
  bool string(std::string& s) {
    if (!value(true)) return false;
    if (depth == 2) {
      request.args.push_back(std::move(s));
    } else {
      request.method = std::move(s);
    }
    return true;
  }
  bool start_object(std::size_t) {
    // A nested object anywhere fails with the message for its position, such as "every argument
    // must be a text" inside args.
    if (depth != 0) return value(false);
    depth = 1;
    return true;
  }
  // Depth is not reset, because the strict parser itself refuses anything after the outer object
  // closes.
  bool end_object() { return true; }
  bool start_array(std::size_t) {
    // Only the args member at depth 1 may open an array; a nested array fails as a non-text
    // argument.
    if (depth != 1 || member != Member::args) return value(false);
    depth = 2;
    return true;
  }
  bool end_array() {
    depth = 1;
    return true;
  }
  bool key(std::string& name) {
    // has_args is set when the key is read, since an empty args array leaves the vector empty and
    // would otherwise let a second "args" pass.
    const bool seen = (name == "call" && request.method) || (name == "args" && request.has_args) ||
                      (name == "do_events_ms" && request.events_ms);
    if (seen) return stop(excerpt(name) + " appears twice");
    if (name == "call") {
      member = Member::call;
    } else if (name == "args") {
      member = Member::args;
      request.has_args = true;
    } else if (name == "do_events_ms") {
      member = Member::events;
    } else {
      return stop("unknown member " + excerpt(name));
    }
    return true;
  }
  // The position is the byte count at which the parser stopped, so the message quotes that byte.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    return stop("not JSON: the text breaks off or goes wrong at byte " + std::to_string(position));
  }
};

}  // namespace

struct ScriptHost::Request : Parsed {
  // Throws invalid_call for a line that is no request.
  static Request parse(std::string_view line) {
    // The parser takes a NUL byte for the end of its input.
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
      // The NUL is reported 1-based: a NUL as the first byte is "byte 1".
      malformed("not JSON: a NUL byte at byte " + std::to_string(nul + 1));
    }
    Reader reader;
    // The parser returns false when the reader stops or on a syntax error, and problem holds the
    // message in both cases.
    if (!Json::sax_parse(line.begin(), line.end(), &reader)) malformed(reader.problem);
    Request request{std::move(reader.request)};
    // Both members present or neither fails; for example {"args":[]} alone names neither.
    if (request.method.has_value() == request.events_ms.has_value()) {
      malformed("a line holds either \"call\" or \"do_events_ms\"");
    }
    if (request.has_args && !request.method) malformed("\"args\" belongs to a call");
    return request;
  }
};

void ScriptHost::run(std::istream& script) {
  // Reading from the stream buffer directly lets an exception from the buffer reach the catch
  // below instead of only setting stream state.
  std::streambuf* in = script.rdbuf();
  std::string line;
  std::size_t number = 0;
  bool too_long = false;
  const auto line_ends = [&] {
    // Every line is counted, including blank and over-long ones, so answer numbers match the
    // script's lines.
    ++number;
    if (too_long) {
      line_error(number, "the line is longer than " + std::to_string(longest_line) + " bytes");
    } else {
      run_line(line, number);
    }
    line.clear();
    too_long = false;
  };
  while (all_answered_) {
    int c = 0;
    try {
      c = in->sbumpc();
    } catch (const std::exception& failure) {
      // The broken-off line was not yet counted, so its error carries number + 1; run then stops
      // with read_failure_ set.
      read_failure_ = failure.what();
      if (!line.empty() || too_long) {
        line_error(number + 1, "cannot read the script: " + *read_failure_);
      }
      return;
    }
    if (c == std::char_traits<char>::eof()) {
      // A last line without a closing newline still runs.
      if (!line.empty() || too_long) line_ends();
      return;
    }
    if (c == '\n') {
      line_ends();
    } else if (too_long) {
      continue;
    } else if (line.size() == longest_line) {
      too_long = true;
      // Swapping with an empty string frees the buffer, which clear would keep.
      std::string().swap(line);
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
}

void ScriptHost::line_error(std::size_t number, const std::string& message) {
  all_well_formed_ = false;
  answer(text(Json{{"line", number},
                   {"error",
                    {{"code", static_cast<std::int32_t>(ErrorKind::invalid_call)},
                     {"kind", error_kind_name(ErrorKind::invalid_call)},
                     {"message", message}}}}));
}

void ScriptHost::run_line(std::string_view line, std::size_t number) {
  // Lines of only spaces, tabs and CRs get no answer, but their number has already been used.
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;
  std::string reply;
  try {
    Request request;
    try {
      request = Request::parse(line);
    } catch (...) {
      // Only parse failures mark the script malformed; call failures are answered without touching
      // the flag.
      all_well_formed_ = false;
      throw;
    }
    if (request.events_ms) {
      process_events(*request.events_ms);
      return;
    }
    reply = call(request, number);
  } catch (...) {
    try {
      reply = text(Json{{"line", number}, {"error", current_error()}});
    } catch (...) {
      // Used when building the error answer itself throws, for example when memory runs out; this
      // literal needs no JSON library.
      reply = "{\"line\":" + std::to_string(number) + R"(,"error":{"code":)" +
              std::to_string(host::out_of_memory) +
              R"(,"kind":"out of memory","message":"out of memory"}})";
    }
  }
  answer(reply);
}

void ScriptHost::answer(const std::string& reply) {
  // Flushing makes each answer available to its reader as soon as it is given.
  answers_ << reply << '\n' << std::flush;
  if (!answers_) {
    all_answered_ = false;
    // The error bits are cleared, but all_answered_ stays false and run's loop ends.
    answers_.clear();
  }
}

std::string ScriptHost::call(const Request& request, std::size_t number) {
  const std::string& method = *request.method;
  // Built before the invoke so that a failed call still echoes its line and method.
  Json answer{{"line", number}, {"call", echoed(method)}};
  try {
    answer["result"] = result(control_.invoke(method, request.args));
  } catch (...) {
    answer["error"] = current_error();
  }
  return text(answer);
}

void ScriptHost::process_events(std::int64_t ms) {
  platform::Clock& clock = control_.clock();
  // The end is fixed on the control's clock, so the time spent in do_events counts toward ms.
  const platform::Duration end = clock.now() + platform::Millis(ms);
  while (true) {
    // Events are processed at least once, even for ms 0.
    control_.do_events();
    const platform::Duration left = end - clock.now();
    if (left <= platform::Duration::zero()) return;
    // Sleeps at most 10 ms, and less near the end, rounded up. If do_events takes no time, 25 ms
    // runs it after 0, 10, 20 and 25 ms.
    clock.sleep_for(std::min(events_step, std::chrono::ceil<platform::Millis>(left)));
  }
}

std::optional<PortPath> parse_port_option(std::string_view text) {
  const std::size_t equals = text.find('=');
  // Refuses a text with no '=' or with nothing after it, such as "3=".
  if (equals == std::string_view::npos || equals + 1 == text.size()) return std::nullopt;
  int port = 0;
  const char* end = text.data() + equals;
  // The whole part before '=' must parse, so "3x=p" and "=p" fail; a negative number parses but
  // fails the range test below.
  const auto [stop, error] = std::from_chars(text.data(), end, port);
  if (error != std::errc{} || stop != end || port < 1 ||
      port > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return PortPath{static_cast<std::int16_t>(port), std::string(text.substr(equals + 1))};
}

}  // namespace tkw::program
