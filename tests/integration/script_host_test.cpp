// The built script host end to end: a child process on the real clock, its ports the slaves of
// pseudo-terminal pairs whose masters play the keypad and the slip reader.
#include "support/script_host.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/text_lines.h"

namespace tkw::testing {
namespace {

// Keeps only the code and kind of an answer's error, so tests can compare errors without their
// message text.
Json error_of(const Json& answer) {
  return Json{{"code", answer["error"]["code"]}, {"kind", answer["error"]["kind"]}};
}

// One session over the harness's pseudo-terminals. The third line sent lacks its closing brace, so
// it is answered with an error that carries its line number and makes the exit status 1. The calls
// before and after it still run, and the keys they sent reach the keypad side in order.
TEST(ScriptHostEndToEnd, ASessionOverPseudoTerminals) {
  ScriptHostRun host(TKW_SCRIPT_HOST);
  // Ports 1 and 2 are the pseudo-terminal slaves the harness hands over, and 4 is what both
  // opening returns. Later tests get 2 when only the reader on port 2 opens.
  EXPECT_EQ(host.call("tkw_init", {"1", "2"}), (Json{{"call", "tkw_init"}, {"result", 4}}));
  EXPECT_EQ(host.call("banben", {}), (Json{{"call", "banben"}, {"result", "2.68"}}));
  host.send(R"({"call": "tkw_hao_return", "args": ["0"])");
  const Json malformed = host.answer();
  EXPECT_EQ(malformed["line"], 3);
  EXPECT_EQ(error_of(malformed), (Json{{"code", 5}, {"kind", "invalid procedure call"}}));
  // A blank line draws no answer: no answer is read for it, and the next call's answer is read
  // straight after.
  host.send("");
  EXPECT_EQ(host.call("tkw_hao_caizhong", {"12ab", "0"})["result"], 1);
  EXPECT_EQ(error_of(host.call("tkw_hao_kuaile12", {"0", "x"})),
            (Json{{"code", 13}, {"kind", "type mismatch"}}));
  EXPECT_EQ(host.call("tkw_hao_caizhong_caidan", {"0"})["result"], 1);
  EXPECT_EQ(host.keys_until("*"), (std::vector<std::string>{"1", "2", "a", "b", "Esc", "*"}))
      << "the failed call stopped after its first key";
  // Nothing in this session sends anything to the slip reader.
  EXPECT_TRUE(host.packets().empty());
  EXPECT_EQ(host.finish(), 1) << "line 3 was malformed";
  EXPECT_EQ(host.errors(), "");
}

// The environment points ports 1, 2 and 3 at paths that do not exist. A 4 for ports 1 and 2 can
// therefore only come from the port options the harness passes, which win over the variables.
TEST(ScriptHostEndToEnd, PortOptionsComeAheadOfTheEnvironment) {
  ScriptHostRun host(TKW_SCRIPT_HOST,
                     {.env = {"TKW_PORT_1=/nonexistent/keypad", "TKW_PORT_2=/nonexistent/reader",
                              "TKW_PORT_3=/nonexistent/other"}});
  EXPECT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
  EXPECT_EQ(host.call("tkw_init", {"3", "2"})["result"], 2)
      << "port 3 has no --port: the environment names it";
  EXPECT_EQ(host.finish(), 0);
}

// The keypad side still receives the confirmation digits and Enter. The trace replaces each
// confirmation key with a marker instead of its frame.
TEST(ScriptHostEndToEnd, TheTraceShowsBothLinesButNoConfirmationKey) {
  ScriptHostRun host(TKW_SCRIPT_HOST, {.args = {"--trace"}});
  host.call("tkw_init", {"1", "2"});
  EXPECT_EQ(host.call("tkw_hao_p3",
                      {"01", "1", "1", "03", "1|0|9", "600", "86", "0", "0", "0", "500"})["result"],
            1);
  EXPECT_EQ(host.call("tkw_hao_caizhong_caidan", {"0"})["result"], 1);
  const std::vector<std::string> keys = host.keys_until("*");
  // Guards the iterator arithmetic below: taking the last four needs at least four keys.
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

// With --simulate no device is opened, so the harness makes no pseudo-terminals. The script is the
// example from the source tree.
TEST(ScriptHostEndToEnd, TheSimulatedTerminalRunsTheExample) {
  ScriptHostRun host(
      TKW_SCRIPT_HOST,
      {.args = {"--simulate", TKW_SOURCE_DIR "/examples/p3_session.jsonl"}, .ports = false});
  EXPECT_EQ(host.finish(), 0);
  const std::vector<Json> answers = host.answers();
  ASSERT_GE(answers.size(), 2u);
  // answers() keeps the "line" member the host adds; the call() results above are compared without
  // it.
  EXPECT_EQ(answers[0], (Json{{"line", 1}, {"call", "tkw_init"}, {"result", 4}}));
  EXPECT_EQ(answers[1], (Json{{"line", 2}, {"call", "banben"}, {"result", "2.68"}}));
  for (const Json& answer : answers) {
    EXPECT_TRUE(answer.contains("result")) << answer;
  }
  // Without --trace the host writes a view to standard error: key names for the keypad and a line
  // for the slip reader.
  EXPECT_NE(host.errors().find("keypad  Esc"), std::string::npos) << host.errors();
  EXPECT_NE(host.errors().find("reader  done"), std::string::npos) << host.errors();
}

// Each of these command lines is refused before any script line runs. The cases are a port number
// of 0, a port without =PATH, a port given twice, --simulate with --port, a script that does not
// exist and an unknown option. A script that exists but cannot be read ends with 1 instead (see
// AScriptThatIsAFolderCannotBeRead).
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
    // args[0] only labels the failure; every command line in the table has at least one element.
    EXPECT_EQ(host.finish(), 2) << args[0];
    EXPECT_TRUE(host.errors().starts_with("tkwocx: ")) << host.errors();
    EXPECT_TRUE(host.answers().empty());
  }
}

// The temporary ofstream is flushed and closed at the end of its statement, so the file is
// complete before any host opens it. Binary mode writes the newlines as given. Reusing a name
// overwrites the earlier file.
std::string write_script(const std::string& name, const std::string& lines) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << lines;
  return path;
}

