// Per-user files: the XDG base folders, reading a whole file, and replacing a whole file so that
// nobody ever sees a part of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tkw::platform {

// $XDG_CONFIG_HOME, else $HOME/.config; nothing when neither gives an absolute path.
std::optional<std::filesystem::path> user_config_home();
// $XDG_DATA_HOME, else $HOME/.local/share; nothing when neither gives an absolute path.
std::optional<std::filesystem::path> user_data_home();

// The bytes of a regular file, or nothing when no file stands at `file`. Throws Error(file_io)
// when something else stands there or the file cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& file);

// Writes `bytes` to a new file in the folder of `file` and renames it to `file`, creating missing
// folders (owner only), and syncs the folder (its file system, when the folder cannot be read).
// Whatever stood at `file` is replaced, never followed: a link planted there is replaced by the
// file. The temporary files that earlier replacements of `file` left when they were killed
// (".<name>.tkw-tmp-" and six characters) are removed first, when the folder can be read; no other
// file is. Replacements running at the same time, in any processes, all go through, the last
// rename winning: each holds a lock (flock) on its own temporary file, and none waits for a lock,
// so no other program's lock holds a replacement up. Throws Error(file_io): `file` is then as it
// was, unless only the sync failed after the rename.
void replace_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tkw::platform
