// SystemClock on the machine's monotonic clock: a pause is never shorter than asked, on any thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace tkw::platform {
namespace {

TEST(SystemClock, APauseIsNeverShort) {
  SystemClock clock;
  for (int round = 0; round < 10; ++round) {
    for (const int ms : {1, 2, 5}) {
      const Duration start = clock.now();
      clock.sleep_for(Millis(ms));
      EXPECT_GE(clock.now() - start, Millis(ms));
    }
  }
}

TEST(SystemClock, ASleepUntilADeadlineNeverEndsBeforeIt) {
  SystemClock clock;
  Duration deadline = clock.now();
  for (int round = 0; round < 20; ++round) {
    deadline += std::chrono::microseconds(2500);
    clock.sleep_until(deadline);
    EXPECT_GE(clock.now(), deadline);
  }
  clock.sleep_until(deadline - Millis(10));  // long past: returns without sleeping
  EXPECT_GE(clock.now(), deadline);
}

TEST(SystemClock, APauseOnAnotherThreadThanTheClocksIsNeverShort) {
  SystemClock clock;  // made on this thread, used on another
  std::thread other([&] {
    const Duration start = clock.now();
    for (int i = 0; i < 20; ++i)
      clock.sleep_for(Millis(1));
    EXPECT_GE(clock.now() - start, Millis(20));
  });
  other.join();
}

}  // namespace
}  // namespace tkw::platform
