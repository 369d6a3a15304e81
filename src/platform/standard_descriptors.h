// The process's standard descriptors.
#pragma once

#include <optional>

namespace tkw::platform {

// Which of standard input, output and error the process was started without.
struct MissingDescriptors {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens /dev/null on each of standard input, output and error that the process was started
// without, so that no file or device it opens later takes that number and receives text meant for
// the stream. Call it before anything opens a descriptor. Nothing when one could not be opened.
std::optional<MissingDescriptors> open_missing_standard_descriptors();

}  // namespace tkw::platform
