/*
 * A position past the arguments reads as one shared empty string, and the assign overloads convert
 * texts through the link helpers.
 */
#include "control/bet_args.h"

#include "link/convert.h"
#include "link/keys.h"

namespace tkw::control {

const std::string& bet_text(Args args, std::size_t position) {
  static const std::string absent;
  return position < args.size() ? args[position] : absent;
}

void assign(std::int16_t& field, const std::string& text) {
  field = link::to_i16(text);
}

void assign(std::int32_t& field, const std::string& text) {
  field = link::to_i32(text);
}

void assign(std::string& field, const std::string& text) {
  field = text;
}

void assign_keyed(std::string& field, const std::string& text) {
  // Called only for its check; the result is discarded and the text is stored unchanged.
  link::keyable_chars(text);
  field = text;
}

}  // namespace tkw::control