TEST(ScriptHostEndToEnd, TheDocumentedCommandLineWithAScriptFile) {
  const std::string script =
      write_script("documented.jsonl",
                   "{\"call\": \"tkw_init\", \"args\": [\"1\", \"2\"]}\n"
                   "{\"call\": \"tkw_hao_caizhong\", \"args\": [\"7\", \"0\"]}\n");
  ScriptHostRun host(TKW_SCRIPT_HOST, {.args = {script}});
  // "7" as the first argument of tkw_hao_caizhong keys that one digit, and nothing else reaches
  // the keypad.
  EXPECT_EQ(host.keys_until("7"), std::vector<std::string>{"7"});
  EXPECT_EQ(host.finish(), 0) << host.errors();
  EXPECT_EQ(host.answers(),
            (std::vector<Json>{{{"line", 1}, {"call", "tkw_init"}, {"result", 4}},
                               {{"line", 2}, {"call", "tkw_hao_caizhong"}, {"result", 1}}}));
}

// Unlike the parse error, a blank line and a call name the host does not know leave the status at
// 0. "-" reads the script from standard input like no argument. --port without a value, or two
// scripts, is a command-line error and exits with 2.
TEST(ScriptHostEndToEnd, ExitStatuses) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out_start;
  } rows[] = {
      {{},
       "{\"call\": \"banben\"}\n\n{\"call\": \"nothing\"}\n",
       0,
       R"({"line":1,"call":"banben","result":"2.68"})"},
      {{"-"}, "{\"call\": \"banben\"}\n", 0, R"({"line":1,"call":"banben","result":"2.68"})"},
      {{},
       "{\"call\": \"banben\"}\n{\"call\":\n{\"call\": \"banben\"}\n",
       1,
       R"({"line":1,"call":"banben","result":"2.68"})"},
      {{"--version"}, "", 0, "tkwocx 0.1.0\n"},
      {{"--help"}, "", 0, "Calls the terminal-entry control"},
      {{"--port"}, "", 2, ""},
      {{"a.jsonl", "b.jsonl"}, "", 2, ""},
  };
  for (const auto& row : rows) {
    // send_raw writes the input exactly as given, with no newline added.
    ScriptHostRun host(TKW_SCRIPT_HOST, {.args = row.args, .ports = false});
    host.send_raw(row.input);
    EXPECT_EQ(host.finish(), row.status) << row.input << host.errors();
    // substr from 0 never throws; on shorter output it returns all of it, and the comparison fails
    // instead.
    EXPECT_EQ(host.output().substr(0, row.out_start.size()), row.out_start) << host.output();
    if (row.status == 2) {
      EXPECT_TRUE(host.errors().starts_with("tkwocx: ")) << host.errors();
    }
  }
}

