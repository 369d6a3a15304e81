/*
 * Checks the console form's state as constructed, the switch between its two exclusion lists, and
 * the clock timer driven by the fake clock and event loop. It also checks the click rules of the
 * ComboBox control on its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "console/console.h"
#include "platform/error.h"
#include "support/errors.h"
#include "unit/console/console_fixture.h"

namespace tkw::testing {
namespace {

using Window = ConsoleTest;

TEST_F(Window, DesignTimeState) {
  EXPECT_EQ(console::window_caption, "青禾星彩票投注站专用高速打票系统 V3.30");
  EXPECT_EQ(form.Combo1.list_count(), 0);
  EXPECT_TRUE(form.Text9[0].visible);
  EXPECT_FALSE(form.Text9[1].visible);
  EXPECT_FALSE(form.Text12.visible);
  EXPECT_FALSE(form.Command2.visible);
  EXPECT_FALSE(form.Command7.visible);
  EXPECT_FALSE(form.a1.visible);
  EXPECT_FALSE(form.Timer1.enabled());
  EXPECT_EQ(form.Timer1.interval(), platform::Millis(1000));
  EXPECT_EQ(form.Text10.text, "22");
  EXPECT_EQ(form.Text11.text, "");
  EXPECT_EQ(form.Check1[10].caption, "0");
  EXPECT_EQ(form.Check1[29].caption, "9");
  for (const console::CheckBox& digit : form.Check1)
    EXPECT_FALSE(digit.value);
  EXPECT_TRUE(form.Check2[0].value);
  EXPECT_TRUE(form.Check2[1].value);
  EXPECT_FALSE(form.Check2[2].value);
  EXPECT_EQ(form.Option3.selected(), 0);
  EXPECT_EQ(form.Option4.selected(), 0);
  EXPECT_EQ(form.menu_switch, 0);
  EXPECT_EQ(form.settings.folder(), folders.config);
  EXPECT_EQ(form.list_folder, folders.data / "tkwocx");
}

TEST_F(Window, ExactlyOneExclusionListIsShown) {
  // Option2_Click shows the chosen list and hides the other even when both were visible; an index
  // past the two lists fails with out_of_range and leaves visibility as it was.
  console::Option2_Click(form, 1);
  EXPECT_EQ(form.Option2.selected(), 1);
  EXPECT_FALSE(form.Text9[0].visible);
  EXPECT_TRUE(form.Text9[1].visible);
  form.Text9[0].visible = true;
  console::Option2_Click(form, 0);
  EXPECT_EQ(form.Option2.selected(), 0);
  EXPECT_TRUE(form.Text9[0].visible);
  EXPECT_FALSE(form.Text9[1].visible);
  EXPECT_EQ(error_of([&] { console::Option2_Click(form, 2); }), ErrorKind::out_of_range);
  EXPECT_TRUE(form.Text9[0].visible);
}

TEST_F(Window, TheClockTicksOnlyOnceSwitchedOn) {
  // Time moves only when the fake clock advances and events are pumped. The disabled timer ignores
  // five seconds, while the enabled one fills Text8 with date and time within one interval.
  clock.advance(std::chrono::seconds(5));
  events.do_events();
  EXPECT_EQ(form.Text8.text, "");
  form.Timer1.set_enabled(true);
  clock.advance(std::chrono::seconds(1));
  events.do_events();
  EXPECT_TRUE(std::regex_match(form.Text8.text, std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)")))
      << form.Text8.text;
}

// Counting clicks: selecting 1 clicks once, selecting 1 again does nothing, -1 is a change and
// clicks, 0 clicks a third time, and clear empties without a click. Indexes below -1 or past the
// last item throw out_of_range.
TEST(ConsoleControls, ListsRaiseTheirClickOnAChangeOnly) {
  console::ComboBox list;
  int clicks = 0;
  list.on_click = [&] { ++clicks; };
  list.add_item("a");
  list.add_item("b");
  list.set_list_index(1);
  list.set_list_index(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.text(), "b");
  list.set_list_index(-1);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(list.text(), "");
  EXPECT_EQ(error_of([&] { list.set_list_index(2); }), ErrorKind::out_of_range);
  EXPECT_EQ(error_of([&] { list.set_list_index(-2); }), ErrorKind::out_of_range);
  list.set_list_index(0);
  list.clear();
  EXPECT_EQ(list.list_index(), -1);
  EXPECT_EQ(list.list_count(), 0);
  EXPECT_EQ(clicks, 3) << "emptying raises nothing";
}

}  // namespace
}  // namespace tkw::testing
