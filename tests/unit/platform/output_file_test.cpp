#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>

namespace tkw::testing {
namespace {

// A pipe whose writing end is non-blocking, as an event-loop host hands it over, and a thread that
// writes `text` to it through an OutputFile, then closes it.
struct NonBlockingPipe {
  explicit NonBlockingPipe(const std::string& text) {
    // A reader that goes away must fail the write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    read_end = ends[0];
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    writer = std::thread([this, &text, write_end = ends[1]] {
      {
        platform::OutputFile file(write_end);
        std::ostream out(&file);
        written = static_cast<bool>(out << text << std::flush);
      }
      ::close(write_end);
      done = true;
    });
  }
  ~NonBlockingPipe() {
    if (writer.joinable()) writer.join();
    if (read_end >= 0) ::close(read_end);
  }

  // Returns once the pipe is full and the writer meets it so, or the writer is done.
  void wait_until_full() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const int capacity = ::fcntl(read_end, F_GETPIPE_SZ);
    int held = 0;
    while (!done && std::chrono::steady_clock::now() < give_up) {
      if (::ioctl(read_end, FIONREAD, &held) == 0 && held >= capacity) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Everything up to the writer's end.
  std::string read_all() {
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = ::read(read_end, chunk, sizeof chunk)) != 0;) {
      if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
      if (n < 0 && errno != EINTR) throw std::runtime_error("read");
    }
    return got;
  }

  int read_end = -1;
  std::thread writer;
  std::atomic<bool> written = false;
  std::atomic<bool> done = false;
};

std::string numbered_lines(std::size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i)
    text += std::to_string(i) + '\n';
  return text;
}

TEST(OutputFile, AFullNonBlockingPipeIsWaitedOnUntilItsReaderTakesAll) {
  const std::string text = numbered_lines(1024 * 1024);
  NonBlockingPipe pipe(text);
  pipe.wait_until_full();
  const std::string got = pipe.read_all();
  pipe.writer.join();
  EXPECT_TRUE(pipe.written);
  EXPECT_EQ(got.size(), text.size());
  EXPECT_TRUE(got == text) << "the bytes arrive whole and in order";
}

TEST(OutputFile, AReaderThatGoesAwayWhileItWaitsFailsTheStream) {
  const std::string text = numbered_lines(1024 * 1024);
  NonBlockingPipe pipe(text);
  pipe.wait_until_full();
  ::close(pipe.read_end);
  pipe.read_end = -1;
  pipe.writer.join();
  EXPECT_FALSE(pipe.written);
}

TEST(OutputFile, AWriteThatFailsFailsTheStreamAndKeepsWhy) {
  std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  ::close(ends[0]);
  const int read_only = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(read_only, 0);
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const struct {
    int fd;
    int failure;
  } rows[] = {{ends[1], EPIPE}, {read_only, EBADF}, {full, ENOSPC}};
  for (const auto& row : rows) {
    {
      platform::OutputFile file(row.fd);
      std::ostream out(&file);
      EXPECT_EQ(file.failure(), 0);
      out << "answer\n" << std::flush;
      EXPECT_FALSE(out) << row.fd;
      EXPECT_EQ(file.failure(), row.failure) << row.fd;
    }
    ::close(row.fd);
  }
}

}  // namespace
}  // namespace tkw::testing
