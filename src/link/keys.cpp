#include "link/keys.h"

#include <cstdio>
#include <limits>
#include <span>
#include <utility>

#include "link/text.h"
#include "platform/error.h"

namespace tkw::link {

std::u32string keyable_chars(std::string_view hao) {
  std::u32string chars = decode_chars(hao);
  if (chars.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
    throw Error(ErrorKind::overflow, "a text to key has more than 32767 characters");
  }
  return chars;
}

namespace {

bool is_digit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

const KeyRow* find_code(std::uint8_t code, bool extended) {
  for (const KeyRow& row : key_table) {
    if (row.code == code && row.extended == extended) return &row;
  }
  return nullptr;
}

// The rest of a frame cut short, owed to the port's device. A line that has already hung up is
// owed nothing: nobody holds the frame's start any more. The rest is the point and the hold only
// guards the line's number, so a line that cannot be held is still owed the rest.
void keep_rest(const Keypad& keypad, std::span<const std::uint8_t> rest, std::int16_t pause) {
  std::unique_ptr<platform::LineHold> line;
  try {
    line = keypad.port.hold();
  } catch (const Error&) {
    // No descriptor left to hold it with: the rest goes unguarded.
  }
  if (line && line->hung_up()) return;
  keypad.torn.keep(keypad.port.device_id(),
                   TornFrame{platform::Bytes(rest.begin(), rest.end()), pause, std::move(line)});
}

// Writes a frame's bytes, or the rest of a torn one (`begun`), one write a byte: the keypad
// emulator reads the frame byte by byte. Then the key's pause, counted from the moment the last
// byte has been written: the emulator sees the key when its frame is complete, so however long
// the frame's writes took (a thread stopped between two bytes on a loaded machine), the next key
// comes no sooner than a whole pause after it.
void write_frame(const Keypad& keypad, std::span<const std::uint8_t> bytes, bool begun,
                 std::int16_t pause) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    try {
      keypad.port.output(bytes.subspan(i, 1));
    } catch (const Error& error) {
      if (begun || i > 0) {
        // The keypad now holds part of a frame; the next key would complete it into another key.
        keypad.port.stop_writes(error.what());
        keep_rest(keypad, bytes.subspan(i), pause);
      }
      throw;
    }
  }
  keypad.clock.sleep_until(keypad.clock.now() + platform::Millis(pause < 0 ? 0 : pause));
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
  const int pause = row.extended ? keypad.arrow_extra_delay + yanchi : yanchi;
  if (pause > std::numeric_limits<std::int16_t>::max() ||
      pause < std::numeric_limits<std::int16_t>::min()) {
    throw Error(ErrorKind::overflow, "the arrow key's pause leaves the 16-bit range");
  }
  const std::array<std::uint8_t, 5> extended{extended_prefix, row.code, extended_prefix,
                                             frame_separator, row.code};
  const std::array<std::uint8_t, 3> plain{row.code, frame_separator, row.code};
  const std::span<const std::uint8_t> frame =
      row.extended ? std::span<const std::uint8_t>(extended) : std::span<const std::uint8_t>(plain);
  write_frame(keypad, frame, false, static_cast<std::int16_t>(pause));
}

void TornFrames::forget_hung_up_locked() {
  std::erase_if(owed_, [](const auto& owed) {
    const std::unique_ptr<platform::LineHold>& line = owed.second.line;
    return line && line->hung_up();
  });
}

void TornFrames::forget_hung_up() {
  const std::lock_guard lock(mutex_);
  forget_hung_up_locked();
}

void TornFrames::keep(platform::DeviceId device, TornFrame frame) {
  const std::lock_guard lock(mutex_);
  forget_hung_up_locked();
  owed_.insert_or_assign(device, std::move(frame));
}

std::optional<TornFrame> TornFrames::take(platform::DeviceId device) {
  const std::lock_guard lock(mutex_);
  forget_hung_up_locked();
  const auto found = owed_.find(device);
  if (found == owed_.end()) return std::nullopt;
  TornFrame frame = std::move(found->second);
  owed_.erase(found);
  return frame;
}

TornFrames& TornFrames::of_process() {
  static TornFrames frames;
  return frames;
}

void finish_torn_frame(const Keypad& keypad) {
  const std::optional<TornFrame> owed = keypad.torn.take(keypad.port.device_id());
  if (owed) write_frame(keypad, owed->rest, true, owed->pause);
}

// The general rule's characters besides the digits, tested in this order; case matters except
// for e, f and g.
struct CharKey {
  char32_t c;
  Key key;
};
constexpr CharKey general_chars[] = {
    {U'c', Key::c}, {U'd', Key::d}, {U'f', Key::f},    {U'F', Key::f},
    {U'g', Key::g}, {U'G', Key::g}, {U'e', Key::e},    {U'E', Key::e},
    {U'a', Key::a}, {U'b', Key::b}, {U'*', Key::star}, {U'.', Key::point},
};

void anjian_dll(const Keypad& keypad, std::string_view hao, std::int16_t yanchi) {
  for (char32_t c : keyable_chars(hao)) {
    if (is_digit(c)) {
      press(keypad, digit_key(static_cast<int>(c - U'0')), yanchi);
      continue;
    }
    for (const CharKey& row : general_chars) {
      if (row.c == c) {
        press(keypad, row.key, yanchi);
        break;
      }
    }
  }
}

void anjian_confirmation(const Keypad& keypad, std::string_view hao, std::int16_t yanchi) {
  struct Confidential {
    explicit Confidential(platform::SerialPort& p) : port(p) { port.set_confidential(true); }
    ~Confidential() { port.set_confidential(false); }
    platform::SerialPort& port;
  } confidential(keypad.port);
  anjian_dll(keypad, hao, yanchi);
}

void anjian_14fu_dll(const Keypad& keypad, std::string_view hao, std::int16_t yanchi) {
  for (char32_t c : keyable_chars(hao)) {
    if (is_digit(c)) {
      press(keypad, digit_key(static_cast<int>(c - U'0')), yanchi);
    } else if (c == U'-') {
      anjian_you_dll(keypad, yanchi);
    }
  }
}

void anjian_ctzc_renjiu_dll(const Keypad& keypad, std::string_view hao, std::int16_t yanchi) {
  int digits = 0;
  for (char32_t c : keyable_chars(hao)) {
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
