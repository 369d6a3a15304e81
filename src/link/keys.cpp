#include "link/keys.h"

#include <cstdio>
#include <limits>

#include "link/text.h"
#include "platform/error.h"

namespace tkw::link {

namespace {

void require_keyable(std::u32string_view chars) {
  if (chars.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
    throw Error(ErrorKind::overflow, "a text to key has more than 32767 characters");
  }
}

bool is_digit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

const KeyRow* find_code(std::uint8_t code, bool extended) {
  for (const KeyRow& row : key_table) {
    if (row.code == code && row.extended == extended) return &row;
  }
  return nullptr;
}

}  // namespace

const KeyRow& key_row(Key key) {
  return key_table[static_cast<std::size_t>(key)];
}

Key digit_key(int digit) {
  return static_cast<Key>(static_cast<int>(Key::d0) + digit);
}

void Keypad::pause(std::int64_t ms) const {
  clock.sleep_for(platform::Millis(ms < 0 ? 0 : ms));
}

void press(const Keypad& keypad, Key key, std::int16_t yanchi) {
  const KeyRow& row = key_row(key);
  if (!row.extended) {
    for (std::uint8_t byte : {row.code, frame_separator, row.code})
      keypad.port.output({&byte, 1});
    keypad.pause(yanchi);
    return;
  }
  const int sum = keypad.arrow_extra_delay + yanchi;
  if (sum > std::numeric_limits<std::int16_t>::max() ||
      sum < std::numeric_limits<std::int16_t>::min()) {
    throw Error(ErrorKind::overflow, "the arrow key's pause leaves the 16-bit range");
  }
  for (std::uint8_t byte :
       {extended_prefix, row.code, extended_prefix, frame_separator, row.code}) {
    keypad.port.output({&byte, 1});
  }
  keypad.pause(sum);
}

void anjian_dll(const Keypad& keypad, std::string_view hao, std::int16_t yanchi) {
  const std::u32string chars = decode_chars(hao);
  require_keyable(chars);
  for (char32_t c : chars) {
    std::optional<Key> key;
    if (is_digit(c)) {
      key = digit_key(static_cast<int>(c - U'0'));
    } else {
      switch (c) {
        case U'a':
          key = Key::a;
          break;
        case U'b':
          key = Key::b;
          break;
        case U'c':
          key = Key::c;
          break;
        case U'd':
          key = Key::d;
          break;
        case U'e':
        case U'E':
          key = Key::e;
          break;
        case U'f':
        case U'F':
          key = Key::f;
          break;
        case U'g':
        case U'G':
          key = Key::g;
          break;
        case U'*':
          key = Key::star;
          break;
        case U'.':
          key = Key::point;
          break;
        default:
          break;
      }
    }
    if (key) press(keypad, *key, yanchi);
  }
}

void anjian_14fu_dll(const Keypad& keypad, std::string_view hao, std::int16_t yanchi) {
  const std::u32string chars = decode_chars(hao);
  require_keyable(chars);
  for (char32_t c : chars) {
    if (is_digit(c)) {
      press(keypad, digit_key(static_cast<int>(c - U'0')), yanchi);
    } else if (c == U'-') {
      anjian_you_dll(keypad, yanchi);
    }
  }
}

void anjian_ctzc_renjiu_dll(const Keypad& keypad, std::string_view hao, std::int16_t yanchi) {
  const std::u32string chars = decode_chars(hao);
  require_keyable(chars);
  int digits = 0;
  for (char32_t c : chars) {
    if (digits >= 9) return;
    if (is_digit(c)) {
      press(keypad, digit_key(static_cast<int>(c - U'0')), yanchi);
      ++digits;
    } else {
      anjian_you_dll(keypad, yanchi);
    }
  }
}

std::optional<KeyFrameDecoder::Decoded> KeyFrameDecoder::fail() {
  std::string bytes;
  for (std::size_t i = 0; i < length_; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", frame_[i]);
    bytes += (i ? " " : "") + std::string(hex);
  }
  length_ = 0;
  return Decoded{"malformed frame " + bytes, true};
}

std::optional<KeyFrameDecoder::Decoded> KeyFrameDecoder::push(std::uint8_t byte) {
  frame_[length_++] = byte;
  const bool extended = frame_[0] == extended_prefix;
  if (!extended) {
    if (!find_code(frame_[0], false)) return fail();
    if (length_ == 2 && byte != frame_separator) return fail();
    if (length_ == 3) {
      if (byte != frame_[0]) return fail();
      length_ = 0;
      return Decoded{std::string(find_code(byte, false)->name), false};
    }
    return std::nullopt;
  }
  switch (length_) {
    case 2:
      if (!find_code(byte, true)) return fail();
      break;
    case 3:
      if (byte != extended_prefix) return fail();
      break;
    case 4:
      if (byte != frame_separator) return fail();
      break;
    case 5:
      if (byte != frame_[1]) return fail();
      length_ = 0;
      return Decoded{std::string(find_code(byte, true)->name), false};
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace tkw::link
