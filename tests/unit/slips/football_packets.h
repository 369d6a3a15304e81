// Example football match slips, one of each builder: the host's request and the packet worked
// out for it by hand.
#pragma once

#include <vector>

#include "slips/football/football.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {

// Returns a new vector on each call. Tests pick entries by position: index 0 is the one-match
// slip, 1 the three-match, 2 the four-match and 7 the six-match total-goals slip. Inserting or
// reordering entries changes what those tests check.
inline std::vector<MatchSlipExample> football_slips() {
  using namespace slips::football;
  // After its name and builder, each entry gives a game code, a parlay type, a parlay code, the
  // multiple, the match count and the match list. The list holds three fields per match: weekday,
  // match number and selection. For example, "2|10|3" is Tuesday no. 10 with "3", and
  // repeated("1|1|3", 8) gives eight identical matches.
  return {
      {"win/draw/lose, one match", xuan_hao_tzd_zc_spf1_2, "11", "01", "01", 1, 1, "1|1|3",
       hex("AA BB CC 1C 31 77 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 80 11 00 00 00 "
           "00 00 00 3C")},
      {"win/draw/lose, three matches", xuan_hao_tzd_zc_spf3_2, "11", "3x4", "04", 2, 3,
       "1|1|3|5|102|31|7|999|310",
       hex("AA BB CC 1C 31 77 00 00 01 00 10 44 21 CC 00 CC 10 CC 00 00 31 77 00 00 08 22 00 00 00 "
           "00 00 00 64")},
      // Match 1 Tuesday no. 10 "3"; match 2 Friday no. 4 "1,0"; match 3 Monday no. 300 "310";
      // match 4 Sunday no. 23 "1"; 4x4 in row 2 of column 13, the multiple 3 in its row 11.
      {"win/draw/lose, four matches", xuan_hao_tzd_zc_spf6_2, "11", "4x4", "03", 3, 4,
       "2|10|3|5|4|1,0|1|300|310|7|23|1",
       hex("AA BB CC 2C 3A BB 00 00 02 11 10 00 40 00 01 00 00 33 00 00 61 77 00 00 00 00 04 00 03 "
           "00 02 00 00 00 00 00 02 00 00 00 02 44 00 00 00 00 00 00 B5")},
      {"win/draw/lose, eight matches", xuan_hao_tzd_zc_spf8_2, "11", "8x1", "02", 10, 8,
       repeated("1|1|3", 8),
       hex("AA BB CC 3C 50 FF 00 00 11 11 00 00 11 11 00 00 00 00 00 00 11 11 00 00 11 11 00 00 11 "
           "11 00 00 00 00 00 00 11 11 00 00 11 00 00 00 11 00 00 00 00 00 00 00 11 00 00 00 00 00 "
           "01 00 00 22 00 00 71")},
      {"correct score, three matches", xuan_hao_tzd_zc_bf3_2, "14", "3x3", "03", 2, 3,
       "1|1|10|5|250|2110|7|999|09,99",
       hex("AA BB CC 2A C2 AA 00 00 01 00 10 44 01 CC 80 CC 20 CC 00 00 11 00 00 00 10 00 00 00 00 "
           "44 00 00 20 44 00 00 00 00 04 22 00 00 00 00 00 00 B5")},
      {"half/full time, two matches", xuan_hao_tzd_zc_bqc3_2, "12", "2x1", "02", 12, 2,
       "1|101|3130|6|7|00",
       hex("AA BB CC 20 32 88 00 00 01 00 20 00 A1 00 00 00 01 00 00 00 06 00 01 00 40 00 00 00 01 "
           "22 00 00 00 22 00 00 09")},
      {"total goals, one match", xuan_hao_tzd_zc_zjq3_2, "13", "01", "01", 1, 1, "3|7|2",
       hex("AA BB CC 1E 93 77 00 00 04 00 00 00 0A 00 00 00 00 00 00 00 04 00 00 00 00 00 80 11 00 "
           "00 00 00 00 00 AD")},
      {"total goals, six matches", xuan_hao_tzd_zc_zjq6_2, "13", "6x57", "11", 60, 6,
       "1|1|0|2|2|1|3|3|2|4|4|3|5|5|4|6|6|5",
       hex("AA BB CC 30 38 CC 00 00 21 44 00 00 21 33 00 00 00 00 00 00 21 44 00 00 00 00 08 00 10 "
           "22 84 99 00 00 00 00 00 00 08 00 10 22 00 00 00 00 00 00 00 22 02 22 F9")},
  };
}

}  // namespace tkw::testing
