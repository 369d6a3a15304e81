// The process's standard descriptors.
#pragma once

namespace tkw::platform {

// Opens /dev/null on each of standard input, output and error that the process was started
// without, so that no file or device it opens later takes that number and receives text meant for
// the stream. Call it before anything opens a descriptor. False when one could not be opened.
bool open_missing_standard_descriptors();

}  // namespace tkw::platform
