// The error model: every failure that can reach a host carries a kind with a stable number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tkw {

// The numbers are part of the host interface (C ABI status, script host error objects): never
// renumber a kind. 5, 6, 9 and 13 are numbers that hosts already know.
enum class ErrorKind : std::int32_t {
  invalid_call = 5,       // an argument a routine cannot use (a missing field, a bad digit)
  overflow = 6,           // a number outside its range
  out_of_range = 9,       // an index beyond a table or a grid
  type_mismatch = 13,     // a text that is no number
  file_io = 75,           // a file or folder that cannot be read or written
  unknown_method = 1002,  // no method of that name or dispatch id
  wrong_argument_count = 1003,
  request_running = 1004,    // a request started while another request of the thread was running
  port_invalid = 8002,       // no such port, or a setting the port cannot take
  port_already_open = 8005,  // a setting that needs the port closed
  port_in_use = 8010,        // another user holds the device
  port_not_open = 8018,      // input or output on a closed port
  port_io = 8020,            // the device failed a read or a write
};

std::string_view error_kind_name(ErrorKind kind);

// How a message shows a text that came from outside: in double quotes, at most its first
// `excerpt_chars` characters followed by "…" when there are more, each byte that is no valid UTF-8
// as U+FFFD and each control character as \u00XX. So a message stays short, valid UTF-8 and free
// of NUL bytes whatever the text holds.
inline constexpr std::size_t excerpt_chars = 40;
std::string excerpt(std::string_view text);

class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const { return kind_; }
  std::int32_t code() const { return static_cast<std::int32_t>(kind_); }

 private:
  ErrorKind kind_;
};

}  // namespace tkw
