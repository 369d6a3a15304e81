/*
 * Tests ScriptHost, which reads a script of JSON lines from a stream and runs each line either as
 * a call on the rig's control or as a pause that processes events. It writes one JSON answer per
 * call or bad line, carrying the line number and either the call's name and result or an error
 * with a code, kind and message. Blank lines and pauses answer nothing. The host also reports
 * whether every line was well formed, whether every answer was written and why reading stopped. A
 * line over the cap is skipped without ending the script.
 */
#include "program/script_host.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/error.h"
#include "support/rig.h"
#include "support/text_lines.h"

namespace tkw::testing {
namespace {

// 8 MiB, or 8388608 bytes, the figure the over-cap message quotes.
constexpr std::size_t cap = 8 * 1024 * 1024;  // the longest line the script host takes

struct ScriptHostTest : ::testing::Test {
  // The answer lines of a script.
  std::vector<std::string> run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    // A fresh host each time, so each script numbers its lines from 1.
    program::ScriptHost(rig.control, out).run(in);
    return lines_of(out.str());
  }
  Rig rig;
};

TEST_F(ScriptHostTest, AnswersEveryCallWithItsResultOrError) {
  // Errors pair a numeric code with a kind: 6 overflow, 13 type mismatch, 1002 unknown method,
  // 1003 wrong number of arguments. A call written without args runs as one with no arguments.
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
    // ordered_json keeps member order, so the dump below also checks that call comes before result
    // or error.
    nlohmann::ordered_json answer = nlohmann::ordered_json::parse(answers[0]);
    EXPECT_EQ(answer["line"], 1) << row.line;
    // Each row runs alone, so its line is 1 and is removed before the comparison.
    answer.erase("line");
    if (answer.contains("error")) {
      // The message must be present and non-empty; its wording is checked in a test of its own.
      EXPECT_FALSE(answer["error"]["message"].get<std::string>().empty()) << row.line;
      answer["error"].erase("message");
    }
    EXPECT_EQ(answer.dump(), row.answer) << row.line;
  }
  // The message boxes shown by the rows, in order.
  EXPECT_EQ(rig.messages, (std::vector<std::string>{"hello!", "ok!"}));
}

TEST_F(ScriptHostTest, AMalformedLineGetsAnErrorAndTheScriptGoesOn) {
  // 100000 opening brackets: nesting this deep must be answered with an error like every other
  // line here.
  const std::string deep(100000, '[');
  // Each entry is broken in one way: incomplete or non-object JSON, a wrong type for call, args or
  // an argument, an unknown or duplicated member, call mixed with do_events_ms, no call, a bad
  // pause length, invalid UTF-8, deep nesting, or a raw NUL. The explicit lengths keep NUL bytes
  // that a plain C string would cut off.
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
      std::string("{\"call\": \"banben\"}\0 trailing", 27),
      std::string("{\"call\": \"ban\0ben\"}", 20),
      R"({"call": "banben", "call": "banben"})",
      R"({"args": [], "call": "banben", "args": []})",
      R"({"call": "tkw_hao_return", "args": [["0"]]})",
      R"({"call": {"name": "banben"}})",
  };
  std::string script;
  for (const std::string& line : malformed)
    script += line + "\n";
  // A valid last line, with no newline, shows the script still runs after all of them.
  script += R"({"call": "banben"})";
  const std::vector<std::string> answers = run(script);
  // One answer per line: no bad line is swallowed or merged with the next.
  ASSERT_EQ(answers.size(), malformed.size() + 1);
  for (std::size_t i = 0; i < malformed.size(); ++i) {
    // Each bad line is answered with its 1-based number and code 5 first.
    const std::string prefix = "{\"line\":" + std::to_string(i + 1) + R"(,"error":{"code":5,)";
    EXPECT_EQ(answers[i].substr(0, prefix.size()), prefix) << malformed[i].substr(0, 40);
  }
  EXPECT_EQ(answers.back(), R"({"line":)" + std::to_string(malformed.size() + 1) +
                                R"(,"call":"banben","result":"2.68"})");
}

TEST_F(ScriptHostTest, MessagesQuoteAShortValidPrefixOfWhatTheyMet) {
  const std::string long_name(100000, 'x');
  const struct {
    std::string line;
    std::string message;
  } rows[] = {
      {R"({"call": "banben\u0000"})", R"(no method "banben\u0000")"},
      {R"({"call": "tkw_hao_return", "args": ["1\u0000"]})", R"("1\u0000" is not a number)"},
      {R"({"call": ")" + long_name + R"("})", "no method \"" + std::string(40, 'x') + "\u2026\""},
      {R"({"bet\u00e9\u0007": 1})", "unknown member \"bet\u00e9\\u0007\""},
  };
  for (const auto& row : rows) {
    const std::vector<std::string> answers = run(row.line);
    ASSERT_EQ(answers.size(), 1u);
    const nlohmann::json answer = nlohmann::json::parse(answers[0]);
    EXPECT_EQ(answer["error"]["message"], row.message) << row.line.substr(0, 60);
    EXPECT_LT(answers[0].size(), 300u) << "no answer echoes a long text whole";
  }
}

TEST_F(ScriptHostTest, ALineOverTheCapIsSkippedAndTheScriptGoesOn) {
  std::istringstream in(R"({"call": "test1", "args": [")" + std::string(cap, '1') +
                        "\"]}\n{\"call\": \"banben\"}\n" + std::string(cap + 1, ' '));
  std::ostringstream out;
  program::ScriptHost host(rig.control, out);
  host.run(in);
  const std::vector<std::string> answers = lines_of(out.str());
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], R"({"line":1,"error":{"code":5,"kind":"invalid procedure call","message":)"
                        R"("the line is longer than 8388608 bytes"}})");
  EXPECT_EQ(answers[1], R"({"line":2,"call":"banben","result":"2.68"})");
  EXPECT_EQ(answers[2].substr(0, 19), R"({"line":3,"error":{)")
      << "a last line without its newline";
  EXPECT_TRUE(rig.messages.empty()) << "the long line called nothing";
  // A skipped line counts as not well formed, yet it was answered, so every answer was written.
  EXPECT_FALSE(host.all_well_formed());
  EXPECT_TRUE(host.all_answered());
}

