#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <utility>

namespace tkw::platform {

std::optional<MissingDescriptors> open_missing_standard_descriptors() {
  MissingDescriptors missing;
  for (auto [fd, was_missing] :
       {std::pair{STDIN_FILENO, &missing.input}, std::pair{STDOUT_FILENO, &missing.output},
        std::pair{STDERR_FILENO, &missing.error}}) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // open() takes the lowest free number: this one, as the lower ones are open by now.
    if (::open("/dev/null", O_RDWR | O_NOCTTY) < 0) return std::nullopt;
    *was_missing = true;
  }
  return missing;
}

}  // namespace tkw::platform
