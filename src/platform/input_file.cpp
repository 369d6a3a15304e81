/*
 * Reads standard input, or a file opened by its path, through a 64 KiB buffer that underflow
 * refills. A read that would block waits in poll, so a non-blocking descriptor still reads to its
 * end. A read broken off by a signal is tried again. Any other failed read or poll throws
 * Error(file_io) with the system's reason. Only a descriptor that open made is closed when the
 * object ends.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "platform/poll_one.h"

namespace tkw::platform {

namespace {

[[noreturn]] void fail(int error) {
  throw Error(ErrorKind::file_io, std::strerror(error));
}

void wait_until_readable(int fd) {
  pollfd readable{fd, POLLIN, 0};
  if (poll_one(readable, -1) < 0) fail(errno);
}

}  // namespace

std::unique_ptr<InputFile> InputFile::standard_input() {
  return std::unique_ptr<InputFile>(new InputFile(STDIN_FILENO, false));
}

std::unique_ptr<InputFile> InputFile::open(const std::filesystem::path& file) {
  // O_NOCTTY keeps a terminal opened by path from becoming the process's controlling terminal.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    throw Error(ErrorKind::file_io,
                "cannot open " + excerpt(file.string()) + ": " + std::strerror(errno));
  }
  return std::unique_ptr<InputFile>(new InputFile(fd, true));
}

InputFile::~InputFile() {
  if (owned_) ::close(fd_);
}

InputFile::int_type InputFile::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  while (true) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
      return traits_type::to_int_type(*gptr());
    }
    if (n == 0) return traits_type::eof();
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait_until_readable(fd_);
    } else if (errno != EINTR) {
      fail(errno);
    }
  }
}

}  // namespace tkw::platform
