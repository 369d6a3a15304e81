// The 34 methods of the control. Methods of one form share one body; the table shows, row by row,
// which form and which entry routine each method is.
#include <array>
#include <string>

#include "control/bet_args.h"
#include "control/user_control.h"
#include "keypad/jstc/jstc.h"
#include "keypad/match/match.h"
#include "keypad/numbers/numbers.h"
#include "keypad/welfare/welfare.h"
#include "link/convert.h"
#include "platform/application.h"
#include "platform/error.h"
#include "slips/dispatch.h"

namespace tkw::control {

namespace {

using link::to_i16, link::to_i32;

constexpr std::int16_t arrow_pause = 50;

Value number(int value) {
  return static_cast<std::int16_t>(value);
}

// The form of a method that may press an arrow: each such method first sets the arrows' extra
// pause, which nothing else changes.
Form1& form_with_arrow_pause(UserControl1& control) {
  Form1& form = control.form1();
  form.state.arrow_extra_delay = arrow_pause;
  return form;
}

// --- bet forms --------------------------------------------------------------------------------

// The numbers of each form are converted in the order listed, which is the order in which a bad
// argument is reported; the texts are taken as they are, except that a slip's confirmation keys,
// keyed only after the slip has completed, must be a text the keypad takes.
using keypad::MatchBet, keypad::NumberBet, slips::SlipBet;
constexpr Conversion<NumberBet> number_bet[] = {{"a11", &NumberBet::a11}, {"a9", &NumberBet::a9},
                                                {"a8", &NumberBet::a8},   {"a6", &NumberBet::a6},
                                                {"a4", &NumberBet::a4},   {"a3", &NumberBet::a3},
                                                {"a1", &NumberBet::a1},   {"a2", &NumberBet::a2},
                                                {"a5", &NumberBet::a5},   {"a10", &NumberBet::a10}};
constexpr Conversion<MatchBet> match_bet[] = {
    {"a9", &MatchBet::a9}, {"a8", &MatchBet::a8}, {"a6", &MatchBet::a6},
    {"a4", &MatchBet::a4}, {"a3", &MatchBet::a3}, {"a1", &MatchBet::a1},
    {"a2", &MatchBet::a2}, {"a5", &MatchBet::a5}, {"a10", &MatchBet::a10}};
constexpr Conversion<SlipBet> slip_bet[] = {{"a11", &SlipBet::a11}, {"a9", &SlipBet::a9},
                                            {"a8", &SlipBet::a8},   {"a6", &SlipBet::a6},
                                            {"a4", &SlipBet::a4},   {"a3", &SlipBet::a3},
                                            {"a1", &SlipBet::a1},   {"a2", &SlipBet::a2},
                                            {"a5", &SlipBet::a5},   {"a10", keyed(&SlipBet::a10)}};

std::int16_t a7_of(Args args) {
  return to_i16(bet_text(args, bet_param("a7")));
}

// A keypad bet returns 1 once the entry ran, 0 when the entry ended at its error trap.
Value keypad_result(Form1& form, Args args, bool complete) {
  settle_wait(form, a7_of(args));
  return number(complete ? 1 : 0);
}

// `entry` is an entry routine: match::xuan_hao, or a numbers routine row.
template <auto& entry>
Value form_m(UserControl1& control, Args args) {
  Form1& form = form_with_arrow_pause(control);
  const MatchBet bet = convert(args, match_bet);
  return keypad_result(form, args, entry(form.keypad(), bet));
}

template <auto& entry>
Value form_n(UserControl1& control, Args args) {
  Form1& form = form_with_arrow_pause(control);
  const NumberBet bet = convert(args, number_bet);
  return keypad_result(form, args, entry(form.keypad(), bet));
}

// `plays` lists the routine rows a method chooses from. Only the row whose play code matches
// converts anything; no matching row keys nothing.
template <auto& plays>
Value dispatching(UserControl1& control, Args args) {
  Form1& form = form_with_arrow_pause(control);
  bool complete = true;
  if (const auto* play = keypad::find_play(plays, bet_text(args, bet_param("a2")))) {
    complete = (*play)(form.keypad(), convert(args, number_bet));
  }
  return keypad_result(form, args, complete);
}

enum class SlipKind { match, number, number_keeps_key_delay };

// `dispatcher` is a slip dispatcher: slips::xuan_hao_tzd_2 or slips::xuan_hao_tzd_2_ct.
template <auto& dispatcher, SlipKind kind>
Value slip(UserControl1& control, Args args) {
  Form1& form = form_with_arrow_pause(control);
  if (kind != SlipKind::number_keeps_key_delay) {
    form.state.slip_key_delay = to_i16(bet_text(args, bet_param("a6")));
  }
  const SlipBet bet = convert(args, slip_bet);
  const bool done = dispatcher(form, bet);
  if (kind == SlipKind::match || !done) return number(done ? 1 : 0);
  settle_wait(form, a7_of(args));
  return number(1);
}

// --- start-up, key methods and the rest --------------------------------------------------------

Value tkw_init(UserControl1& control, Args args) {
  Form1& form = form_with_arrow_pause(control);
  form.state.init_done = 1;
  const std::int16_t com_port3 = to_i16(args[1]);
  const std::int16_t com_port1 = to_i16(args[0]);
  const std::int16_t port_status = link::init_com_m1cd(form, com_port1, com_port3);
  form.Timer2.set_interval(link::reply_poll_interval);
  return number(port_status + 1);
}

Value tkw_hao_return(UserControl1& control, Args args) {
  Form1& form = control.form1();
  link::anjian_esc_dll(form.keypad(), to_i16(args[0]));
  return number(1);
}

Value tkw_hao_caizhong(UserControl1& control, Args args) {
  Form1& form = form_with_arrow_pause(control);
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
  Form1& form = form_with_arrow_pause(control);
  link::anjian_xing(form.keypad(), to_i16(args[0]));
  return number(1);
}

Value banben(UserControl1&, Args) {
  return std::string("2.68");
}

// The test boxes have no caption of their own: the application's title stands in it.
Value test(UserControl1& control, Args) {
  control.message_box().show("ok!", platform::application_title);
  return std::monostate{};
}

Value test1(UserControl1& control, Args) {
  control.message_box().show("hello!", platform::application_title);
  return std::string();
}

// --- the table ---------------------------------------------------------------------------------

using namespace keypad;
using numbers::xuan_hao_ctzc, numbers::xuan_hao_dlt, numbers::xuan_hao_p3, numbers::xuan_hao_p5,
    numbers::xuan_hao_p7, numbers::xuan_hao_31x7;

constexpr std::string_view ports[] = {"com_port1", "com_port3"};
constexpr std::string_view abc[] = {"abc"};
constexpr std::span<const std::string_view> ten = std::span(bet_params).first<10>();
constexpr std::span<const std::string_view> eleven = bet_params;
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
    {"test", id(2), abc, ResultKind::none, test, false},
    {"test1", id(3), {}, ResultKind::text, test1, false},
    {"tkw_hao_ctzc", id(4), ten, N, form_m<xuan_hao_ctzc>},
    {"tkw_hao_return", id(5), one, N, tkw_hao_return},
    {"tkw_hao_caizhong", id(6), two, N, tkw_hao_caizhong},
    {"tkw_hao_ctzc_fushi", id(7), one, N, key_then_300ms<link::anjian_f1_dll, 1>},
    {"tkw_hao_ctzc_renjiu", id(8), one, N, key_then_300ms<link::anjian_f2_dll, 1>},
    {"tkw_hao_jihuo", id(9), one, N, key_then_300ms<link::anjian_jianhao_dll, 10>},
    {"tkw_hao_dlt", id(10), eleven, N, form_n<xuan_hao_dlt>},
    {"tkw_hao_2dai", id(11), eleven, N, slip<slips::xuan_hao_tzd_2, SlipKind::match>},
    {"banben", id(12), {}, ResultKind::text, banben, false},
    {"tkw_hao_ctzc_duoqi", id(13), four, N, tkw_hao_ctzc_duoqi},
    {"tkw_hao_p3", id(14), eleven, N, form_n<xuan_hao_p3>},
    {"tkw_hao_p5", id(15), eleven, N, form_n<xuan_hao_p5>},
    {"tkw_hao_p7", id(16), eleven, N, form_n<xuan_hao_p7>},
    {"tkw_hao_36x7", id(17), eleven, N, form_n<xuan_hao_dlt>},
    {"tkw_hao_22x5", id(18), eleven, N, form_n<xuan_hao_dlt>},
    {"tkw_hao_11x5", id(19), eleven, N, dispatching<jstc::tkw_hao_11x5_plays>},
    {"tkw_hao_p3_2dai", id(20), eleven, N, slip<slips::xuan_hao_tzd_2_ct, SlipKind::number>},
    {"tkw_hao_p5_2dai", id(21), eleven, N, slip<slips::xuan_hao_tzd_2_ct, SlipKind::number>},
    {"tkw_hao_ctzc_2dai", id(22), eleven, N, slip<slips::xuan_hao_tzd_2_ct, SlipKind::number>},
    {"tkw_hao_p7_2dai", id(23), eleven, N, slip<slips::xuan_hao_tzd_2_ct, SlipKind::number>},
    {"tkw_hao_15x5", id(24), eleven, N, dispatching<welfare::tkw_hao_15x5_plays>},
    {"tkw_hao_3d", id(25), eleven, N, dispatching<welfare::tkw_hao_3d_plays>},
    {"tkw_hao_ssq", id(26), eleven, N, dispatching<welfare::tkw_hao_ssq_plays>},
    {"tkw_hao_7lc", id(27), eleven, N, dispatching<welfare::tkw_hao_7lc_plays>},
    {"tkw_hao_sx6x1", id(28), eleven, N, dispatching<welfare::tkw_hao_sx6x1_plays>},
    {"tkw_hao_k3", id(29), eleven, N, dispatching<welfare::tkw_hao_k3_plays>},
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

}  // namespace tkw::control
