// The lists of the console and the setting that keeps their positions.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/prompts.h"
#include "platform/error.h"

namespace tkw::console {

namespace {

constexpr std::string_view save_failed = "设置保存失败！";

constexpr int sports = 0;   // "中国体育彩票"
constexpr int welfare = 1;  // "中国福利彩票"

constexpr std::array<std::string_view, 2> families{"中国体育彩票", "中国福利彩票"};
constexpr std::array<std::string_view, 12> sports_games{"排列3",
                                                        "足彩胜平负彩14场",
                                                        "足彩6场半全场胜负彩",
                                                        "足彩4场进球彩",
                                                        "奥运彩12选5",
                                                        "排列5",
                                                        "7星彩",
                                                        "大乐透",
                                                        "足彩8强",
                                                        "足彩4强",
                                                        "足彩胜平负彩任选9场",
                                                        "快赢481"};
constexpr std::array<std::string_view, 5> welfare_games{"3D", "双色球", "河南22选5", "7乐彩",
                                                        "河南22选5(好运彩)"};
constexpr int shuangseqiu = 1;    // "双色球", in the welfare family
constexpr int half_full_six = 2;  // "足彩6场半全场胜负彩", in the sports family
constexpr int kuaiying_481 = 11;  // "快赢481", in the sports family

constexpr int ports = 10;                  // "COM1" to "COM10"
constexpr int ticket_checks = 500;         // "1" to "500"
constexpr int ticket_interval_step = 100;  // "0", then 100 to 2700 ms
constexpr int ticket_intervals = 28;
constexpr int bet_interval_step = 10;  // 10 to 320 ms
constexpr int bet_intervals = 32;
constexpr std::array<std::string_view, 5> bets_per_ticket{"1", "2", "3", "4", "5"};
// The entry of Combo7 for "足彩6场半全场胜负彩", and for every other game.
constexpr int one_bet_per_ticket = 0;
constexpr int five_bets_per_ticket = 4;

// The setting's fields, in order: Combo1, Combo2, Combo3, Combo5, Combo6.
constexpr std::size_t family_field = 0;
constexpr std::size_t game_field = 1;
constexpr std::size_t port_field = 2;
constexpr std::size_t ticket_interval_field = 3;
constexpr std::size_t bet_interval_field = 4;
using Fields = std::array<std::string, 5>;

int game_count(int family) {
  if (family == sports) return static_cast<int>(sports_games.size());
  if (family == welfare) return static_cast<int>(welfare_games.size());
  return 0;
}

// A saved position: a decimal integer, optionally negative, and nothing else around it.
std::optional<int> position_of(std::string_view field) {
  const bool negative = field.starts_with('-');
  if (negative) field.remove_prefix(1);
  if (field.empty()) return std::nullopt;
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 99999) return std::nullopt;  // no list is that long
  }
  return negative ? -value : value;
}

// -1 (no selection) or a position of a list of `count` items.
bool fits(std::string_view field, int count) {
  const std::optional<int> position = position_of(field);
  return position && *position >= -1 && *position < count;
}

// The first five fields; a field the setting does not reach stays empty, and any field after the
// fifth means nothing.
Fields split_fields(std::string_view setting) {
  Fields fields;
  for (std::string& field : fields) {
    const std::size_t at = setting.find('@');
    field = setting.substr(0, at);
    if (at == std::string_view::npos) break;
    setting.remove_prefix(at + 1);
  }
  return fields;
}

// The setting is outside input: a field that names neither -1 nor a position of its list, or that
// is missing, takes the default's field.
Fields checked_fields(std::string_view setting) {
  const Fields defaults = split_fields(default_setting);
  Fields fields = split_fields(setting);
  const auto check = [&](std::size_t field, int count) {
    if (!fits(fields[field], count)) fields[field] = defaults[field];
  };
  check(family_field, static_cast<int>(families.size()));
  check(game_field, game_count(*position_of(fields[family_field])));
  check(port_field, ports);
  check(ticket_interval_field, ticket_intervals);
  check(bet_interval_field, bet_intervals);
  return fields;
}

