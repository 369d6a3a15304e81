/*
 * Swaps XDG_CONFIG_HOME and XDG_DATA_HOME for a fresh temporary tree while a TemporaryUserFolders
 * lives, then restores them. The constructor records the old values before it sets the new ones,
 * and the destructor puts each back before it removes the tree. entries() lists the tree so a test
 * can check what was written, and file_bytes reads one file whole.
 */
#include "support/user_folders.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tkw::testing {

namespace {

// An unset variable becomes nullopt, so that put_back can tell unset from set to an empty value.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// A variable that was unset before is unset again rather than left set to an empty value.
void put_back(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

}  // namespace

TemporaryUserFolders::TemporaryUserFolders()
    : old_config_(variable("XDG_CONFIG_HOME")), old_data_(variable("XDG_DATA_HOME")) {
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the pattern must be a
  // writable string, and its result becomes root.
  std::string pattern = (std::filesystem::temp_directory_path() / "tkw-user-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  root = pattern;
  config = root / "config";
  data = root / "data";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
}

TemporaryUserFolders::~TemporaryUserFolders() {
  put_back("XDG_CONFIG_HOME", old_config_);
  put_back("XDG_DATA_HOME", old_data_);
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

std::vector<std::string> TemporaryUserFolders::entries() const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    found.push_back(entry.path().lexically_relative(root).string());
  }
  // Sorted because a directory iterator yields entries in no fixed order.
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<std::string> file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives nullopt, while an existing empty file gives an empty
  // string.
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace tkw::testing
