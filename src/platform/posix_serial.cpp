#include "platform/posix_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/error.h"
#include "platform/poll_one.h"

namespace tkw::platform {

namespace {

std::string os_error(const std::string& what, const std::string& path, int err) {
  return what + " " + excerpt(path) + ": " + std::strerror(err);
}

struct BaudRow {
  int baud;
  speed_t speed;
};

// The speeds termios names (Linux has them all).
constexpr BaudRow baud_table[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

std::optional<speed_t> speed_of(int baud) {
  for (const BaudRow& row : baud_table) {
    if (row.baud == baud) return row.speed;
  }
  return std::nullopt;
}

constexpr tcflag_t data_bits_table[] = {CS5, CS6, CS7, CS8};

// The line as the settings ask for it, raw, with no flow control; throws port_invalid for a
// setting this system cannot give.
termios line_termios(termios t, const LineSettings& s, const std::string& path) {
  const auto invalid = [&](const std::string& what) {
    return Error(ErrorKind::port_invalid, excerpt(path) + " cannot take " + what);
  };
  const std::optional<speed_t> speed = speed_of(s.baud);
  if (!speed) throw invalid(std::to_string(s.baud) + " baud");
  if (s.data_bits < 5 || s.data_bits > 8) throw invalid(std::to_string(s.data_bits) + " data bits");
  const tcflag_t size = data_bits_table[s.data_bits - 5];
  if (s.stop_bits != "1" && s.stop_bits != "2") throw invalid(s.stop_bits + " stop bits");

  cfmakeraw(&t);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
#ifdef CMSPAR
  t.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
#endif
  t.c_cflag |= size | CLOCAL | CREAD;
  if (s.stop_bits == "2") t.c_cflag |= CSTOPB;
  switch (s.parity) {
    case 'n':
      break;
    case 'e':
      t.c_cflag |= PARENB;
      break;
    case 'o':
      t.c_cflag |= PARENB | PARODD;
      break;
#ifdef CMSPAR
    case 'm':
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case 's':
      t.c_cflag |= PARENB | CMSPAR;
      break;
#endif
    default:
      throw invalid(std::string("parity ") + s.parity);
  }
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, *speed) != 0 || cfsetospeed(&t, *speed) != 0) {
    throw invalid(std::to_string(s.baud) + " baud");
  }
  return t;
}

// A second descriptor of a port's open file. Once the port has let go of the lock and of exclusive
// use, this keeps neither, and the line opens again as a port of its own.
class PosixLineHold final : public LineHold {
 public:
  explicit PosixLineHold(int fd) : fd_(fd) {}
  PosixLineHold(const PosixLineHold&) = delete;
  PosixLineHold& operator=(const PosixLineHold&) = delete;
  ~PosixLineHold() override { ::close(fd_); }

  // A hung-up terminal polls as POLLHUP at once; a poll that fails tells nothing, and the line
  // stays held.
  bool hung_up() override {
    pollfd p{fd_, 0, 0};
    return poll_one(p, 0) > 0 && (p.revents & POLLHUP) != 0;
  }

