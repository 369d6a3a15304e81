// docs/methods.md is checked against the method table and include/tkwocx.h, so that the reference
// a host developer reads cannot drift from what the control does.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "control/user_control.h"
#include "host/failure.h"
#include "platform/error.h"

namespace tkw::control {
namespace {

std::string read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Documented {
  std::string name;
  std::vector<std::string> params;
  std::vector<std::string> types;
  std::string result;
};

// The methods as the reference lists them, and its error table (code -> kind).
struct Reference {
  std::vector<Documented> methods;
  std::map<std::int32_t, std::string> errors;
};

Reference parse_reference() {
  Reference reference;
  std::istringstream lines(read(TKW_SOURCE_DIR "/docs/methods.md"));
  const std::regex heading(R"(## `(\w+)`)");
  const std::regex argument(R"(\| `(\w+)` \| .* \| ([^|]+) \|)");
  const std::regex error(R"(\| (\d+) \| ([^|]+) \| .* \|)");
  bool in_errors = false;
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (line == "## Errors") in_errors = true;
    if (in_errors) {
      if (std::regex_match(line, m, error)) reference.errors[std::stoi(m[1])] = m[2];
    } else if (std::regex_match(line, m, heading)) {
      reference.methods.push_back({m[1], {}, {}, {}});
    } else if (!reference.methods.empty() && std::regex_match(line, m, argument)) {
      reference.methods.back().params.push_back(m[1]);
      reference.methods.back().types.push_back(m[2]);
    } else if (!reference.methods.empty() && line.starts_with("Result: ")) {
      reference.methods.back().result = line.substr(8);
    }
  }
  return reference;
}

TEST(MethodReference, ListsEveryMethodWithItsArgumentsInInterfaceOrder) {
  const Reference reference = parse_reference();
  const std::span<const MethodRow> table = method_table();
  ASSERT_EQ(reference.methods.size(), table.size());
  for (std::size_t p = 0; p < table.size(); ++p) {
    const Documented& doc = reference.methods[p];
    EXPECT_EQ(doc.name, table[p].name) << "position " << p;
    EXPECT_EQ(doc.params, std::vector<std::string>(table[p].params.begin(), table[p].params.end()))
        << doc.name;
    for (const std::string& type : doc.types) {
      EXPECT_TRUE(type == "text" || type == "16-bit number" || type == "32-bit number")
          << doc.name << ": " << type;
    }
    switch (table[p].result) {
      case ResultKind::none:
        EXPECT_EQ(doc.result, "nothing.") << doc.name;
        break;
      case ResultKind::text:
        EXPECT_TRUE(doc.result.find("text") != std::string::npos) << doc.name;
        break;
      case ResultKind::number:
        EXPECT_FALSE(doc.result.empty()) << doc.name;
        break;
    }
  }
}

TEST(MethodReference, ListsEveryErrorOfTheHeaderWithItsKind) {
  const Reference reference = parse_reference();
  std::map<std::int32_t, std::string> header;
  std::istringstream lines(read(TKW_SOURCE_DIR "/include/tkwocx.h"));
  const std::regex define(R"(#define TKW_ERROR_\w+ (\d+))");
  std::smatch m;
  std::string previous;
  for (std::string line; std::getline(lines, line); previous = line) {
    if (!std::regex_match(line, m, define)) continue;
    header[std::stoi(m[1])] = "";
    EXPECT_TRUE(previous.starts_with("/*") || previous.starts_with(" *"))
        << "the header explains " << line;
  }
  ASSERT_EQ(reference.errors.size(), header.size());
  for (const auto& [code, kind] : reference.errors) {
    EXPECT_TRUE(header.contains(code)) << code;
    if (code == host::out_of_memory) {
      EXPECT_EQ(kind, host::out_of_memory_kind);
    } else if (code == host::internal_error) {
      EXPECT_EQ(kind, "internal error");
    } else {
      EXPECT_EQ(kind, error_kind_name(static_cast<ErrorKind>(code))) << code;
    }
  }
}

}  // namespace
}  // namespace tkw::control
