// Modal messages: a host-settable callback stands in for the dialog.
#pragma once

#include <functional>
#include <string_view>

namespace tkw::platform {

enum class MessageButtons { ok, yes_no };
enum class MessageIcon { none, stop };
// The button that Enter presses: OK or Yes (first), No (second).
enum class DefaultButton { first, second };
enum class MessageAnswer { ok, yes, no };

// One modal message as the dialog shows it.
struct Message {
  std::string_view text;
  std::string_view caption;
  MessageButtons buttons = MessageButtons::ok;
  MessageIcon icon = MessageIcon::none;
  DefaultButton default_button = DefaultButton::first;
};

using MessageBoxHandler = std::function<MessageAnswer(const Message& message)>;

class MessageBox {
 public:
  // An empty handler restores the default: the text on standard error, answered with the default
  // button, as nobody is there to choose another.
  void set_handler(MessageBoxHandler handler) { handler_ = std::move(handler); }
  MessageAnswer show(const Message& message);
  MessageAnswer show(std::string_view text, std::string_view caption = {},
                     MessageButtons buttons = MessageButtons::ok) {
    return show(Message{.text = text, .caption = caption, .buttons = buttons});
  }

 private:
  MessageBoxHandler handler_;
};

}  // namespace tkw::platform
