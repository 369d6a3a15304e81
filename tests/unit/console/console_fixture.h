// A console on its own, as the hidden form holds it: the user's folders in a temporary place, and a
// message box that records every message and answers the questions from a script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "support/user_folders.h"

namespace tkw::testing {

struct Shown {
  std::string text;
  std::string caption;
  platform::MessageButtons buttons;
  platform::MessageIcon icon;
  platform::DefaultButton default_button;

  bool operator==(const Shown&) const = default;
};

// The form of the notices of the number-list tools and of the print questions.
inline Shown notice(std::string text) {
  return {std::move(text), "提示", platform::MessageButtons::ok, platform::MessageIcon::none,
          platform::DefaultButton::first};
}
inline Shown print_question(std::string text) {
  return {std::move(text), "提示", platform::MessageButtons::yes_no, platform::MessageIcon::none,
          platform::DefaultButton::first};
}
inline Shown stop_question(std::string text) {
  return {std::move(text), "提示", platform::MessageButtons::yes_no, platform::MessageIcon::stop,
          platform::DefaultButton::second};
}

struct ConsoleTest : ::testing::Test {
  ConsoleTest() {
    box.set_handler([this](const platform::Message& message) {
      shown.push_back({std::string(message.text), std::string(message.caption), message.buttons,
                       message.icon, message.default_button});
      if (message.buttons == platform::MessageButtons::ok) return platform::MessageAnswer::ok;
      if (answers.empty()) {
        ADD_FAILURE() << "nobody answers " << message.text;
        return platform::MessageAnswer::no;
      }
      const platform::MessageAnswer answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }

  std::filesystem::path list_file() const { return folders.data / "tkwocx" / "tkw.txt"; }
  std::filesystem::path settings_file() const { return folders.config / "tkwocx" / "settings.ini"; }

  TemporaryUserFolders folders;  // first, so that the console finds the temporary folders
  platform::VirtualClock clock;
  platform::EventLoop events{clock};
  platform::MessageBox box;
  console::Console form{events, box};
  std::vector<Shown> shown;
  std::deque<platform::MessageAnswer> answers;
};

// The list file's bytes for numbers given as "001 010 100".
inline std::string numbers(std::string_view listed) {
  std::string bytes;
  while (!listed.empty()) {
    const std::size_t blank = listed.find(' ');
    bytes += listed.substr(0, blank);
    bytes += "\r\n";
    if (blank == std::string_view::npos) break;
    listed.remove_prefix(blank + 1);
  }
  return bytes;
}

}  // namespace tkw::testing
