/*
 * Tests the console's bet grid: add_msflexgrid1a loading a bets file into form.MSFlexGrid1,
 * editing a bet cell through Text12 after a double-click, clearing bets with a17_Click, the pop-up
 * menu, and FlexGrid's bounds. Each test runs on the ConsoleTest fixture, so bet files go under
 * its temporary root. texts() flattens a grid, header and number column included, so one
 * expectation covers the whole grid.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "console/console.h"
#include "platform/error.h"
#include "support/errors.h"
#include "unit/console/console_fixture.h"

namespace tkw::testing {
namespace {

using console::CellAlignment;
using console::FlexGrid;

std::vector<std::vector<std::string>> texts(const FlexGrid& grid) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < grid.rows(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < grid.cols(); ++c)
      rows.back().push_back(grid.cell(r, c).text);
  }
  return rows;
}

struct Grid : ConsoleTest {
  // Every call overwrites the same bets.txt, and binary mode keeps \r\n bytes as written.
  std::filesystem::path write(const std::string& bytes) {
    const std::filesystem::path file = folders.root / "bets.txt";
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // Five rows of old bets under the header.
  void fill_five_rows() {
    // Row 0 gets "old 0" too, so a load must also rewrite the header.
    grid.set_rows(5);
    for (int r = 0; r < 5; ++r)
      grid.cell(r, 1).text = "old " + std::to_string(r);
  }
  // A reference, so the test and the console functions act on the same grid.
  FlexGrid& grid = form.MSFlexGrid1;
};

TEST_F(Grid, LoadingThreeLinesIntoFiveRowsLeavesFour) {
  // Five rows before and three lines loaded leave the header plus three rows: the loader shrinks
  // the grid instead of keeping old rows.
  fill_five_rows();
  console::add_msflexgrid1a(form, write("123\r\n456\r\n789\r\n"));
  EXPECT_EQ(texts(grid), (std::vector<std::vector<std::string>>{
                             {"注号", "投注结果"}, {"1", "123"}, {"2", "456"}, {"3", "789"}}));
  EXPECT_EQ(grid.fixed_rows(), 1);
  EXPECT_EQ(grid.fixed_cols(), 1);
  EXPECT_EQ(grid.col_width(0), 1000);
  EXPECT_EQ(grid.col_width(1), 6000);
  for (int r = 0; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.cols(); ++c) {
      const console::GridCell& cell = grid.cell(r, c);
      EXPECT_EQ(cell.alignment, CellAlignment::centre) << r << "," << c;
      EXPECT_EQ(cell.fore_color, 0xFF0000u) << r << "," << c;
      // Bet cells (row and column at least 1) use 10.5; the header row and number column use 9.0.
      EXPECT_EQ(cell.font_size, r >= 1 && c >= 1 ? 10.5 : 9.0) << r << "," << c;
    }
  }
}

// Lines split at \n with one trailing \r dropped: "x\r\r" keeps "x\r"; a final newline adds no
// row, a lone "\n" gives one empty row, and a last line without one still counts.
TEST_F(Grid, LinesAsTheyStand) {
  const struct {
    const char* bytes;
    std::vector<std::vector<std::string>> rows;
  } rows[] = {
      {"", {{"注号", "投注结果"}}},
      {"\n", {{"注号", "投注结果"}, {"1", ""}}},
      {"a\tb\nlast", {{"注号", "投注结果"}, {"1", "a\tb"}, {"2", "last"}}},
      {"x\r\r\ny\n", {{"注号", "投注结果"}, {"1", "x\r"}, {"2", "y"}}},
  };
  // The same form is reused, so each load must replace everything the previous one left.
  for (const auto& row : rows) {
    console::add_msflexgrid1a(form, write(row.bytes));
    EXPECT_EQ(texts(grid), row.rows) << row.bytes;
  }
}

TEST_F(Grid, AWiderGridKeepsTwoColumns) {
  grid.set_cols(4);
  grid.set_rows(1);
  console::add_msflexgrid1a(form, write("7\n"));
  EXPECT_EQ(texts(grid), (std::vector<std::vector<std::string>>{{"注号", "投注结果"}, {"1", "7"}}));
}

TEST_F(Grid, AFileThatCannotBeReadLeavesTheGridAsItWas) {
  fill_five_rows();
  const auto before = texts(grid);
  std::filesystem::create_directory(folders.root / "folder");
  for (const std::filesystem::path& file :
       {folders.root / "missing.txt", folders.root / "folder"}) {
    // A missing file and a folder both fail with file_io, and the alignment stays general, so the
    // grid is untouched before the read succeeds.
    EXPECT_EQ(error_of([&] { console::add_msflexgrid1a(form, file); }), ErrorKind::file_io) << file;
    EXPECT_EQ(texts(grid), before);
    EXPECT_EQ(grid.cell(1, 1).alignment, CellAlignment::general);
  }
}

TEST_F(Grid, DoubleClickOpensTheEditBoxOverABetCell) {
  console::add_msflexgrid1a(form, write("1\n22\n333\n"));
  grid.left = 100;
  grid.top = 2000;
  // The header row, the number column and the corner cell open no edit box.
  for (const auto& [row, col] : {std::pair{0, 1}, std::pair{2, 0}, std::pair{0, 0}}) {
    grid.set_row(row);
    grid.set_col(col);
    console::MSFlexGrid1_DblClick(form);
    EXPECT_FALSE(form.Text12.visible) << row << "," << col;
    EXPECT_EQ(form.focus, "");
  }
  grid.set_row(2);
  grid.set_col(1);
  console::MSFlexGrid1_DblClick(form);
  EXPECT_TRUE(form.Text12.visible);
  EXPECT_EQ(form.Text12.text, "22");
  // Left 1100 = grid left 100 + column 0 width 1000; top 2480 = grid top 2000 + rows 0 and 1 at
  // 240 each; width is column 1's 6000.
  EXPECT_EQ(form.Text12.left, 1100);
  EXPECT_EQ(form.Text12.top, 2480);
  EXPECT_EQ(form.Text12.width, 6000);
  EXPECT_EQ(form.Text12.height, 240);
  EXPECT_EQ(form.focus, "Text12");
}

TEST_F(Grid, EnterKeepsAndEscDropsTheEdit) {
  console::add_msflexgrid1a(form, write("1\n22\n"));
  grid.set_row(1);
  grid.set_col(1);
  console::MSFlexGrid1_DblClick(form);
  form.Text12.text = "1 2";
  // An ordinary key neither closes the box nor writes the cell; 27 (Esc) closes it and drops the
  // text.
  console::Text12_KeyPress(form, 'a');
  EXPECT_TRUE(form.Text12.visible) << "ordinary typing";
  EXPECT_EQ(grid.cell(1, 1).text, "1");
  console::Text12_KeyPress(form, 27);
  EXPECT_FALSE(form.Text12.visible);
  EXPECT_EQ(form.focus, "MSFlexGrid1");
  EXPECT_EQ(grid.cell(1, 1).text, "1");

  console::MSFlexGrid1_DblClick(form);
  form.Text12.text = "5 6";
  // 13 (Enter) writes the box's text into the current cell only, leaving row 2 as it was.
  console::Text12_KeyPress(form, 13);
  EXPECT_FALSE(form.Text12.visible);
  EXPECT_EQ(form.focus, "MSFlexGrid1");
  EXPECT_EQ(grid.cell(1, 1).text, "5 6");
  EXPECT_EQ(grid.cell(2, 1).text, "22");
}

TEST_F(Grid, DeleteAllClearsTheBetsOfRowsOneToFiveThatExist) {
  console::add_msflexgrid1a(form, write("1\n2\n3\n4\n5\n6\n7\n"));
  // Seven rows: only rows 1 to 5 are cleared, rows 6 and 7 keep their bets.
  console::a17_Click(form);
  EXPECT_EQ(texts(grid), (std::vector<std::vector<std::string>>{{"注号", "投注结果"},
                                                                {"1", ""},
                                                                {"2", ""},
                                                                {"3", ""},
                                                                {"4", ""},
                                                                {"5", ""},
                                                                {"6", "6"},
                                                                {"7", "7"}}));
  console::add_msflexgrid1a(form, write("1\n2\n"));
  console::a17_Click(form);
  EXPECT_EQ(texts(grid),
            (std::vector<std::vector<std::string>>{{"注号", "投注结果"}, {"1", ""}, {"2", ""}}));
  // With a single column there is no bet column; a17_Click then neither throws nor changes the row
  // count.
  grid.set_cols(1);
  console::a17_Click(form);
  EXPECT_EQ(grid.rows(), 3);
}

TEST_F(Grid, ThePopUpMenuNeedsTheRightButtonAndTheSwitch) {
  // The menu pops up only for button 2 and only once menu_switch is 1.
  EXPECT_FALSE(form.a1.visible);
  console::MSFlexGrid1_MouseDown(form, 2);
  EXPECT_FALSE(form.a1.popped_up) << "nothing sets menu_switch";
  form.menu_switch = 1;
  console::MSFlexGrid1_MouseDown(form, 1);
  EXPECT_FALSE(form.a1.popped_up);
  console::MSFlexGrid1_MouseDown(form, 2);
  EXPECT_TRUE(form.a1.popped_up);
}

TEST(FlexGridModel, EdgesOfTheGrid) {
  FlexGrid grid(3, 2);
  grid.set_row(2);
  grid.set_col(1);
  grid.set_fixed_rows(1);
  // Removing the current row 2 pulls the current row back to 1.
  grid.remove_item(2);
  EXPECT_EQ(grid.row(), 1) << "the current cell stays in the grid";
  // Zero rows also drop the fixed rows to 0; after that every row access fails with out_of_range
  // and add_item adds no row.
  grid.set_rows(0);
  EXPECT_EQ(grid.fixed_rows(), 0);
  EXPECT_EQ(error_of([&] { grid.cell(0, 0); }), ErrorKind::out_of_range);
  EXPECT_EQ(error_of([&] { grid.remove_item(0); }), ErrorKind::out_of_range);
  EXPECT_EQ(error_of([&] { grid.set_fixed_rows(1); }), ErrorKind::out_of_range);
  const std::string three[] = {"a", "b", "c"};
  EXPECT_EQ(error_of([&] { grid.add_item(three); }), ErrorKind::out_of_range);
  EXPECT_EQ(grid.rows(), 0);
}

}  // namespace
}  // namespace tkw::testing
