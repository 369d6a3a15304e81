/*
 * Checks how the console form fills its selection lists, and how it keeps five list positions in
 * the settings file as one '@'-joined value under [form1]. Most tests write raw setting bytes with
 * store, call init, then read the positions back through positions(). Saving goes through
 * Command6_Click or Form_Unload, and the saved file is compared byte for byte. Other tests change
 * a list's index and check what its click does to the dependent lists and buttons, because
 * set_list_index raises the list's click. Loop rows reuse the fixture form, so each row relies on
 * init replacing the earlier state.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <functional>

#include "console/console.h"
#include "unit/console/console_fixture.h"

namespace tkw::testing {
namespace {

using console::Combo1_Click;
using console::Command6_Click;
using console::Form_Unload;
using console::init;

// Positions of Combo1, Combo2, Combo3, Combo5, Combo6, the lists that the setting keeps.
using Positions = std::array<int, 5>;

// The order matches the fields of the saved value, so a Positions literal compares directly with
// the five '@'-separated numbers; Combo4 and Combo7 are not part of it.
Positions positions(const console::Console& form) {
  return {form.Combo1.list_index(), form.Combo2.list_index(), form.Combo3.list_index(),
          form.Combo5.list_index(), form.Combo6.list_index()};
}

// store writes the given bytes unchanged in binary mode and creates the config folder first, so
// each test controls exactly what init will read; a later store overwrites the earlier one.
struct Lists : ConsoleTest {
  void store(const std::string& bytes) {
    std::filesystem::create_directories(settings_file().parent_path());
    std::ofstream(settings_file(), std::ios::binary) << bytes;
  }
};

// With no settings file the defaults are family 0, game 1, port index 0 (COM1), Combo5 at 9 and
// Combo6 at 0, and setting_fields holds the same five values as text.
TEST_F(Lists, InitWithoutASettingShowsTheDefaults) {
  init(form);
  EXPECT_EQ(form.Combo1.items(), (std::vector<std::string>{"中国体育彩票", "中国福利彩票"}));
  EXPECT_EQ(form.Combo1.text(), "中国体育彩票");
  EXPECT_EQ(form.Combo2.items(),
            (std::vector<std::string>{"排列3", "足彩胜平负彩14场", "足彩6场半全场胜负彩",
                                      "足彩4场进球彩", "奥运彩12选5", "排列5", "7星彩", "大乐透",
                                      "足彩8强", "足彩4强", "足彩胜平负彩任选9场", "快赢481"}));
  EXPECT_EQ(form.Combo2.text(), "足彩胜平负彩14场");
  EXPECT_EQ(form.Combo3.list_count(), 10);
  EXPECT_EQ(form.Combo3.items().back(), "COM10");
  EXPECT_EQ(form.Combo3.text(), "COM1");
  EXPECT_EQ(form.Combo4.list_count(), 500);
  EXPECT_EQ(form.Combo4.items().front(), "1");
  EXPECT_EQ(form.Combo4.text(), "500");
  EXPECT_EQ(form.Combo5.list_count(), 28);
  EXPECT_EQ(form.Combo5.items().front(), "0");
  EXPECT_EQ(form.Combo5.list_index(), 9);
  EXPECT_EQ(form.Combo6.list_count(), 32);
  EXPECT_EQ(form.Combo6.list_index(), 0);
  EXPECT_EQ(form.Combo7.list_count(), 5);
  EXPECT_EQ(form.Combo7.list_index(), 4);
  EXPECT_EQ(form.setting_fields, (std::array<std::string, 5>{"0", "1", "0", "9", "0"}));
  EXPECT_FALSE(form.Command20.visible);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(folders.entries().empty()) << "init reads the setting and writes nothing";
}

// Port index 3 is COM4 because the list counts from COM1; family 1 with game 1 is the pairing that
// shows the three machine-pick buttons.
TEST_F(Lists, InitAppliesTheSavedSetting) {
  store("[form1]\nform1_caption=1@1@3@27@31\n");
  init(form);
  EXPECT_EQ(positions(form), (Positions{1, 1, 3, 27, 31}));
  EXPECT_EQ(form.Combo2.text(), "双色球");
  EXPECT_EQ(form.Combo3.text(), "COM4");
  EXPECT_EQ(form.Combo4.text(), "500");
  EXPECT_EQ(form.Combo7.list_index(), 4);
  EXPECT_TRUE(form.Command20.visible);
  EXPECT_TRUE(form.Command21.visible);
  EXPECT_TRUE(form.Command22.visible);
}

// Each field is judged on its own. A non-numeric, empty, missing, plus-signed or space-padded
// field takes that field's default, and so does one outside its list, while the other fields keep
// their values. For "2@3@10@28@32" only the game survives, since the lists have two families, ten
// ports, 28 and 32 entries. -1 passes as no selection, leading zeros are read, and fields past the
// fifth are ignored. An overflowing first field falls back to 0 while the game 0 after it is kept.
TEST_F(Lists, ADamagedSettingFallsBackFieldByField) {
  const struct {
    const char* setting;
    Positions expected;
  } rows[] = {
      {"garbage", {0, 1, 0, 9, 0}},
      {"", {0, 1, 0, 9, 0}},
      {"0@1@0@9", {0, 1, 0, 9, 0}},
      {"1@2@3@4@5@6", {1, 2, 3, 4, 5}},
      {"1@x@@3", {1, 1, 0, 3, 0}},
      {"1@3@4@20", {1, 3, 4, 20, 0}},
      {"1@3@4@20@", {1, 3, 4, 20, 0}},
      {"1@3", {1, 3, 0, 9, 0}},
      {"@@@@@@@", {0, 1, 0, 9, 0}},
      {"0@11@9@27@31@x@y", {0, 11, 9, 27, 31}},
      {"1@x@2@3@4", {1, 1, 2, 3, 4}},
      {"0@11@9@27@31", {0, 11, 9, 27, 31}},
      {"1@11@2@3@4", {1, 1, 2, 3, 4}},  // the welfare family has five games
      {"2@3@10@28@32", {0, 3, 0, 9, 0}},
      {" 1@+1@0x1@1.0@-2", {0, 1, 0, 9, 0}},
      {"1@4 @2\t@3@", {1, 1, 0, 3, 0}},
      {"99999999999999999999@0@0@0@0", {0, 0, 0, 0, 0}},
      {"-1@-1@-1@-1@-1", {-1, -1, -1, -1, -1}},
      {"01@004@0@0@0", {1, 4, 0, 0, 0}},
  };
  // The same form serves every row, so each row also checks that init overwrites the previous
  // row's selections; Combo4 and Combo7 stay at 500 and 4 throughout.
  for (const auto& row : rows) {
    store(std::string("[form1]\nform1_caption=") + row.setting + "\n");
    init(form);
    EXPECT_EQ(positions(form), row.expected) << row.setting;
    EXPECT_EQ(form.Combo4.text(), "500") << row.setting;
    EXPECT_EQ(form.Combo7.list_index(), 4) << row.setting;
  }
}

// setting_fields keeps the repaired text of each field, and saving writes those values back, so a
// damaged value is rewritten in full five-field form.
TEST_F(Lists, EachFieldOfAShortSettingIsKeptOrTakesItsDefault) {
  store("[form1]\nform1_caption=1@x@@3\n");
  init(form);
  EXPECT_EQ(form.setting_fields, (std::array<std::string, 5>{"1", "1", "0", "3", "0"}));
  Command6_Click(form);
  EXPECT_EQ(file_bytes(settings_file()), "[form1]\nform1_caption=1@1@0@3@0\n");
}

// A second init must not append items again: the counts stay at 2, 12 and 500 and the default
// positions return.
TEST_F(Lists, InitTwiceFillsEachListOnce) {
  init(form);
  init(form);
  EXPECT_EQ(form.Combo1.list_count(), 2);
  EXPECT_EQ(form.Combo2.list_count(), 12);
  EXPECT_EQ(form.Combo4.list_count(), 500);
  EXPECT_EQ(positions(form), (Positions{0, 1, 0, 9, 0}));
}

// A new Console on the same events and message box reads the file the first form wrote, so the
// saved file alone carries the state; Form_Unload then saves the change made on the second form.
TEST_F(Lists, TheSettingRoundTrips) {
  init(form);
  form.Combo1.set_list_index(1);
  form.Combo2.set_list_index(3);
  form.Combo3.set_list_index(2);
  form.Combo5.set_list_index(5);
  form.Combo6.set_list_index(7);
  Command6_Click(form);
  EXPECT_EQ(file_bytes(settings_file()), "[form1]\nform1_caption=1@3@2@5@7\n");

  console::Console again{events, box};
  init(again);
  EXPECT_EQ(positions(again), (Positions{1, 3, 2, 5, 7}));
  EXPECT_EQ(again.Combo2.text(), "7乐彩");

  again.Combo6.set_list_index(31);
  Form_Unload(again);
  EXPECT_EQ(file_bytes(settings_file()), "[form1]\nform1_caption=1@3@2@5@31\n");
}

// Before init every list is empty with index -1, so saving writes -1 five times; reading that back
// keeps -1 in each field, and with no family selected the game list stays empty.
TEST_F(Lists, SavingEmptyListsStoresMinusOneInEachField) {
  Command6_Click(form);
  EXPECT_EQ(file_bytes(settings_file()), "[form1]\nform1_caption=-1@-1@-1@-1@-1\n");
  init(form);
  EXPECT_EQ(positions(form), (Positions{-1, -1, -1, -1, -1}));
  EXPECT_EQ(form.Combo2.list_count(), 0);
}

// The other form is destroyed at the end of its scope and the main form's Combo3 then changes, yet
// the file keeps its stored bytes: neither destruction nor a list click writes the setting.
TEST_F(Lists, OnlyTheNamedHandlersSave) {
  store("[form1]\nform1_caption=0@5@1@1@1\n");
  {
    console::Console other{events, box};
    init(other);
    other.Combo1.set_list_index(1);
    other.Combo2.set_list_index(2);
  }
  init(form);
  form.Combo3.set_list_index(4);
  EXPECT_EQ(file_bytes(settings_file()), "[form1]\nform1_caption=0@5@1@1@1\n");
}

TEST_F(Lists, ASettingThatCannotBeReadGivesTheDefaults) {
  const std::function<void(const std::filesystem::path&)> unreadable[] = {
      [](const std::filesystem::path& file) { std::filesystem::create_directories(file); },
      [](const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);  // nobody writes it: an open that waits hangs
      },
  };
  // remove_all runs before each maker, so the folder left by the first maker cannot block mkfifo
  // in the second.
  for (const auto& make : unreadable) {
    std::filesystem::remove_all(settings_file());
    make(settings_file());
    // Both unreadable cases must give the full default state, and neither shows a box.
    init(form);
    EXPECT_EQ(positions(form), (Positions{0, 1, 0, 9, 0}));
    EXPECT_EQ(form.Combo2.list_count(), 12);
    EXPECT_EQ(form.Combo4.text(), "500");
    EXPECT_EQ(form.Combo7.list_index(), 4);
    EXPECT_EQ(form.setting_fields, (std::array<std::string, 5>{"0", "1", "0", "9", "0"}));
  }
  EXPECT_TRUE(shown.empty());
}

// Both save paths fail against the folder, each shows the notice once, and the folder is left in
// place.
TEST_F(Lists, AFailedSaveShowsANotice) {
  init(form);
  std::filesystem::create_directories(settings_file());  // a folder where the file belongs
  Command6_Click(form);
  Form_Unload(form);
  EXPECT_EQ(shown, (std::vector<Shown>{notice("设置保存失败！"), notice("设置保存失败！")}));
  EXPECT_TRUE(std::filesystem::is_directory(settings_file()));
}

// Only game 11 of family 0 moves Combo4 to its first entry "1"; any other game selects "500".
TEST_F(Lists, TheTicketCheckFollowsTheGame) {
  store("[form1]\nform1_caption=0@11@0@9@0\n");
  init(form);
  EXPECT_EQ(form.Combo2.text(), "快赢481");
  EXPECT_EQ(form.Combo4.text(), "500") << "init selects 500 after the family's click";
  form.Combo2.set_list_index(0);
  EXPECT_EQ(form.Combo4.text(), "500");
  form.Combo2.set_list_index(11);
  EXPECT_EQ(form.Combo4.text(), "1");
  form.Combo2.set_list_index(10);
  EXPECT_EQ(form.Combo4.text(), "500");
}

// Combo7 depends on the family as well as the game position: game 2 selects index 0 only under
// family 0.
TEST_F(Lists, TheGameChoosesTheBetsPerTicket) {
  init(form);
  form.Combo2.set_list_index(2);
  EXPECT_EQ(form.Combo7.list_index(), 0) << "足彩6场半全场胜负彩";
  form.Combo2.set_list_index(3);
  EXPECT_EQ(form.Combo7.list_index(), 4);
  form.Combo1.set_list_index(1);
  form.Combo2.set_list_index(2);
  EXPECT_EQ(form.Combo7.list_index(), 4) << "the welfare game at the same position";
}

// The last row repeats the first, so the buttons must show again after being hidden.
TEST_F(Lists, MachinePickButtonsOnlyForShuangseqiu) {
  init(form);
  const struct {
    int family, game;
    bool shown;
  } rows[] = {{1, 1, true}, {1, 0, false}, {1, 4, false}, {0, 1, false}, {1, 1, true}};
  for (const auto& row : rows) {
    form.Combo1.set_list_index(row.family);
    form.Combo2.set_list_index(row.game);
    EXPECT_EQ(form.Command20.visible, row.shown) << row.family << "," << row.game;
    EXPECT_EQ(form.Command21.visible, row.shown);
    EXPECT_EQ(form.Command22.visible, row.shown);
  }
}

// A family click reselects the game saved in the setting when that index exists in the new
// family's list; otherwise the first game stays. Family 1 has five games, so saved game 11 falls
// back while saved game 3 is kept.
TEST_F(Lists, AChangeOfFamilySelectsTheSavedGameOnlyWhereItExists) {
  store("[form1]\nform1_caption=0@11@0@9@0\n");
  init(form);
  form.Combo1.set_list_index(1);
  EXPECT_EQ(form.Combo2.list_count(), 5);
  EXPECT_EQ(form.Combo2.text(), "3D") << "no game 11 among the welfare games";
  form.Combo1.set_list_index(0);
  EXPECT_EQ(form.Combo2.text(), "快赢481");

  store("[form1]\nform1_caption=0@3@0@9@0\n");
  init(form);
  form.Combo1.set_list_index(1);
  EXPECT_EQ(form.Combo2.text(), "7乐彩");
}

// Before init Combo1 is empty, so its click leaves the game list empty and Combo4 unselected.
// After a family is added by hand, selecting it fills the games but picks no saved game, and
// Combo4 stays at -1 because it has no items yet.
TEST_F(Lists, FamilyClickBeforeInitSelectsNoSavedGame) {
  Combo1_Click(form);
  EXPECT_EQ(form.Combo2.list_count(), 0);
  EXPECT_EQ(form.Combo4.list_index(), -1);
  form.Combo1.add_item("中国体育彩票");
  form.Combo1.set_list_index(0);
  EXPECT_EQ(form.Combo2.text(), "排列3") << "no setting read: the first game stays";
  EXPECT_EQ(form.Combo4.list_index(), -1) << "no ticket checks to choose from yet";
}

}  // namespace
}  // namespace tkw::testing
