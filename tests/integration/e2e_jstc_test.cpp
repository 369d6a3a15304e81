// An 11-select-5 bet through the built script host, on the real clock and pseudo-terminal ports.
// After each call a star key marks where the call's keys end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bet_texts.h"
#include "support/script_host.h"

namespace tkw::testing {
namespace {

struct Bet {
  std::string a2{};
  std::string a3 = "1";
  std::string a5{};
  std::string a9 = "0";
  std::string a10{};
  std::string a11 = "0";
  std::string a1 = "19";
  std::string a4 = "0";
  std::string a6 = "0";
  std::string a7 = "0";
  std::string a8 = "0";

  std::vector<std::string> args() const { return eleven_args(*this); }
};

struct JstcEndToEnd : ::testing::Test {
  JstcEndToEnd() { EXPECT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4); }

  KeyedCall call(const Bet& bet) { return host.keyed_call("tkw_hao_11x5", bet.args()); }

  ScriptHostRun host{TKW_SCRIPT_HOST};
};

TEST_F(JstcEndToEnd, FieldBetWithMultipleAndConfirmationThenAnOversizedMultiple) {
  const KeyedCall bet =
      call({.a2 = "21", .a3 = "5", .a5 = "03|0508", .a9 = "600", .a10 = "7|8", .a11 = "500"});
  EXPECT_EQ(bet.answer, (Json{{"call", "tkw_hao_11x5"}, {"result", 1}}));
  EXPECT_EQ(bet.keys,
            (std::vector<std::string>{"F2", "1", "0", "F1", "F1", "0", "3", "Down", "0", "5", "0",
                                      "8", "F5", "0", "5", "Enter", "7", "Enter", "Enter"}));

  const KeyedCall oversized = call({.a2 = "1", .a3 = "100", .a5 = "01"});
  EXPECT_EQ(oversized.answer["error"]["code"], 6) << oversized.answer;
  EXPECT_TRUE(oversized.keys.empty());
  EXPECT_EQ(host.finish(), 0);
}

}  // namespace
}  // namespace tkw::testing
