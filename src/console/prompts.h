// The console's message boxes, all titled "提示".
#pragma once

#include <string_view>

#include "console/console.h"

namespace tkw::console {

// A question about printing: Yes and No, no icon, Yes the default. True for Yes.
bool ask_to_print(Console& form, std::string_view question);
// A question that may stop printing: Yes and No, the stop icon, No the default. True for Yes.
bool ask_to_go_on(Console& form, std::string_view question);
// A notice with an OK button.
void tell(Console& form, std::string_view notice);

}  // namespace tkw::console
