// Host texts are UTF-8. A character is a code point; a byte that does not start a valid sequence
// is one character of its own that matches nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tkw::link {

// The value a character that is no valid UTF-8 takes: never equal to any character a routine tests.
inline constexpr char32_t invalid_char = 0xFFFFFFFF;

std::u32string decode_chars(std::string_view text);

// Splits at every occurrence of `separator`: the empty text gives no parts, "a|" gives "a" and "".
// With `most`, only the first `most` parts, found without reading the text beyond the last of them.
std::vector<std::string> split_parts(std::string_view text, std::string_view separator,
                                     std::size_t most = std::string_view::npos);

}  // namespace tkw::link
