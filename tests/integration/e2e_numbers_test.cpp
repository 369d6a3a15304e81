// One bet of each match, number-game and traditional-football keypad method through the built
// script host, on the real clock and pseudo-terminal ports. After each call a star key marks where
// the call's keys end.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "support/script_host.h"
#include "support/ticket_script.h"

namespace tkw::testing {
namespace {

using namespace std::chrono_literals;

struct Row {
  std::string method;
  std::vector<std::string> args;  // in interface order, a6 "1", a7 "1"
  int result;
  TicketScript script;  // the keys and waits, with the key delay 1 ms
};
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.method;
}

std::vector<Row> rows() {
  std::vector<Row> rows;
  // A row whose script the caller then writes (before the next row is added).
  const auto add = [&rows](std::string method, std::vector<std::string> args,
                           int result) -> TicketScript& {
    return rows.emplace_back(Row{std::move(method), std::move(args), result, TicketScript(1)})
        .script;
  };
  {
    TicketScript& s = add(
        "tkw_hao", {"21", "2", "2", "2x1", "1|001|1,2|7|999|2", "500", "9|8", "1", "1", "10"}, 1);
    s.keys({"-"}).text("62").wait(10).keys({"Enter"}).wait(10);
    for (std::string_view match : {"100112", "79992"}) {
      s.text(match).wait(300).keys({"F1"}).wait(300).keys({"Backspace"}).wait(300);
    }
    s.keys({"F2"}).wait(300).text("02").keys({"Enter"}).wait(300).finish(2, true, "98");
  }
  // Fewer than three fields for each match: nothing keyed, 0.
  add("tkw_hao", {"11", "1", "2", "2x1", "1|001|3|2", "10", "", "1", "1", "0"}, 0);
  add("tkw_hao_ctzc", {"32", "1", "1", "1", "3,1|0", "500", "5", "1", "1", "0"}, 1)
      .keys({"3", "Right", "1", "0"})
      .finish(1, true, "5");
  add("tkw_hao_dlt", {"03", "1", "1", "4", "0102030405|0|0607", "4", "", "1", "1", "0", "5"}, 1)
      .text("0102030405")
      .keys({"Down", "Down"})
      .text("0607")
      .wait(150)
      .keys({"+"})
      .wait(150)
      .finish(1, false, "");
  add("tkw_hao_36x7", {"03", "1", "1", "3", "0102030405|0607", "4", "", "1", "1", "0", "5"}, 1)
      .text("01020304050607")
      .wait(150)
      .keys({"+"})
      .wait(150)
      .finish(1, false, "");
  add("tkw_hao_22x5", {"03", "1", "1", "1", "0102030405", "2", "", "1", "1", "0", "5"}, 1)
      .text("0102030405")
      .finish(1, false, "");
  add("tkw_hao_p3", {"01", "1", "1", "03", "1|0|9", "2", "", "1", "1", "0", "500"}, 1)
      .text("1")
      .keys({"Down"})
      .text("0")
      .keys({"Down"})
      .text("9")
      .finish(1, false, "");
  add("tkw_hao_p5", {"0101", "1", "2", "1", "12345", "4", "", "1", "1", "0", "500"}, 1)
      .text("1234512345")
      .finish(1, false, "");
  add("tkw_hao_p7", {"06", "5", "1", "2", "1|23", "10", "", "1", "1", "0", "500"}, 1)
      .text("1")
      .keys({"Down"})
      .text("23")
      .finish(5, false, "");
  add("tkw_hao_31x7", {"20", "1", "1", "2", "01|0|31", "300", "7|7", "1", "1", "0", "300"}, 1)
      .text("01")
      .keys({"Down", "Down"})
      .text("31")
      .finish(1, true, "77");
  return rows;
}

struct NumbersEndToEnd : ::testing::TestWithParam<Row> {
  NumbersEndToEnd() { EXPECT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4); }
  ScriptHostRun host{TKW_SCRIPT_HOST};
};

TEST_P(NumbersEndToEnd, KeysTheBetWithItsPauses) {
  const Row& row = GetParam();
  const auto start = std::chrono::steady_clock::now();
  const Json answer = host.call(row.method, row.args);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(answer, (Json{{"call", row.method}, {"result", row.result}}));
  // Every pause of the ticket and the one settle pass of 100 ms went by before the answer.
  const auto planned = std::chrono::milliseconds(row.script.duration_ms() + 100);
  EXPECT_GE(took, planned);

  const std::vector<std::string> keys = host.keys_to_marker();
  std::vector<std::string> expected;
  for (const Stroke& stroke : row.script.strokes())
    expected.push_back(stroke.key);
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(host.packets().empty());
  EXPECT_EQ(host.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(OneBetOfEachHostMethod, NumbersEndToEnd, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& param_info) {
                           return std::to_string(param_info.index) + "_" + param_info.param.method;
                         });

}  // namespace
}  // namespace tkw::testing
