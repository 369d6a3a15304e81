/*
 * Builds and reads keypad frames from the hand-written key_codes table. A plain key is its code,
 * the separator, then the code again; an arrow key uses the longer arrow layout. frame_of and push
 * follow the same two layouts, so a frame built here reads back as its name.
 */
#include "support/key_frames.h"

#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace tkw::testing {

namespace {

constexpr std::uint8_t separator = 0x2B;
constexpr std::uint8_t arrow_prefix = 0x60;

const KeyCode* find(std::uint8_t code, bool arrow) {
  for (const KeyCode& key : key_codes) {
    if (key.code == code && key.arrow == arrow) return &key;
  }
  return nullptr;
}

}  // namespace

platform::Bytes frame_of(std::string_view name) {
  for (const KeyCode& key : key_codes) {
    if (key.name != name) continue;
    if (key.arrow) return {arrow_prefix, key.code, arrow_prefix, separator, key.code};
    return {key.code, separator, key.code};
  }
  throw std::invalid_argument("no key " + std::string(name));
}

std::optional<std::string> KeyFrameReader::malformed() {
  std::string text = "malformed frame";
  for (std::uint8_t byte : frame_) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", byte);
    text += hex;
  }
  frame_.clear();
  return text;
}

std::optional<std::string> KeyFrameReader::push(std::uint8_t byte) {
  frame_.push_back(byte);
  const std::size_t at = frame_.size() - 1;
  // The first byte picks the layout; a lone arrow prefix waits for the code before anything is
  // checked.
  const bool arrow = frame_[0] == arrow_prefix;
  if (arrow && at == 0) return std::nullopt;
  const std::uint8_t code = frame_[arrow ? 1 : 0];
  const KeyCode* key = find(code, arrow);
  const std::uint8_t key_frame[] = {code, separator, code};
  const std::uint8_t arrow_frame[] = {arrow_prefix, code, arrow_prefix, separator, code};
  // Each byte must equal the expected frame's byte at its position. For "1" (0x32), the bytes
  // 0x32, separator and then any byte but 0x32 turn malformed at the third byte.
  if (!key || byte != (arrow ? arrow_frame[at] : key_frame[at])) return malformed();
  if (at + 1 < (arrow ? std::size(arrow_frame) : std::size(key_frame))) return std::nullopt;
  frame_.clear();
  return std::string(key->name);
}

}  // namespace tkw::testing
