// The lines of what a program wrote, without their line ends, for expectations written line by
// line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace tkw::testing {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

}  // namespace tkw::testing
