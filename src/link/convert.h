// Text-to-number conversion of host arguments and of the texts that routines convert themselves:
// a decimal number, optionally signed, blanks around it allowed, a fraction rounded to the nearest
// integer with halves to the even neighbour, the range checked after rounding.
#pragma once

#include <cstdint>
#include <string_view>

namespace tkw::link {

// Throw type_mismatch for a text that is no number, overflow for one outside the range.
std::int16_t to_i16(std::string_view text);
std::int32_t to_i32(std::string_view text);

}  // namespace tkw::link
