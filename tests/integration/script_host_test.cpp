// The built script host end to end: a child process on the real clock, its ports the slaves of
// pseudo-terminal pairs whose masters play the keypad and the slip reader.
#include "support/script_host.h"

#include <gtest/gtest.h>

namespace tkw::testing {
namespace {

Json error_of(const Json& answer) {
  return Json{{"code", answer["error"]["code"]}, {"kind", answer["error"]["kind"]}};
}

TEST(ScriptHostEndToEnd, ASessionOverPseudoTerminals) {
  ScriptHostRun host(TKW_SCRIPT_HOST);
  EXPECT_EQ(host.call("tkw_init", {"1", "2"}), (Json{{"call", "tkw_init"}, {"result", 4}}));
  EXPECT_EQ(host.call("banben", {}), (Json{{"call", "banben"}, {"result", "2.68"}}));
  host.send(R"({"call": "tkw_hao_return", "args": ["0"])");
  const Json malformed = host.answer();
  EXPECT_EQ(malformed["line"], 3);
  EXPECT_EQ(error_of(malformed), (Json{{"code", 5}, {"kind", "invalid procedure call"}}));
  host.send("");
  EXPECT_EQ(host.call("tkw_hao_caizhong", {"12ab", "0"})["result"], 1);
  EXPECT_EQ(error_of(host.call("tkw_hao_kuaile12", {"0", "x"})),
            (Json{{"code", 13}, {"kind", "type mismatch"}}));
  EXPECT_EQ(host.call("tkw_hao_caizhong_caidan", {"0"})["result"], 1);
  EXPECT_EQ(host.keys_until("*"), (std::vector<std::string>{"1", "2", "a", "b", "Esc", "*"}))
      << "the failed call stopped after its first key";
  EXPECT_TRUE(host.packets().empty());
  EXPECT_EQ(host.finish(), 0);
  EXPECT_EQ(host.errors(), "");
}

TEST(ScriptHostEndToEnd, PortOptionsComeAheadOfTheEnvironment) {
  ScriptHostRun host(TKW_SCRIPT_HOST,
                     {.env = {"TKW_PORT_1=/nonexistent/keypad", "TKW_PORT_2=/nonexistent/reader",
                              "TKW_PORT_3=/nonexistent/other"}});
  EXPECT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
  EXPECT_EQ(host.call("tkw_init", {"3", "2"})["result"], 2)
      << "port 3 has no --port: the environment names it";
  EXPECT_EQ(host.finish(), 0);
}

TEST(ScriptHostEndToEnd, TheTraceShowsBothLinesButNoConfirmationKey) {
  ScriptHostRun host(TKW_SCRIPT_HOST, {.args = {"--trace"}});
  host.call("tkw_init", {"1", "2"});
  EXPECT_EQ(host.call("tkw_hao_p3",
                      {"01", "1", "1", "03", "1|0|9", "600", "86", "0", "0", "0", "500"})["result"],
            1);
  EXPECT_EQ(host.call("tkw_hao_caizhong_caidan", {"0"})["result"], 1);
  const std::vector<std::string> keys = host.keys_until("*");
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(keys.end() - 4, keys.end()),
            (std::vector<std::string>{"8", "6", "Enter", "*"}));
  EXPECT_EQ(host.finish(), 0);
  const std::string& trace = host.errors();
  EXPECT_NE(trace.find("keypad >  32 2B 32  1"), std::string::npos) << trace;
  EXPECT_NE(trace.find("keypad >  (confirmation key)"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("39 2B 39"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("37 2B 37"), std::string::npos) << trace;
}

TEST(ScriptHostEndToEnd, TheSimulatedTerminalRunsTheExample) {
  ScriptHostRun host(
      TKW_SCRIPT_HOST,
      {.args = {"--simulate", TKW_SOURCE_DIR "/examples/p3_session.jsonl"}, .ports = false});
  EXPECT_EQ(host.finish(), 0);
  const std::vector<Json> answers = host.answers();
  ASSERT_GE(answers.size(), 2u);
  EXPECT_EQ(answers[0], (Json{{"call", "tkw_init"}, {"result", 4}}));
  EXPECT_EQ(answers[1], (Json{{"call", "banben"}, {"result", "2.68"}}));
  for (const Json& answer : answers) {
    EXPECT_TRUE(answer.contains("result")) << answer;
  }
  EXPECT_NE(host.errors().find("keypad  Esc"), std::string::npos) << host.errors();
  EXPECT_NE(host.errors().find("reader  done"), std::string::npos) << host.errors();
}

TEST(ScriptHostEndToEnd, ABadCommandLineRunsNothing) {
  const std::vector<std::vector<std::string>> command_lines{
      {"--port", "0=/dev/null"},
      {"--port", "1"},
      {"--port", "1=/dev/null", "--port", "1=/dev/zero"},
      {"--simulate", "--port", "1=/dev/null"},
      {"/nonexistent/script.jsonl"},
      {"--bogus"},
  };
  for (const std::vector<std::string>& args : command_lines) {
    ScriptHostRun host(TKW_SCRIPT_HOST, {.args = args, .ports = false});
    EXPECT_NE(host.finish(), 0) << args[0];
    EXPECT_NE(host.errors(), "") << args[0];
    EXPECT_TRUE(host.answers().empty());
  }
}

}  // namespace
}  // namespace tkw::testing
