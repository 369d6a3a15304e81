/*
 * Hands a message to the host's handler when one is set. Otherwise it prints the message on
 * standard error and answers as Enter would.
 */
#include "platform/message_box.h"

#include <cstdio>

namespace tkw::platform {

MessageAnswer MessageBox::show(const Message& message) {
  if (handler_) return handler_(message);
  const std::string_view text = message.text;
  const std::string_view caption = message.caption;
  // The precision arguments bound the views, which need not end in a null: "caption: text", or
  // just "text" with no caption.
  std::fprintf(stderr, "%.*s%s%.*s\n", static_cast<int>(caption.size()), caption.data(),
               caption.empty() ? "" : ": ", static_cast<int>(text.size()), text.data());
  if (message.buttons == MessageButtons::ok) return MessageAnswer::ok;
  return message.default_button == DefaultButton::first ? MessageAnswer::yes : MessageAnswer::no;
}

}  // namespace tkw::platform
