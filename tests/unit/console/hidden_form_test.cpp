// Inside a host nothing reaches the console: no method of the control reads or writes the
// console's setting or its list file, and neither does the end of the control.
#include <gtest/gtest.h>

#include "control/user_control.h"
#include "platform/error.h"
#include "support/errors.h"
#include "support/rig.h"
#include "support/user_folders.h"

namespace tkw::testing {
namespace {

TEST(HiddenForm, NoHostMethodStoresTheSettingOrWritesTheListFile) {
  TemporaryUserFolders folders;
  {
    Rig rig;
    rig.open_ports();
    const control::Form1& form = rig.control.form1();
    EXPECT_EQ(form.console.settings.folder(), folders.config);
    EXPECT_EQ(form.console.list_folder, folders.data / "tkwocx");
    bool keyed = false;
    for (const control::MethodRow& row : control::method_table()) {
      for (const char* text : {"1", "0", "x"}) {
        const std::vector<std::string> args(row.params.size(), text);
        const std::optional<Error> error = error_thrown_by([&] { rig.call(row.name, args); });
        if (error) {
          EXPECT_NE(error->kind(), ErrorKind::unknown_method) << row.name;
          EXPECT_NE(error->kind(), ErrorKind::wrong_argument_count) << row.name;
        }
      }
      keyed = keyed || !rig.keypad.strokes().empty();
      rig.open_ports();
    }
    rig.control.do_events();
    EXPECT_TRUE(keyed) << "the methods ran";
  }
  EXPECT_EQ(folders.entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tkw::testing
