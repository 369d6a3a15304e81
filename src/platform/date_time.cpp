/*
 * Formats a local time in the locale's %x and %X forms for display.
 */
#include "platform/date_time.h"

namespace tkw::platform {

std::string display_date_time(const std::tm& local) {
  char text[128];
  // A result too long for 128 bytes makes strftime return 0, so the text is empty.
  const std::size_t size = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, size);
}

std::string display_date_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return display_date_time(local);
}

}  // namespace tkw::platform
