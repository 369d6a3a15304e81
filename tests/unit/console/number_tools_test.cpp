/*
 * Drives the number-list tools of the console form and checks the bytes each tool writes to the
 * list file, one number per line ended by CR LF. Command8_Click builds numbers from the ticked
 * digit boxes of each column, Command16_Click from a digit sum, and Command17_Click from banker
 * digits; each drops numbers given in the exclusion box. A refusal shows one notice and leaves an
 * existing list alone. Writing replaces the file without following a link and without leaving
 * other files behind. Check1 holds thirty boxes: hundreds 0-9, tens 10-19, units 20-29.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "console/console.h"
#include "platform/error.h"
#include "support/errors.h"
#include "unit/console/console_fixture.h"

namespace tkw::testing {
namespace {

struct Tools : ConsoleTest {
  // tick marks one box per digit character, offset by the column's first box: tick(10, "5") ticks
  // Check1[15], tens digit 5. Ticks accumulate until Command9_Click clears them.
  void tick(int first_box, std::string_view digits) {
    for (char digit : digits)
      form.Check1[static_cast<std::size_t>(first_box + digit - '0')].value = true;
  }
  std::optional<std::string> list() const { return file_bytes(list_file()); }
  // An old list, to show which refusals leave it alone.
  void old_list() {
    // Creates the list folder and a one-line list, so tests can see whether a refusal left the
    // file untouched.
    std::filesystem::create_directories(list_file().parent_path());
    std::ofstream(list_file(), std::ios::binary) << "old\r\n";
  }
};

// Commands 10, 12 and 14 tick the hundreds, tens and units columns, so all 1000 combinations are
// written from 000 to 999 with the hundreds changing slowest; at five bytes a line that is 5000
// bytes.
TEST_F(Tools, ByPositionWithEveryBoxTickedWritesAThousandNumbersInOrder) {
  console::Command10_Click(form);
  console::Command12_Click(form);
  console::Command14_Click(form);
  console::Command8_Click(form);
  std::string all;
  for (const char* h = "0123456789"; *h; ++h) {
    for (const char* t = "0123456789"; *t; ++t) {
      for (const char* u = "0123456789"; *u; ++u)
        all += std::string{*h, *t, *u} + "\r\n";
    }
  }
  EXPECT_EQ(list(), all);
  EXPECT_EQ(list()->substr(0, 15), "000\r\n001\r\n002\r\n");
  EXPECT_EQ(list()->size(), 5000u);
  EXPECT_TRUE(shown.empty());
}

TEST_F(Tools, ByPositionTheTickedDigitsLessTheExcluded) {
  const struct {
    const char* hundreds;
    const char* tens;
    const char* units;
    const char* exclusion;
    const char* numbers;
  } rows[] = {
      {"1", "09", "5", "", "105 195"},          {"1", "09", "5", "195", "105"},
      {"1", "09", "5", "x1954", "105"},         {"1", "09", "5", "19\r\n5 10 5", "105 195"},
      {"91", "7", "70", "", "170 177 970 977"},
  };
  // Command9_Click clears all boxes first because the form is shared across rows. A number is
  // dropped only when its three digits stand together in the exclusion text, so "x1954" drops 195,
  // while "19\r\n5", split by a line break, drops nothing. Tick order does not matter: "91" still
  // gives 170 before 970.
  for (const auto& row : rows) {
    console::Command9_Click(form);
    tick(0, row.hundreds);
    tick(10, row.tens);
    tick(20, row.units);
    form.Text9[0].text = row.exclusion;
    console::Command8_Click(form);
    EXPECT_EQ(list(), numbers(row.numbers)) << row.exclusion;
  }
}

// Only the visible exclusion list counts: Text9[0] by default and Text9[1] after
// Option2_Click(form, 1), so 123 and 124 trade places.
TEST_F(Tools, TheExclusionListShownCounts) {
  tick(0, "1");
  tick(10, "2");
  tick(20, "34");
  form.Text9[0].text = "123";
  form.Text9[1].text = "124";
  console::Command8_Click(form);
  EXPECT_EQ(list(), numbers("124"));
  console::Option2_Click(form, 1);
  console::Command8_Click(form);
  EXPECT_EQ(list(), numbers("123"));
}

// Rows run in order on one form, so each expected string is the state after all earlier handlers:
// 10, 12 and 14 tick the hundreds, tens and units boxes, 11, 13 and 15 clear them, and 9 clears
// all.
TEST_F(Tools, ColumnButtonsTickAndClearTheirTenBoxes) {
  const struct {
    console::DigitBoxesClick handler;
    const char* boxes;  // Check1(0) to Check1(29) afterwards, x ticked
  } rows[] = {
      {console::Command10_Click, "xxxxxxxxxx...................."},
      {console::Command14_Click, "xxxxxxxxxx..........xxxxxxxxxx"},
      {console::Command12_Click, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {console::Command11_Click, "..........xxxxxxxxxxxxxxxxxxxx"},
      {console::Command15_Click, "..........xxxxxxxxxx.........."},
      {console::Command14_Click, "..........xxxxxxxxxxxxxxxxxxxx"},
      {console::Command13_Click, "....................xxxxxxxxxx"},
      {console::Command12_Click, "..........xxxxxxxxxxxxxxxxxxxx"},
      {console::Command9_Click, ".............................."},
  };
  for (const auto& row : rows) {
    row.handler(form);
    std::string boxes;
    for (const console::CheckBox& digit : form.Check1)
      boxes += digit.value ? 'x' : '.';
    EXPECT_EQ(boxes, row.boxes);
  }
  // A handler built by hand with values that do not fit the thirty boxes must fail with
  // out_of_range.
  EXPECT_EQ(error_of([&] {
              console::DigitBoxesClick{25, 10, true}(form);
            }),
            ErrorKind::out_of_range);
}

TEST_F(Tools, ByPositionNeedsADigitInEveryColumn) {
  old_list();
  // Each case leaves at least one column without a tick, since tick((*c - '0') * 10, "5") ticks
  // digit 5 in column c only. The notice replaces the write, so the old list survives.
  for (const char* columns : {"", "12", "02", "01"}) {
    console::Command9_Click(form);
    for (const char* c = columns; *c; ++c)
      tick((*c - '0') * 10, "5");
    shown.clear();
    console::Command8_Click(form);
    EXPECT_EQ(shown, (std::vector<Shown>{notice("数据不全！")})) << columns;
    EXPECT_EQ(list(), "old\r\n");
  }
}

TEST_F(Tools, BySum) {
  const struct {
    const char* sum;
    int mode;  // 0 straight, 1 group
    const char* numbers;
  } rows[] = {
      {"1", 0, "001 010 100"},
      {"1", 1, "100"},
      {"27", 0, "999"},
      {"27", 1, ""},
      {"3", 1, "300 210"},
      {"3", 0, "003 012 021 030 102 111 120 201 210 300"},
      {" 2\t", 0, "002 011 020 101 110 200"},
      {"+26", 1, "998"},
      {"0026", 0, "899 989 998"},
      {"25", 1, "997 988"},
  };
  // Straight mode lists every ordered number whose digits add up to the sum, in ascending order.
  // Group mode lists each set of digits once, written as its largest arrangement, in descending
  // order, and skips triples: sum 3 gives 300 and 210 but not 111, and sum 27 gives an empty list.
  // Surrounding whitespace, a plus sign and leading zeros are accepted.
  for (const auto& row : rows) {
    form.Text10.text = row.sum;
    form.Option3.select(row.mode);
    console::Command16_Click(form);
    EXPECT_EQ(list(), numbers(row.numbers)) << row.sum << " mode " << row.mode;
  }
  EXPECT_TRUE(shown.empty());
}

// In group mode an excluded 012 removes its whole digit set, so 210 goes; in straight mode only
// 012 itself goes.
TEST_F(Tools, BySumLeavesOutAGroupNumberWhenAnyArrangementIsListed) {
  form.Text10.text = "3";
  form.Option3.select(1);
  form.Text9[0].text = "012";
  console::Command16_Click(form);
  EXPECT_EQ(list(), numbers("300"));
  form.Option3.select(0);
  console::Command16_Click(form);
  EXPECT_EQ(list(), numbers("003 021 030 102 111 120 201 210 300"));
}

TEST_F(Tools, BySumRefusesWhatIsNoSum) {
  old_list();
  const struct {
    const char* sum;
    const char* notice;
  } rows[] = {
      {"", "请输入和值"},      {" \t ", "请输入和值"},          {"0", "和值不正确！"},
      {"28", "和值不正确！"},  {"-1", "和值不正确！"},          {"abc", "和值不正确！"},
      {"2.5", "和值不正确！"}, {"1e1", "和值不正确！"},         {"1 2", "和值不正确！"},
      {"+", "和值不正确！"},   {"99999999999", "和值不正确！"}, {"２２", "和值不正确！"},
  };
  // Blank input gets one notice, while anything that is not plain decimal digits from 1 to 27 gets
  // the other; in both cases nothing is written.
  for (const auto& row : rows) {
    form.Text10.text = row.sum;
    shown.clear();
    console::Command16_Click(form);
    EXPECT_EQ(shown, (std::vector<Shown>{notice(row.notice)})) << row.sum;
    EXPECT_EQ(list(), "old\r\n") << row.sum;
  }
}

// One case for the banker tool: kinds names which Check2 boxes are ticked, and numbers is the
// expected list, separated by spaces.
struct BankerRow {
  const char* bankers;
  int mode;           // 0 straight, 1 group
  const char* kinds;  // ticked boxes of Check2: "6" group-6, "3" group-3, "t" triples
  const char* exclusion;
  const char* numbers;
};

TEST_F(Tools, ByBankerDigits) {
  const BankerRow rows[] = {
      {"12", 0, "3", "", "112 121 122 211 212 221"},
      {"12", 1, "3", "", "211 122"},
      {"123", 1, "6", "", "321"},
      {"123", 0, "6", "", "123 132 213 231 312 321"},
      {"123", 0, "6", "213", "123 132 231 312 321"},
      {"123", 1, "6", "213", ""},
      {"12", 1, "3", "121", "122"},
      {"12", 1, "3", "212", "211"},
      {"x", 0, "t", "", "000 111 222 333 444 555 666 777 888 999"},
      {"a1b2", 0, "63t", "222", "112 121 122 211 212 221 000 111 333 444 555 666 777 888 999"},
      {"13", 1, "63t", "", "311 133"},
      {"210", 1, "6", "", "210"},
      {"7", 0, "63", "", ""},
      {"0 9 5", 1, "63", "", "950 500 900 055 955 099 599"},
  };
  // Non-digit characters among the bankers are ignored. Group-3 numbers use two banker digits, one
  // of them doubled. Straight mode lists every arrangement, and group mode writes the single digit
  // before the pair, so "12" gives 211 and 122. Group-6 needs three bankers, so a single banker
  // yields nothing for either kind. Triples, in straight mode only, list all ten whatever the
  // bankers are.
  for (const BankerRow& row : rows) {
    form.Text11.text = row.bankers;
    form.Option4.select(row.mode);
    const std::string kinds = row.kinds;
    form.Check2[0].value = kinds.find('6') != std::string::npos;
    form.Check2[1].value = kinds.find('3') != std::string::npos;
    form.Check2[2].value = kinds.find('t') != std::string::npos;
    form.Text9[0].text = row.exclusion;
    console::Command17_Click(form);
    EXPECT_EQ(list(), numbers(row.numbers))
        << row.bankers << " mode " << row.mode << " kinds " << row.kinds;
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(Tools, ByBankerDigitsChecksBeforeTheFile) {
  old_list();
  const struct {
    const char* bankers;
    int mode;
    bool group6, group3, triples;
    const char* notice;
  } rows[] = {
      {"12", 0, false, false, false, "请选择组选6、组选3或3数同号！"},
      {"", 0, false, false, false, "请选择组选6、组选3或3数同号！"},
      {"12", 1, false, false, true, "请选择组选6或组选3！"},
      {"", 1, false, false, false, "请选择组选6或组选3！"},
      {"", 0, false, false, true, "请输入胆号！"},
      {"", 1, true, false, false, "请输入胆号！"},
  };
  // The checks run in a fixed order. A kind must be ticked first, and group mode accepts only
  // group-6 or group-3. Then the bankers must be non-empty. Each refusal shows exactly one notice
  // and keeps the old list.
  for (const auto& row : rows) {
    form.Text11.text = row.bankers;
    form.Option4.select(row.mode);
    form.Check2[0].value = row.group6;
    form.Check2[1].value = row.group3;
    form.Check2[2].value = row.triples;
    shown.clear();
    console::Command17_Click(form);
    EXPECT_EQ(shown, (std::vector<Shown>{notice(row.notice)})) << row.notice;
    EXPECT_EQ(list(), "old\r\n");
  }
}

// The list path starts as a symbolic link to another file; after the write the path is a regular
// file holding the list, and the link's target keeps its bytes.
TEST_F(Tools, APlantedLinkIsReplacedNotFollowed) {
  const std::filesystem::path target = folders.root / "target.txt";
  std::ofstream(target, std::ios::binary) << "precious";
  std::filesystem::create_directories(list_file().parent_path());
  std::filesystem::create_symlink(target, list_file());
  form.Text10.text = "1";
  console::Command16_Click(form);
  EXPECT_EQ(file_bytes(target), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(list_file()));
  EXPECT_EQ(list(), numbers("001 010 100"));
}

// The created folder gets owner-only permissions, and the entries show only the folder chain and
// the list, with no temporary file left.
TEST_F(Tools, TheListFolderIsCreatedForTheOwnerOnly) {
  form.Text10.text = "27";
  console::Command16_Click(form);
  EXPECT_EQ(list(), numbers("999"));
  EXPECT_EQ(std::filesystem::status(list_file().parent_path()).permissions(),
            std::filesystem::perms::owner_all);
  EXPECT_EQ(folders.entries(),
            (std::vector<std::string>{"data", "data/tkwocx", "data/tkwocx/tkw.txt"}));
}

TEST_F(Tools, TheUsersOwnFileBesideTheListIsKept) {
  old_list();
  // A hidden file beside the list, named like a backup of it, must come through the write
  // untouched.
  std::ofstream(list_file().parent_path() / ".tkw.txt.backup", std::ios::binary) << "123\r\n";
  form.Text10.text = "1";
  console::Command16_Click(form);
  EXPECT_EQ(list(), numbers("001 010 100"));
  EXPECT_EQ(file_bytes(list_file().parent_path() / ".tkw.txt.backup"), "123\r\n");
}

TEST_F(Tools, AFailedWriteSaysSoAndLeavesNoTrace) {
  form.Text10.text = "1";
  // A folder in the list file's place: the rename fails.
  std::filesystem::create_directories(list_file() / "inside");
  console::Command16_Click(form);
  EXPECT_EQ(shown, (std::vector<Shown>{notice("号码文件写入失败！")}));
  // Only the pre-made folder remains, so the failed attempt leaves nothing of its own behind.
  EXPECT_EQ(folders.entries(),
            (std::vector<std::string>{"data", "data/tkwocx", "data/tkwocx/tkw.txt",
                                      "data/tkwocx/tkw.txt/inside"}));

  // No data folder at all.
  shown.clear();
  // An empty list_folder leaves no place to write.
  form.list_folder.clear();
  console::Command16_Click(form);
  EXPECT_EQ(shown, (std::vector<Shown>{notice("号码文件写入失败！")}));

  // A file where the folder belongs.
  shown.clear();
  std::filesystem::remove_all(folders.data);
  // data becomes a plain file, so the list folder under it cannot be created.
  std::ofstream(folders.data) << "a file";
  form.list_folder = folders.data / "tkwocx";
  console::Command16_Click(form);
  EXPECT_EQ(shown, (std::vector<Shown>{notice("号码文件写入失败！")}));
}

}  // namespace
}  // namespace tkw::testing