TEST(ScriptHostEndToEnd, TheHelpEndsWithTheExitStatusesAndTheReference) {
  ScriptHostRun host(TKW_SCRIPT_HOST, {.args = {"--help"}, .ports = false});
  EXPECT_EQ(host.finish(), 0);
  const std::string& help = host.output();
  // Only a fixed part of the help is checked: the sentence that starts the exit statuses and its
  // closing reference.
  EXPECT_NE(help.find("Exit status: 0 when every line was well-formed and answered; 1 when"),
            std::string::npos)
      << help;
  EXPECT_TRUE(
      help.ends_with("docs/methods.md in the source tree and in "
                     "share/doc/tkwocx/methods.md under the install prefix.\n"))
      << help;
}

// tkwocx --help >&-, >/dev/full or | a reader gone: the text went nowhere, and the exit status and
// one line on standard error say so.
TEST(ScriptHostEndToEnd, HelpAndVersionThatCannotBeWrittenFail) {
  // Each row runs --help and --version once. A row whose expected errors are empty is the plain
  // pipe, where both texts get through.
  const struct {
    std::string where;
    ScriptHostOptions options;
    std::string help_errors;
    std::string version_errors;
  } rows[] = {
      {"closed",
       {.closed = {1}},
       "tkwocx: standard output is closed; the help was not written\n",
       "tkwocx: standard output is closed; the version was not written\n"},
      {"/dev/full",
       {.output_file = "/dev/full"},
       "tkwocx: the help was not written to standard output: No space left on device\n",
       "tkwocx: the version was not written to standard output: No space left on device\n"},
      {"a pipe whose reader is gone",
       {.close_answers = true},
       "tkwocx: the help was not written to standard output: Broken pipe\n",
       "tkwocx: the version was not written to standard output: Broken pipe\n"},
      {"a pipe", {}, "", ""},
  };
  for (const auto& row : rows) {
    const struct {
      std::string option;
      std::string errors;
      std::string out_start;
    } options[] = {{"--help", row.help_errors, "Calls the terminal-entry control"},
                   {"--version", row.version_errors, "tkwocx 0.1.0\n"}};
    for (const auto& option : options) {
      // A copy of the row's options, so the shared table keeps its values across the two runs.
      ScriptHostOptions run = row.options;
      run.args = {option.option};
      run.ports = false;
      ScriptHostRun host(TKW_SCRIPT_HOST, run);
      // Only the plain-pipe row writes. Every other row expects status 1 and its single line on
      // standard error.
      const bool written = option.errors.empty();
      EXPECT_EQ(host.finish(), written ? 0 : 1) << option.option << " to " << row.where;
      EXPECT_EQ(host.errors(), option.errors) << option.option << " to " << row.where;
      if (written) {
        EXPECT_TRUE(host.output().starts_with(option.out_start)) << host.output();
      }
    }
  }
}

// The first line is 9 × 1024 × 1024 = 9437184 ones inside its quotes, more than the 8388608-byte
// (8 MiB) cap. It is answered with an error under its line number. The line after it is read as a
// new line and answered normally, and the earlier error makes the status 1.
TEST(ScriptHostEndToEnd, ALineOverTheCapIsAnsweredAndTheSessionGoesOn) {
  ScriptHostRun host(TKW_SCRIPT_HOST, {.ports = false});
  host.send(R"({"call": "banben", "args": [")" + std::string(9 * 1024 * 1024, '1') + "\"]}");
  host.send(R"({"call": "banben"})");
  EXPECT_EQ(host.finish(), 1);
  const std::vector<Json> answers = host.answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["line"], 1);
  EXPECT_EQ(answers[0]["error"]["message"], "the line is longer than 8388608 bytes");
  EXPECT_EQ(answers[1], (Json{{"line", 2}, {"call", "banben"}, {"result", "2.68"}}));
}

TEST(ScriptHostEndToEnd, AClosedStandardErrorEndsNothing) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--simulate"},
                                               std::vector<std::string>{"--simulate", "--trace"}}) {
    std::vector<std::string> all = args;
    all.push_back(TKW_SOURCE_DIR "/examples/p3_session.jsonl");
    ScriptHostRun host(TKW_SCRIPT_HOST, {.args = all, .ports = false, .close_errors = true});
    EXPECT_EQ(host.finish(), 1) << "the view was lost, and the status says so";
    const std::vector<Json> answers = host.answers();
    ASSERT_FALSE(answers.empty());
    for (const Json& answer : answers)
      EXPECT_TRUE(answer.contains("result")) << answer;
    EXPECT_EQ(answers.back()["line"], 10) << "every line of the example ran";
  }
}

