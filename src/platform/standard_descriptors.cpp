#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace tkw::platform {

bool open_missing_standard_descriptors() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // open() takes the lowest free number: this one, as the lower ones are open by now.
    if (::open("/dev/null", O_RDWR | O_NOCTTY) < 0) return false;
  }
  return true;
}

}  // namespace tkw::platform
