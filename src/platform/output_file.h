// A pipe, file or terminal written to through its descriptor, as a stream buffer: standard output
// or standard error.
#pragma once

#include <array>
#include <memory>
#include <streambuf>

namespace tkw::platform {

class OutputFile final : public std::streambuf {
 public:
  static std::unique_ptr<OutputFile> standard_output();
  static std::unique_ptr<OutputFile> standard_error();
  // `fd` stays open when this ends.
  explicit OutputFile(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  ~OutputFile() override { sync(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Why the last write that failed did: its errno (EIO when the descriptor took nothing and gave no
  // reason), 0 while none has failed. For the message of a stream that failed.
  int failure() const { return failure_; }

 protected:
  // Write out all that is held. While the descriptor takes nothing more they wait, even when
  // whoever made it made it non-blocking, so that only a failed write fails them (its reader gone,
  // an I/O error); what it could not take is then dropped.
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool write_held();

  int fd_;
  int failure_ = 0;
  std::array<char, 64 * 1024> buffer_;
};

}  // namespace tkw::platform
