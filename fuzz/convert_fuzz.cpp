// Any text either converts or fails with one of the two conversion errors, and the two widths
// agree.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "link/convert.h"
#include "platform/error.h"

namespace {

// Converts with to_i32 and widens the result. A type_mismatch or overflow error clears ok and
// yields 0; any other error kind aborts the run.
std::int64_t convert32(std::string_view text, bool& ok) {
  try {
    ok = true;
    return tkw::link::to_i32(text);
  } catch (const tkw::Error& e) {
    if (e.kind() != tkw::ErrorKind::type_mismatch && e.kind() != tkw::ErrorKind::overflow) {
      std::abort();
    }
    ok = false;
    return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool ok32 = false;
  const std::int64_t wide = convert32(text, ok32);
  try {
    const std::int16_t narrow = tkw::link::to_i16(text);
    // A 16-bit success needs a 32-bit success with the same value, e.g. "123" gives 123 both ways.
    if (!ok32 || narrow != wide) std::abort();
  } catch (const tkw::Error& e) {
    // When to_i16 throws, a 32-bit value inside the 16-bit range aborts: 40000 may fail, 123 may
    // not.
    const bool fits = ok32 && wide >= -32768 && wide <= 32767;
    if (fits || (e.kind() == tkw::ErrorKind::overflow && !ok32 && wide != 0)) std::abort();
  }
  return 0;
}
