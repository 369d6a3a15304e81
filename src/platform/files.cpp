#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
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

// The temporary file of a save: "." and the file's name, ".tkw-tmp-", and six characters that
// mkostemp picks. The sweep removes files by this name alone, so it carries a mark that nobody
// gives a file by hand: a plain ".settings.ini.backup" is the user's.
std::string temporary_prefix(const std::filesystem::path& file) {
  return "." + file.filename().string() + ".tkw-tmp-";
}
constexpr std::size_t temporary_suffix = 6;

// Holds a lock on the file from its creation until it is closed, so that a sweep can tell a file
// left by a save that was killed from one still being written. Closes the descriptor and removes
// the file unless the rename took it.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& beside) {
    const std::string pattern =
        (beside.parent_path() / temporary_prefix(beside)).string() + "XXXXXX";
    while (!create_locked(pattern, beside)) {
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!renamed_) ::unlink(name_.data());
    ::close(fd_);
  }

  void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail("cannot write", name_.data(), errno);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd_) != 0) fail("cannot write", name_.data(), errno);
  }

  void rename_to(const std::filesystem::path& file) {
    if (::rename(name_.data(), file.c_str()) != 0) fail("cannot replace", file, errno);
    renamed_ = true;
  }

  // Makes the rename last through a crash. A folder that cannot be read cannot be opened to be
  // synced alone: the whole file system that the file is on is synced instead.
  void sync_rename(const std::filesystem::path& folder) const {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
      if (::syncfs(fd_) != 0) fail("cannot sync the file system of", folder, errno);
      return;
    }
    if (fd < 0) fail("cannot sync the folder", folder, errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) fail("cannot sync the folder", folder, error);
  }

 private:
  // Creates a file and locks it, or gives it up: false. A new file is unlocked for a moment, in
  // which a sweep may take it for a stale one and remove it. So the lock is taken without waiting,
  // and the file is kept only when it is then both locked and still in the folder; a file given up
  // is removed by the sweep that holds it, or by a later one.
  bool create_locked(const std::string& pattern, const std::filesystem::path& beside) {
    name_.assign(pattern.begin(), pattern.end());
    name_.push_back('\0');
    fd_ = mkostemp(name_.data(), O_CLOEXEC);
    if (fd_ < 0) fail("cannot create a file beside", beside, errno);
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      struct stat status {};
      if (::fstat(fd_, &status) != 0) remove_and_fail("cannot lock", errno);
      if (status.st_nlink > 0) return true;
    } else if (errno != EWOULDBLOCK) {
      remove_and_fail("cannot lock", errno);
    }
    ::close(fd_);
    return false;
  }

  [[noreturn]] void remove_and_fail(const std::string& what, int error) {
    ::unlink(name_.data());
    ::close(fd_);
    fail(what, name_.data(), error);
  }

  std::vector<char> name_;
  int fd_ = -1;
  bool renamed_ = false;
};

// Removes the temporary files of saves of `file` that were killed before their rename: those
// whose lock nobody holds. Takes no lock on the folder, so that no other program's lock on it holds
// a save up; a save whose new file a sweep took makes another (see TemporaryFile). A folder that
// cannot be read is not swept.
void remove_stale_temporaries(const std::filesystem::path& file) {
  const std::string prefix = temporary_prefix(file);
  std::error_code error;
  for (std::filesystem::directory_iterator entry(file.parent_path(), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() != prefix.size() + temporary_suffix || !name.starts_with(prefix)) continue;
    const int fd =
        ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(entry->path().c_str());
    }
    ::close(fd);
  }
}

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
  remove_stale_temporaries(file);
  TemporaryFile temporary(file);
  temporary.write_all(bytes);
  temporary.rename_to(file);
  temporary.sync_rename(file.parent_path());
}

}  // namespace tkw::platform
