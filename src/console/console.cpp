/*
 * Builds the station console. The constructor stores the message box, opens the user's settings
 * store, picks the folder for the list file and starts a one-second clock timer. It then hooks the
 * family and game combo boxes to their click handlers and gives the thirty digit boxes their
 * captions.
 */
#include "console/console.h"

#include <optional>

#include "platform/files.h"

namespace tkw::console {

namespace {

// The folder is an empty path when no user data home is known; otherwise it is the application
// title's folder under that home.
std::filesystem::path user_list_folder() {
  const std::optional<std::filesystem::path> data_home = platform::user_data_home();
  return data_home ? *data_home / platform::application_title : std::filesystem::path();
}

}  // namespace

Console::Console(platform::EventLoop& events, platform::MessageBox& box)
    : message_box(box),
      settings(platform::SettingsStore::for_user()),
      list_folder(user_list_folder()),
      Timer1(
          events.add_timer(platform::Millis(1000), [this](std::int64_t) { Timer1_Timer(*this); })) {
  Combo1.on_click = [this] { Combo1_Click(*this); };
  Combo2.on_click = [this] { Combo2_Click(*this); };
  // Each box is captioned with its index modulo 10, so boxes 0, 10 and 20 all read "0" and every
  // column shows the digits 0 to 9.
  for (std::size_t digit_box = 0; digit_box < Check1.size(); ++digit_box) {
    Check1[digit_box].caption = std::to_string(digit_box % 10);
  }
}

}  // namespace tkw::console
