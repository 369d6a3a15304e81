// A text whose tail cannot be read: its first bytes lie at the end of readable memory, the rest on
// pages that fault when touched. Code that must not look past some point of a text shows that it
// does not by running on it without a crash.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace tkw::testing {

class GuardedText {
 public:
  GuardedText(std::string_view head, std::size_t unreadable) : size_(head.size() + unreadable) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t readable = (head.size() / page + 1) * page;
    length_ = readable + (unreadable / page + 1) * page;
    void* map =
        ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = static_cast<char*>(map);
    if (::mprotect(base_ + readable, length_ - readable, PROT_NONE) != 0) {
      ::munmap(base_, length_);
      throw std::runtime_error("mprotect failed");
    }
    start_ = base_ + readable - head.size();
    std::memcpy(start_, head.data(), head.size());
  }
  ~GuardedText() { ::munmap(base_, length_); }
  GuardedText(const GuardedText&) = delete;
  GuardedText& operator=(const GuardedText&) = delete;

  // The readable head followed by the unreadable tail.
  std::string_view text() const { return {start_, size_}; }

 private:
  std::size_t size_;
  std::size_t length_ = 0;
  char* base_ = nullptr;
  char* start_ = nullptr;
};

}  // namespace tkw::testing
