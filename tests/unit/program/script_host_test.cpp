#include "program/script_host.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/rig.h"

namespace tkw::testing {
namespace {

struct ScriptHostTest : ::testing::Test {
  // The answer lines of a script.
  std::vector<std::string> run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    program::ScriptHost(rig.control, out).run(in);
    std::vector<std::string> lines;
    std::istringstream answers(out.str());
    for (std::string line; std::getline(answers, line);)
      lines.push_back(line);
    return lines;
  }
  Rig rig;
};

TEST_F(ScriptHostTest, AnswersEveryCallWithItsResultOrError) {
  const struct {
    std::string line;
    std::string answer;  // an error's message is checked apart
  } rows[] = {
      {R"({"call": "tkw_init", "args": ["1", "2"]})", R"({"call":"tkw_init","result":4})"},
      {R"({"call": "banben"})", R"({"call":"banben","result":"2.68"})"},
      {R"({"args": [], "call": "test1"})", R"({"call":"test1","result":""})"},
      {R"({"call": "test", "args": ["\u4e2d"]})", R"({"call":"test","result":null})"},
      {R"({"call": "tkw_hao_return", "args": ["99999"]})",
       R"({"call":"tkw_hao_return","error":{"code":6,"kind":"overflow"}})"},
      {R"({"call": "tkw_hao_return", "args": ["x"]})",
       R"({"call":"tkw_hao_return","error":{"code":13,"kind":"type mismatch"}})"},
      {R"({"call": "tkw_nothing"})",
       R"({"call":"tkw_nothing","error":{"code":1002,"kind":"unknown method"}})"},
      {R"({"call": "banben", "args": ["1"]})",
       R"({"call":"banben","error":{"code":1003,"kind":"wrong number of arguments"}})"},
  };
  for (const auto& row : rows) {
    const std::vector<std::string> answers = run(row.line);
    ASSERT_EQ(answers.size(), 1u) << row.line;
    nlohmann::ordered_json answer = nlohmann::ordered_json::parse(answers[0]);
    if (answer.contains("error")) {
      EXPECT_FALSE(answer["error"]["message"].get<std::string>().empty()) << row.line;
      answer["error"].erase("message");
    }
    EXPECT_EQ(answer.dump(), row.answer) << row.line;
  }
  EXPECT_EQ(rig.messages, (std::vector<std::string>{"hello!", "ok!"}));
}

TEST_F(ScriptHostTest, AMalformedLineGetsAnErrorAndTheScriptGoesOn) {
  const std::string deep(100000, '[');
  const std::vector<std::string> malformed{
      "{\"call\": ",
      "\"banben\"",
      "[]",
      R"({"call": 12})",
      R"({"call": "banben", "args": "x"})",
      R"({"call": "tkw_hao_return", "args": [1]})",
      R"({"call": "tkw_hao_return", "args": [null]})",
      R"({"call": "banben", "extra": 1})",
      R"({"call": "banben", "do_events_ms": 1})",
      R"({"args": ["1"]})",
      R"({"do_events_ms": 1, "args": []})",
      R"({})",
      R"({"do_events_ms": -1})",
      R"({"do_events_ms": 1.5})",
      R"({"do_events_ms": "10"})",
      R"({"do_events_ms": 2147483648})",
      R"({"do_events_ms": 18446744073709551616})",
      R"({"do_events_ms": 1e400})",
      "{\"call\": \"ban\xff\"}",
      deep,
      std::string("{\"call\"\0: 1}", 12),
  };
  std::string script;
  for (const std::string& line : malformed)
    script += line + "\n";
  script += R"({"call": "banben"})";
  const std::vector<std::string> answers = run(script);
  ASSERT_EQ(answers.size(), malformed.size() + 1);
  for (std::size_t i = 0; i < malformed.size(); ++i) {
    const std::string prefix = "{\"line\":" + std::to_string(i + 1) + R"(,"error":{"code":5,)";
    EXPECT_EQ(answers[i].substr(0, prefix.size()), prefix) << malformed[i].substr(0, 40);
  }
  EXPECT_EQ(answers.back(), R"({"call":"banben","result":"2.68"})");
}

TEST_F(ScriptHostTest, BlankLinesAndEventPausesAnswerNothing) {
  rig.open_ports();
  link::TerminalLink& form = rig.control.form1();
  form.Timer3.set_enabled(true);
  EXPECT_TRUE(run("\n  \r\n{\"do_events_ms\": 2500}\n\t\n{\"do_events_ms\": 0}").empty());
  EXPECT_EQ(rig.now_ms(), 2500);
  EXPECT_EQ(form.reply().elapsed_seconds, 2) << "the seconds tick ran while events were processed";
}

TEST_F(ScriptHostTest, AFailedCallStopsWhereItFailed) {
  rig.open_ports();
  const std::vector<std::string> answers =
      run(R"({"call": "tkw_hao_kuaile12", "args": ["0", "later"]})"
          "\n"
          R"({"call": "tkw_hao_caizhong_caidan", "args": ["0"]})");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].substr(0, 49), R"({"call":"tkw_hao_kuaile12","error":{"code":13,"ki)");
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"Esc", "*"}));
}

TEST(PortOption, PortNumberEqualsPath) {
  const struct {
    std::string_view text;
    std::optional<std::int16_t> port;
    std::string path;
  } rows[] = {
      {"1=/dev/pts/3", 1, "/dev/pts/3"}, {"32767=a=b", 32767, "a=b"},
      {"0=/dev/x", std::nullopt, ""},    {"32768=/dev/x", std::nullopt, ""},
      {"-1=/dev/x", std::nullopt, ""},   {"x=/dev/x", std::nullopt, ""},
      {" 1=/dev/x", std::nullopt, ""},   {"1=", std::nullopt, ""},
      {"=/dev/x", std::nullopt, ""},     {"1", std::nullopt, ""},
  };
  for (const auto& row : rows) {
    const std::optional<program::PortPath> parsed = program::parse_port_option(row.text);
    ASSERT_EQ(parsed.has_value(), row.port.has_value()) << row.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->port, *row.port);
    EXPECT_EQ(parsed->path, row.path);
  }
}

}  // namespace
}  // namespace tkw::testing
