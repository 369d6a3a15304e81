// Modal messages: a host-settable callback stands in for the dialog.
#pragma once

#include <functional>
#include <string_view>

namespace tkw::platform {

enum class MessageButtons { ok, yes_no };
enum class MessageAnswer { ok, yes, no };

using MessageBoxHandler =
    std::function<MessageAnswer(std::string_view text, std::string_view caption, MessageButtons)>;

class MessageBox {
 public:
  // An empty handler restores the default: the text on standard error, answered OK (or Yes).
  void set_handler(MessageBoxHandler handler) { handler_ = std::move(handler); }
  MessageAnswer show(std::string_view text, std::string_view caption = {},
                     MessageButtons buttons = MessageButtons::ok);

 private:
  MessageBoxHandler handler_;
};

}  // namespace tkw::platform
