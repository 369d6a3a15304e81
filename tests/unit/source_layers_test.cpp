// The folders under src/ are layers: a folder includes only its own headers and those of layers
// below it, so that the layering src/README.md draws keeps holding when a fix is made in a hurry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Lowest first; folders of one layer stand beside each other and include none of each other.
const std::vector<std::vector<std::string>> layers = {
    {"platform"}, {"link", "console"}, {"keypad"}, {"slips"}, {"control"}, {"host"}, {"program"}};

std::optional<std::size_t> layer_of(const std::string& folder) {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    for (const std::string& name : layers[i]) {
      if (name == folder) return i;
    }
  }
  return std::nullopt;
}

bool may_include(const std::string& folder, const std::string& included) {
  const auto from = layer_of(folder);
  const auto to = layer_of(included);
  return folder == included || (from && to && *to < *from);
}

struct Include {
  std::string file;
  int line;
  std::string folder;
  std::string included;
};

// Every `#include "folder/..."` of the sources, with the folder of the file that holds it.
std::vector<Include> includes_under(const std::filesystem::path& src) {
  const std::regex include_line(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)");
  std::vector<Include> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path relative = entry.path().lexically_relative(src);
    if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) {
      continue;  // files beside the folders, such as the layout's README
    }
    std::ifstream in(entry.path());
    int number = 0;
    std::smatch m;
    for (std::string text; std::getline(in, text);) {
      ++number;
      if (std::regex_search(text, m, include_line)) {
        found.push_back({relative.string(), number, relative.begin()->string(), m[1]});
      }
    }
  }
  return found;
}

TEST(SourceLayers, AFolderIncludesOnlyItselfAndTheLayersBelow) {
  struct Case {
    const char* folder;
    const char* included;
    bool allowed;
  };
  const Case cases[] = {
      {"slips", "slips", true},       {"slips", "link", true},
      {"program", "host", true},      {"control", "console", true},
      {"slips", "control", false},    {"platform", "link", false},
      {"link", "console", false},     {"console", "link", false},
      {"host", "program", false},     {"keypad", "keypad", true},
      {"keypad", "newfolder", false}, {"newfolder", "platform", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(may_include(c.folder, c.included), c.allowed) << c.folder << " -> " << c.included;
  }
}

TEST(SourceLayers, NoSourceIncludesUpward) {
  const auto found = includes_under(TKW_SOURCE_DIR "/src");
  ASSERT_FALSE(found.empty());
  for (const Include& include : found) {
    EXPECT_TRUE(may_include(include.folder, include.included))
        << include.file << ":" << include.line << " includes " << include.included << "/";
  }
}

}  // namespace
