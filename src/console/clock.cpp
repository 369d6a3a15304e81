// The console clock, which nothing switches on.
#include "console/console.h"
#include "platform/date_time.h"

namespace tkw::console {

void Timer1_Timer(Console& form) {
  form.Text8.text = platform::display_date_time_now();
}

}  // namespace tkw::console
