/*
 * Names each error kind and builds the quoted excerpt that messages show of outside text. excerpt
 * walks the text through sequence_length, which accepts only shortest-form UTF-8. It counts each
 * sequence or bad byte as one character toward excerpt_chars.
 */
#include "platform/error.h"

namespace tkw {

std::string_view error_kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::invalid_call:
      return "invalid procedure call";
    case ErrorKind::overflow:
      return "overflow";
    case ErrorKind::out_of_range:
      return "subscript out of range";
    case ErrorKind::type_mismatch:
      return "type mismatch";
    case ErrorKind::file_io:
      return "path/file access error";
    case ErrorKind::unknown_method:
      return "unknown method";
    case ErrorKind::wrong_argument_count:
      return "wrong number of arguments";
    case ErrorKind::request_running:
      return "request running";
    case ErrorKind::port_invalid:
      return "invalid port";
    case ErrorKind::port_already_open:
      return "port already open";
    case ErrorKind::port_in_use:
      return "port in use";
    case ErrorKind::port_not_open:
      return "port not open";
    case ErrorKind::port_io:
      return "port I/O";
  }
  // A value outside the named kinds, as a cast can give, falls through to the plain name.
  return "error";
}

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t sequence_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and F5 upward only values past U+10FFFF, so they
  // start no valid sequence.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    value = (value << 6) | (byte(i) & 0x3Fu);
  }
  // Indexed by length: E0 80 80 decodes to 0, below 0x800, so it is rejected as overlong.
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < shortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  return length;
}

}  // namespace

std::string excerpt(std::string_view text) {
  std::string shown = "\"";
  std::size_t chars = 0;
  while (!text.empty() && chars < excerpt_chars) {
    const std::size_t length = sequence_length(text);
    const unsigned char first = static_cast<unsigned char>(text.front());
    if (length == 0) {
      shown += "\xEF\xBF\xBD";  // U+FFFD
    } else if (first < 0x20 || first == 0x7F) {
      constexpr char digits[] = "0123456789ABCDEF";
      shown += "\\u00";
      shown += digits[first >> 4];
      shown += digits[first & 0x0F];
    } else {
      shown += text.substr(0, length);
    }
    // An invalid byte moves on by one, so the byte after it is judged on its own.
    text.remove_prefix(length == 0 ? 1 : length);
    ++chars;
  }
  // The ellipsis shows that bytes remain after excerpt_chars characters.
  if (!text.empty()) shown += "\xE2\x80\xA6";  // …
  shown += '"';
  return shown;
}

}  // namespace tkw
