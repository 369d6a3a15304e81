/*
 * Implements the three message boxes on the form's message_box, each titled by message_title. The
 * two questions differ only in icon and default button, and tell ignores the answer.
 */
#include "console/prompts.h"

namespace tkw::console {

namespace {

using platform::DefaultButton;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

constexpr std::string_view message_title = "提示";

}  // namespace

bool ask_to_print(Console& form, std::string_view question) {
  return form.message_box.show(
             {.text = question, .caption = message_title, .buttons = MessageButtons::yes_no}) ==
         MessageAnswer::yes;
}

bool ask_to_go_on(Console& form, std::string_view question) {
  // The second button (No) is the default, so pressing Enter answers No.
  return form.message_box.show({.text = question,
                                .caption = message_title,
                                .buttons = MessageButtons::yes_no,
                                .icon = MessageIcon::stop,
                                .default_button = DefaultButton::second}) == MessageAnswer::yes;
}

void tell(Console& form, std::string_view notice) {
  form.message_box.show({.text = notice, .caption = message_title});
}

}  // namespace tkw::console
