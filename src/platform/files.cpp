#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/error.h"

namespace tkw::platform {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw Error(ErrorKind::file_io, what + " " + path.string() + ": " + std::strerror(error));
}

std::optional<std::filesystem::path> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> base_folder(const char* variable, const char* under_home) {
  if (std::optional<std::filesystem::path> folder = absolute_variable(variable)) return folder;
  if (std::optional<std::filesystem::path> home = absolute_variable("HOME")) {
    return *home / under_home;
  }
  return std::nullopt;
}

// Closes the descriptor and removes the half-written file unless the rename took it.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& beside) {
    std::string pattern = (beside.parent_path() / ("." + beside.filename().string())).string();
    pattern += ".XXXXXX";
    name_.assign(pattern.begin(), pattern.end());
    name_.push_back('\0');
    fd_ = mkostemp(name_.data(), O_CLOEXEC);
    if (fd_ < 0) fail("cannot create a file beside", beside, errno);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(name_.data());
  }

  void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail("cannot write", name_.data(), errno);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd_) != 0) fail("cannot write", name_.data(), errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("cannot write", name_.data(), errno);
  }

  void rename_to(const std::filesystem::path& file) {
    if (::rename(name_.data(), file.c_str()) != 0) fail("cannot replace", file, errno);
    renamed_ = true;
  }

 private:
  std::vector<char> name_;
  int fd_ = -1;
  bool renamed_ = false;
};

// Creates each missing folder of the path with owner-only permissions, as the XDG base folders
// ask for.
void make_folders(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const std::filesystem::path& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      fail("cannot create the folder", partial, errno);
    }
  }
}

}  // namespace

std::optional<std::filesystem::path> user_config_home() {
  return base_folder("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> user_data_home() {
  return base_folder("XDG_DATA_HOME", ".local/share");
}

std::optional<std::string> read_whole_file(const std::filesystem::path& file) {
  // Non-blocking, so that a pipe planted in the file's place cannot hang the reader.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  if (fd < 0) fail("cannot open", file, errno);
  std::string bytes;
  struct stat status {};
  int error = 0;
  if (::fstat(fd, &status) != 0) {
    error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error = EINVAL;
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (error != 0) fail("cannot read", file, error);
  return bytes;
}

void replace_file(const std::filesystem::path& file, std::string_view bytes) {
  if (!file.is_absolute() || !file.has_filename()) fail("cannot write", file, EINVAL);
  make_folders(file.parent_path());
  TemporaryFile temporary(file);
  temporary.write_all(bytes);
  temporary.rename_to(file);
}

}  // namespace tkw::platform
