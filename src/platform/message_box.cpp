#include "platform/message_box.h"

#include <cstdio>

namespace tkw::platform {

MessageAnswer MessageBox::show(std::string_view text, std::string_view caption,
                               MessageButtons buttons) {
  if (handler_) return handler_(text, caption, buttons);
  std::fprintf(stderr, "%.*s%s%.*s\n", static_cast<int>(caption.size()), caption.data(),
               caption.empty() ? "" : ": ", static_cast<int>(text.size()), text.data());
  return buttons == MessageButtons::ok ? MessageAnswer::ok : MessageAnswer::yes;
}

}  // namespace tkw::platform
