/*
 * Implements the grid model. Cells are held as a vector of rows, and each row is as wide as the
 * column-width list, so that list alone fixes the column count. Each setter and accessor checks
 * its range and reports a failure through outside(). Resizing does not throw for a shrinking grid;
 * it clamps the fixed counts and the current cell back inside it. The current cell's offset comes
 * from the column widths and the one constant row height.
 */
#include "console/flex_grid.h"

#include <algorithm>
#include <string>

#include "platform/error.h"

namespace tkw::console {

namespace {

// Never returns, so a range check can use it as its only branch.
[[noreturn]] void outside(const std::string& what) {
  throw Error(ErrorKind::out_of_range, what + " is outside the grid");
}

}  // namespace

// set_cols runs first so the width list is sized, and set_rows then creates rows that are already
// that wide.
FlexGrid::FlexGrid(int rows, int cols) {
  set_cols(cols);
  set_rows(rows);
}

void FlexGrid::set_rows(int rows) {
  if (rows < 0) outside("row count " + std::to_string(rows));
  // New rows are built as wide as the width list, and shrinking drops rows from the end.
  cells_.resize(static_cast<std::size_t>(rows), std::vector<GridCell>(col_widths_.size()));
  fixed_rows_ = std::min(fixed_rows_, rows);
  // The upper bound max(rows - 1, 0) keeps the clamp valid with zero rows, where row_ stays 0;
  // with row_ 4 and a shrink to 3 rows, row_ becomes 2.
  row_ = std::clamp(row_, 0, std::max(rows - 1, 0));
}

void FlexGrid::set_cols(int cols) {
  if (cols < 0) outside("column count " + std::to_string(cols));
  // New columns take default_col_width (960), and existing widths are kept.
  col_widths_.resize(static_cast<std::size_t>(cols), default_col_width);
  for (std::vector<GridCell>& row : cells_)
    row.resize(static_cast<std::size_t>(cols));
  fixed_cols_ = std::min(fixed_cols_, cols);
  col_ = std::clamp(col_, 0, std::max(cols - 1, 0));
}

void FlexGrid::set_fixed_rows(int rows) {
  // A count equal to the row count is allowed, which makes every row fixed.
  if (rows < 0 || rows > this->rows()) outside("fixed row count " + std::to_string(rows));
  fixed_rows_ = rows;
}

void FlexGrid::set_fixed_cols(int cols) {
  if (cols < 0 || cols > this->cols()) outside("fixed column count " + std::to_string(cols));
  fixed_cols_ = cols;
}

void FlexGrid::set_row(int row) {
  if (row < 0 || row >= rows()) outside("row " + std::to_string(row));
  row_ = row;
}

void FlexGrid::set_col(int col) {
  if (col < 0 || col >= cols()) outside("column " + std::to_string(col));
  col_ = col;
}

void FlexGrid::check(int row, int col) const {
  if (row < 0 || row >= rows() || col < 0 || col >= cols()) {
    outside("cell " + std::to_string(row) + "," + std::to_string(col));
  }
}

GridCell& FlexGrid::cell(int row, int col) {
  check(row, col);
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

const GridCell& FlexGrid::cell(int row, int col) const {
  check(row, col);
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

int FlexGrid::col_width(int col) const {
  if (col < 0 || col >= cols()) outside("column " + std::to_string(col));
  return col_widths_[static_cast<std::size_t>(col)];
}

void FlexGrid::set_col_width(int col, int width) {
  if (col < 0 || col >= cols()) outside("column " + std::to_string(col));
  col_widths_[static_cast<std::size_t>(col)] = width;
}

// Appends without touching fixed_rows_ or the current cell. With 2 columns and one text, the
// second cell is left empty in the default format.
void FlexGrid::add_item(std::span<const std::string> texts) {
  if (texts.size() > col_widths_.size()) outside(std::to_string(texts.size()) + " cells in a row");
  std::vector<GridCell> row(col_widths_.size());
  for (std::size_t c = 0; c < texts.size(); ++c)
    row[c].text = texts[c];
  cells_.push_back(std::move(row));
}

void FlexGrid::remove_item(int row) {
  if (row < 0 || row >= rows()) outside("row " + std::to_string(row));
  // Resizing to the size it already has only re-clamps fixed_rows_ and row_ after the erase: with
  // 3 rows and row_ 2, removing row 1 leaves 2 rows and row_ 1.
  cells_.erase(cells_.begin() + row);
  set_rows(rows());
}

void FlexGrid::clear_texts() {
  for (std::vector<GridCell>& row : cells_) {
    for (GridCell& cell : row)
      cell.text.clear();
  }
}

int FlexGrid::cell_left() const {
  // Sums the widths of the columns left of the current one; with col_ 2 and widths 1000 and 6000,
  // that gives 7000.
  int left_offset = 0;
  for (int c = 0; c < col_; ++c)
    left_offset += col_width(c);
  return left_offset;
}

int FlexGrid::cell_top() const {
  // Every row shares row_height (240), so row 3 starts at 720.
  return row_ * row_height;
}

}  // namespace tkw::console
