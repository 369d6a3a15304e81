/*
 * Reads and rewrites one settings.ini per application title under the store's folder. Both get and
 * save check the names first, split the file into lines on '\n' and use find to locate the
 * section's first header and the key's first entry. get returns the rest of that entry's line;
 * save replaces that line, inserts a new entry after the header, or appends a header and entry,
 * then writes the whole text back through replace_file.
 */
#include "platform/settings_store.h"

#include <vector>

#include "platform/error.h"
#include "platform/files.h"

namespace tkw::platform {

namespace {

// The explicit length of 3 keeps the NUL in the set; a view built from the bare literal would stop
// at it and hold only CR and LF.
constexpr std::string_view line_breaks_and_nul{"\r\n\0", 3};

bool storable(std::string_view name, std::string_view forbidden) {
  return !name.empty() && name.find_first_of(forbidden) == std::string_view::npos &&
         name.find_first_of(line_breaks_and_nul) == std::string_view::npos;
}

[[noreturn]] void refuse(std::string_view what, std::string_view name) {
  throw Error(ErrorKind::invalid_call,
              "cannot store a setting " + std::string(what) + " \"" + std::string(name) + "\"");
}

// The title names a folder; a section or key that the file's lines could not tell apart is
// refused rather than stored where it would be read back as something else.
void check_names(std::string_view title, std::string_view section, std::string_view key) {
  // "/" would make the title a nested path, and "." or ".." would make file_of point at the folder
  // itself or its parent.
  if (!storable(title, "/") || title == "." || title == "..") refuse("title", title);
  if (!storable(section, "]")) refuse("section", section);
  // A key starting with "[" could read back as a header: key "[a" with value "b]" gives the line
  // "[a=b]", a section named "a=b".
  if (!storable(key, "=") || key.front() == '[') refuse("key", key);
}

// The views point into `bytes`, which must outlive the result. A trailing '\n' adds no empty last
// line: "a\nb\n" gives {"a", "b"}.
std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    lines.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view without_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Only a whole line of "[" name "]" counts, so " [a]" and "[a] x" are not headers, and "[]" names
// an empty section.
std::optional<std::string_view> section_of(std::string_view line) {
  line = without_cr(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

// Where the first entry of the key stands in the section, and where the section begins.
struct Place {
  std::optional<std::size_t> section_line;
  std::optional<std::size_t> entry_line;
};

// A section may appear more than once: every block of it is searched in file order and the first
// match wins, while section_line keeps only the first header. The key must be followed directly by
// '=', so key "ab" skips "abc=1" and matches "ab=" with an empty value.
Place find(const std::vector<std::string_view>& lines, std::string_view section,
           std::string_view key) {
  Place place;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::optional<std::string_view> name = section_of(lines[i])) {
      // Any header, even one for another section, ends the block being searched.
      inside = *name == section;
      if (inside && !place.section_line) place.section_line = i;
      continue;
    }
    const std::string_view line = without_cr(lines[i]);
    if (inside && line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
      place.entry_line = i;
      return place;
    }
  }
  return place;
}

}  // namespace

SettingsStore SettingsStore::for_user() {
  return SettingsStore(user_config_home());
}

std::filesystem::path SettingsStore::file_of(std::string_view title) const {
  // Dereferences folder_, so callers must rule out the empty folder first, as get and save do.
  return *folder_ / std::filesystem::path(title) / "settings.ini";
}

std::optional<std::string> SettingsStore::get(std::string_view title, std::string_view section,
                                              std::string_view key) const {
  check_names(title, section, key);
  // Names are checked before the missing folder, so a bad name throws even with no folder.
  if (!folder_) return std::nullopt;
  const std::optional<std::string> bytes = read_whole_file(file_of(title));
  if (!bytes) return std::nullopt;
  const std::vector<std::string_view> lines = split_lines(*bytes);
  const Place place = find(lines, section, key);
  if (!place.entry_line) return std::nullopt;
  // The value is everything after the key's '=', with a trailing CR dropped: "k=a=b\r" gives
  // "a=b".
  return std::string(without_cr(lines[*place.entry_line]).substr(key.size() + 1));
}

void SettingsStore::save(std::string_view title, std::string_view section, std::string_view key,
                         std::string_view value) {
  check_names(title, section, key);
  if (value.find_first_of(line_breaks_and_nul) != std::string_view::npos) {
    throw Error(ErrorKind::invalid_call, "cannot store a line break or a NUL in a setting");
  }
  if (!folder_) throw Error(ErrorKind::file_io, "no configuration folder to keep settings in");
  const std::filesystem::path file = file_of(title);
  // lines holds views into old_bytes, and later into entry and header, so all three must live
  // until bytes is built.
  const std::string old_bytes = read_whole_file(file).value_or(std::string());
  std::vector<std::string_view> lines = split_lines(old_bytes);
  const std::string entry = std::string(key) + "=" + std::string(value);
  const std::string header = "[" + std::string(section) + "]";
  const Place place = find(lines, section, key);
  if (place.entry_line) {
    lines[*place.entry_line] = entry;
  } else if (place.section_line) {
    // A new key goes directly below the section's first header.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*place.section_line) + 1, entry);
  } else {
    lines.push_back(header);
    lines.push_back(entry);
  }
  // Every line, the last included, ends in '\n'; untouched lines keep any CR they had, while a new
  // or replaced entry ends in plain '\n'.
  std::string bytes;
  for (std::string_view line : lines) {
    bytes += line;
    bytes += '\n';
  }
  replace_file(file, bytes);
}

}  // namespace tkw::platform
