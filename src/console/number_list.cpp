/*
 * Implements NumberList. The constructor copies the text of the first visible exclusion box. Each
 * addition appends three digits and CR LF to an in-memory buffer unless excluded. write replaces
 * the list file in one step and turns any error into a notice.
 */
#include "console/number_list.h"

#include <algorithm>
#include <array>

#include "console/prompts.h"
#include "platform/error.h"
#include "platform/files.h"

namespace tkw::console {

namespace {

constexpr std::string_view write_failed = "号码文件写入失败！";

// The text of whichever exclusion list the console shows.
std::string shown_exclusion(const Console& form) {
  // The first visible box wins; with none visible the exclusion text is empty and nothing is
  // excluded.
  for (const TextBox& list : form.Text9) {
    if (list.visible) return list.text;
  }
  return {};
}

// Each argument must be 0 to 9 for the result to be digit characters.
std::array<char, 3> digits(int a, int b, int c) {
  return {static_cast<char>('0' + a), static_cast<char>('0' + b), static_cast<char>('0' + c)};
}

}  // namespace

NumberList::NumberList(const Console& form) : exclusion_(shown_exclusion(form)) {}

bool NumberList::listed(std::string_view number) const {
  // A plain substring search needs no separator, so "123" is found inside "41234".
  return exclusion_.find(number) != std::string::npos;
}

void NumberList::add_straight(int a, int b, int c) {
  const std::array<char, 3> number = digits(a, b, c);
  const std::string_view text(number.data(), number.size());
  if (listed(text)) return;
  bytes_ += text;
  bytes_ += "\r\n";
}

void NumberList::add_group(int a, int b, int c) {
  const std::array<char, 3> number = digits(a, b, c);
  std::array<char, 3> arrangement = number;
  // Sorting first lets next_permutation visit each distinct arrangement once: 2,1,2 gives 122,
  // 212, 221.
  std::sort(arrangement.begin(), arrangement.end());
  do {
    if (listed(std::string_view(arrangement.data(), arrangement.size()))) return;
  } while (std::next_permutation(arrangement.begin(), arrangement.end()));
  bytes_.append(number.data(), number.size());
  bytes_ += "\r\n";
}

void NumberList::write(Console& form) const {
  try {
    // A missing folder is thrown as a file error so it reaches the same notice as a failed
    // replace.
    if (form.list_folder.empty()) {
      throw Error(ErrorKind::file_io, "no data folder to keep the list file in");
    }
    platform::replace_file(form.list_folder / list_file_name, bytes_);
  } catch (const Error&) {
    tell(form, write_failed);
  }
}

}  // namespace tkw::console
