// How a failed call looks to a host: a stable number, the name of its kind and a message. The
// control's own errors keep their numbers; whatever else escapes a call gets a number of the host
// surface, so that no exception of any kind crosses into a host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tkw::host {

inline constexpr std::int32_t out_of_memory = 7;
inline constexpr std::int32_t internal_error = 51;
inline constexpr std::string_view out_of_memory_kind = "out of memory";

struct Failure {
  std::int32_t code;
  std::string_view kind;  // a literal: valid for the life of the process
  std::string message;
};

// The failure that the exception in flight stands for. Call it only inside a catch block. Copying
// the message may itself run out of memory: it throws std::bad_alloc then.
Failure current_failure();

}  // namespace tkw::host
