// A temporary folder that stands in for the user's XDG configuration and data folders while it
// lives, so that no test reads or writes the real user's files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tkw::testing {

class TemporaryUserFolders {
 public:
  // Points XDG_CONFIG_HOME at root/config and XDG_DATA_HOME at root/data (neither created).
  TemporaryUserFolders();
  // Puts the variables back and removes the whole tree.
  ~TemporaryUserFolders();
  TemporaryUserFolders(const TemporaryUserFolders&) = delete;
  TemporaryUserFolders& operator=(const TemporaryUserFolders&) = delete;

  // Everything under root, folders too, as paths relative to root, in order.
  std::vector<std::string> entries() const;

  std::filesystem::path root;
  std::filesystem::path config;
  std::filesystem::path data;

 private:
  std::optional<std::string> old_config_;
  std::optional<std::string> old_data_;
};

// The bytes of a file, or nothing when there is none.
std::optional<std::string> file_bytes(const std::filesystem::path& file);

}  // namespace tkw::testing
