// The print, pause, cancel and format buttons, and the repeated-bet question. The print button
// asks its questions and prints nothing.
#include "console/console.h"
#include "console/prompts.h"

namespace tkw::console {

namespace {

constexpr std::string_view check_terminal_question =
    "请检查彩票机设置的彩票类型与所需打印的彩票的彩票类型是否相同！继续按“是”，退出按“否”。";
constexpr std::string_view add_on_question = "请选择是否追加投注？追加按“是”，不追加按“否”。";
constexpr std::string_view continue_question = "是否继续打印?";
constexpr std::string_view repeated_question = "此注已打印，是否继续打印?";

constexpr int super_lotto = 107;  // "大乐透"

// 100 + the game's position in the sports family, 200 + it in the welfare family, else 0.
int console_game_number(const Console& form) {
  const int game = form.Combo2.list_index();
  switch (form.Combo1.list_index()) {
    case 0:
      return 100 + game;
    case 1:
      return 200 + game;
    default:
      return 0;
  }
}

}  // namespace

void Command4_Click(Console& form) {
  if (!ask_to_print(form, check_terminal_question)) return;
  if (console_game_number(form) == super_lotto) ask_to_print(form, add_on_question);
}

void Command3_Click(Console& form) {
  form.bPause = true;
  if (ask_to_go_on(form, continue_question)) {
    form.bPause = false;
  } else {
    form.bStop = true;
  }
}

void Command2_Click(Console& form) {
  form.Command3.caption = "暂停打印";
  form.bStop = true;
  form.bPause = false;
}

void Command19_Click(Console&) {}

void chongfu(Console& form) {
  if (ask_to_go_on(form, repeated_question)) {
    form.bStop = false;
    form.panduan_chongfu = true;
  } else {
    form.bStop = true;
  }
}

}  // namespace tkw::console
