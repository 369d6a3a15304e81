// PosixSerialPort on pseudo-terminal pairs: the component opens the slave by its path, the test
// plays the device on the master.
#include "platform/posix_serial.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/terminal_link.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "support/errors.h"
#include "support/pty_pair.h"

namespace tkw::platform {
namespace {

using namespace std::chrono_literals;
using tkw::testing::error_of;

// How long a test waits for bytes to cross a pty: only a hang takes this long.
constexpr auto patience = 60s;

// What these tests read of the line as the device side sees it (one tty: the test's own slave
// descriptor shows it).
struct Pty : testing::PtyPair {
  termios line() const {
    termios t{};
    ::tcgetattr(slave(), &t);
    return t;
  }
  int waiting_on_line() const {
    int n = 0;
    ::ioctl(slave(), FIONREAD, &n);
    return n;
  }
  bool exclusive() const {
    int on = 0;
    ::ioctl(slave(), TIOCGEXCL, &on);
    return on != 0;
  }
  void send(const Bytes& bytes) const { ASSERT_TRUE(PtyPair::send(bytes)); }
  Bytes receive(std::size_t count) const { return PtyPair::receive(count, patience); }
};

// Polls with short waits until `done` holds, up to the patience.
template <typename Condition>
bool eventually(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ::poll(nullptr, 0, 1);
  }
  return true;
}

Bytes pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

// Sets an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) {
      ::setenv(name_.c_str(), value, 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

struct PosixSerialTest : ::testing::Test {
  // Ports 1 and 2 are two names of the one pty.
  PosixSerialTest() : backend({{1, pty.path()}, {2, pty.path()}}), port(backend) {}

  void open(std::string_view settings = "9600,n,8,1") {
    port.set_comm_port(1);
    port.set_settings(settings);
    port.set_port_open(true);
  }

  Pty pty;
  PosixSerialBackend backend;
  SerialPort port;
};

TEST_F(PosixSerialTest, OpeningAndConfiguringSetARawLine) {
  // A pty keeps CS8 and clears PARENB whatever is asked (the kernel's pty_set_termios), so the
  // data bits and the parity enable only show on a real UART; the rest of the frame format stays.
  constexpr tcflag_t kept_format = PARODD | CMSPAR | CSTOPB;
  const struct Row {
    std::string settings;
    speed_t speed;
    tcflag_t format;
  } rows[] = {
      {"9600,n,8,1", B9600, 0},
      {"38400,n,8,1", B38400, 0},
      {"115200,e,7,2", B115200, CSTOPB},
      {"1200,o,6,1", B1200, PARODD},
      {"4800,N,5,2", B4800, CSTOPB},
      {"19200,m,8,1", B19200, PARODD | CMSPAR},
      {"57600,s,8,2", B57600, CMSPAR | CSTOPB},
  };
  const auto expect_line = [&](const Row& row, const char* how) {
    SCOPED_TRACE(row.settings + " " + how);
    const termios t = pty.line();
    EXPECT_EQ(cfgetospeed(&t), row.speed);
    EXPECT_EQ(cfgetispeed(&t), row.speed);
    EXPECT_EQ(t.c_cflag & kept_format, row.format);
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB), CS8);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
  };
  for (const Row& row : rows) {
    open(row.settings);
    expect_line(row, "at open");
    port.set_port_open(false);
  }
  open("300,e,7,2");
  for (const Row& row : rows) {
    port.set_settings(row.settings);
    expect_line(row, "re-applied while open");
  }
}

TEST_F(PosixSerialTest, SettingsTheLineCannotTakeAreInvalidAndLeaveThePortAsItWas) {
  for (const std::string settings : {"14400,n,8,1", "9600,n,4,1", "9600,n,8,1.5"}) {
    SCOPED_TRACE(settings);
    port.set_settings(settings);  // the text is well formed: the device refuses it
    EXPECT_EQ(error_of([&] { port.set_port_open(true); }), ErrorKind::port_invalid);
    EXPECT_FALSE(port.port_open());

    open("38400,n,8,1");  // the refused open left no lock behind
    EXPECT_EQ(error_of([&] { port.set_settings(settings); }), ErrorKind::port_invalid);
    EXPECT_EQ(port.settings(), "38400,n,8,1");
    const termios t = pty.line();
    EXPECT_EQ(cfgetospeed(&t), B38400);
    EXPECT_EQ(t.c_cflag & CSIZE, CS8);
    port.set_port_open(false);
  }
}

