// The C ABI as a C host sees it: the built library loaded at run time, only its tkw_ functions
// visible, one control per calling thread.
#include <dlfcn.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_pair.h"
#include "tkwocx.h"

namespace {

using tkw::testing::PtyPair;

struct Api {
  Api() : library(dlopen(TKW_C_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
    if (!library) throw std::runtime_error(dlerror());
    load(invoke, "tkw_invoke");
    load(invoke_id, "tkw_invoke_id");
    load(result_free, "tkw_result_free");
    load(do_events, "tkw_do_events");
    load(set_message_box, "tkw_set_message_box");
    load(set_port_path, "tkw_set_port_path");
  }
  template <typename F>
  void load(F*& f, const char* name) {
    f = reinterpret_cast<F*>(dlsym(library, name));
    if (!f) throw std::runtime_error(std::string("no ") + name);
  }

  void* library;
  decltype(tkw_invoke)* invoke;
  decltype(tkw_invoke_id)* invoke_id;
  decltype(tkw_result_free)* result_free;
  decltype(tkw_do_events)* do_events;
  decltype(tkw_set_message_box)* set_message_box;
  decltype(tkw_set_port_path)* set_port_path;
};

// Loaded once and never unloaded, as a host would.
Api& api() {
  static Api loaded;
  return loaded;
}

struct Outcome {
  std::int32_t status;
  tkw_value_type type;
  std::int16_t number;
  std::string text;
  std::int32_t error_code;
  std::string error_kind;
};

Outcome call(const char* method, std::vector<const char*> args) {
  tkw_result r{};
  Outcome o{};
  o.status = api().invoke(method, args.data(), args.size(), &r);
  o.type = r.type;
  o.number = r.number;
  o.text = r.text ? r.text : "";
  o.error_code = r.error_code;
  o.error_kind = r.error_kind ? r.error_kind : "";
  if (r.type == TKW_VALUE_ERROR) {
    EXPECT_NE(r.error_message, nullptr);
  }
  api().result_free(&r);
  EXPECT_EQ(r.text, nullptr);
  return o;
}

// For a child process, where no test assertion may run: the result's number, or its status.
std::int16_t call_number(const char* method, std::vector<const char*> args) {
  tkw_result r{};
  const bool ok = api().invoke(method, args.data(), args.size(), &r) == 0;
  const std::int16_t number = ok && r.type == TKW_VALUE_NUMBER ? r.number : -1;
  api().result_free(&r);
  return number;
}
std::int32_t call_status(const char* method, std::vector<const char*> args) {
  tkw_result r{};
  const std::int32_t status = api().invoke(method, args.data(), args.size(), &r);
  api().result_free(&r);
  return status;
}

// A pseudo-terminal whose slave is serial port `port` of this process.
struct PortPty {
  // port 0: a pseudo-terminal that no environment variable names.
  explicit PortPty(int port) {
    if (port > 0) setenv(("TKW_PORT_" + std::to_string(port)).c_str(), pty.path().c_str(), 1);
  }
  // The next `count` bytes from the far side; gives up after a minute.
  std::vector<std::uint8_t> read_bytes(std::size_t count) const {
    return pty.receive(count, std::chrono::minutes(1));
  }
  PtyPair pty;
};

int message_box(void* user_data, const char* text, const char* caption, int buttons) {
  auto* seen = static_cast<std::vector<std::string>*>(user_data);
  seen->push_back(std::string(text) + "|" + caption + "|" + std::to_string(buttons));
  return TKW_ANSWER_OK;
}

TEST(CAbi, OnlyTheTkwFunctionsLeaveTheLibrary) {
  EXPECT_EQ(dlsym(api().library, "_ZN3tkw7control12method_tableEv"), nullptr);
  EXPECT_EQ(dlsym(api().library, "_ZN3tkw16error_kind_nameENS_9ErrorKindE"), nullptr);
}

TEST(CAbi, ResultsOfEachKindByNameAndById) {
  const Outcome version = call("banben", {});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.type, TKW_VALUE_TEXT);
  EXPECT_EQ(version.text, "2.68");

  tkw_result r{};
  EXPECT_EQ(api().invoke_id(0x6003000C, nullptr, 0, &r), 0);
  EXPECT_STREQ(r.text, "2.68");
  api().result_free(&r);
  api().result_free(&r);
  api().result_free(nullptr);

