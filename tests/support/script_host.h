// The built script host (tkwocx) as a child process on two pseudo-terminal pairs, for end-to-end
// tests of host methods:
//
//   ScriptHostRun host(TKW_SCRIPT_HOST);  // tkwocx --port 1=<pty> --port 2=<pty>
//   EXPECT_EQ(host.call("tkw_init", {"1", "2"})["result"], 4);
//   host.call("tkw_hao_p3", {"01", "1", "1", "1", "123", "2", "", "0", "0", "0", "500"});
//   const std::vector<std::string> keys = host.keys_to_marker();  // 1, 2, 3, Enter, ...
//
// Port 1 is the keypad and port 2 the slip reader. While the test waits for an answer the helper
// serves the far sides of both: it decodes the keypad's bytes into keys, and answers each slip
// packet with the replies of `slip_reader`, by default accepted at once and done 300 ms later, or
// rejected when its checksum is wrong. A pty
// delivers bytes a little after they were written, so wait for keys with keys_until() or
// keys_to_marker() rather than reading them right after an answer. Every wait gives up after a
// minute with an exception, which fails the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"
#include "support/key_frames.h"
#include "support/pty_pair.h"

namespace tkw::testing {

using Json = nlohmann::json;

struct SlipReply {
  std::chrono::milliseconds after;  // after the packet arrived
  platform::Bytes bytes;
};

// A call's answer and the keys the call pressed.
struct KeyedCall {
  Json answer;
  std::vector<std::string> keys;
};

enum class ScriptInput {
  pipe,
  nonblocking_pipe,  // a pipe whose reading end this side made non-blocking
  pty,               // the slave of a pseudo-terminal pair, raw; hang_up_input() hangs it up
};

struct ScriptHostOptions {
  std::vector<std::string> args{};  // command-line arguments after the --port options
  std::vector<std::string> env{};   // "NAME=value" entries added to the environment
  bool ports = true;                // false: no ptys and no --port options
  bool close_errors = false;        // true: nobody reads standard error
  bool close_answers = false;       // true: nobody reads standard output, from before it starts
  // standard output opened for writing on this file instead of a pipe (output() stays empty)
  std::optional<std::string> output_file{};
  // true: standard output and error are pipes that the program writes without blocking, as an
  // event-loop host hands them over
  bool nonblocking_outputs = false;
  ScriptInput input = ScriptInput::pipe;
  std::vector<int> closed{};  // standard descriptors (0 to 2) that the program starts without
};

class ScriptHostRun {
 public:
  explicit ScriptHostRun(const std::string& program, ScriptHostOptions options = {});
  ~ScriptHostRun();
  ScriptHostRun(const ScriptHostRun&) = delete;
  ScriptHostRun& operator=(const ScriptHostRun&) = delete;

  // Writes one line (a newline is added) to the script host's standard input.
  void send(std::string_view line);
  // Writes `text` as it is.
  void send_raw(std::string_view text);
  // The next line of standard output, parsed.
  Json answer();
  // send() of {"call": method, "args": args}, then answer() without its "line", once that was
  // checked to be the number of the line sent.
  Json call(std::string_view method, const std::vector<std::string>& args);
  // The keys since the previous keys_until(), up to and including the next key named `last`.
  std::vector<std::string> keys_until(std::string_view last);
  // The keys since the previous keys_until(), up to a star that tkw_hao_caizhong_caidan presses
  // now to mark where they end (so the keys before it must hold no star); the star is left out.
  // Throws when the marker call fails.
  std::vector<std::string> keys_to_marker();
  // call(), then keys_to_marker().
  KeyedCall keyed_call(std::string_view method, const std::vector<std::string>& args);
  // Every slip packet so far.
  const std::vector<platform::Bytes>& packets() const { return packets_; }
  // Every byte the slip reader received so far, packets or not.
  const platform::Bytes& reader_bytes() const { return reader_bytes_; }

  // Hangs up standard input when it is a pseudo-terminal.
  void hang_up_input();
  // Returns once the script host sleeps, as it does while it waits for its next line, or has ended.
  void wait_until_asleep();
  // The same, reading and serving nothing meanwhile, as a host that reads late: a script host that
  // has more to write than its pipes hold sleeps once they are full.
  void wait_until_asleep_reading_nothing();
  // Closes standard input and returns the exit status once the script host has ended.
  int finish();
  // The answers not taken yet; after finish(), all the rest.
  std::vector<Json> answers();
  // Standard error so far.
  const std::string& errors() const { return errors_; }
  // Standard output not taken yet as answers.
  const std::string& output() const { return out_; }

  const std::string& keypad_path() const { return keypad_->path(); }
  const std::string& reader_path() const { return reader_->path(); }

  std::function<std::vector<SlipReply>(const platform::Bytes& packet)> slip_reader;
  // Asked after each key the keypad decodes, with all keys so far: true hangs the keypad line up
  // (its far side closes), so that the script host's next write to it fails.
  std::function<bool(const std::vector<std::string>& keys)> hang_up_keypad_when;

 private:
  struct Pending {
    std::chrono::steady_clock::time_point due;
    platform::Bytes bytes;
  };

  bool asleep_or_ended() const;
  // Serves every line until `done` holds; throws after a minute.
  void serve_until(const std::function<bool()>& done, std::string_view waiting_for);
  void serve_once(std::chrono::steady_clock::time_point give_up);
  void take_slips();

  pid_t child_ = -1;
  int exit_status_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_output_ = -1;
  std::optional<PtyPair> keypad_;  // both nothing without ports
  std::optional<PtyPair> reader_;
  std::optional<PtyPair> input_pty_;  // with ScriptInput::pty, whose master is input_
  std::string out_;
  std::string errors_;
  KeyFrameReader key_reader_;
  std::vector<std::string> keys_;
  std::size_t keys_taken_ = 0;
  std::size_t lines_sent_ = 0;
  platform::Bytes slip_bytes_;
  platform::Bytes reader_bytes_;
  std::vector<platform::Bytes> packets_;
  std::vector<Pending> replies_;
};

}  // namespace tkw::testing
