/*
 * Tests MessageBox. With no handler set, show() answers at once with the message's default button.
 * A handler installed through set_handler receives the whole Message and chooses the answer
 * instead, until an empty handler restores the default behaviour.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace tkw::testing {
namespace {

using platform::DefaultButton;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

TEST(MessageBoxDefault, AnswersWithTheDefaultButton) {
  platform::MessageBox box;
  // A bare string is taken as a Message with only its text, which is answered ok.
  EXPECT_EQ(box.show("ok!"), MessageAnswer::ok);
  // The designated initializers must follow the member order of Message. With yes_no and no
  // default_button given, the first button, yes, is the answer.
  EXPECT_EQ(box.show({.text = "q", .caption = "提示", .buttons = MessageButtons::yes_no}),
            MessageAnswer::yes);
  // Naming the second button as default makes no the answer.
  EXPECT_EQ(box.show({.text = "q",
                      .caption = "提示",
                      .buttons = MessageButtons::yes_no,
                      .icon = MessageIcon::stop,
                      .default_button = DefaultButton::second}),
            MessageAnswer::no);
}

TEST(MessageBoxHandler, SeesTheWholeMessage) {
  platform::MessageBox box;
  platform::Message seen;
  std::string text;
  box.set_handler([&](const platform::Message& message) {
    seen = message;
    text = message.text;
    return MessageAnswer::no;
  });
  // The handler's answer is returned as is, even though the default button would give the same.
  EXPECT_EQ(box.show({.text = "是否继续打印?",
                      .caption = "提示",
                      .buttons = MessageButtons::yes_no,
                      .icon = MessageIcon::stop,
                      .default_button = DefaultButton::second}),
            MessageAnswer::no);
  EXPECT_EQ(text, "是否继续打印?");
  EXPECT_EQ(seen.icon, MessageIcon::stop);
  EXPECT_EQ(seen.default_button, DefaultButton::second);
  // An empty handler removes the custom one, and answers fall back to the default button.
  box.set_handler({});
  EXPECT_EQ(box.show("back to the default"), MessageAnswer::ok);
}

}  // namespace
}  // namespace tkw::testing
