// The station console: the operator's window on the hidden form, with its lists, print controls,
// bet grid, clock and number-list tools. Nothing shows the window and no method of the control
// calls its routines, so inside a host none of this ever runs; each handler below does what its
// event would do. The controls start in their design-time state.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/controls.h"
#include "console/flex_grid.h"
#include "platform/application.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace tkw::console {

inline constexpr std::string_view window_caption = "青禾星彩票投注站专用高速打票系统 V3.30";
// Where the setting is kept, under the component's application title: section and key.
inline constexpr std::string_view setting_section = "form1";
inline constexpr std::string_view setting_key = "form1_caption";
inline constexpr std::string_view default_setting = "0@1@0@9@0";
inline constexpr std::string_view list_file_name = "tkw.txt";

struct Console {
  // `events` runs the clock timer; questions and notices go to `box`.
  Console(platform::EventLoop& events, platform::MessageBox& box);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  platform::MessageBox& message_box;
  // The user's settings store, and the folder of the list file (the user's XDG data folder).
  platform::SettingsStore settings;
  std::filesystem::path list_folder;

  // Family and game; the settings frame.
  ComboBox Combo1;  // lottery family
  ComboBox Combo2;  // game of the family
  ComboBox Combo3;  // serial port
  ComboBox Combo4;  // ticket check count
  ComboBox Combo5;  // interval between tickets, ms
  ComboBox Combo6;  // interval between bets, ms

  // Print range: everything, tickets from Text1 to Text2, or bets from Text3 to Text4.
  OptionButtons Option1{{"全部", "张数", "注数"}, 0};
  TextBox Text1{"1"};
  TextBox Text2{"1"};
  TextBox Text3{"1"};
  TextBox Text4{"1"};
  TextBox Text5;
  ComboBox Combo7;     // bets per ticket
  TextBox Text7{"1"};  // print multiple

  // Machine pick, shown for the game "双色球" only.
  CommandButton Command20{"导入机选方案", false};
  CommandButton Command21{"进入机选界面", false};
  CommandButton Command22{"机选打印", false};

  // Buttons.
  CommandButton Command1{"导入方案"};
  CommandButton Command3{"暂   停"};
  CommandButton Command4{"打  印"};
  CommandButton Command5{"模拟键盘"};
  CommandButton Command19{"格式转换程序"};
  CommandButton Command6{"退  出"};
  CommandButton Command2{"取消打印", false};
  CommandButton Command7{"中断查询", false};

  // The bet grid and the edit box laid over the cell being edited.
  FlexGrid MSFlexGrid1{2, 2};
  TextBox Text12{.text = {}, .visible = false};
  // The grid's pop-up menu.
  Menu a1{"机选", false};
  MenuItem a11{"机选1注"};
  MenuItem a12{"机选2注"};
  MenuItem a13{"机选3注"};
  MenuItem a14{"机选4注"};
  MenuItem a15{"机选5注"};
  MenuItem a16{"删除1注"};
  MenuItem a17{"删除全部"};

  // The exclusion list ("限号") of "排3" or of "3D"; exactly one of the two is shown.
  OptionButtons Option2{{"排3", "3D"}, 0};
  std::array<TextBox, 2> Text9{TextBox{}, TextBox{.text = {}, .visible = false}};

  // By position ("按位选号"): hundreds Check1(0..9), tens Check1(10..19), units Check1(20..29).
  std::array<CheckBox, 30> Check1;
  CommandButton Command8{"导入方案"};
  CommandButton Command9{"全清空"};
  CommandButton Command10{"全选"};
  CommandButton Command11{"清空"};
  CommandButton Command12{"全选"};
  CommandButton Command13{"清空"};
  CommandButton Command14{"全选"};
  CommandButton Command15{"清空"};

  // By sum ("按和值选号").
  TextBox Text10{"22"};
  OptionButtons Option3{{"直选", "组选"}, 0};
  CommandButton Command16{"导入方案"};

  // Banker digits ("包胆选号").
  TextBox Text11;
  OptionButtons Option4{{"直选", "组选"}, 0};
  std::array<CheckBox, 3> Check2{CheckBox{"组选6", true}, CheckBox{"组选3", true},
                                 CheckBox{"3数同号"}};
  CommandButton Command17{"导入方案"};

  // The clock.
  TextBox Text8;
  platform::Timer& Timer1;

  // The control that has the focus, by name; empty while none of the console's has it.
  std::string_view focus;

  // Public state of the form; nothing in the component reads it.
  bool bStop = false;
  bool bPause = false;
  bool panduan_chongfu = false;
  std::int32_t zhushu = 0;
  std::int32_t zhangshu = 0;
  std::int16_t xianhao = 0;

  // The pop-up menu opens only while this is non-zero; nothing sets it.
  std::int16_t menu_switch = 0;
  // The saved setting's five fields as init read them.
  std::array<std::string, 5> setting_fields;
};

// The lists and the saved setting; a setting that cannot be read leaves the lists at the defaults.
void init(Console& form);
void Combo1_Click(Console& form);
void Combo2_Click(Console& form);
// Exit, and the window's unloading: both save the setting, or show a notice when it cannot be
// saved; neither closes anything.
void Command6_Click(Console& form);
void Form_Unload(Console& form);

// Printing: questions only.
void Command4_Click(Console& form);
void Command3_Click(Console& form);
void Command2_Click(Console& form);
void Command19_Click(Console& form);
void chongfu(Console& form);

// Entering a box of the print range selects the button of Option1 that the box belongs to.
struct RangeBoxGotFocus {
  int option;  // 0 "全部", 1 "张数", 2 "注数"
  void operator()(Console& form) const;
};
inline constexpr RangeBoxGotFocus Text1_GotFocus{1};
inline constexpr RangeBoxGotFocus Text2_GotFocus{1};
inline constexpr RangeBoxGotFocus Text3_GotFocus{2};
inline constexpr RangeBoxGotFocus Text4_GotFocus{2};
inline constexpr RangeBoxGotFocus Text5_GotFocus{0};

// The grid. add_msflexgrid1a throws Error(file_io) when the file cannot be read, and leaves the
// grid as it was.
void add_msflexgrid1a(Console& form, const std::filesystem::path& FileName);
void MSFlexGrid1_DblClick(Console& form);
void Text12_KeyPress(Console& form, int KeyAscii);
void MSFlexGrid1_MouseDown(Console& form, int Button);
void a17_Click(Console& form);

// The exclusion list shown.
void Option2_Click(Console& form, int Index);

// The clock: the local date and time in the display form of the host's locale.
void Timer1_Timer(Console& form);

// The buttons that tick or clear a run of the digit boxes: a column of ten (hundreds from
// Check1(0), tens from Check1(10), units from Check1(20)), or all thirty.
struct DigitBoxesClick {
  int first_box;
  int boxes;
  bool tick;
  void operator()(Console& form) const;
};
inline constexpr DigitBoxesClick Command10_Click{0, 10, true};
inline constexpr DigitBoxesClick Command11_Click{0, 10, false};
inline constexpr DigitBoxesClick Command12_Click{10, 10, true};
inline constexpr DigitBoxesClick Command13_Click{10, 10, false};
inline constexpr DigitBoxesClick Command14_Click{20, 10, true};
inline constexpr DigitBoxesClick Command15_Click{20, 10, false};
inline constexpr DigitBoxesClick Command9_Click{0, 30, false};

// The number-list tools. Each replaces the list file, or shows why it did not.
void Command8_Click(Console& form);
void Command16_Click(Console& form);
void Command17_Click(Console& form);

}  // namespace tkw::console
