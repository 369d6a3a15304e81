// A pseudo-terminal pair for tests and benchmarks: the component opens the slave by its path, the
// test plays the device on the master, which never blocks. Neither end outlives the pair or passes
// to a program the test starts.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tkw::testing {

class PtyPair {
 public:
  PtyPair() {
    char name[256];
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    path_ = name;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  ~PtyPair() {
    if (slave_ >= 0) ::close(slave_);
    ::close(master_);
  }

  int master() const { return master_; }
  // The test's own descriptor of the line the component opens: it shows the line's settings.
  int slave() const { return slave_; }
  // Lets go of the test's own descriptor of the line, as an emulator that keeps only the master:
  // once the master is closed and nobody else has the line open, its number is free for the next
  // pseudo-terminal.
  void close_slave() {
    ::close(slave_);
    slave_ = -1;
  }
  const std::string& path() const { return path_; }

  // Raw before the component opens the line, so that nothing written to the master is echoed back.
  void make_raw() const {
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
  }

  // True once every byte went to the master.
  bool send(std::span<const std::uint8_t> bytes) const {
    return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  // What the component wrote, until `count` bytes came or `patience` ran out.
  std::vector<std::uint8_t> receive(std::size_t count, std::chrono::milliseconds patience) const {
    std::vector<std::uint8_t> got;
    const auto give_up = std::chrono::steady_clock::now() + patience;
    while (got.size() < count && std::chrono::steady_clock::now() < give_up) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      std::uint8_t chunk[4096];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n > 0) got.insert(got.end(), chunk, chunk + n);
    }
    return got;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace tkw::testing
