// The component's application title: the settings store keeps the console's setting under it, its
// data folder is named after it, and the message boxes of the host methods (the slip builders' and
// the test boxes) carry it as their caption.
#pragma once

#include <string_view>

namespace tkw::platform {

inline constexpr std::string_view application_title = "tkwocx";

}  // namespace tkw::platform
