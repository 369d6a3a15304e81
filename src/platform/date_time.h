// The wall-clock date and time as a person reads them, for displays; nothing paces by it.
#pragma once

#include <ctime>
#include <string>

namespace tkw::platform {

// The date, a blank and the time, in the display form of the host's locale.
std::string display_date_time(const std::tm& local);
// The same for the current local time.
std::string display_date_time_now();

}  // namespace tkw::platform
