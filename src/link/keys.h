// The keypad link: key codes, key frames and the key primitives. The keypad emulator acknowledges
// nothing, so the pause after each frame is the only flow control and must never be short.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/serial_port.h"

namespace tkw::link {

enum class Key : std::uint8_t {
  star,
  f1,
  f2,
  f5,
  f9,
  f11,
  esc,
  backspace,
  enter,
  plus,
  minus,
  point,
  d0,
  d1,
  d2,
  d3,
  d4,
  d5,
  d6,
  d7,
  d8,
  d9,
  a,
  b,
  c,
  d,
  e,
  f,
  g,
  up,
  down,
  right,
};

struct KeyRow {
  Key key;
  std::string_view name;  // how tests, traces and the simulated keypad show the key
  std::uint8_t code;
  bool extended;  // arrow keys go out as an extended frame with the arrow's extra pause
};

inline constexpr std::uint8_t frame_separator = 0x2B;
inline constexpr std::uint8_t extended_prefix = 0x60;

// Digits are one above ASCII on this keypad: "0" is 0x31.
inline constexpr std::array<KeyRow, 32> key_table{{
    {Key::star, "*", 0x01, false},      {Key::f1, "F1", 0x02, false},
    {Key::f2, "F2", 0x03, false},       {Key::f5, "F5", 0x06, false},
    {Key::f9, "F9", 0x0A, false},       {Key::f11, "F11", 0x0C, false},
    {Key::esc, "Esc", 0x0E, false},     {Key::backspace, "Backspace", 0x15, false},
    {Key::enter, "Enter", 0x16, false}, {Key::plus, "+", 0x1C, false},
    {Key::minus, "-", 0x2E, false},     {Key::point, ".", 0x2F, false},
    {Key::d0, "0", 0x31, false},        {Key::d1, "1", 0x32, false},
    {Key::d2, "2", 0x33, false},        {Key::d3, "3", 0x34, false},
    {Key::d4, "4", 0x35, false},        {Key::d5, "5", 0x36, false},
    {Key::d6, "6", 0x37, false},        {Key::d7, "7", 0x38, false},
    {Key::d8, "8", 0x39, false},        {Key::d9, "9", 0x3A, false},
    {Key::a, "a", 0x42, false},         {Key::b, "b", 0x43, false},
    {Key::c, "c", 0x44, false},         {Key::d, "d", 0x45, false},
    {Key::e, "e", 0x46, false},         {Key::f, "f", 0x47, false},
    {Key::g, "g", 0x48, false},         {Key::up, "Up", 0x17, true},
    {Key::down, "Down", 0x18, true},    {Key::right, "Right", 0x1A, true},
}};

// key_row looks a key up by its position, so the table lists every key in the order of Key.
constexpr bool follows_key_order(const std::array<KeyRow, 32>& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (static_cast<std::size_t>(table[i].key) != i) return false;
  }
  return static_cast<std::size_t>(Key::right) + 1 == table.size();
}
static_assert(follows_key_order(key_table));

const KeyRow& key_row(Key key);
Key digit_key(int digit);

// The rest of a frame that a failing write cut short: the keypad emulator on that device holds the
// frame's first bytes and reads whatever comes next as the rest of it.
struct TornFrame {
  platform::Bytes rest;
  std::int16_t pause = 0;  // the key's pause, owed after the rest as after any frame
  // The line the frame was torn on, held open so that its number stays that line's for as long as
  // the rest is owed; null when the line could not be held (no descriptor left), as the rest is
  // still owed.
  std::unique_ptr<platform::LineHold> line;
};

// The rests of torn frames, each owed to the device that holds its frame's start, whatever port
// number or path opens that device next, and only while it is the same line: a rest whose line
// hung up (its emulator or adapter gone) is forgotten, and until then its held line keeps the
// number from passing to a new device. A rest whose line could not be held is never seen to hang
// up: it stays owed until that device is opened again. A device is one line for every thread of the
// process, and its rest stays owed after the link that tore the frame is gone: the C ABI keeps one
// set for the process (of_process()). Safe to use from any thread.
class TornFrames {
 public:
  // Keeps the rest owed to `device`, in place of any rest it was owed before.
  void keep(platform::DeviceId device, TornFrame frame);
  // The rest owed to `device`, which is no longer kept; nothing when none is owed or its line has
  // hung up.
  std::optional<TornFrame> take(platform::DeviceId device);
  // Lets go of every rest whose line has hung up, and of its line.
  void forget_hung_up();
  static TornFrames& of_process();

