#include "program/script_host.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <limits>

#include <nlohmann/json.hpp>

#include "host/failure.h"
#include "platform/error.h"

namespace tkw::program {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint64_t longest_events_ms = std::numeric_limits<std::int32_t>::max();
// Receive events and timer ticks are due every 200 ms at the most often; 10 ms steps keep them on
// time without spinning.
constexpr platform::Millis events_step{10};

[[noreturn]] void malformed(const std::string& message) {
  throw Error(ErrorKind::invalid_call, message);
}

std::string text(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Call only inside a catch block.
Json current_error() {
  const host::Failure failure = host::current_failure();
  return Json{{"code", failure.code}, {"kind", failure.kind}, {"message", failure.message}};
}

Json result(const control::Value& value) {
  if (const auto* number = std::get_if<std::int16_t>(&value)) return *number;
  if (const auto* words = std::get_if<std::string>(&value)) return *words;
  return nullptr;
}

}  // namespace

struct ScriptHost::Request {
  std::optional<std::string> method;
  std::vector<std::string> args;
  std::optional<std::int64_t> events_ms;

  // Throws invalid_call for a line that is no request.
  static Request parse(std::string_view line) {
    Json json;
    try {
      json = Json::parse(line);
    } catch (const Json::exception& e) {
      malformed(std::string("not JSON: ") + e.what());
    }
    if (!json.is_object()) malformed("a line must be a JSON object");
    Request request;
    bool has_args = false;
    for (const auto& [key, value] : json.items()) {
      if (key == "call") {
        if (!value.is_string()) malformed("\"call\" must be a text");
        request.method = value.get<std::string>();
      } else if (key == "args") {
        if (!value.is_array()) malformed("\"args\" must be an array of texts");
        for (const Json& arg : value) {
          if (!arg.is_string()) malformed("every argument must be a text");
          request.args.push_back(arg.get<std::string>());
        }
        has_args = true;
      } else if (key == "do_events_ms") {
        if (!value.is_number_unsigned() || value.get<std::uint64_t>() > longest_events_ms) {
          malformed("\"do_events_ms\" must be a whole number from 0 to 2147483647");
        }
        request.events_ms = value.get<std::int64_t>();
      } else {
        malformed("unknown member \"" + key + "\"");
      }
    }
    if (request.method.has_value() == request.events_ms.has_value()) {
      malformed("a line holds either \"call\" or \"do_events_ms\"");
    }
    if (has_args && !request.method) malformed("\"args\" belongs to a call");
    return request;
  }
};

void ScriptHost::run(std::istream& script) {
  std::string line;
  std::size_t number = 0;
  while (std::getline(script, line))
    run_line(line, ++number);
}

void ScriptHost::run_line(std::string_view line, std::size_t number) {
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;
  std::string answer;
  try {
    const Request request = Request::parse(line);
    if (request.events_ms) {
      process_events(*request.events_ms);
      return;
    }
    answer = call(request);
  } catch (...) {
    try {
      answer = text(Json{{"line", number}, {"error", current_error()}});
    } catch (...) {
      answers_ << "{\"line\":" << number << R"(,"error":{"code":)" << host::out_of_memory
               << R"(,"kind":"out of memory","message":"out of memory"}})" << std::endl;
      return;
    }
  }
  answers_ << answer << std::endl;
}

std::string ScriptHost::call(const Request& request) {
  const std::string& method = *request.method;
  for (LineWatch* watch : watches_)
    watch->call_begins(method, request.args);
  Json answer{{"call", method}};
  try {
    answer["result"] = result(control_.invoke(method, request.args));
  } catch (...) {
    answer["error"] = current_error();
  }
  for (LineWatch* watch : watches_)
    watch->call_ends();
  return text(answer);
}

void ScriptHost::process_events(std::int64_t ms) {
  platform::Clock& clock = control_.clock();
  const platform::Duration end = clock.now() + platform::Millis(ms);
  while (true) {
    control_.do_events();
    const platform::Duration left = end - clock.now();
    if (left <= platform::Duration::zero()) return;
    clock.sleep_for(std::min(events_step, std::chrono::ceil<platform::Millis>(left)));
  }
}

std::optional<PortPath> parse_port_option(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals + 1 == text.size()) return std::nullopt;
  int port = 0;
  const char* end = text.data() + equals;
  const auto [stop, error] = std::from_chars(text.data(), end, port);
  if (error != std::errc{} || stop != end || port < 1 ||
      port > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return PortPath{static_cast<std::int16_t>(port), std::string(text.substr(equals + 1))};
}

}  // namespace tkw::program
