/*
 * Holds output in a 64 KiB buffer and writes it out when the buffer fills, on sync and when the
 * object ends. write_held retries a write that a signal breaks off. On a non-blocking descriptor
 * that would block, it waits in poll. Any other failure stores errno in failure_ and returns
 * false, and the held bytes are gone because the put area was already reset.
 */
#include "platform/output_file.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/poll_one.h"

namespace tkw::platform {

namespace {

bool wait_until_writable(int fd) {
  pollfd writable{fd, POLLOUT, 0};
  return poll_one(writable, -1) >= 0;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::standard_output() {
  return std::make_unique<OutputFile>(STDOUT_FILENO);
}

std::unique_ptr<OutputFile> OutputFile::standard_error() {
  return std::make_unique<OutputFile>(STDERR_FILENO);
}

OutputFile::int_type OutputFile::overflow(int_type c) {
  if (!write_held()) return traits_type::eof();
  // The put area was just reset to the whole buffer, so the pending character always has room.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int OutputFile::sync() {
  return write_held() ? 0 : -1;
}

bool OutputFile::write_held() {
  const char* next = pbase();
  const char* const end = pptr();
  // Nothing is put into the buffer before this returns, so it may be emptied first.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  while (next < end) {
    const ssize_t n = ::write(fd_, next, static_cast<std::size_t>(end - next));
    if (n > 0) {
      next += n;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_until_writable(fd_)) {
        failure_ = errno;
        return false;
      }
    } else if (n == 0 || errno != EINTR) {
      // A write that takes nothing and gives no error would never advance `next`, so it counts as
      // EIO.
      failure_ = n == 0 ? EIO : errno;
      return false;
    }
  }
  return true;
}

}  // namespace tkw::platform
