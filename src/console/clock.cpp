// The console clock, which nothing switches on.
#include <ctime>

#include "console/console.h"

namespace tkw::console {

void Timer1_Timer(Console& form) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  form.Text8.text = display_date_time(local);
}

std::string display_date_time(const std::tm& local) {
  char text[128];
  const std::size_t size = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, size);
}

}  // namespace tkw::console