// With --trace, the keys show only in the trace, each once, and the trace lines come in time
// order.
TEST(ScriptHostEndToEnd, SimulatedAndTracedEachKeyShowsOnceInTimeOrder) {
  ScriptHostRun host(TKW_SCRIPT_HOST, {.args = {"--simulate", "--trace",
                                                TKW_SOURCE_DIR "/examples/p3_session.jsonl"},
                                       .ports = false});
  EXPECT_EQ(host.finish(), 0);
  double last = 0;
  int escapes = 0;
  for (const std::string& line : lines_of(host.errors())) {
    // Every line of standard error is read as a time in its first eight characters. std::stod
    // throws on any other line, which fails the test.
    const double at = std::stod(line.substr(0, 8));
    EXPECT_GE(at, last) << line;
    last = at;
    // Counts whole Esc frames, so a view or trace that showed a key twice, or dropped one, changes
    // the count of 5.
    if (line.find("keypad >  0E 2B 0E  Esc") != std::string::npos) ++escapes;
    EXPECT_EQ(line.find("keypad  "), std::string::npos) << "the view left the keys to the trace";
  }
  EXPECT_EQ(escapes, 5) << "tkw_hao_return twice, tkw_hao_kuaile12 three times" << host.errors();
}

// Port 3 has no port option, so the environment's missing path is tried. Only the reader opens,
// hence 2, and the trace gives the device that opened and the reason the other did not.
TEST(ScriptHostEndToEnd, TheTraceShowsEachPortsDeviceOrWhyItDidNotOpen) {
  ScriptHostRun host(TKW_SCRIPT_HOST,
                     {.args = {"--trace"}, .env = {"TKW_PORT_3=/nonexistent/keypad"}});
  EXPECT_EQ(host.call("tkw_init", {"3", "2"})["result"], 2);
  EXPECT_EQ(host.finish(), 0);
  EXPECT_NE(host.errors().find("reader =  port 2 opened: " + host.reader_path()), std::string::npos)
      << host.errors();
  EXPECT_NE(
      host.errors().find(
          R"(keypad =  port 3 did not open: cannot open "/nonexistent/keypad": No such file)"),
      std::string::npos)
      << host.errors();
}

// With no --port and no variable, port N falls back to /dev/ttyS(N-1), so 200 becomes ttyS199.
// Each port is announced only once, even though tkw_init runs twice. The reader's port 201 comes
// first.
TEST(ScriptHostEndToEnd, AFallbackToTheMachinesSerialPortIsAnnounced) {
  ScriptHostRun host(TKW_SCRIPT_HOST, {.ports = false});
  EXPECT_EQ(host.call("tkw_init", {"200", "201"})["result"], 1);
  EXPECT_EQ(host.call("tkw_init", {"200", "201"})["result"], 1);
  EXPECT_EQ(host.finish(), 0);
  EXPECT_EQ(host.errors(),
            "tkwocx: port 201 is /dev/ttyS200 (no --port 201=PATH and no $TKW_PORT_201)\n"
            "tkwocx: port 200 is /dev/ttyS199 (no --port 200=PATH and no $TKW_PORT_200)\n");
}

// A directory given as the script is accepted on the command line, but reading it fails. This ends
// with 1, not 2, and no line is answered.
TEST(ScriptHostEndToEnd, AScriptThatIsAFolderCannotBeRead) {
  ScriptHostRun host(TKW_SCRIPT_HOST, {.args = {::testing::TempDir()}, .ports = false});
  EXPECT_EQ(host.finish(), 1);
  EXPECT_EQ(host.errors(), "tkwocx: cannot read the script: Is a directory\n");
  EXPECT_TRUE(host.answers().empty());
}

