/*
 * Runs a program as a child and plays its host: it sends JSON call lines and reads JSON answers.
 * On request it also emulates both devices on pseudo-terminals, decoding keypad frames into key
 * names and answering each slip packet as the simulated reader would. Waits for answers, keys and
 * sleep go through serve_until, which pumps every output and due reply until a condition holds or
 * sixty seconds pass. As a result, keys and packets are collected while the test waits. The
 * destructor and finish() both reap the child.
 */
#include "support/script_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "program/simulated_terminal.h"
#include "slips/packet.h"
#include "support/fake_devices.h"

extern char** environ;

namespace tkw::testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds patience{60};

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::vector<SlipReply> answer_like_the_simulated_reader(const platform::Bytes& packet) {
  // A packet that decodes with a fault gets only rejected(). Any other packet gets accepted() at
  // once and completed() after program::completion_delay.
  if (slips::decode_slip_packet(packet).fault) return {{{}, rejected()}};
  return {{{}, accepted()}, {program::completion_delay, completed()}};
}

// Appends what `fd` holds; false once it has reached its end.
bool read_into(int fd, auto& into) {
  char chunk[4096];
  while (true) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
      into.insert(into.end(), chunk, chunk + got);
      continue;
    }
    // read gives 0 at end of file, so the stream is over. EAGAIN means the nonblocking descriptor
    // is only drained for now, and EINTR is treated the same. Any other error also counts as the
    // end.
    return got < 0 && (errno == EAGAIN || errno == EINTR);
  }
}

int master_of(const std::optional<PtyPair>& pty) {
  return pty ? pty->master() : -1;
}

}  // namespace

