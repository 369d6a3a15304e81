// The 34 methods of the control. Methods of one form share one body; the table shows, row by row,
// which form and which entry routine each method is.
#include <array>
#include <string>

#include "control/convert.h"
#include "control/user_control.h"
#include "keypad/jstc/jstc.h"
#include "keypad/match/match.h"
#include "keypad/numbers/numbers.h"
#include "keypad/welfare/welfare.h"
#include "platform/error.h"
#include "slips/dispatch.h"

namespace tkw::control {

namespace {

constexpr std::int16_t arrow_pause = 50;
constexpr std::int16_t reply_poll_interval_ms = 200;

// The bet methods' arguments come in interface order a1 a3 a4 a2 a5 a9 a10 a6 a7 a8 [a11].
struct BetArgs {
  explicit BetArgs(Args args)
      : a1(args[0]),
        a3(args[1]),
        a4(args[2]),
        a2(args[3]),
        a5(args[4]),
        a9(args[5]),
        a10(args[6]),
        a6(args[7]),
        a7(args[8]),
        a8(args[9]),
        a11(args.size() > 10 ? args[10] : empty) {}
  inline static const std::string empty;
  const std::string &a1, &a3, &a4, &a2, &a5, &a9, &a10, &a6, &a7, &a8, &a11;
};

Value number(int value) {
  return static_cast<std::int16_t>(value);
}

// --- bet forms --------------------------------------------------------------------------------

using MatchEntry = bool (*)(const link::Keypad&, const keypad::MatchBet&);
using NumberEntry = bool (*)(const link::Keypad&, const keypad::NumberBet&);
using Routes = std::span<const keypad::PlayRoute> (*)();
using Dispatcher = bool (*)(link::TerminalLink&, const slips::SlipBet&);

// Converts in the order a11, a9, a8, a6, a4, a3: the order in which a bad argument is reported.
keypad::NumberBet number_bet(const BetArgs& a) {
  keypad::NumberBet bet;
  bet.a11 = to_i32(a.a11);
  bet.a9 = to_i32(a.a9);
  bet.a8 = to_i16(a.a8);
  bet.a6 = to_i16(a.a6);
  bet.a4 = to_i16(a.a4);
  bet.a3 = to_i16(a.a3);
  bet.a1 = a.a1;
  bet.a2 = a.a2;
  bet.a5 = a.a5;
  bet.a10 = a.a10;
  return bet;
}

// A keypad bet returns 1 once the entry ran, 0 when the entry ended at its error trap.
Value keypad_result(Form1& form, const BetArgs& a, bool complete) {
  settle_wait(form, to_i16(a.a7));
  return number(complete ? 1 : 0);
}

template <MatchEntry entry>
Value form_m(UserControl1& control, Args args) {
  const BetArgs a(args);
  Form1& form = control.form1();
  form.state.arrow_extra_delay = arrow_pause;
  keypad::MatchBet bet;
  bet.a9 = to_i32(a.a9);
  bet.a8 = to_i16(a.a8);
  bet.a6 = to_i16(a.a6);
  bet.a4 = to_i16(a.a4);
  bet.a3 = to_i16(a.a3);
  bet.a1 = to_i16(a.a1);
  bet.a2 = a.a2;
  bet.a5 = a.a5;
  bet.a10 = a.a10;
  return keypad_result(form, a, entry(form.keypad(), bet));
}

template <NumberEntry entry>
Value form_n(UserControl1& control, Args args) {
  const BetArgs a(args);
  Form1& form = control.form1();
  form.state.arrow_extra_delay = arrow_pause;
  const keypad::NumberBet bet = number_bet(a);
  return keypad_result(form, a, entry(form.keypad(), bet));
}

// Only the row whose play code matches converts anything; no matching row keys nothing.
template <Routes routes>
Value dispatching(UserControl1& control, Args args) {
  const BetArgs a(args);
  Form1& form = control.form1();
  form.state.arrow_extra_delay = arrow_pause;
  bool complete = true;
  if (const keypad::PlayRoute* route = keypad::find_route(routes(), a.a2)) {
    complete = route->run(form, number_bet(a));
  }
  return keypad_result(form, a, complete);
}

enum class SlipKind { match, number, number_keeps_key_delay };

template <Dispatcher dispatcher, SlipKind kind>
Value slip(UserControl1& control, Args args) {
  const BetArgs a(args);
  Form1& form = control.form1();
  if (kind != SlipKind::number_keeps_key_delay) form.state.slip_key_delay = to_i16(a.a6);
  form.state.arrow_extra_delay = arrow_pause;
  slips::SlipBet bet;
  bet.a11 = to_i16(a.a11);
  bet.a9 = to_i32(a.a9);
  bet.a8 = to_i16(a.a8);
  bet.a6 = to_i16(a.a6);
  bet.a4 = to_i16(a.a4);
  bet.a3 = to_i16(a.a3);
  bet.a1 = to_i16(a.a1);
  bet.a2 = a.a2;
  bet.a5 = a.a5;
  bet.a10 = a.a10;
  const bool done = dispatcher(form, bet);
  if (kind == SlipKind::match || !done) return number(done ? 1 : 0);
  settle_wait(form, to_i16(a.a7));
  return number(1);
}

// --- start-up, key methods and the rest --------------------------------------------------------

Value tkw_init(UserControl1& control, Args args) {
  Form1& form = control.form1();
  form.state.init_done = 1;
  form.state.arrow_extra_delay = arrow_pause;
  const std::int16_t com_port3 = to_i16(args[1]);
  const std::int16_t com_port1 = to_i16(args[0]);
  const std::int16_t port_status = link::init_com_m1cd(form, com_port1, com_port3);
  form.Timer2.set_interval(platform::Millis(reply_poll_interval_ms));
  return number(port_status + 1);
}

Value tkw_hao_return(UserControl1& control, Args args) {
  Form1& form = control.form1();
  link::anjian_esc_dll(form.keypad(), to_i16(args[0]));
  return number(1);
}

Value tkw_hao_caizhong(UserControl1& control, Args args) {
  Form1& form = control.form1();
  form.state.arrow_extra_delay = arrow_pause;
  const std::int16_t yanchi = to_i16(args[1]);
  link::anjian_dll(form.keypad(), args[0], yanchi);
  return number(1);
}

// One key with its delay, then 300 ms, `times` times; the delay is converted before each key.
template <void (*key)(const link::Keypad&, std::int16_t), int times>
Value key_then_300ms(UserControl1& control, Args args) {
  Form1& form = control.form1();
  for (int i = 0; i < times; ++i) {
    key(form.keypad(), to_i16(args[0]));
    form.keypad().pause(300);
  }
  return number(1);
}

Value tkw_hao_ctzc_duoqi(UserControl1& control, Args args) {
  Form1& form = control.form1();
  const link::Keypad keypad = form.keypad();
  const std::string& leading = args[0];
  if (leading == "-") link::anjian_jianhao_dll(keypad, to_i16(args[3]));
  if (leading == "F2") link::anjian_f2_dll(keypad, to_i16(args[3]));
  keypad.pause(to_i32(args[1]));
  link::anjian_dll(keypad, args[2], to_i16(args[3]));
  keypad.pause(to_i32(args[1]));
  return number(1);
}

Value tkw_hao_kuaile12(UserControl1& control, Args args) {
  Form1& form = control.form1();
  const link::Keypad keypad = form.keypad();
  for (int i = 0; i < 3; ++i) {
    link::anjian_esc_dll(keypad, to_i16(args[0]));
    keypad.pause(to_i16(args[1]));
  }
  link::anjian_f9_dll(keypad, to_i16(args[0]));
  keypad.pause(to_i16(args[1]));
  link::anjian_dll(keypad, "5", to_i16(args[0]));
  keypad.pause(to_i16(args[1]));
  return number(1);
}

Value tkw_hao_caizhong_caidan(UserControl1& control, Args args) {
  Form1& form = control.form1();
  form.state.arrow_extra_delay = arrow_pause;
  link::anjian_xing(form.keypad(), to_i16(args[0]));
  return number(1);
}

Value banben(UserControl1&, Args) {
  return std::string("2.68");
}

Value test(UserControl1& control, Args) {
  control.message_box().show("ok!");
  return std::monostate{};
}

Value test1(UserControl1& control, Args) {
  control.message_box().show("hello!");
  return std::string();
}

// --- the table ---------------------------------------------------------------------------------

using namespace keypad;
using namespace keypad::numbers;

constexpr std::string_view ports[] = {"com_port1", "com_port3"};
constexpr std::string_view abc[] = {"abc"};
constexpr std::string_view ten[] = {"a1", "a3", "a4", "a2", "a5", "a9", "a10", "a6", "a7", "a8"};
constexpr std::string_view eleven[] = {"a1",  "a3", "a4", "a2", "a5", "a9",
                                       "a10", "a6", "a7", "a8", "a11"};
constexpr std::string_view one[] = {"a1"};
constexpr std::string_view two[] = {"a1", "a2"};
constexpr std::string_view four[] = {"a1", "a2", "a3", "a4"};

constexpr auto N = ResultKind::number;
constexpr std::int32_t id(int position) {
  return first_dispatch_id + position;
}

const std::array<MethodRow, 34> methods{{
    {"tkw_init", id(0), ports, N, tkw_init},
    {"tkw_hao", id(1), ten, N, form_m<match::xuan_hao>},
    {"test", id(2), abc, ResultKind::none, test},
    {"test1", id(3), {}, ResultKind::text, test1},
    {"tkw_hao_ctzc", id(4), ten, N, form_m<xuan_hao_ctzc>},
    {"tkw_hao_return", id(5), one, N, tkw_hao_return},
    {"tkw_hao_caizhong", id(6), two, N, tkw_hao_caizhong},
    {"tkw_hao_ctzc_fushi", id(7), one, N, key_then_300ms<link::anjian_f1_dll, 1>},
    {"tkw_hao_ctzc_renjiu", id(8), one, N, key_then_300ms<link::anjian_f2_dll, 1>},
    {"tkw_hao_jihuo", id(9), one, N, key_then_300ms<link::anjian_jianhao_dll, 10>},
    {"tkw_hao_dlt", id(10), eleven, N, form_n<xuan_hao_dlt>},
    {"tkw_hao_2dai", id(11), eleven, N, slip<slips::xuan_hao_tzd_2, SlipKind::match>},
    {"banben", id(12), {}, ResultKind::text, banben},
    {"tkw_hao_ctzc_duoqi", id(13), four, N, tkw_hao_ctzc_duoqi},
    {"tkw_hao_p3", id(14), eleven, N, form_n<xuan_hao_p3>},
    {"tkw_hao_p5", id(15), eleven, N, form_n<xuan_hao_p5>},
    {"tkw_hao_p7", id(16), eleven, N, form_n<xuan_hao_p7>},
    {"tkw_hao_36x7", id(17), eleven, N, form_n<xuan_hao_dlt>},
    {"tkw_hao_22x5", id(18), eleven, N, form_n<xuan_hao_dlt>},
    {"tkw_hao_11x5", id(19), eleven, N, dispatching<jstc::tkw_hao_11x5_routes>},
    {"tkw_hao_p3_2dai", id(20), eleven, N, slip<slips::xuan_hao_tzd_2_ct, SlipKind::number>},
    {"tkw_hao_p5_2dai", id(21), eleven, N, slip<slips::xuan_hao_tzd_2_ct, SlipKind::number>},
    {"tkw_hao_ctzc_2dai", id(22), eleven, N, slip<slips::xuan_hao_tzd_2_ct, SlipKind::number>},
    {"tkw_hao_p7_2dai", id(23), eleven, N, slip<slips::xuan_hao_tzd_2_ct, SlipKind::number>},
    {"tkw_hao_15x5", id(24), eleven, N, dispatching<welfare::tkw_hao_15x5_routes>},
    {"tkw_hao_3d", id(25), eleven, N, dispatching<welfare::tkw_hao_3d_routes>},
    {"tkw_hao_ssq", id(26), eleven, N, dispatching<welfare::tkw_hao_ssq_routes>},
    {"tkw_hao_7lc", id(27), eleven, N, dispatching<welfare::tkw_hao_7lc_routes>},
    {"tkw_hao_sx6x1", id(28), eleven, N, dispatching<welfare::tkw_hao_sx6x1_routes>},
    {"tkw_hao_k3", id(29), eleven, N, dispatching<welfare::tkw_hao_k3_routes>},
    {"tkw_hao_kuaile12", id(30), two, N, tkw_hao_kuaile12},
    {"tkw_hao_dlt_2dai", id(31), eleven, N,
     slip<slips::xuan_hao_tzd_2_ct, SlipKind::number_keeps_key_delay>},
    {"tkw_hao_31x7", id(32), eleven, N, form_n<xuan_hao_31x7>},
    {"tkw_hao_caizhong_caidan", id(33), one, N, tkw_hao_caizhong_caidan},
}};

}  // namespace

std::span<const MethodRow> method_table() {
  return methods;
}

const MethodRow* find_method(std::string_view name) {
  for (const MethodRow& row : methods) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const MethodRow* find_method(std::int32_t dispatch_id) {
  const std::int64_t position = static_cast<std::int64_t>(dispatch_id) - first_dispatch_id;
  if (position < 0 || position >= static_cast<std::int64_t>(methods.size())) return nullptr;
  return &methods[static_cast<std::size_t>(position)];
}

Value UserControl1::invoke(std::string_view name, Args args) {
  const MethodRow* row = find_method(name);
  if (!row) throw Error(ErrorKind::unknown_method, "no method " + std::string(name));
  return invoke(*row, args);
}

Value UserControl1::invoke(std::int32_t dispatch_id, Args args) {
  const MethodRow* row = find_method(dispatch_id);
  if (!row) {
    throw Error(ErrorKind::unknown_method,
                "no method with dispatch id " + std::to_string(dispatch_id));
  }
  return invoke(*row, args);
}

Value UserControl1::invoke(const MethodRow& row, Args args) {
  if (args.size() != row.params.size()) {
    throw Error(ErrorKind::wrong_argument_count,
                std::string(row.name) + " takes " + std::to_string(row.params.size()) +
                    " arguments, not " + std::to_string(args.size()));
  }
  return row.body(*this, args);
}

Form1& UserControl1::form1() {
  if (!form1_) form1_ = std::make_unique<Form1>(platform_);
  return *form1_;
}

void UserControl1::do_events() {
  form1().events.do_events();
}

void settle_wait(Form1& form, std::int16_t a7) {
  for (std::int16_t pass = 0; pass < a7; ++pass) {
    form.clock.sleep_for(platform::Millis(100));
    form.events.do_events();
  }
}

}  // namespace tkw::control
