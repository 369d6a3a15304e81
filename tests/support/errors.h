// What a call fails with, as a value a test can compare: a call that returns gives nothing, so a
// missing error fails the comparison instead of passing by silence. Exceptions other than Error
// pass through and fail the test where they happen.
#pragma once

#include <optional>
#include <utility>

#include "platform/error.h"

namespace tkw::testing {

template <typename Action>
std::optional<Error> error_thrown_by(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const Error& e) {
    return e;
  }
  return std::nullopt;
}

// The kind alone, for tests that do not look at the message.
template <typename Action>
std::optional<ErrorKind> error_of(Action&& action) {
  const std::optional<Error> error = error_thrown_by(std::forward<Action>(action));
  if (!error) return std::nullopt;
  return error->kind();
}

}  // namespace tkw::testing