ScriptHostRun::ScriptHostRun(const std::string& program, ScriptHostOptions options)
    : slip_reader(answer_like_the_simulated_reader) {
  std::vector<std::string> args{program};
  if (options.ports) {
    // Raw from the start: no echo of the replies back to the reader before the port is set up.
    keypad_.emplace().make_raw();
    reader_.emplace().make_raw();
    // The child is given the two slave paths as its ports 1 and 2, and the test keeps the masters.
    args.insert(args.end(), {"--port", "1=" + keypad_->path(), "--port", "2=" + reader_->path()});
  }
  args.insert(args.end(), options.args.begin(), options.args.end());

  std::vector<std::string> env = options.env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    // The name keeps its '=', so an entry of options.env replaces only the inherited entry with
    // exactly that name, not one whose name merely starts with it.
    const std::string_view name = text.substr(0, text.find('=') + 1);
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& e) {
      return std::string_view(e).substr(0, name.size()) == name;
    });
    if (!replaced) env.emplace_back(text);
  }

  int in[2], out[2] = {-1, -1}, err[2];
  if (options.input == ScriptInput::pty) {
    // With pty input, the child's stdin is the pty slave and the test writes to the master; the
    // PtyPair owns both ends.
    input_pty_.emplace().make_raw();
    in[0] = input_pty_->slave();
    in[1] = input_pty_->master();
  } else {
    check(::pipe2(in, O_CLOEXEC) == 0, "pipe");
    if (options.input == ScriptInput::nonblocking_pipe) ::fcntl(in[0], F_SETFL, O_NONBLOCK);
  }
  // With an output file, out stays at -1, so output_ is -1 and answer() stops waiting at once.
  if (!options.output_file) check(::pipe2(out, O_CLOEXEC) == 0, "pipe");
  // Gone before the program starts, so that even its first write meets a pipe without a reader.
  if (options.close_answers) close_fd(out[0]);
  check(::pipe2(err, O_CLOEXEC) == 0, "pipe");
  if (options.nonblocking_outputs) {
    ::fcntl(out[1], F_SETFL, O_NONBLOCK);
    ::fcntl(err[1], F_SETFL, O_NONBLOCK);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int ends[] = {in[0], out[1], err[1]};
  // Descriptors 0 to 2 of the child are either closed if listed, or descriptor 1 is opened on
  // output_file, or the matching pipe or pty end is duplicated onto them. The originals are
  // close-on-exec, so only the duplicates reach the program.
  for (int fd = 0; fd <= 2; ++fd) {
    if (std::find(options.closed.begin(), options.closed.end(), fd) != options.closed.end()) {
      posix_spawn_file_actions_addclose(&actions, fd);
    } else if (fd == 1 && options.output_file) {
      posix_spawn_file_actions_addopen(&actions, fd, options.output_file->c_str(), O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_adddup2(&actions, ends[fd], fd);
    }
  }
  // The child starts with SIGPIPE at its default, whatever this process did with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  const int spawned =
      posix_spawn(&child_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The child's pipe ends are closed here, so the test's read ends see end of file once the child
  // closes its own.
  if (!input_pty_) ::close(in[0]);
  close_fd(out[1]);
  ::close(err[1]);
  input_ = input_pty_ ? -1 : in[1];
  output_ = out[0];
  error_output_ = err[0];
  if (spawned != 0) {
    child_ = -1;
    errno = spawned;
    check(false, "posix_spawn");
  }
  // Nonblocking, so read_into drains only what is there and one quiet stream never stalls
  // serve_once.
  if (output_ >= 0) ::fcntl(output_, F_SETFL, O_NONBLOCK);
  ::fcntl(error_output_, F_SETFL, O_NONBLOCK);
  if (options.close_errors) close_fd(error_output_);
  // A script host that dies must not kill the test with SIGPIPE on the next send().
  ::signal(SIGPIPE, SIG_IGN);
}

ScriptHostRun::~ScriptHostRun() {
  close_fd(input_);
  if (child_ > 0) {
    const Clock::time_point give_up = Clock::now() + patience;
    // Polls every 10 ms for the child to end after its input closed, and kills it only once the
    // patience runs out.
    while (::waitpid(child_, nullptr, WNOHANG) == 0) {
      if (Clock::now() >= give_up) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  for (int* fd : {&output_, &error_output_})
    close_fd(*fd);
}

void ScriptHostRun::send(std::string_view line) {
  std::string text(line);
  text += '\n';
  send_raw(text);
}

void ScriptHostRun::send_raw(std::string_view text) {
  // Counts newlines rather than calls, so a raw text of several lines advances the line number
  // that call() expects by each of them.
  lines_sent_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::size_t sent = 0;
  while (sent < text.size()) {
    // Loops until the whole text is out, retrying after signals and continuing after a short
    // write.
    const ssize_t n =
        ::write(input_pty_ ? input_pty_->master() : input_, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    check(n > 0, "writing to the script host");
    sent += static_cast<std::size_t>(n);
  }
}

Json ScriptHostRun::answer() {
  // Also stops once stdout has closed, so a child that ended is reported at once together with its
  // stderr.
  serve_until([&] { return out_.find('\n') != std::string::npos || output_ < 0; }, "an answer");
  const std::size_t end = out_.find('\n');
  if (end == std::string::npos) {
    throw std::runtime_error("the script host ended without an answer; it said: " + errors_);
  }
  const std::string line = out_.substr(0, end);
  out_.erase(0, end + 1);
  return Json::parse(line);
}

// Takes only lines already read, without serving; a partial last line stays in out_.
std::vector<Json> ScriptHostRun::answers() {
  std::vector<Json> taken;
  for (std::size_t end = out_.find('\n'); end != std::string::npos; end = out_.find('\n')) {
    taken.push_back(Json::parse(out_.substr(0, end)));
    out_.erase(0, end + 1);
  }
  return taken;
}

Json ScriptHostRun::call(std::string_view method, const std::vector<std::string>& args) {
  send(Json{{"call", method}, {"args", args}}.dump());
  Json answered = answer();
  // The answer must name the count of lines sent so far, so an answer left over from an earlier
  // line shows as an error. For example, after two raw lines and this call, that count is 3.
  if (answered.value("line", Json()) != lines_sent_) {
    throw std::runtime_error("an answer to another line: " + answered.dump());
  }
  answered.erase("line");
  return answered;
}

std::vector<std::string> ScriptHostRun::keys_until(std::string_view last) {
  // Searches only past keys_taken_, so a key already taken is not found again. It is recomputed
  // after serving because keys_ may have grown and moved.
  const auto found = [&] {
    return std::find(keys_.begin() + static_cast<std::ptrdiff_t>(keys_taken_), keys_.end(), last);
  };
  serve_until([&] { return found() != keys_.end(); }, "a key");
  const auto end = found() + 1;
  std::vector<std::string> taken(keys_.begin() + static_cast<std::ptrdiff_t>(keys_taken_), end);
  keys_taken_ = static_cast<std::size_t>(end - keys_.begin());
  return taken;
}

std::vector<std::string> ScriptHostRun::keys_to_marker() {
  const Json marked = call("tkw_hao_caizhong_caidan", {"0"});
  // The call must return 1. The keys up to the next "*" after those already taken are then
  // returned without the "*", so everything earlier calls sent is collected.
  if (marked.value("result", Json()) != 1) {
    throw std::runtime_error("the marker key was not pressed: " + marked.dump());
  }
  std::vector<std::string> keys = keys_until("*");
  keys.pop_back();
  return keys;
}

KeyedCall ScriptHostRun::keyed_call(std::string_view method, const std::vector<std::string>& args) {
  KeyedCall keyed{call(method, args), {}};
  keyed.keys = keys_to_marker();
  return keyed;
}

void ScriptHostRun::hang_up_input() {
  // Destroying the input pty closes both its ends, so the child's terminal input hangs up.
  input_pty_.reset();
}

bool ScriptHostRun::asleep_or_ended() const {
  std::ifstream stat("/proc/" + std::to_string(child_) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The name in /proc stat is in parentheses and may itself hold ')', so the state is read after
  // the last one; "12 (a) b) S" gives 'S'. A file that cannot be read counts as ended.
  const std::size_t name_end = text.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= text.size()) return true;
  const char state = text[name_end + 2];
  // S is an interruptible sleep; Z and X are a process that has ended.
  return state == 'S' || state == 'Z' || state == 'X';
}

void ScriptHostRun::wait_until_asleep() {
  serve_until([&] { return asleep_or_ended(); }, "the script host to sleep");
}

// Unlike wait_until_asleep, it serves nothing, so output and device bytes stay unread while it
// polls every millisecond.
void ScriptHostRun::wait_until_asleep_reading_nothing() {
  const Clock::time_point give_up = Clock::now() + patience;
  while (!asleep_or_ended()) {
    if (Clock::now() >= give_up)
      throw std::runtime_error("gave up waiting for the script host to sleep");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int ScriptHostRun::finish() {
  // Closing the input first lets a child that reads until end of file finish. Both outputs are
  // then drained until closed before the child is reaped.
  close_fd(input_);
  input_pty_.reset();
  serve_until([&] { return output_ < 0 && error_output_ < 0; }, "the end of the output");
  const Clock::time_point give_up = Clock::now() + patience;
  int status = 0;
  while (::waitpid(child_, &status, WNOHANG) == 0) {
    if (Clock::now() >= give_up) throw std::runtime_error("the script host does not end");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  child_ = -1;
  // A child ended by a signal gives 128 plus its number, as a shell reports it; SIGKILL (9) gives
  // 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ScriptHostRun::serve_until(const std::function<bool()>& done, std::string_view waiting_for) {
  const Clock::time_point give_up = Clock::now() + patience;
  while (!done()) {
    if (Clock::now() >= give_up) {
      throw std::runtime_error("gave up waiting for " + std::string(waiting_for) +
                               "; the script host said: " + errors_);
    }
    serve_once(give_up);
  }
}

void ScriptHostRun::serve_once(Clock::time_point give_up) {
  // Sleeps at most 100 ms and no later than the earliest due reply, so replies go out near their
  // time.
  Clock::time_point wake = std::min(give_up, Clock::now() + std::chrono::milliseconds(100));
  for (const Pending& p : replies_)
    wake = std::min(wake, p.due);
  std::vector<pollfd> fds;
  for (int fd : {output_, error_output_, master_of(keypad_), master_of(reader_)}) {
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
  }
  // Rounded up, so a reply due in 0.3 ms waits 1 ms instead of spinning with zero timeouts.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now());
  ::poll(fds.data(), fds.size(), static_cast<int>(std::max<std::int64_t>(0, wait.count())));

  // When read_into reports the end, the descriptor is closed and set to -1, which answer(),
  // finish() and the poll list all read as the stream being over.
  if (output_ >= 0 && !read_into(output_, out_)) close_fd(output_);
  if (error_output_ >= 0 && !read_into(error_output_, errors_)) close_fd(error_output_);
  if (keypad_) {
    platform::Bytes bytes;
    read_into(keypad_->master(), bytes);
    for (std::uint8_t byte : bytes) {
      if (auto key = key_reader_.push(byte)) {
        keys_.push_back(*key);
        // Once the hook says so, the keypad pty is destroyed and the rest of this read is
        // discarded, as from a device that hung up mid-stream.
        if (hang_up_keypad_when && hang_up_keypad_when(keys_)) {
          keypad_.reset();
          break;
        }
      }
    }
  }
  if (reader_) {
    platform::Bytes bytes;
    read_into(reader_->master(), bytes);
    // reader_bytes_ keeps every byte read; slip_bytes_ keeps only what is not yet cut into
    // packets.
    reader_bytes_.insert(reader_bytes_.end(), bytes.begin(), bytes.end());
    slip_bytes_.insert(slip_bytes_.end(), bytes.begin(), bytes.end());
    take_slips();
  }
  const Clock::time_point now = Clock::now();
  for (auto p = replies_.begin(); p != replies_.end();) {
    if (p->due > now) {
      ++p;
      continue;
    }
    // Due replies go out in list order, and a failed write throws.
    check(reader_->send(p->bytes), "writing a slip reply");
    p = replies_.erase(p);
  }
}

void ScriptHostRun::take_slips() {
  while (true) {
    const slips::SlipFrame frame = slips::find_slip_frame(slip_bytes_);
    // Bytes before frame.start are dropped on each pass. A size of zero ends the loop and keeps
    // the rest for the next read.
    slip_bytes_.erase(slip_bytes_.begin(),
                      slip_bytes_.begin() + static_cast<std::ptrdiff_t>(frame.start));
    if (frame.size == 0) return;
    const auto end = slip_bytes_.begin() + static_cast<std::ptrdiff_t>(frame.size);
    packets_.emplace_back(slip_bytes_.begin(), end);
    slip_bytes_.erase(slip_bytes_.begin(), end);
    const Clock::time_point now = Clock::now();
    // Each reply's delay counts from the moment the packet is cut here, not from when its bytes
    // were written.
    for (SlipReply& r : slip_reader(packets_.back()))
      replies_.push_back({now + r.after, std::move(r.bytes)});
  }
}

}  // namespace tkw::testing
