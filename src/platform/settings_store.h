// The per-user application settings: one text value by application title, section and key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tkw::platform {

// Each application title has a file <folder>/<title>/settings.ini of "[section]" and "key=value"
// lines; a value runs from the first "=" to the end of its line, exactly as saved. Lines of any
// other form are kept as they are and mean nothing.
class SettingsStore {
 public:
  // No folder: nothing is stored, and saving fails.
  explicit SettingsStore(std::optional<std::filesystem::path> folder)
      : folder_(std::move(folder)) {}
  // The user's XDG configuration folder.
  static SettingsStore for_user();

  // Nothing when the value was never saved. Throws Error(file_io) when the file cannot be read,
  // and Error(invalid_call) for a title, section or key that cannot be stored.
  std::optional<std::string> get(std::string_view title, std::string_view section,
                                 std::string_view key) const;
  // Replaces the file whole (see replace_file), so a failed save leaves every value as it was.
  // Throws Error(file_io), or Error(invalid_call) for a name or a value (a line break, a NUL)
  // that cannot be stored.
  void save(std::string_view title, std::string_view section, std::string_view key,
            std::string_view value);

  const std::optional<std::filesystem::path>& folder() const { return folder_; }

 private:
  std::filesystem::path file_of(std::string_view title) const;

  std::optional<std::filesystem::path> folder_;
};

}  // namespace tkw::platform
