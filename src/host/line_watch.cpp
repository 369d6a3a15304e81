/*
 * Reads what a line display needs from a call before it runs: tkw_init's two ports when both
 * convert, and the a10 argument, found by the method row's parameter names. LineWatch keeps those
 * ports and opens the keypad view's request at each call's start and closes it at its end.
 */
#include "host/line_watch.h"

#include <algorithm>

#include "control/convert.h"
#include "platform/error.h"

namespace tkw::host {

std::optional<LinePorts> ports_to_open(std::string_view method, control::Args args) {
  if (method != "tkw_init" || args.size() != 2) return std::nullopt;
  try {
    return LinePorts{control::to_i16(args[0]), control::to_i16(args[1])};
  } catch (const Error&) {
    return std::nullopt;  // the call fails before it opens anything
  }
}

std::string_view confirmation_keys(std::string_view method, control::Args args) {
  const control::MethodRow* row = control::find_method(method);
  if (!row || row->params.size() != args.size()) return {};
  // a10 is found by parameter name because its position differs between methods; unknown methods
  // or a wrong argument count give "".
  const auto a10 = std::find(row->params.begin(), row->params.end(), "a10");
  if (a10 == row->params.end()) return {};
  return args[static_cast<std::size_t>(a10 - row->params.begin())];
}

void LineWatch::call_begins(std::string_view method, control::Args args) {
  // The ports change only on a tkw_init whose arguments convert; every other call keeps the last
  // ones.
  if (const std::optional<LinePorts> ports = ports_to_open(method, args)) ports_ = *ports;
  keys_.begin_request(confirmation_keys(method, args));
}

void LineWatch::call_ends() {
  keys_.end_request();
}

}  // namespace tkw::host
