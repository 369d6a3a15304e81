/*
 * Turns host UTF-8 into code points and splits text at a separator. decode_chars reads one
 * sequence per lead byte. For a malformed sequence it emits invalid_char for that byte alone and
 * resumes at the next byte.
 */
#include "link/text.h"

namespace tkw::link {

std::u32string decode_chars(std::string_view text) {
  std::u32string chars;
  chars.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      length = 1;
      value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
      minimum = 0x10000;
    }
    // A stray continuation byte or a lead of 0xF8 upward leaves length 0. A sequence cut off by
    // the text's end is invalid as well.
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past U+10FFFF: C0 80 builds 0, below minimum
    // 0x80, so it yields two invalid_char.
    valid = valid && value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    if (valid) {
      chars.push_back(value);
      i += length;
    } else {
      chars.push_back(invalid_char);
      i += 1;
    }
  }
  return chars;
}

std::vector<std::string> split_parts(std::string_view text, std::string_view separator,
                                     std::size_t most) {
  std::vector<std::string> parts;
  if (text.empty() || most == 0) return parts;
  // With no separator to find, the whole text is the only part.
  if (separator.empty()) {
    parts.emplace_back(text);
    return parts;
  }
  std::size_t start = 0;
  while (parts.size() < most) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  return parts;
}

}  // namespace tkw::link
