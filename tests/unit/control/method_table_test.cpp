/*
 * Checks the control's method table row by row against an expected list, then checks dispatch
 * through invoke. Each row's position fixes its dispatch id, which is 0x60030000 plus the
 * position, and find_method must return that same row by name and by id. The invoke tests run on a
 * Rig with opened ports. They check results, keypad strokes and messages, and the errors for
 * unknown methods, wrong argument counts and a failed argument conversion.
 */
#include <gtest/gtest.h>

#include <limits>

#include "control/user_control.h"
#include "platform/error.h"
#include "support/errors.h"
#include "support/rig.h"

namespace tkw::testing {
namespace {

using control::ResultKind;
using control::Value;

TEST(MethodTable, NamesOrderIdsParametersAndResults) {
  // The interface order of the bet arguments: a2 comes after a3 and a4, and a9 and a10 come before
  // a6. ten is the same list without a11.
  const std::vector<std::string_view> eleven{"a1",  "a3", "a4", "a2", "a5", "a9",
                                             "a10", "a6", "a7", "a8", "a11"};
  const std::vector<std::string_view> ten(eleven.begin(), eleven.end() - 1);
  const std::vector<std::string_view> one{"a1"}, two{"a1", "a2"};
  const struct {
    std::string_view name;
    std::vector<std::string_view> params;
    // A row that names no result kind expects a number.
    ResultKind result = ResultKind::number;
  } rows[] = {
      {"tkw_init", {"com_port1", "com_port3"}},
      {"tkw_hao", ten},
      {"test", {"abc"}, ResultKind::none},
      {"test1", {}, ResultKind::text},
      {"tkw_hao_ctzc", ten},
      {"tkw_hao_return", one},
      {"tkw_hao_caizhong", two},
      {"tkw_hao_ctzc_fushi", one},
      {"tkw_hao_ctzc_renjiu", one},
      {"tkw_hao_jihuo", one},
      {"tkw_hao_dlt", eleven},
      {"tkw_hao_2dai", eleven},
      {"banben", {}, ResultKind::text},
      {"tkw_hao_ctzc_duoqi", {"a1", "a2", "a3", "a4"}},
      {"tkw_hao_p3", eleven},
      {"tkw_hao_p5", eleven},
      {"tkw_hao_p7", eleven},
      {"tkw_hao_36x7", eleven},
      {"tkw_hao_22x5", eleven},
      {"tkw_hao_11x5", eleven},
      {"tkw_hao_p3_2dai", eleven},
      {"tkw_hao_p5_2dai", eleven},
      {"tkw_hao_ctzc_2dai", eleven},
      {"tkw_hao_p7_2dai", eleven},
      {"tkw_hao_15x5", eleven},
      {"tkw_hao_3d", eleven},
      {"tkw_hao_ssq", eleven},
      {"tkw_hao_7lc", eleven},
      {"tkw_hao_sx6x1", eleven},
      {"tkw_hao_k3", eleven},
      {"tkw_hao_kuaile12", two},
      {"tkw_hao_dlt_2dai", eleven},
      {"tkw_hao_31x7", eleven},
      {"tkw_hao_caizhong_caidan", one},
  };
  const std::span<const control::MethodRow> table = control::method_table();
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t p = 0; p < table.size(); ++p) {
    const control::MethodRow& row = table[p];
    EXPECT_EQ(row.name, rows[p].name) << p;
    EXPECT_EQ(row.dispatch_id, 0x60030000 + static_cast<std::int32_t>(p)) << row.name;
    EXPECT_EQ(std::vector<std::string_view>(row.params.begin(), row.params.end()), rows[p].params)
        << row.name;
    EXPECT_EQ(row.result, rows[p].result) << row.name;
    // Both lookups must give the address of this very row, not an equal row elsewhere.
    EXPECT_EQ(control::find_method(row.name), &row);
    EXPECT_EQ(control::find_method(row.dispatch_id), &row);
  }
  // With 34 rows the last id is 0x60030021, which fixes the end of the id range that the next test
  // probes one past.
  EXPECT_EQ(table.back().dispatch_id, 0x60030021);
}

TEST(MethodTable, NamesAndIdsOutsideTheTableFindNothing) {
  // Name lookup is exact, so a different case, a trailing blank or a near name all miss.
  for (std::string_view name : {"", "TKW_INIT", "tkw_init ", "Banben", "tkw_hao_p4"}) {
    EXPECT_EQ(control::find_method(name), nullptr) << name;
  }
  // 0x60030022 is one past the last id, and 0x5FFFFFFF is just below the first.
  for (std::int32_t id : {0x60030022, 0x5FFFFFFF, 0, -1, std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(control::find_method(id), nullptr) << id;
  }
}

TEST(Invoke, ByNameAndByIdRunTheSameMethod) {
  Rig rig;
  rig.open_ports();
  const std::vector<std::string> delay{"7"};
  EXPECT_EQ(rig.control.invoke("tkw_hao_return", delay), Value(std::int16_t{1}));
  // 0x60030005 is position 5, tkw_hao_return. Each of the two calls keys one Esc paused by its
  // argument, 7 ms.
  EXPECT_EQ(rig.control.invoke(0x60030005, delay), Value(std::int16_t{1}));
  EXPECT_EQ(rig.keypad.strokes(), (std::vector<Stroke>{{"Esc", 7}, {"Esc", 7}}));
  // 0x6003000C is position 12, banben, and 0x60030002 is test, which returns nothing and shows
  // "ok!".
  EXPECT_EQ(rig.control.invoke(0x6003000C, {}), Value(std::string("2.68")));
  EXPECT_EQ(rig.control.invoke(0x60030002, std::vector<std::string>{""}), Value(std::monostate{}));
  EXPECT_EQ(rig.messages, std::vector<std::string>{"ok!"});
}

TEST(Invoke, UnknownMethodsAndWrongArgumentCountsRunNothing) {
  Rig rig;
  rig.open_ports();
  const std::vector<std::string> none, one{"0"}, three{"0", "0", "0"};
  EXPECT_EQ(error_of([&] { rig.control.invoke("tkw_hao_nothing", one); }),
            ErrorKind::unknown_method);
  EXPECT_EQ(error_of([&] { rig.control.invoke(0x60030022, one); }), ErrorKind::unknown_method);
  EXPECT_EQ(error_of([&] { rig.control.invoke("tkw_hao_return", none); }),
            ErrorKind::wrong_argument_count);
  // 0x6003001E is position 30, tkw_hao_kuaile12, which takes two arguments, so three are refused
  // before anything runs.
  EXPECT_EQ(error_of([&] { rig.control.invoke(0x6003001E, three); }),
            ErrorKind::wrong_argument_count);
  EXPECT_EQ(error_of([&] { rig.control.invoke("banben", one); }), ErrorKind::wrong_argument_count);
  // None of the refused calls reached the keypad.
  EXPECT_TRUE(rig.keypad.keys().empty());
}

TEST(Invoke, AConversionErrorEndsTheCallWhereItHappens) {
  Rig rig;
  rig.open_ports();
  const std::optional<Error> error = error_thrown_by([&] {
    // tkw_hao_kuaile12 keys Esc with its first argument's 5 ms pause before it converts the
    // second, so "soon" fails with code 13 only after that key is out.
    rig.control.invoke(0x6003001E, std::vector<std::string>{"5", "soon"});
  });
  ASSERT_TRUE(error.has_value()) << "no error";
  EXPECT_EQ(error->code(), 13);
  EXPECT_EQ(error_kind_name(error->kind()), "type mismatch");
  EXPECT_EQ(rig.keypad.strokes(), (std::vector<Stroke>{{"Esc", 5}}));
}

}  // namespace
}  // namespace tkw::testing
