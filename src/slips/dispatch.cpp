#include "slips/dispatch.h"

#include "keypad/match/parlay.h"
#include "keypad/ticket.h"
#include "link/keys.h"
#include "platform/error.h"
#include "slips/basketball/basketball.h"
#include "slips/football/football.h"
#include "slips/mixed/mixed.h"
#include "slips/number_slips.h"
#include "slips/pool_slips.h"

namespace tkw::slips {

namespace {

constexpr platform::Millis wait_round{100};
constexpr std::int32_t confirm_amount = 500;

constexpr NumberRoute number_routes[] = {
    {1, std::nullopt, xuan_hao_p3p5_2dai},
    {101, std::nullopt, xuan_hao_p3p5_2dai_p5},
    {6, std::nullopt, xuan_hao_7x_2dai},
    {3, "1", xuan_hao_dlt1_2dai},
    {3, "3", xuan_hao_dlt1_2dai},
    {3, "2", xuan_hao_dlt2_2dai},
    {3, "4", xuan_hao_dlt2_2dai},
    {31, std::nullopt, xuan_hao_tzd_ctzc_14c2_2},
    {32, std::nullopt, xuan_hao_tzd_ctzc_9c1_2},
};

// The match slips come with their own families (football, basketball, mixed parlay); each row
// names the layout row that its family provides. Half/full time (12), correct score (14) and
// winning margin (23) stop at three matches because their slips carry three: a slip that left
// matches out would carry another bet than the host's, so a longer bet finds no row.
constexpr MatchRoute match_routes[] = {
    {11, 1, 1, &football::xuan_hao_tzd_zc_spf1_2},
    {11, 2, 3, &football::xuan_hao_tzd_zc_spf3_2},
    {11, 4, 6, &football::xuan_hao_tzd_zc_spf6_2},
    {11, 7, 8, &football::xuan_hao_tzd_zc_spf8_2},
    {12, 1, 3, &football::xuan_hao_tzd_zc_bqc3_2},
    {13, 1, 3, &football::xuan_hao_tzd_zc_zjq3_2},
    {13, 4, 6, &football::xuan_hao_tzd_zc_zjq6_2},
    {14, 1, 3, &football::xuan_hao_tzd_zc_bf3_2},
    {16, 1, 1, &mixed::xuan_hao_tzd_zc_hg3_2, 1},
    {16, 2, 3, &mixed::xuan_hao_tzd_zc_hg3_2},
    {16, 4, 6, &mixed::xuan_hao_tzd_zc_hg6_2},
    {16, 7, 8, &mixed::xuan_hao_tzd_zc_hg8_2},
    {19, 2, 3, &mixed::xuan_hao_tzd_zc_hg3_2},
    {19, 4, 6, &mixed::xuan_hao_tzd_zc_hg6_2},
    {19, 7, 8, &mixed::xuan_hao_tzd_zc_hg8_2},
    {21, 1, 3, &basketball::xuan_hao_tzd_lc_sf3_2},
    {21, 4, 6, &basketball::xuan_hao_tzd_lc_sf6_2},
    {21, 7, 8, &basketball::xuan_hao_tzd_lc_sf8_2},
    {22, 1, 3, &basketball::xuan_hao_tzd_lc_rfsf3_2},
    {22, 4, 6, &basketball::xuan_hao_tzd_lc_rfsf6_2},
    {22, 7, 8, &basketball::xuan_hao_tzd_lc_rfsf8_2},
    {23, 1, 3, &basketball::xuan_hao_tzd_lc_sfc3_2},
    {24, 1, 3, &basketball::xuan_hao_tzd_lc_dxf3_2},
    {24, 4, 6, &basketball::xuan_hao_tzd_lc_dxf6_2},
    {24, 7, 8, &basketball::xuan_hao_tzd_lc_dxf8_2},
    {29, 2, 3, &mixed::xuan_hao_tzd_lc_hg3_2},
    {29, 4, 6, &mixed::xuan_hao_tzd_lc_hg6_2},
    {29, 7, 8, &mixed::xuan_hao_tzd_lc_hg8_2},
};

// The tables are searched first-match, so no two rows may answer one request.
constexpr bool overlap(const NumberRoute& a, const NumberRoute& b) {
  return a.game_code == b.game_code &&
         (!a.play_code || !b.play_code || *a.play_code == *b.play_code);
}
constexpr bool overlap(const MatchRoute& a, const MatchRoute& b) {
  return a.game_code == b.game_code && a.first_match <= b.last_match &&
         b.first_match <= a.last_match;
}
template <typename Route, std::size_t n>
constexpr bool each_request_one_row(const Route (&routes)[n]) {
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (overlap(routes[i], routes[j])) return false;
    }
  }
  return true;
}
static_assert(each_request_one_row(number_routes));
static_assert(each_request_one_row(match_routes));

