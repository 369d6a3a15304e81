// A file, pipe or terminal read from its start to its end through its descriptor, as a stream
// buffer: standard input, or a file opened by its path.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <streambuf>

namespace tkw::platform {

class InputFile final : public std::streambuf {
 public:
  // Standard input; it stays open when this ends.
  static std::unique_ptr<InputFile> standard_input();
  // Throws Error(file_io) when the file cannot be opened.
  static std::unique_ptr<InputFile> open(const std::filesystem::path& file);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

 protected:
  // Waits while the descriptor has nothing yet, even when whoever made it made it non-blocking, so
  // that only the writer's end ends the input. A read that fails throws Error(file_io) whose
  // message is the system's reason, from the stream buffer's reading functions.
  int_type underflow() override;

 private:
  InputFile(int fd, bool owned) : fd_(fd), owned_(owned) {}

  int fd_;
  bool owned_;
  std::array<char, 64 * 1024> buffer_;
};

}  // namespace tkw::platform
