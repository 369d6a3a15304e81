// Waiting on one descriptor of the platform's own files and lines.
#pragma once

#include <poll.h>

#include <cerrno>

namespace tkw::platform {

// poll() on one descriptor, asked again when a signal breaks it off: -1 (errno set) only for a
// failure of its own. For a wait without limit (-1) or none at all (0): a timeout is not shortened
// by what was waited before the signal.
inline int poll_one(pollfd& fd, int timeout_ms) {
  int ready = 0;
  while ((ready = ::poll(&fd, 1, timeout_ms)) < 0 && errno == EINTR) {
  }
  return ready;
}

}  // namespace tkw::platform