 private:
  int fd_;
};

// One open device, held exclusively: TIOCEXCL keeps out other openers that are not root, the
// flock keeps out every opener that asks for it, root and this process included.
class PosixSerialPort final : public SerialDevice {
 public:
  PosixSerialPort(std::string path, const LineSettings& settings,
                  std::chrono::milliseconds write_budget)
      : path_(std::move(path)), write_budget_(write_budget) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      const int err = errno;
      throw Error(err == EBUSY ? ErrorKind::port_in_use : ErrorKind::port_invalid,
                  os_error("cannot open", path_, err));
    }
    // A process started without a standard descriptor hands its number to the next open: a line
    // kept there would receive whatever the process writes to standard error as if it were keys.
    if (fd_ <= STDERR_FILENO) {
      const int moved = ::fcntl(fd_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
      const int err = errno;
      ::close(fd_);
      fd_ = moved;
      if (fd_ < 0)
        throw Error(ErrorKind::port_io, os_error("cannot move the descriptor of", path_, err));
    }
    if (!::isatty(fd_)) {
      ::close(fd_);
      throw Error(ErrorKind::port_invalid, excerpt(path_) + " is no serial device");
    }
    // The lock before TIOCEXCL: a loser must not touch the holder's line.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd_);
      throw Error(err == EWOULDBLOCK ? ErrorKind::port_in_use : ErrorKind::port_io,
                  os_error("cannot lock", path_, err));
    }
    if (::ioctl(fd_, TIOCEXCL) != 0) {
      const int err = errno;
      ::close(fd_);
      throw Error(ErrorKind::port_io, os_error("cannot take exclusive use of", path_, err));
    }
    exclusive_ = true;
    try {
      struct stat status {};
      if (::fstat(fd_, &status) != 0) {
        throw Error(ErrorKind::port_io, os_error("cannot identify", path_, errno));
      }
      // A terminal is a character device: its device number names the line, under any path.
      id_ = DeviceId{status.st_rdev};
      configure(settings);
    } catch (...) {
      release();
      throw;
    }
  }

  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;
  ~PosixSerialPort() override { release(); }

  void configure(const LineSettings& settings) override {
    termios current{};
    if (::tcgetattr(fd_, &current) != 0) {
      throw Error(ErrorKind::port_io, os_error("cannot read the settings of", path_, errno));
    }
    const termios wanted = line_termios(current, settings, path_);
    if (::tcsetattr(fd_, TCSANOW, &wanted) != 0) {
      throw Error(ErrorKind::port_io, os_error("cannot set", path_, errno));
    }
    // tcsetattr succeeds when any part applied: a driver that cannot run the speed fails the
    // port. (The frame format is not compared: a pty keeps CS8 without parity whatever is asked.)
    termios applied{};
    if (::tcgetattr(fd_, &applied) != 0 || cfgetospeed(&applied) != cfgetospeed(&wanted)) {
      throw Error(ErrorKind::port_invalid,
                  excerpt(path_) + " cannot run at " + std::to_string(settings.baud) + " baud");
    }
  }

  DeviceId id() const override { return id_; }

  void write(std::span<const std::uint8_t> bytes) override {
    const std::uint8_t* next = bytes.data();
    std::size_t left = bytes.size();
    const auto deadline = std::chrono::steady_clock::now() + write_budget_;
    while (left > 0) {
      const ssize_t wrote = ::write(fd_, next, left);
      if (wrote > 0) {
        next += wrote;
        left -= static_cast<std::size_t>(wrote);
        continue;
      }
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        throw Error(ErrorKind::port_io, os_error("cannot write to", path_, errno));
      }
      wait_writable(deadline, left);
    }
  }

  std::size_t read(std::span<std::uint8_t> into) override {
    if (into.empty()) return 0;
    while (true) {
      const ssize_t got = ::read(fd_, into.data(), into.size());
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
      throw Error(ErrorKind::port_io, os_error("cannot read from", path_, errno));
    }
  }

  void discard_input() override { flush(TCIFLUSH); }
  // Only what the driver still holds is unsent. A pseudo-terminal holds nothing: its writes go
  // straight to the far side, where a flush would take bytes that the device has not read yet.
  void discard_output() override {
    if (output_waiting() > 0) flush(TCOFLUSH);
  }
  std::size_t output_waiting() override {
    int count = 0;
    if (::ioctl(fd_, TIOCOUTQ, &count) != 0) {
      throw Error(ErrorKind::port_io, os_error("cannot read the output count of", path_, errno));
    }
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }

  std::unique_ptr<LineHold> hold() override {
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (fd < 0) throw Error(ErrorKind::port_io, os_error("cannot hold", path_, errno));
    return std::make_unique<PosixLineHold>(fd);
  }

 private:
  void wait_writable(std::chrono::steady_clock::time_point deadline, std::size_t left) {
    while (true) {
      const auto remaining =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (remaining.count() <= 0) {
        throw Error(ErrorKind::port_io,
                    excerpt(path_) + " did not take " + std::to_string(left) + " bytes in time");
      }
      pollfd p{fd_, POLLOUT, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(remaining.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) throw Error(ErrorKind::port_io, os_error("cannot wait for", path_, errno));
      if (ready > 0 && (p.revents & (POLLERR | POLLNVAL))) {
        throw Error(ErrorKind::port_io, excerpt(path_) + " failed while writing");
      }
      if (ready > 0) return;
    }
  }

  void flush(int queue) {
    if (::tcflush(fd_, queue) != 0) {
      throw Error(ErrorKind::port_io, os_error("cannot empty a buffer of", path_, errno));
    }
  }

  void release() noexcept {
    if (fd_ < 0) return;
    // On a pseudo-terminal the line outlives this descriptor: leave it open to others again.
    if (exclusive_) ::ioctl(fd_, TIOCNXCL);
    // A hold shares this open file, and with it the lock, until the lock is let go of here.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }

  std::string path_;
  std::chrono::milliseconds write_budget_;
  int fd_ = -1;
  bool exclusive_ = false;
  DeviceId id_{};
};

}  // namespace

namespace {

void require_port_number(std::int16_t port) {
  if (port < 1) throw Error(ErrorKind::port_invalid, "invalid port number " + std::to_string(port));
}

const char* environment_path(std::int16_t port) {
  const std::string variable = "TKW_PORT_" + std::to_string(port);
  const char* path = std::getenv(variable.c_str());
  return path != nullptr && *path != '\0' ? path : nullptr;
}

}  // namespace

void PosixSerialBackend::map_port(std::int16_t port, std::string path) {
  require_port_number(port);
  if (path.empty()) {
    overrides_.erase(port);
  } else {
    overrides_.insert_or_assign(port, std::move(path));
  }
}

std::string PosixSerialBackend::device_path(std::int16_t port) const {
  require_port_number(port);
  if (const auto found = overrides_.find(port); found != overrides_.end()) return found->second;
  if (const char* path = environment_path(port)) return path;
  return "/dev/ttyS" + std::to_string(port - 1);
}

bool PosixSerialBackend::falls_back(std::int16_t port) const {
  return port >= 1 && !overrides_.contains(port) && environment_path(port) == nullptr;
}

std::unique_ptr<SerialDevice> PosixSerialBackend::open(std::int16_t port,
                                                       const LineSettings& settings) {
  return std::make_unique<PosixSerialPort>(device_path(port), settings, write_budget_);
}

}  // namespace tkw::platform
