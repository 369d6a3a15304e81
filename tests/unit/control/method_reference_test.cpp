// docs/methods.md is checked against the method table and include/tkwocx.h, and its example bets
// are run on the simulated terminal, so that the reference a host developer reads cannot drift
// from what the control does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/user_control.h"
#include "host/failure.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/message_box.h"
#include "program/simulated_terminal.h"
#include "support/text_lines.h"

namespace tkw::control {
namespace {

std::string read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A game code as a bet method's reference names it, with its example bet.
struct Example {
  std::string code;
  std::string game;
  std::string a2;
  std::string a4;
  std::string a5;
};

struct Documented {
  std::string name;
  std::vector<std::string> params;
  std::vector<std::string> types;
  std::string result;
  std::vector<Example> codes;
};

// The methods as the reference lists them, and its error table (code -> kind).
struct Reference {
  std::vector<Documented> methods;
  std::map<std::int32_t, std::string> errors;
};

// The cells of a table row, each without its blanks, backticks or quotes, "\|" read as "|".
std::vector<std::string> cells_of(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (row[i] == '|') {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  for (std::string& c : cells) {
    const std::size_t first = c.find_first_not_of(' ');
    c = first == std::string::npos ? "" : c.substr(first, c.find_last_not_of(' ') - first + 1);
    if (c.size() >= 2 && (c.front() == '`' || c.front() == '"') &&
        c.find(c.front(), 1) == c.size() - 1) {
      c = c.substr(1, c.size() - 2);
    }
  }
  return cells;
}

enum class Table { none, arguments, codes, errors, other };

Table table_of(const std::vector<std::string>& header) {
  using Header = std::vector<std::string>;
  if (header == Header{"argument", "meaning", "type"}) return Table::arguments;
  if (header == Header{"game code", "game", "a2", "a4", "a5"}) return Table::codes;
  if (header == Header{"code", "kind", "meaning"}) return Table::errors;
  return Table::other;
}

Reference parse_reference() {
  Reference reference;
  std::istringstream lines(read(TKW_SOURCE_DIR "/docs/methods.md"));
  const std::regex heading(R"(## `(\w+)`)");
  bool in_method = false;
  Table table = Table::none;
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("|")) table = Table::none;
    if (line.starts_with("## ")) {
      in_method = std::regex_match(line, m, heading);
      if (in_method) reference.methods.push_back({m[1], {}, {}, {}, {}});
    } else if (line.starts_with("|---")) {
      continue;
    } else if (line.starts_with("|") && table == Table::none) {
      table = table_of(cells_of(line));
    } else if (line.starts_with("|")) {
      const std::vector<std::string> cells = cells_of(line);
      if (table == Table::errors && cells.size() == 3) {
        reference.errors[std::stoi(cells[0])] = cells[1];
      } else if (in_method && table == Table::arguments && cells.size() == 3) {
        reference.methods.back().params.push_back(cells[0]);
        reference.methods.back().types.push_back(cells[2]);
      } else if (in_method && table == Table::codes && cells.size() == 5) {
        reference.methods.back().codes.push_back(
            {cells[0], cells[1], cells[2], cells[3], cells[4]});
      }
    } else if (in_method && line.starts_with("Result: ")) {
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

// The game codes that each bet method serves, and only those: the entry routine or slip that the
// method reaches keys or sends a bet for each of them.
const std::map<std::string, std::set<std::string>> served_codes = {
    {"tkw_hao", {"11", "12", "13", "14", "21", "22", "23", "24"}},
    {"tkw_hao_ctzc", {"31", "32", "33", "34"}},
    {"tkw_hao_dlt", {"03"}},
    {"tkw_hao_36x7", {"03"}},
    {"tkw_hao_22x5", {"03"}},
    {"tkw_hao_p3", {"01"}},
    {"tkw_hao_p5", {"0101"}},
    {"tkw_hao_p7", {"06"}},
    {"tkw_hao_31x7", {"20"}},
    {"tkw_hao_11x5", {"19"}},
    {"tkw_hao_15x5", {"13"}},
    {"tkw_hao_3d", {"14"}},
    {"tkw_hao_ssq", {"15"}},
    {"tkw_hao_7lc", {"16"}},
    {"tkw_hao_sx6x1", {"17"}},
    {"tkw_hao_k3", {"18"}},
    {"tkw_hao_2dai", {"11", "12", "13", "14", "16", "19", "21", "22", "23", "24", "29"}},
    {"tkw_hao_p3_2dai", {"1", "101", "6", "31", "32"}},
    {"tkw_hao_p5_2dai", {"1", "101", "6", "31", "32"}},
    {"tkw_hao_ctzc_2dai", {"1", "101", "6", "31", "32"}},
    {"tkw_hao_p7_2dai", {"1", "101", "6", "31", "32"}},
    {"tkw_hao_dlt_2dai", {"1", "101", "6", "31", "32"}},
};

// No bet method serves this code.
constexpr std::string_view unserved_code = "99";

bool is_bet_method(const MethodRow& row) {
  return std::ranges::find(row.params, "a5") != row.params.end();
}

bool is_slip_method(const MethodRow& row) {
  return row.name.ends_with("_2dai");
}

// What one call did on a simulated terminal of its own: its result, the keys pressed and the
// slips sent.
struct Outcome {
  Value result;
  int keys = 0;
  int slips = 0;
};

// The other arguments keep the closing keys to the least: multiple 1, an amount below every
// confirmation threshold, no pauses, and five seconds for a slip.
Outcome run(const MethodRow& method, const Example& bet, std::string_view a1) {
  platform::VirtualClock clock;
  std::ostringstream view;
  program::SimulatedTerminal terminal{clock, platform::Duration{}, view};
  platform::MessageBox message_box;
  UserControl1 control{link::Platform{clock, terminal, message_box}};
  const std::vector<std::string> ports{"1", "2"};
  EXPECT_EQ(control.invoke("tkw_init", ports), Value{std::int16_t{4}});
  const std::map<std::string_view, std::string> texts{
      {"a1", std::string(a1)},
      {"a2", bet.a2},
      {"a3", "1"},
      {"a4", bet.a4},
      {"a5", bet.a5},
      {"a6", "0"},
      {"a7", "0"},
      {"a8", "0"},
      {"a9", "0"},
      {"a10", ""},
      {"a11", is_slip_method(method) ? "5" : "500"}};
  std::vector<std::string> args;
  for (std::string_view param : method.params)
    args.push_back(texts.at(param));
  Outcome outcome{control.invoke(method.name, args)};
  for (const std::string& line : tkw::testing::lines_of(view.str())) {
    if (line.find("  keypad  ") != std::string::npos) ++outcome.keys;
    if (line.find("  reader  slip of ") != std::string::npos) ++outcome.slips;
  }
  return outcome;
}

TEST(MethodReference, NamesEveryGameCodeOfEachBetMethodAndNoOther) {
  const Reference reference = parse_reference();
  std::size_t bet_methods = 0;
  for (const Documented& doc : reference.methods) {
    const MethodRow* method = find_method(doc.name);
    ASSERT_NE(method, nullptr) << doc.name;
    if (!is_bet_method(*method)) {
      EXPECT_TRUE(doc.codes.empty()) << doc.name;
      continue;
    }
    ++bet_methods;
    std::set<std::string> codes;
    for (const Example& example : doc.codes)
      EXPECT_TRUE(codes.insert(example.code).second)
          << doc.name << " names " << example.code << " twice";
    ASSERT_TRUE(served_codes.contains(doc.name)) << doc.name;
    EXPECT_EQ(codes, served_codes.at(doc.name)) << doc.name;
  }
  EXPECT_EQ(bet_methods, served_codes.size());
}

// A keypad method keys no numbers for a code it does not serve, only the ticket's frame around
// them (for tkw_hao, the matches without the game code), so a served code must key more; a slip
// method sends nothing for such a code and fails at its time-out.
TEST(MethodReference, EveryDocumentedGameCodeEntersItsExampleBet) {
  for (const Documented& doc : parse_reference().methods) {
    const MethodRow* method = find_method(doc.name);
    ASSERT_NE(method, nullptr) << doc.name;
    for (const Example& example : doc.codes) {
      SCOPED_TRACE(doc.name + " with game code " + example.code + " (" + example.game + ")");
      const Outcome served = run(*method, example, example.code);
      const Outcome unserved = run(*method, example, unserved_code);
      if (is_slip_method(*method)) {
        EXPECT_EQ(served.slips, 1);
        EXPECT_EQ(served.result, Value{std::int16_t{1}});
        EXPECT_EQ(unserved.slips, 0);
        EXPECT_EQ(unserved.result, Value{std::int16_t{0}});
      } else {
        EXPECT_GT(served.keys, unserved.keys);
        EXPECT_EQ(served.result, Value{std::int16_t{1}});
        EXPECT_EQ(unserved.result, Value{std::int16_t{1}});
      }
    }
  }
}

}  // namespace
}  // namespace tkw::control
