#include "control/bet_args.h"

#include <cstdint>
#include <limits>

#include "link/convert.h"
#include "link/text.h"
#include "platform/error.h"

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
  constexpr std::size_t most_keys = std::numeric_limits<std::int16_t>::max();
  if (text.size() > most_keys && link::decode_chars(text).size() > most_keys) {
    throw Error(ErrorKind::overflow, "the confirmation keys have more than 32767 characters");
  }
  field = text;
}

}  // namespace tkw::control