// The script comes from a terminal. The second line is left unfinished so that the host is inside
// a read when the terminal hangs up.
TEST(ScriptHostEndToEnd, AScriptTerminalThatHangsUpEndsTheSession) {
  ScriptHostRun host(TKW_SCRIPT_HOST, {.ports = false, .input = ScriptInput::pty});
  host.send_raw("{\"call\": \"banben\"}\n{\"call\": \"ban");
  EXPECT_EQ(host.answer(), (Json{{"line", 1}, {"call", "banben"}, {"result", "2.68"}}));
  host.wait_until_asleep();  // in its read: the hang-up fails it (a read begun later meets an end)
  host.hang_up_input();
  EXPECT_EQ(host.finish(), 1);
  EXPECT_EQ(host.answers(),
            (std::vector<Json>{{{"line", 2},
                                {"error",
                                 {{"code", 5},
                                  {"kind", "invalid procedure call"},
                                  {"message", "cannot read the script: Input/output error"}}}}}));
  EXPECT_EQ(host.errors(), "tkwocx: cannot read the script: Input/output error\n");
}

// A co-process's parent may hand over its end of a pipe non-blocking: an empty pipe is then no end.
TEST(ScriptHostEndToEnd, ANonBlockingScriptPipeIsWaitedOn) {
  // The host gets standard input as a non-blocking pipe. If it took an empty read as the end, the
  // session would stop before the second call.
  ScriptHostRun host(TKW_SCRIPT_HOST, {.ports = false, .input = ScriptInput::nonblocking_pipe});
  for (int line = 1; line <= 2; ++line) {
    // Waiting until the host sleeps makes sure it met the pipe empty before the line arrives.
    host.wait_until_asleep();  // so that it meets the pipe empty
    EXPECT_EQ(host.call("banben", {}), (Json{{"call", "banben"}, {"result", "2.68"}}));
  }
  EXPECT_EQ(host.finish(), 0);
  EXPECT_EQ(host.errors(), "");
}

// Started without standard descriptors, the ports must not take their numbers: the keypad would
// get the answers between its frames, and the slip reader the trace. Without standard output no
// line runs at all.
TEST(ScriptHostEndToEnd, StandardDescriptorsClosedAtStartReachNoDevice) {
  // Each run closes some of descriptors 0 to 2 before the host starts. The script comes from a
  // file, so standard input is not needed.
  const std::string script =
      write_script("closed_descriptors.jsonl",
                   "{\"call\": \"tkw_init\", \"args\": [\"1\", \"2\"]}\n"
                   "{\"call\": \"tkw_hao_caizhong\", \"args\": [\"7\", \"0\"]}\n");
  const struct {
    std::vector<int> closed;
    int status;
  } rows[] = {{{0, 2}, 0}, {{1, 2}, 1}, {{0, 1, 2}, 1}};
  for (const auto& row : rows) {
    ScriptHostRun host(TKW_SCRIPT_HOST, {.args = {"--trace", script}, .closed = row.closed});
    // Keys are checked only in the run whose lines ran; in the others the keypad gets nothing.
    if (row.status == 0) {
      EXPECT_EQ(host.keys_until("7"), std::vector<std::string>{"7"}) << row.closed[0];
    }
    EXPECT_EQ(host.finish(), row.status) << row.closed[0];
    // With --trace on, nothing may reach the slip reader in any run, so the trace never lands on a
    // port.
    EXPECT_TRUE(host.reader_bytes().empty())
        << std::string(host.reader_bytes().begin(), host.reader_bytes().end());
  }
}

// tkwocx --simulate examples/p3_session.jsonl | head -1, or >&-: nothing is keyed that nobody
// hears of. The view would show the first key.
TEST(ScriptHostEndToEnd, NoLineRunsAfterAnAnswerCannotBeWritten) {
  // The first row closes the answers' pipe from the harness side. The second starts the host with
  // standard output closed, so even the first line is not run.
  const struct {
    bool close_answers;
    std::vector<int> closed;
    std::string errors;
  } rows[] = {
      {true, {}, "tkwocx: an answer could not be written; no further line was run\n"},
      {false, {1}, "tkwocx: standard output is closed; no line was run\n"},
  };
  for (const auto& row : rows) {
    ScriptHostRun host(TKW_SCRIPT_HOST,
                       {.args = {"--simulate", TKW_SOURCE_DIR "/examples/p3_session.jsonl"},
                        .ports = false,
                        .close_answers = row.close_answers,
                        .closed = row.closed});
    EXPECT_EQ(host.finish(), 1);
    EXPECT_EQ(host.errors(), row.errors);
  }
}