  std::vector<std::string> seen;
  ASSERT_EQ(api().set_message_box(message_box, &seen), 0);
  const Outcome none = call("test", {"x"});
  EXPECT_EQ(none.type, TKW_VALUE_NONE);
  EXPECT_EQ(seen, std::vector<std::string>{"ok!|tkwocx|0"});
  ASSERT_EQ(api().set_message_box(nullptr, nullptr), 0);

  const Outcome ports = call("tkw_init", {"91", "92"});
  EXPECT_EQ(ports.type, TKW_VALUE_NUMBER) << "ports that do not open are no error";
  EXPECT_EQ(ports.number, 1);
  EXPECT_EQ(api().do_events(), 0);
}

TEST(CAbi, FailuresComeBackAsErrorNumbers) {
  const struct {
    const char* method;
    std::vector<const char*> args;
    std::int32_t code;
    const char* kind;
  } rows[] = {
      {"tkw_hao_return", {"x"}, TKW_ERROR_TYPE_MISMATCH, "type mismatch"},
      {"tkw_hao_return", {"40000"}, TKW_ERROR_OVERFLOW, "overflow"},
      {"tkw_hao_return", {"0"}, TKW_ERROR_PORT_NOT_OPEN, "port not open"},
      {"tkw_hao_return", {}, TKW_ERROR_WRONG_ARGUMENT_COUNT, "wrong number of arguments"},
      {"tkw_nothing", {}, TKW_ERROR_UNKNOWN_METHOD, "unknown method"},
      {nullptr, {}, TKW_ERROR_INVALID_CALL, "invalid procedure call"},
      {"banben", {nullptr}, TKW_ERROR_INVALID_CALL, "invalid procedure call"},
  };
  for (const auto& row : rows) {
    const Outcome o = call(row.method, row.args);
    EXPECT_EQ(o.status, row.code) << (row.method ? row.method : "null");
    EXPECT_EQ(o.type, TKW_VALUE_ERROR);
    EXPECT_EQ(o.error_code, row.code);
    EXPECT_EQ(o.error_kind, row.kind);
  }
  tkw_result r{};
  EXPECT_EQ(api().invoke("banben", nullptr, 1, &r), TKW_ERROR_INVALID_CALL);
  api().result_free(&r);
  EXPECT_EQ(api().invoke("banben", nullptr, 0, nullptr), TKW_ERROR_INVALID_CALL);
  EXPECT_EQ(api().invoke_id(0x60030022, nullptr, 0, &r), TKW_ERROR_UNKNOWN_METHOD);
  api().result_free(&r);
}

TEST(CAbi, MessagesQuoteAShortValidPrefixOfTheText) {
  tkw_result r{};
  const std::string name = "tkw\xFF" + std::string(1000, 'x');
  const char* args[] = {"\x31\xC0"};
  ASSERT_EQ(api().invoke(name.c_str(), nullptr, 0, &r), TKW_ERROR_UNKNOWN_METHOD);
  EXPECT_EQ(std::string(r.error_message),
            "no method \"tkw\xEF\xBF\xBD" + std::string(36, 'x') + "\xE2\x80\xA6\"");
  api().result_free(&r);
  ASSERT_EQ(api().invoke("tkw_hao_return", args, 1, &r), TKW_ERROR_TYPE_MISMATCH);
  EXPECT_EQ(std::string(r.error_message), "\"1\xEF\xBF\xBD\" is not a number");
  api().result_free(&r);
}

TEST(CAbi, EachThreadMapsItsOwnPortsToDevices) {
  PortPty keypad(0);
  PortPty reader(0);
  EXPECT_EQ(api().set_port_path(0, "/dev/null"), TKW_ERROR_PORT_INVALID);
  EXPECT_EQ(api().set_port_path(-3, nullptr), TKW_ERROR_PORT_INVALID);
  Outcome other_thread{};
  std::thread first([&] {
    ASSERT_EQ(api().set_port_path(31001, keypad.pty.path().c_str()), 0);
    ASSERT_EQ(api().set_port_path(31002, reader.pty.path().c_str()), 0);
    EXPECT_EQ(call("tkw_init", {"31001", "31002"}).number, 4);
    EXPECT_EQ(call("tkw_hao_return", {"0"}).number, 1);
    EXPECT_EQ(api().set_port_path(31001, nullptr), 0);
    EXPECT_EQ(api().set_port_path(31002, ""), 0);
    EXPECT_EQ(call("tkw_init", {"31001", "31002"}).number, 1) << "/dev/ttyS31000 and 31001";
  });
  first.join();
  std::thread second([&] { other_thread = call("tkw_init", {"31001", "31002"}); });
  second.join();
  EXPECT_EQ(other_thread.number, 1) << "the first thread's mapping is its own";
  EXPECT_EQ(keypad.read_bytes(3), (std::vector<std::uint8_t>{0x0E, 0x2B, 0x0E}));
}

TEST(CAbi, AConversionErrorEndsTheCallAfterWhatItSent) {
  PortPty keypad(71);
  PortPty reader(72);
  ASSERT_EQ(call("tkw_init", {"71", "72"}).number, 4);
  EXPECT_EQ(call("tkw_hao_kuaile12", {"0", "x"}).error_code, TKW_ERROR_TYPE_MISMATCH);
  EXPECT_EQ(call("tkw_hao_caizhong_caidan", {"0"}).number, 1);
  EXPECT_EQ(keypad.read_bytes(6), (std::vector<std::uint8_t>{0x0E, 0x2B, 0x0E, 0x01, 0x2B, 0x01}))
      << "one Esc, then the star of the next call";
}

TEST(CAbi, EachThreadHasAControlOfItsOwn) {
  PortPty keypad(81);
  PortPty reader(82);
  std::vector<std::string> first_seen, second_seen;
  Outcome first_key{}, second_key{};
  std::thread first([&] {
    api().set_message_box(message_box, &first_seen);
    call("tkw_init", {"81", "82"});
    call("test", {""});
    first_key = call("tkw_hao_return", {"0"});
  });
  first.join();
  std::thread second([&] {
    api().set_message_box(message_box, &second_seen);
    call("test1", {});
    second_key = call("tkw_hao_return", {"0"});
  });
  second.join();
  EXPECT_EQ(first_seen, std::vector<std::string>{"ok!|tkwocx|0"});
  EXPECT_EQ(second_seen, std::vector<std::string>{"hello!|tkwocx|0"});
  EXPECT_EQ(first_key.number, 1);
  EXPECT_EQ(second_key.error_code, TKW_ERROR_PORT_NOT_OPEN) << "the first thread's ports";
  EXPECT_EQ(keypad.read_bytes(3), (std::vector<std::uint8_t>{0x0E, 0x2B, 0x0E}));
}

// A host started without standard output and standard error (a daemon): the ports open on the
// lowest free numbers, and the default message box writes "ok!" to standard error. Neither line
// may receive it.
TEST(CAbi, NoPortTakesAStandardDescriptor) {
  PtyPair keypad;
  PtyPair reader;
  keypad.make_raw();
  reader.make_raw();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(STDOUT_FILENO);
    ::close(STDERR_FILENO);
    const bool opened = api().set_port_path(1, keypad.path().c_str()) == 0 &&
                        api().set_port_path(2, reader.path().c_str()) == 0 &&
                        call_number("tkw_init", {"1", "2"}) == 4;
    const bool keyed =
        opened && call_status("test", {"x"}) == 0 && call_number("tkw_hao_return", {"0"}) == 1;
    ::_exit(keyed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(keypad.receive(16, std::chrono::milliseconds(200)),
            (std::vector<std::uint8_t>{0x0E, 0x2B, 0x0E}));
  EXPECT_EQ(reader.receive(16, std::chrono::milliseconds(200)), std::vector<std::uint8_t>{});
}

// Everything a keypad line received is whole Esc frames: a torn frame's rest completed its frame.
void expect_whole_esc_frames(const std::vector<std::uint8_t>& line) {
  ASSERT_EQ(line.size() % 3, 0u) << line.size() << " bytes";
  for (std::size_t i = 0; i < line.size(); i += 3) {
    ASSERT_EQ(std::vector<std::uint8_t>(line.begin() + i, line.begin() + i + 3),
              (std::vector<std::uint8_t>{0x0E, 0x2B, 0x0E}))
        << "frame at byte " << i;
  }
}

// A thread keys Esc with no pause into device A, which nobody reads, until a write breaks off (a
// pseudo-terminal takes 20480 bytes, so the last frame is torn after its second byte), and ends.
// Another thread points that port number at device B and opens A under another number: B receives
// only its own key, A the rest of the torn frame before its next key.
TEST(CAbi, TheRestOfATornFrameGoesToItsOwnDeviceWhateverThreadOpensIt) {
  PtyPair a;
  PtyPair b;
  PtyPair reader;
  for (const PtyPair* pty : {&a, &b, &reader})
    pty->make_raw();
  std::int32_t broke = 0;
  std::thread first([&] {
    api().set_port_path(51, a.path().c_str());
    api().set_port_path(52, reader.path().c_str());
    if (call_number("tkw_init", {"51", "52"}) != 4) return;
    for (int i = 0; i < 100000 && broke == 0; ++i)
      broke = call_status("tkw_hao_return", {"0"});
  });
  first.join();
  ASSERT_EQ(broke, TKW_ERROR_PORT_IO);
  std::vector<std::uint8_t> line_a = a.receive(1 << 20, std::chrono::milliseconds(300));

  std::int16_t answers[4] = {};
  std::thread second([&] {
    api().set_port_path(51, b.path().c_str());
    api().set_port_path(53, a.path().c_str());
    api().set_port_path(52, reader.path().c_str());
    answers[0] = call_number("tkw_init", {"51", "52"});
    answers[1] = call_number("tkw_hao_return", {"0"});
    answers[2] = call_number("tkw_init", {"53", "52"});
    answers[3] = call_number("tkw_hao_return", {"0"});
  });
  second.join();
  EXPECT_EQ(std::vector<std::int16_t>(answers, answers + 4),
            (std::vector<std::int16_t>{4, 1, 4, 1}));
  EXPECT_EQ(b.receive(16, std::chrono::milliseconds(300)),
            (std::vector<std::uint8_t>{0x0E, 0x2B, 0x0E}));
  const std::vector<std::uint8_t> after = a.receive(1 << 20, std::chrono::milliseconds(300));
  line_a.insert(line_a.end(), after.begin(), after.end());
  expect_whole_esc_frames(line_a);
}

// A keypad emulator that made its own pseudo-terminal and keeps only the master: when it quits, its
// line hangs up, and its number goes to the next pseudo-terminal made once nobody has the line
// open.
std::unique_ptr<PtyPair> start_emulator() {
  auto pty = std::make_unique<PtyPair>();
  pty->make_raw();
  pty->close_slave();
  return pty;
}

// On the calling thread: tkw_init with `keypad` on port 61 and the reader on 62.
std::int16_t open_keypad(const std::string& keypad, const PtyPair& reader) {
  api().set_port_path(61, keypad.c_str());
  api().set_port_path(62, reader.path().c_str());
  return call_number("tkw_init", {"61", "62"});
}

// On the calling thread: opens `keypad` and keys Esc with no pause into it, while nobody reads it,
// until a write breaks off inside a frame.
bool tear(const PtyPair& keypad, const PtyPair& reader) {
  if (open_keypad(keypad.path(), reader) != 4) return false;
  std::int32_t broke = 0;
  for (int i = 0; i < 100000 && broke == 0; ++i)
    broke = call_status("tkw_hao_return", {"0"});
  return broke == TKW_ERROR_PORT_IO;
}

// Whether the process has a descriptor open on the terminal at `path`, whose node may be gone.
bool has_open(const std::string& path) {
  for (const std::filesystem::directory_entry& fd :
       std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code gone;
    const std::string target = std::filesystem::read_symlink(fd.path(), gone).string();
    if (target == path || target == path + " (deleted)") return true;
  }
  return false;
}

// A keypad emulator A quits after a frame was torn into it, and a new one, B, starts: B receives
// only its own whole frames, whether A quit while the library still had its port open or after the
// library let go of it. Until a tkw_init has run since A's line hung up the library keeps that line
// open, so B cannot get A's number; after that, B may get the number and is still owed nothing.
TEST(CAbi, AKeypadEmulatorStartedAfterAnotherQuitGetsOnlyItsOwnFrames) {
  enum class Order { a_quits_first, library_lets_go_first, thread_ends_first, hang_up_seen };
  const struct {
    const char* name;
    Order order;
    std::int16_t
        let_go;  // what the tkw_init that let go of A's port answered (the reader alone: 2)
    bool held;   // the library still has A's line open when B starts
  } rows[] = {
      {"A quits while its port is open, then tkw_init finds it gone", Order::a_quits_first, 2,
       false},
      {"tkw_init opens another keypad, then A quits", Order::library_lets_go_first, 4, true},
      {"the thread that tore the frame ends, then A quits", Order::thread_ends_first, 0, true},
      {"A quits and a tkw_init on another keypad sees it hung up", Order::hang_up_seen, 4, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PtyPair reader;
    reader.make_raw();
    std::unique_ptr<PtyPair> a = start_emulator();
    const std::unique_ptr<PtyPair> other = start_emulator();
    const std::string a_path = a->path();
    bool torn = false;
    std::int16_t let_go = 0;
    std::thread first([&] {
      torn = tear(*a, reader);
      switch (row.order) {
        case Order::a_quits_first:
          a.reset();
          let_go = open_keypad(a_path, reader);
          break;
        case Order::library_lets_go_first:
          let_go = open_keypad(other->path(), reader);
          a.reset();
          break;
        case Order::thread_ends_first:
          break;
        case Order::hang_up_seen:
          let_go = open_keypad(other->path(), reader);
          a.reset();
          open_keypad(other->path(), reader);
          break;
      }
    });
    first.join();
    a.reset();
    ASSERT_TRUE(torn);
    EXPECT_EQ(let_go, row.let_go);

    EXPECT_EQ(has_open(a_path), row.held);
    const std::unique_ptr<PtyPair> b = start_emulator();
    if (row.held) EXPECT_NE(b->path(), a_path) << "A's line is held";
    std::int16_t answers[2] = {};
    std::thread second([&] {
      answers[0] = open_keypad(b->path(), reader);
      answers[1] = call_number("tkw_hao_return", {"0"});
    });
    second.join();
    EXPECT_EQ(std::vector<std::int16_t>(answers, answers + 2), (std::vector<std::int16_t>{4, 1}));
    EXPECT_EQ(b->receive(16, std::chrono::milliseconds(300)),
              (std::vector<std::uint8_t>{0x0E, 0x2B, 0x0E}))
        << (b->path() == a_path ? "B got A's number" : "B got a number of its own");
  }
}

// A keypad emulator that stays receives the rest of the torn frame once, at the next tkw_init on
// its line, whether the library kept its port open meanwhile or let go of it; after that the
// library keeps nothing of its line open once it closes the port.
TEST(CAbi, AKeypadEmulatorThatStaysGetsTheRestOnceAtTheNextInit) {
  for (const bool let_go_first : {false, true}) {
    SCOPED_TRACE(let_go_first ? "the library let go of it first" : "its port stayed open");
    PtyPair reader;
    reader.make_raw();
    const std::unique_ptr<PtyPair> a = start_emulator();
    const std::unique_ptr<PtyPair> other = start_emulator();
    bool torn = false;
    std::vector<std::uint8_t> line_a;
    std::int16_t answers[3] = {};
    std::thread host([&] {
      torn = tear(*a, reader);
      line_a = a->receive(1 << 20, std::chrono::milliseconds(300));
      if (let_go_first) open_keypad(other->path(), reader);
      answers[0] = open_keypad(a->path(), reader);
      answers[1] = call_number("tkw_hao_return", {"0"});
      answers[2] = open_keypad(other->path(), reader);
    });
    host.join();
    ASSERT_TRUE(torn);
    EXPECT_EQ(std::vector<std::int16_t>(answers, answers + 3),
              (std::vector<std::int16_t>{4, 1, 4}));
    const std::vector<std::uint8_t> after = a->receive(1 << 20, std::chrono::milliseconds(300));
    line_a.insert(line_a.end(), after.begin(), after.end());
    expect_whole_esc_frames(line_a);
    pollfd closed{a->master(), 0, 0};
    EXPECT_EQ(::poll(&closed, 1, 0), 1);
    EXPECT_TRUE(closed.revents & POLLHUP) << "nobody has A's line open";
  }
}

// The pools slip finds no reader and shows its message; the handler calls back into the library
// on the same thread while the slip request waits.
TEST(CAbi, AMessageBoxHandlerCannotStartASecondRequest) {
  struct Nested {
    Outcome key, version;
  } nested;
  Outcome pools{};
  std::thread host([&] {
    api().set_message_box(
        [](void* user_data, const char*, const char*, int) {
          auto* seen = static_cast<Nested*>(user_data);
          seen->key = call("tkw_hao_return", {"0"});
          seen->version = call("banben", {});
          return int{TKW_ANSWER_OK};
        },
        &nested);
    call("tkw_init", {"93", "94"});
    pools = call("tkw_hao_ctzc_2dai",
                 {"31", "1", "1", "1", "31031031031031", "2", "", "0", "0", "0", "0"});
  });
  host.join();
  EXPECT_EQ(nested.key.status, TKW_ERROR_REQUEST_RUNNING);
  EXPECT_EQ(nested.key.error_kind, "request running");
  EXPECT_EQ(nested.version.text, "2.68");
  EXPECT_EQ(pools.type, TKW_VALUE_NUMBER);
  EXPECT_EQ(pools.number, 0) << "the pools request still ends at its time-out";
}

}  // namespace