// One round of waiting; true once the time-out has passed.
bool round_timed_out(link::TerminalLink& terminal, const SlipBet& bet) {
  terminal.clock.sleep_for(wait_round);
  return link::slip_timed_out(terminal, bet.a11);
}

// Processes events round by round until `flag` is set; false when the time-out came first.
bool wait_for(link::TerminalLink& terminal, const SlipBet& bet, const bool& flag) {
  while (!flag) {
    terminal.events.do_events();
    if (round_timed_out(terminal, bet)) return false;
  }
  return true;
}

void confirm_completed(link::TerminalLink& terminal, const SlipBet& bet) {
  const link::Keypad keys = terminal.keypad();
  link::anjian_enter_dll(keys, bet.a6);
  keys.pause(wait_round.count());
  keys.pause(bet.a8);
  keypad::confirm_step(keys, {.a3 = bet.a3, .a6 = bet.a6, .a9 = bet.a9, .a10 = bet.a10},
                       confirm_amount);
}

// Sends, resends after every rejection, and waits for the completion; false at the time-out.
template <typename Send>
bool slip_completed(link::TerminalLink& terminal, const SlipBet& bet, const Send& send) {
  const link::ReplyState& reply = terminal.reply();
  // Asked once a packet is built, just before it goes out: the seconds that passed since the last
  // check (building it, a late wake-up) are counted first, and a packet whose time-out has passed
  // stays unsent, as the reader could still complete a slip that the host is told failed. The
  // wait then ends at its next check. A request's first packet goes out before any second is
  // counted, whatever its time-out.
  const auto in_time = [&] {
    terminal.events.do_events();
    return reply.elapsed_seconds == 0 || !link::slip_timed_out(terminal, bet.a11);
  };
  link::begin_slip_request(terminal);
  while (true) {
    link::begin_sending(terminal);
    send(terminal.slip_reader(in_time));
    terminal.events.do_events();
    if (!wait_for(terminal, bet, reply.reply_received)) return false;
    if (reply.slip_accepted) break;
    if (round_timed_out(terminal, bet)) return false;
  }
  return wait_for(terminal, bet, reply.slip_done);
}

template <typename Send>
bool slip_cycle(link::TerminalLink& terminal, const SlipBet& bet, const Send& send) {
  try {
    const bool completed = slip_completed(terminal, bet, send);
    link::end_slip_request(terminal);
    if (completed) confirm_completed(terminal, bet);
    return completed;
  } catch (const Error&) {
    // A builder's or a port's error fails the request at once; what went out stays out.
    link::end_slip_request(terminal);
    return false;
  }
}

}  // namespace

const NumberRoute* find_number_route(std::int16_t a1, std::string_view a2) {
  for (const NumberRoute& route : number_routes) {
    if (route.game_code == a1 && (!route.play_code || *route.play_code == a2)) return &route;
  }
  return nullptr;
}

const MatchRoute* find_match_route(std::int16_t a1, std::int16_t a4) {
  for (const MatchRoute& route : match_routes) {
    if (route.game_code == a1 && a4 >= route.first_match && a4 <= route.last_match) return &route;
  }
  return nullptr;
}

bool xuan_hao_tzd_2(link::TerminalLink& terminal, const SlipBet& bet) {
  const MatchRoute* route = find_match_route(bet.a1, bet.a4);
  // The parlay cells of one number of matches cannot show a type of another: its code would mark
  // the type at the same place of this number's row, a bet the host did not name.
  const std::optional<std::int16_t> parlay_count = keypad::match::parlay_matches(bet.a2);
  const bool foreign_parlay = parlay_count && *parlay_count != bet.a4;
  return slip_cycle(terminal, bet, [&](const link::SlipReader& reader) {
    if (!route || foreign_parlay) return;
    const MatchSlip slip{.a0 = keypad::match::terminal_game_code(bet.a1).value_or(0),
                         .a2 = route->slip_mode,
                         .a3 = bet.a3,
                         .a4 = bet.a4,
                         .a5 = bet.a5,
                         .a12 = keypad::match::quzhi(bet.a2)};
    (*route->layout)(reader, slip);
  });
}

bool xuan_hao_tzd_2_ct(link::TerminalLink& terminal, const SlipBet& bet) {
  const NumberRoute* route = find_number_route(bet.a1, bet.a2);
  // The game code goes back to text from the number the host's text was converted to, so "031"
  // arrives as "31".
  const std::string code = std::to_string(bet.a1);
  return slip_cycle(terminal, bet, [&](const link::SlipReader& reader) {
    if (route) route->builder(reader, code, bet);
  });
}

}  // namespace tkw::slips