// Selects the position that the field names when the list has it; otherwise leaves the list as
// it is.
void select_saved(ComboBox& list, std::string_view field) {
  if (fits(field, list.list_count())) list.set_list_index(*position_of(field));
}

void add_items(ComboBox& list, auto&& items) {
  for (const auto& item : items)
    list.add_item(std::string(item));
}

// Selects the item of that text, when the list has one.
void select_item(ComboBox& list, std::string_view item) {
  const std::vector<std::string>& items = list.items();
  const auto found = std::find(items.begin(), items.end(), item);
  if (found != items.end()) list.set_list_index(static_cast<int>(found - items.begin()));
}

// Steps shared by both lists' clicks: the machine-pick buttons and the ticket check.
void apply_game(Console& form) {
  const int family = form.Combo1.list_index();
  const int game = form.Combo2.list_index();
  const bool machine_pick = family == welfare && game == shuangseqiu;
  form.Command20.visible = machine_pick;
  form.Command21.visible = machine_pick;
  form.Command22.visible = machine_pick;
  select_item(form.Combo4, family == sports && game == kuaiying_481 ? "1" : "500");
}

// A setting that cannot be read counts as never saved: the lists still fill and take the
// defaults.
std::string saved_setting(const Console& form) {
  try {
    return form.settings.get(platform::application_title, setting_section, setting_key)
        .value_or(std::string(default_setting));
  } catch (const Error&) {
    return std::string(default_setting);
  }
}

// A save that fails shows a notice and leaves the stored setting as it was.
void save_setting(Console& form) {
  std::string setting;
  for (const ComboBox* list :
       {&form.Combo1, &form.Combo2, &form.Combo3, &form.Combo5, &form.Combo6}) {
    if (!setting.empty()) setting += '@';
    setting += std::to_string(list->list_index());
  }
  try {
    form.settings.save(platform::application_title, setting_section, setting_key, setting);
  } catch (const Error&) {
    tell(form, save_failed);
  }
}

}  // namespace

void init(Console& form) {
  form.setting_fields = checked_fields(saved_setting(form));
  for (ComboBox* list : {&form.Combo1, &form.Combo2, &form.Combo3, &form.Combo4, &form.Combo5,
                         &form.Combo6, &form.Combo7}) {
    list->clear();
  }
  add_items(form.Combo1, families);
  for (int check = 1; check <= ticket_checks; ++check)
    form.Combo4.add_item(std::to_string(check));
  select_saved(form.Combo1, form.setting_fields[family_field]);
  select_item(form.Combo4, "500");
  form.Combo5.add_item("0");
  for (int step = 1; step < ticket_intervals; ++step) {
    form.Combo5.add_item(std::to_string(step * ticket_interval_step));
  }
  select_saved(form.Combo5, form.setting_fields[ticket_interval_field]);
  for (int step = 1; step <= bet_intervals; ++step) {
    form.Combo6.add_item(std::to_string(step * bet_interval_step));
  }
  select_saved(form.Combo6, form.setting_fields[bet_interval_field]);
  add_items(form.Combo7, bets_per_ticket);
  form.Combo7.set_list_index(five_bets_per_ticket);
  for (int port = 1; port <= ports; ++port)
    form.Combo3.add_item("COM" + std::to_string(port));
  select_saved(form.Combo3, form.setting_fields[port_field]);
}

void Combo1_Click(Console& form) {
  form.Combo2.clear();
  const int family = form.Combo1.list_index();
  if (family == sports) add_items(form.Combo2, sports_games);
  if (family == welfare) add_items(form.Combo2, welfare_games);
  if (form.Combo2.list_count() > 0) form.Combo2.set_list_index(0);
  select_saved(form.Combo2, form.setting_fields[game_field]);
  apply_game(form);
}

void Combo2_Click(Console& form) {
  if (form.Combo7.list_index() < 0) return;
  const bool half_full =
      form.Combo1.list_index() == sports && form.Combo2.list_index() == half_full_six;
  form.Combo7.set_list_index(half_full ? one_bet_per_ticket : five_bets_per_ticket);
  apply_game(form);
}

void Command6_Click(Console& form) {
  save_setting(form);
}

void Form_Unload(Console& form) {
  save_setting(form);
}

}  // namespace tkw::console
