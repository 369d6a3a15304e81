// The console's bet grid: rows and columns of cells with their format, fixed rows and columns at
// the top and left, and a current cell. The grid never scrolls, so a cell's offset is the sum of
// the widths and heights before it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tkw::console {

enum class CellAlignment { general, centre };

struct GridCell {
  std::string text;
  CellAlignment alignment = CellAlignment::general;
  std::uint32_t fore_color = 0x000000;  // 0xBBGGRR
  double font_size = 9.0;               // points
};

class FlexGrid {
 public:
  static constexpr int default_col_width = 960;
  static constexpr int row_height = 240;

  FlexGrid(int rows, int cols);

  int rows() const { return static_cast<int>(cells_.size()); }
  int cols() const { return static_cast<int>(col_widths_.size()); }
  // New rows and columns are empty; the current cell moves back into the grid when its row or
  // column goes, and the fixed rows and columns shrink with the grid.
  void set_rows(int rows);
  void set_cols(int cols);
  int fixed_rows() const { return fixed_rows_; }
  int fixed_cols() const { return fixed_cols_; }
  // At most the grid's rows (columns); anything else throws Error(out_of_range).
  void set_fixed_rows(int rows);
  void set_fixed_cols(int cols);

  // The current cell; moving it outside the grid throws Error(out_of_range).
  int row() const { return row_; }
  int col() const { return col_; }
  void set_row(int row);
  void set_col(int col);

  // Throws Error(out_of_range) outside the grid.
  GridCell& cell(int row, int col);
  const GridCell& cell(int row, int col) const;
  int col_width(int col) const;
  void set_col_width(int col, int width);

  // Appends a row holding `texts` from column 0 on; more texts than columns throw
  // Error(out_of_range).
  void add_item(std::span<const std::string> texts);
  // Throws Error(out_of_range) for a row outside the grid.
  void remove_item(int row);
  // Empties every cell's text and keeps its format.
  void clear_texts();

  // The current cell's offset from the grid's top left corner, and its size.
  int cell_left() const;
  int cell_top() const;
  int cell_width() const { return col_width(col_); }
  int cell_height() const { return row_height; }

  // The grid's place on the form.
  int left = 0;
  int top = 0;

 private:
  void check(int row, int col) const;

  std::vector<std::vector<GridCell>> cells_;
  std::vector<int> col_widths_;
  int fixed_rows_ = 0;
  int fixed_cols_ = 0;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace tkw::console