TEST_F(ScriptHostTest, ALineJustUnderTheCapIsRun) {
  // The line is a 17-byte head, cap - 40 spaces and a closing brace, cap - 22 bytes in all, which
  // is under the cap; it has no trailing newline.
  const std::string padding(cap - 40, ' ');
  std::istringstream in(R"({"call": "banben")" + padding + "}");
  std::ostringstream out;
  program::ScriptHost host(rig.control, out);
  host.run(in);
  EXPECT_EQ(out.str(), "{\"line\":1,\"call\":\"banben\",\"result\":\"2.68\"}\n");
  EXPECT_TRUE(host.all_well_formed());
}

TEST_F(ScriptHostTest, AfterAnAnswerThatCannotBeWrittenNoLineRuns) {
  std::istringstream in("{\"call\": \"test1\"}\n{\"call\": \"test1\"}\n{\"call\": \"test1\"}");
  std::ostringstream out;
  // badbit makes the first answer fail to be written.
  out.setstate(std::ios::badbit);
  program::ScriptHost host(rig.control, out);
  host.run(in);
  // The first call ran and showed its message, but once its answer could not be written no further
  // line ran; reading itself never failed.
  EXPECT_FALSE(host.all_answered());
  EXPECT_TRUE(host.all_well_formed());
  EXPECT_EQ(rig.messages, std::vector<std::string>{"hello!"}) << "only the first line ran";
  EXPECT_EQ(host.read_failure(), std::nullopt);
}

// Serves its text, then fails as a read of a device that went away does.
class FailingScript : public std::streambuf {
 public:
  explicit FailingScript(std::string text) : text_(std::move(text)) {
    // The whole text is the get area from the start, so underflow is reached only after every byte
    // has been served.
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Throws where a streambuf would report end of file, with the message a failed device read
  // gives.
  int_type underflow() override { throw Error(ErrorKind::file_io, "Input/output error"); }

 private:
  std::string text_;
};

TEST_F(ScriptHostTest, AScriptThatCannotBeReadEndsWithTheLineItBrokeOffIn) {
  const struct {
    std::string before_failure;
    std::vector<std::string> answers;
    bool well_formed;
  } rows[] = {
      {"{\"call\": \"banben\"}\n{\"call\": \"ban",
       {R"({"line":1,"call":"banben","result":"2.68"})",
        R"({"line":2,"error":{"code":5,"kind":"invalid procedure call","message":)"
        R"("cannot read the script: Input/output error"}})"},
       false},
      {"{\"call\": \"banben\"}\n", {R"({"line":1,"call":"banben","result":"2.68"})"}, true},
      {"", {}, true},
  };
  for (const auto& row : rows) {
    FailingScript script(row.before_failure);
    std::istream in(&script);
    std::ostringstream out;
    program::ScriptHost host(rig.control, out);
    host.run(in);
    EXPECT_EQ(lines_of(out.str()), row.answers) << row.before_failure;
    // The reason is kept whatever was read before it.
    EXPECT_EQ(host.read_failure(), "Input/output error");
    // Only a line cut off midway is answered with an error and counts as not well formed. A break
    // at a line's end leaves nothing unanswered.
    EXPECT_EQ(host.all_well_formed(), row.well_formed) << row.before_failure;
    EXPECT_TRUE(host.all_answered());
  }
}

TEST_F(ScriptHostTest, BlankLinesAndEventPausesAnswerNothing) {
  rig.open_ports();
  link::TerminalLink& form = rig.control.form1();
  // Timer3 is enabled so the seconds tick runs during the pause; 2.5 s gives two whole seconds.
  form.Timer3.set_enabled(true);
  // Blank lines, whitespace-only lines, CRLF lines and both pauses produce no answer; a pause of 0
  // is accepted.
  EXPECT_TRUE(run("\n  \r\n{\"do_events_ms\": 2500}\n\t\n{\"do_events_ms\": 0}").empty());
  // The 2500 ms pause advances the rig's clock by exactly that much.
  EXPECT_EQ(rig.now_ms(), 2500);
  EXPECT_EQ(form.reply().elapsed_seconds, 2) << "the seconds tick ran while events were processed";
}

TEST_F(ScriptHostTest, AFailedCallStopsWhereItFailed) {
  rig.open_ports();
  // The first call's second argument is not a number and fails with type mismatch, while the next
  // line still runs and is answered.
  const std::vector<std::string> answers =
      run(R"({"call": "tkw_hao_kuaile12", "args": ["0", "later"]})"
          "\n"
          R"({"call": "tkw_hao_caizhong_caidan", "args": ["0"]})");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].substr(0, 58),
            R"({"line":1,"call":"tkw_hao_kuaile12","error":{"code":13,"ki)");
  // Only Esc and * reach the keypad over both calls.
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"Esc", "*"}));
}

// parse_port_option reads port=path, splitting at the first =, so a path may hold more. The port
// must be 1 to 32767 in plain digits, with no sign or space. An empty port or path, or no = at
// all, gives nullopt.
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
    // Rejected rows have nothing more to compare.
    if (!parsed) continue;
    EXPECT_EQ(parsed->port, *row.port);
    EXPECT_EQ(parsed->path, row.path);
  }
}

}  // namespace
}  // namespace tkw::testing