 private:
  // forget_hung_up() with the mutex held.
  void forget_hung_up_locked();

  std::mutex mutex_;
  std::map<platform::DeviceId, TornFrame> owed_;
};

// What a key routine needs: the keypad port, the clock it pauses on, the arrows' extra pause, the
// rests of torn frames, and whether tkw_init has run (the welfare tickets close with Enter only
// then).
struct Keypad {
  platform::SerialPort& port;
  platform::Clock& clock;
  const std::int16_t& arrow_extra_delay;
  TornFrames& torn;
  const std::int16_t& init_done;

  // A fixed wait of the caller's, from now; a negative span pauses 0 ms.
  void pause(std::int64_t ms) const;
};

// One key: its frame (one write a byte), then its pause: `yanchi`, or arrow_extra_delay + `yanchi`
// for an arrow, counted from the moment the frame's last byte has been written (a negative pause is
// 0). Returns when the pause has ended, so that whatever the caller does next (another key, a fixed
// wait) comes after it. Throws overflow when an arrow's pause leaves the 16-bit range, before any
// byte. A write that fails after the frame's first byte leaves the frame torn: the rest is kept in
// `keypad.torn`, owed to the port's device, whose line is held, and the port takes no more writes
// until it is opened again. A line that has already hung up is owed nothing. Throws the write's
// error.
void press(const Keypad& keypad, Key key, std::int16_t yanchi);

// On a keypad port just opened: when its device holds the start of a torn frame, writes the rest of
// that frame, then the key's pause, so that the keys that follow are read as keys of their own.
// Nothing when no rest is owed to this device or its line hung up since. Throws as press does; what
// is still owed stays kept.
void finish_torn_frame(const Keypad& keypad);

inline void anjian_enter_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::enter, yanchi);
}
inline void anjian_backspace_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::backspace, yanchi);
}
inline void anjian_f1_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::f1, yanchi);
}
inline void anjian_f2_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::f2, yanchi);
}
inline void anjian_f5_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::f5, yanchi);
}
inline void anjian_f9_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::f9, yanchi);
}
inline void anjian_f11_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::f11, yanchi);
}
inline void anjian_esc_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::esc, yanchi);
}
inline void anjian_jianhao_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::minus, yanchi);
}
inline void anjian_jiahao_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::plus, yanchi);
}
inline void anjian_xing(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::star, yanchi);
}
inline void anjian_xiaoshudian(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::point, yanchi);
}
inline void anjian_shang_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::up, yanchi);
}
inline void anjian_xia_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::down, yanchi);
}
inline void anjian_you_dll(const Keypad& k, std::int16_t yanchi) {
  press(k, Key::right, yanchi);
}

// The characters of a text to key; a text longer than the terminal's 16-bit length throws
// overflow, so that a caller can refuse it before anything goes out.
std::u32string keyable_chars(std::string_view hao);

// The text primitives. Each throws overflow for a text of more than 32767 characters, before any
// key; characters they do not key are skipped without a key or a pause.
// Digits, a to d (lower case), e to g (either case), "*" and ".".
void anjian_dll(const Keypad& keypad, std::string_view hao, std::int16_t yanchi);
// anjian_dll for confirmation keys: the port is told that their writes are confidential, so that
// nothing that shows the line shows them.
void anjian_confirmation(const Keypad& keypad, std::string_view hao, std::int16_t yanchi);
// Digits; "-" presses arrow right.
void anjian_14fu_dll(const Keypad& keypad, std::string_view hao, std::int16_t yanchi);
// Digits, any other character arrow right; stops once nine digits are keyed.
void anjian_ctzc_renjiu_dll(const Keypad& keypad, std::string_view hao, std::int16_t yanchi);

// The keypad emulator's side: turns the byte stream back into keys, one byte at a time.
class KeyFrameDecoder {
 public:
  struct Decoded {
    std::string key;  // the key's name, or a description of the bytes when malformed
    bool malformed = false;
  };
  // Returns a key once its frame is complete, or a malformed report as soon as a byte cannot
  // continue the frame (the decoder then starts afresh with the next byte).
  std::optional<Decoded> push(std::uint8_t byte);
  // True while a frame has begun and not ended.
  bool pending() const { return length_ > 0; }

 private:
  std::optional<Decoded> fail();
  std::array<std::uint8_t, 5> frame_{};
  std::size_t length_ = 0;
};

}  // namespace tkw::link
