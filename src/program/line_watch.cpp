/*
 * Tells the keypad view, from the start to the end of each call, which keys the call will send as
 * confirmation keys.
 */
#include "program/line_watch.h"

#include <algorithm>

namespace tkw::program {

std::string_view confirmation_keys(std::string_view method, control::Args args) {
  const control::MethodRow* row = control::find_method(method);
  // An unknown method, or an argument count that differs from the row's parameters, gives the
  // empty view.
  if (!row || row->params.size() != args.size()) return {};
  const auto a10 = std::find(row->params.begin(), row->params.end(), "a10");
  if (a10 == row->params.end()) return {};
  return args[static_cast<std::size_t>(a10 - row->params.begin())];
}

void LineWatch::call_begins(std::string_view method, control::Args args) {
  keys_.begin_request(confirmation_keys(method, args));
}

void LineWatch::call_ends() {
  keys_.end_request();
}

}  // namespace tkw::program
