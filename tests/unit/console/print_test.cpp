/*
 * Checks the print-related handlers of the console form against scripted answers: each question
 * box takes the next entry from answers and is recorded in shown. The print, pause, cancel and
 * repeated-bet handlers are judged by the questions they ask and by the bStop, bPause and
 * panduan_chongfu flags they leave. None of them prints or writes a file here.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "unit/console/console_fixture.h"

namespace tkw::testing {
namespace {

using platform::MessageAnswer;
constexpr MessageAnswer yes = MessageAnswer::yes;
constexpr MessageAnswer no = MessageAnswer::no;

const std::string check_terminal =
    "请检查彩票机设置的彩票类型与所需打印的彩票的彩票类型是否相同！继续按“是”，退出按“否”。";
const std::string add_on = "请选择是否追加投注？追加按“是”，不追加按“否”。";

using Print = ConsoleTest;

TEST_F(Print, ThePrintButtonAsksAndPrintsNothing) {
  console::init(form);
  const struct {
    int family, game;
    std::deque<MessageAnswer> answers;
    std::vector<Shown> asked;
  } rows[] = {
      {0, 7, {yes, yes}, {print_question(check_terminal), print_question(add_on)}},
      {0, 7, {yes, no}, {print_question(check_terminal), print_question(add_on)}},
      {0, 7, {no}, {print_question(check_terminal)}},
      {0, 6, {yes}, {print_question(check_terminal)}},
      {1, 4, {yes}, {print_question(check_terminal)}},
      {-1, -1, {yes}, {print_question(check_terminal)}},
  };
  // Each question uses up one answer, so an empty answers queue afterwards proves the exact number
  // of questions asked. Only family 0 game 7 asks the second question, and only after a yes to the
  // first; the -1 row clears the family and skips the game.
  for (const auto& row : rows) {
    form.Combo1.set_list_index(row.family);
    if (row.game >= 0) form.Combo2.set_list_index(row.game);
    shown.clear();
    answers = row.answers;
    console::Command4_Click(form);
    EXPECT_EQ(shown, row.asked) << row.family << "," << row.game;
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(form.bStop);
    EXPECT_FALSE(form.bPause);
  }
  EXPECT_TRUE(folders.entries().empty());
}

// A yes to the pause question resumes with both flags clear; a no leaves the print paused and
// stopped.
TEST_F(Print, PauseAsksWhetherToGoOn) {
  answers = {yes};
  console::Command3_Click(form);
  EXPECT_EQ(shown, (std::vector<Shown>{stop_question("是否继续打印?")}));
  EXPECT_FALSE(form.bPause);
  EXPECT_FALSE(form.bStop);

  answers = {no};
  console::Command3_Click(form);
  EXPECT_TRUE(form.bPause);
  EXPECT_TRUE(form.bStop);
}

TEST_F(Print, CancelStopsAndUnpauses) {
  form.bPause = true;
  console::Command2_Click(form);
  EXPECT_EQ(form.Command3.caption, "暂停打印");
  EXPECT_TRUE(form.bStop);
  EXPECT_FALSE(form.bPause);
  EXPECT_TRUE(shown.empty());
}

// A yes clears bStop and sets panduan_chongfu; a no sets bStop and leaves panduan_chongfu false.
TEST_F(Print, RepeatedBetQuestion) {
  form.bStop = true;
  answers = {yes};
  console::chongfu(form);
  EXPECT_EQ(shown, (std::vector<Shown>{stop_question("此注已打印，是否继续打印?")}));
  EXPECT_FALSE(form.bStop);
  EXPECT_TRUE(form.panduan_chongfu);

  form.panduan_chongfu = false;
  answers = {no};
  console::chongfu(form);
  EXPECT_TRUE(form.bStop);
  EXPECT_FALSE(form.panduan_chongfu);
}

TEST_F(Print, TheFormatButtonDoesNothing) {
  console::Command19_Click(form);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(form.bStop);
}

TEST_F(Print, EnteringARangeBoxSelectsItsOption) {
  const struct {
    console::RangeBoxGotFocus handler;
    int option;
  } rows[] = {
      {console::Text1_GotFocus, 1}, {console::Text5_GotFocus, 0}, {console::Text2_GotFocus, 1},
      {console::Text3_GotFocus, 2}, {console::Text5_GotFocus, 0}, {console::Text4_GotFocus, 2},
  };
  EXPECT_EQ(form.Option1.selected(), 0);
  // Text1 and Text2 select option 1, Text3 and Text4 select option 2, and Text5 selects option 0;
  // the row order moves the selection back and forth.
  for (const auto& row : rows) {
    row.handler(form);
    EXPECT_EQ(form.Option1.selected(), row.option);
  }
}

}  // namespace
}  // namespace tkw::testing
