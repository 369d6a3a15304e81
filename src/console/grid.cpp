// The bet grid: loading a text file, editing a cell in the box laid over it, and its pop-up menu.
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/error.h"
#include "platform/files.h"

namespace tkw::console {

namespace {

constexpr std::uint32_t blue = 0xFF0000;
constexpr double cell_font_size = 10.5;
constexpr int key_enter = 13;
constexpr int key_escape = 27;
constexpr int right_button = 2;
constexpr int menu_rows = 5;  // "删除全部" empties rows 1 to 5

// Lines end in LF or CR LF; a last line without its end still counts, an empty file has none.
std::vector<std::string> text_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

void add_msflexgrid1a(Console& form, const std::filesystem::path& FileName) {
  // The whole file is read before the grid changes, so a file that cannot be read leaves the grid
  // as it was.
  const std::optional<std::string> bytes = platform::read_whole_file(FileName);
  if (!bytes) throw Error(ErrorKind::file_io, "no file " + FileName.string());
  const std::vector<std::string> lines = text_lines(*bytes);

  FlexGrid& grid = form.MSFlexGrid1;
  grid.clear_texts();
  const int R = grid.rows();
  grid.set_cols(2);
  grid.cell(0, 0) = {.text = "注号", .alignment = CellAlignment::centre};
  grid.cell(0, 1) = {.text = "投注结果", .alignment = CellAlignment::centre};
  grid.set_col_width(0, 1000);
  grid.set_col_width(1, 6000);
  int n = 0;
  for (const std::string& line : lines) {
    // The line goes into the second cell whole, a tab in it too.
    const std::string row[] = {std::to_string(++n), line};
    grid.add_item(row);
  }
  for (int old_row = 1; old_row < R; ++old_row)
    grid.remove_item(1);
  grid.set_fixed_rows(1);
  grid.set_fixed_cols(1);
  for (int r = 0; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.cols(); ++c) {
      GridCell& cell = grid.cell(r, c);
      cell.alignment = CellAlignment::centre;
      cell.fore_color = blue;
      if (r >= 1 && c >= 1) cell.font_size = cell_font_size;
    }
  }
}

void MSFlexGrid1_DblClick(Console& form) {
  const FlexGrid& grid = form.MSFlexGrid1;
  if (grid.row() <= 0 || grid.col() <= 0) return;
  TextBox& box = form.Text12;
  box.width = grid.cell_width();
  box.height = grid.cell_height();
  box.left = grid.left + grid.cell_left();
  box.top = grid.top + grid.cell_top();
  box.text = grid.cell(grid.row(), grid.col()).text;
  box.visible = true;
  form.focus = "Text12";
}

void Text12_KeyPress(Console& form, int KeyAscii) {
  if (KeyAscii != key_enter && KeyAscii != key_escape) return;
  FlexGrid& grid = form.MSFlexGrid1;
  if (KeyAscii == key_enter) grid.cell(grid.row(), grid.col()).text = form.Text12.text;
  form.Text12.visible = false;
  form.focus = "MSFlexGrid1";
}

void MSFlexGrid1_MouseDown(Console& form, int Button) {
  if (Button == right_button && form.menu_switch != 0) form.a1.popped_up = true;
}

void a17_Click(Console& form) {
  FlexGrid& grid = form.MSFlexGrid1;
  if (grid.cols() < 2) return;
  for (int r = 1; r <= menu_rows && r < grid.rows(); ++r)
    grid.cell(r, 1).text.clear();
}

}  // namespace tkw::console