// An event-loop host hands its pipes over non-blocking and may read them late: a full pipe is
// waited on, for the answers as for the views, and no answer or view line is lost.
TEST(ScriptHostEndToEnd, FullNonBlockingPipesAreWaitedOn) {
  // The host gets standard output and standard error as non-blocking pipes, and the harness reads
  // them only after the host stalls.
  const struct {
    std::vector<std::string> args;
    std::string line;
    std::size_t lines;
    Json answer;                     // without its "line"
    std::vector<std::string> views;  // how the lines of standard error that each line adds end
  } rows[] = {
      // 3000 answers of 43 or 44 bytes: twice what a pipe holds
      {{}, R"({"call": "banben"})", 3000, {{"call", "banben"}, {"result", "2.68"}}, {}},
      // 1000 answers fit in the pipe; 2000 view lines of 59 bytes do not
      {{"--simulate", "--trace"},
       R"({"call": "tkw_init", "args": ["1", "2"]})",
       1000,
       {{"call", "tkw_init"}, {"result", 4}},
       {"  reader =  port 2 opened: the simulated terminal",
        "  keypad =  port 1 opened: the simulated terminal"}},
  };
  for (const auto& row : rows) {
    std::string script;
    for (std::size_t i = 0; i < row.lines; ++i)
      script += row.line + "\n";
    std::vector<std::string> args = row.args;
    args.push_back(write_script("read_late.jsonl", script));
    ScriptHostRun host(TKW_SCRIPT_HOST,
                       {.args = args, .ports = false, .nonblocking_outputs = true});
    // By the time the host sleeps without reading, output has backed up in a full pipe, or the
    // script is done.
    host.wait_until_asleep_reading_nothing();  // on a full pipe, or at its end
    EXPECT_EQ(host.finish(), 0) << row.line;
    const std::vector<Json> answers = host.answers();
    ASSERT_EQ(answers.size(), row.lines) << row.line;
    std::size_t wrong_answers = 0;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      Json expected = row.answer;
      // Line numbers count from 1, so the i-th answer must carry line i + 1.
      expected["line"] = i + 1;
      if (answers[i] != expected) ++wrong_answers;
    }
    EXPECT_EQ(wrong_answers, 0u) << row.line;
    const std::vector<std::string> views = lines_of(host.errors());
    // The second row expects 1000 × 2 = 2000 view lines. The first expects none, so the loop below
    // never reaches its modulo by zero.
    ASSERT_EQ(views.size(), row.lines * row.views.size()) << row.line;
    std::size_t wrong_views = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
      if (!views[i].ends_with(row.views[i % row.views.size()])) ++wrong_views;
    }
    EXPECT_EQ(wrong_views, 0u) << row.line;
  }
}

// The keypad line fails before, inside and right after the confirmation keys: whatever went out,
// no confirmation key shows in the trace, and every bet key does.
TEST(ScriptHostEndToEnd, AKeypadFailureDuringTheConfirmationShowsNoConfirmationKey) {
  // Pick 3, direct play: 1 2 3, Enter, then the confirmation keys 4 5 6 7 and Enter.
  const std::vector<std::string> bet{"01",   "1",  "1", "1", "1|2|3", "600",
                                     "4567", "40", "0", "0", "500"};
  // The bet sends 1, 2, 3 and Enter (4 keys), then 4, 5, 6, 7 and Enter (5 more). Hanging up after
  // 4 to 9 keys covers the line failing just before, during and just after the confirmation.
  for (std::size_t keys_before_hang_up = 4; keys_before_hang_up <= 9; ++keys_before_hang_up) {
    ScriptHostRun host(TKW_SCRIPT_HOST, {.args = {"--trace"}});
    // Called with the keys the keypad side has seen so far; the harness hangs up the keypad once
    // it returns true.
    host.hang_up_keypad_when = [&](const std::vector<std::string>& keys) {
      return keys.size() == keys_before_hang_up;
    };
    EXPECT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
    // The result is not checked, because the hang-up can fail the call at any of these points.
    // Whatever the call does, the session still ends with 0.
    host.call("tkw_hao_p3", bet);
    EXPECT_EQ(host.finish(), 0);
    const std::string& trace = host.errors();
    for (const char* bet_key : {"32 2B 32  1", "33 2B 33  2", "34 2B 34  3"})
      EXPECT_NE(trace.find(bet_key), std::string::npos) << trace;
    // Each confirmation frame is looked for by its start and by its end separately, so no part of
    // one may show.
    for (const char* confirmation :
         {"35 2B", "36 2B", "37 2B", "38 2B", " 35", " 36", " 37", " 38"})
      EXPECT_EQ(trace.find(confirmation), std::string::npos) << keys_before_hang_up << trace;
  }
}

}  // namespace
}  // namespace tkw::testing