TEST_F(PosixSerialTest, EachOutputGoesOnTheLineWholeAndInOrder) {
  open();
  const Bytes frames[] = {{0x32}, {0x2B}, {0x32}, {0x60, 0x1A, 0x60, 0x2B, 0x1A}, pattern(512)};
  Bytes all;
  for (const Bytes& frame : frames) {
    port.output(frame);
    all.insert(all.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(pty.receive(all.size()), all);
}

TEST(PosixSerialWrite, AnOutputLargerThanTheLineTakesAtOnceWaitsForRoom) {
  Pty pty;
  // A budget only a hang runs out of: how fast the test drains the line does not matter.
  PosixSerialBackend backend({{1, pty.path()}}, patience);
  SerialPort port(backend);
  port.set_comm_port(1);
  port.set_out_buffer_size(1 << 20);
  port.set_port_open(true);
  const Bytes big = pattern(256 * 1024);  // far more than a pty holds
  auto drained = std::async(std::launch::async, [&] { return pty.receive(big.size()); });
  port.output(big);
  EXPECT_EQ(drained.get(), big);
}

TEST_F(PosixSerialTest, AStalledLineFailsTheOutput) {
  port.set_out_buffer_size(1 << 20);
  open();
  EXPECT_EQ(error_of([&] { port.output(pattern(1 << 20)); }), ErrorKind::port_io);
}

TEST_F(PosixSerialTest, InputTakesEveryWaitingByte) {
  open();
  pty.send({'a', 'b', 'c'});
  pty.send({'d', 'e', 'f', 'g', 'h'});
  ASSERT_TRUE(eventually([&] { return port.in_buffer_count() == 8; }));
  EXPECT_EQ(port.input(), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
  EXPECT_EQ(port.input(), Bytes{});

  port.set_input_len(3);
  pty.send({'1', '2', '3', '4'});
  ASSERT_TRUE(eventually([&] { return port.in_buffer_count() == 4; }));
  EXPECT_EQ(port.input(), (Bytes{'1', '2', '3'}));
  EXPECT_EQ(port.input(), Bytes{'4'});
}

TEST_F(PosixSerialTest, ClearingTheInputCountDropsWhatWaitsOnTheLine) {
  open();
  pty.send({1, 2, 3, 4});
  ASSERT_TRUE(eventually([&] { return pty.waiting_on_line() == 4; }));
  port.set_in_buffer_count(0);
  EXPECT_EQ(pty.waiting_on_line(), 0);
  EXPECT_EQ(port.in_buffer_count(), 0u);
  port.set_out_buffer_count(0);  // nothing unsent: emptying succeeds
}

TEST_F(PosixSerialTest, ADeviceAlreadyOpenIsInUseAlsoForRootAndTheSameProcess) {
  // Root passes TIOCEXCL; the lock must still refuse it. geteuid() is 0 on CI and here.
  SerialPort other(backend);
  PosixSerialBackend another_backend({{5, pty.path()}});
  SerialPort stranger(another_backend);
  other.set_comm_port(2);
  stranger.set_comm_port(5);

  open();
  EXPECT_TRUE(pty.exclusive());
  EXPECT_EQ(error_of([&] { other.set_port_open(true); }), ErrorKind::port_in_use)
      << "euid " << ::geteuid();
  EXPECT_EQ(error_of([&] { stranger.set_port_open(true); }), ErrorKind::port_in_use);
  EXPECT_FALSE(other.port_open());
  EXPECT_TRUE(port.port_open());

  port.set_port_open(false);  // closing releases the lock and the exclusive flag
  EXPECT_FALSE(pty.exclusive());
  other.set_port_open(true);
  EXPECT_TRUE(other.port_open());
}

TEST(PosixSerialOpen, APathThatIsNoSerialDeviceIsInvalid) {
  for (const std::string path : {"/nonexistent/ttyS99", "", "/dev/null", "/tmp"}) {
    SCOPED_TRACE(path);
    PosixSerialBackend backend({{1, path}});
    SerialPort port(backend);
    EXPECT_EQ(error_of([&] { port.set_port_open(true); }), ErrorKind::port_invalid);
    EXPECT_FALSE(port.port_open());
  }
}

TEST(PosixSerialOpen, APortNumberMapsToItsDevicePath) {
  const EnvVar seven("TKW_PORT_7", "/dev/ttyUSB3");
  const EnvVar eight("TKW_PORT_8", "");
  const EnvVar one("TKW_PORT_1", nullptr);
  const EnvVar two("TKW_PORT_2", nullptr);
  const struct {
    std::map<std::int16_t, std::string> overrides;
    std::int16_t port;
    std::string path;
  } rows[] = {
      {{}, 1, "/dev/ttyS0"},
      {{}, 2, "/dev/ttyS1"},
      {{}, 7, "/dev/ttyUSB3"},
      {{}, 8, "/dev/ttyS7"},  // an empty variable counts as unset
      {{{7, "/dev/pts/9"}}, 7, "/dev/pts/9"},
      {{{3, "/dev/pts/9"}}, 2, "/dev/ttyS1"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(PosixSerialBackend(row.overrides).device_path(row.port), row.path) << row.port;
  }
  EXPECT_EQ(error_of([] { (void)PosixSerialBackend().device_path(0); }), ErrorKind::port_invalid);
}

TEST(PosixSerialOpen, TheEnvironmentVariableNamesTheDeviceThatOpens) {
  Pty pty;
  const EnvVar variable("TKW_PORT_6", pty.path().c_str());
  PosixSerialBackend backend;
  SerialPort port(backend);
  port.set_comm_port(6);
  port.set_port_open(true);
  port.output(Bytes{0x16, 0x2B, 0x16});
  EXPECT_EQ(pty.receive(3), (Bytes{0x16, 0x2B, 0x16}));
}

TEST_F(PosixSerialTest, TheReceiveNotificationComesOnceTheThresholdWaits) {
  VirtualClock clock;
  EventLoop events(clock);
  std::vector<Bytes> received;
  events.watch(port, [&] { received.push_back(port.input()); });
  open("38400,n,8,1");
  port.set_r_threshold(3);

  pty.send({0xAA, 0xFF});
  ASSERT_TRUE(eventually([&] { return port.in_buffer_count() == 2; }));
  events.do_events();
  EXPECT_TRUE(received.empty());

  pty.send({0xAA});
  ASSERT_TRUE(eventually([&] { return port.in_buffer_count() == 3; }));
  events.do_events();
  events.do_events();  // the handler took the bytes: nothing more is due
  EXPECT_EQ(received, (std::vector<Bytes>{{0xAA, 0xFF, 0xAA}}));
}

TEST(PosixSerialLink, InitComM1cdOnRealPorts) {
  Pty keypad_pty;
  Pty slips_pty;
  PosixSerialBackend backend({{1, keypad_pty.path()}, {3, slips_pty.path()}, {9, "/nonexistent"}});
  SystemClock clock;
  MessageBox message_box;
  link::TerminalLink form(link::Platform{clock, backend, message_box});
  const struct {
    std::int16_t keypad;
    std::int16_t slips;
    std::int16_t status;
  } rows[] = {
      {1, 3, 3}, {1, 1, 1},  // the slip reader opens first; the keypad then finds the device in use
      {1, 9, 2}, {9, 3, 1}, {9, 9, 0}, {1, 3, 3},  // a second call closes both ports first
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.keypad) + "," + std::to_string(row.slips));
    EXPECT_EQ(link::init_com_m1cd(form, row.keypad, row.slips), row.status);
    EXPECT_EQ(form.MSComm2.port_open(), (row.status & 1) != 0);
    EXPECT_EQ(form.MSComm.port_open(), (row.status & 2) != 0);
  }
  const termios keypad_line = keypad_pty.line();
  const termios slips_line = slips_pty.line();
  EXPECT_EQ(cfgetospeed(&keypad_line), B9600);
  EXPECT_EQ(cfgetospeed(&slips_line), B38400);
}

// A pseudo-terminal hands written bytes to its far side a moment after the write; set-up that
// came in between used to take them from the device.
TEST(PosixSerialLink, SettingUpThePortsAgainKeepsEveryKeyAlreadyWritten) {
  Pty keypad_pty;
  Pty slips_pty;
  keypad_pty.make_raw();
  PosixSerialBackend backend({{1, keypad_pty.path()}, {3, slips_pty.path()}});
  SystemClock clock;
  MessageBox message_box;
  link::TerminalLink form(link::Platform{clock, backend, message_box});
  constexpr int rounds = 1000;
  for (int i = 0; i < rounds; ++i) {
    ASSERT_EQ(link::init_com_m1cd(form, 1, 3), 3);
    link::anjian_enter_dll(form.keypad(), 0);
  }
  ASSERT_EQ(link::init_com_m1cd(form, 1, 3), 3);
  Bytes enters;
  for (int i = 0; i < rounds; ++i)
    enters.insert(enters.end(), {0x16, 0x2B, 0x16});
  EXPECT_EQ(keypad_pty.receive(enters.size()), enters);
}

}  // namespace
}  // namespace tkw::platform
