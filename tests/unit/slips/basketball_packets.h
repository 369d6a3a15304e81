// One basketball match slip of each builder: the host's request and the packet worked out for it by
// hand.
#pragma once

#include <vector>

#include "slips/basketball/basketball.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {

inline std::vector<MatchSlipExample> basketball_slips() {
  using namespace slips::basketball;
  return {
      {"win/lose, three matches", xuan_hao_tzd_lc_sf3_2, "21", "3x1", "02", 1, 3,
       "5|12|2|1|3|1|7|300|21",
       hex("AA BB CC 1C 3E 77 00 00 10 00 01 44 32 00 01 00 00 33 00 00 21 33 00 00 02 11 00 00 00 "
           "00 00 00 D7")},
      // Monday no. 1 "2": the single-match mark in row 8 of slip column 11 with the multiple 1.
      {"handicap win/lose, one match", xuan_hao_tzd_lc_rfsf3_2, "22", "01", "01", 1, 1, "1|1|2",
       hex("AA BB CC 1C 3F 77 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 80 11 00 00 00 "
           "00 00 00 4A")},
      // Thursday no. 20 "2" (the second row), Sunday no. 405 "1" (the first row of band 2); the
      // two-match mark in row 1 with the multiple 3 in row 11.
      {"over/under, two matches", xuan_hao_tzd_lc_dxf3_2, "24", "2x1", "02", 3, 2, "4|20|2|7|405|1",
       hex("AA BB CC 1C 33 77 00 00 08 00 40 00 80 00 02 00 40 00 00 00 12 00 00 00 01 44 00 00 00 "
           "00 00 00 0B")},
      // Matches 1 to 6 on days 1 to 6 with their own numbers; 6x57 in row 2 of the fourth parlay
      // column, the multiple 50 in its row 10.
      {"win/lose, six matches", xuan_hao_tzd_lc_sf6_2, "21", "6x57", "11", 50, 6,
       "1|1|2|2|2|1|3|3|21|4|4|2|5|5|1|6|6|12",
       hex("AA BB CC 2C 3C BB 00 00 21 44 00 00 21 33 00 00 00 00 00 00 21 33 00 00 08 00 10 22 84 "
           "99 00 00 00 00 00 00 21 33 00 00 00 00 00 00 00 00 02 22 D3")},
      // Sunday no. 999 "1", Monday no. 10 "2", Tuesday no. 20 "12", Wednesday no. 30 "21",
      // Thursday no. 40 with no code; 5x26 in row 7 of the second parlay column, the multiple 9.
      {"handicap win/lose, five matches", xuan_hao_tzd_lc_rfsf6_2, "22", "5x26", "08", 9, 5,
       "7|999|1|1|10|2|2|20|12|3|30|21|4|40|x",
       hex("AA BB CC 2C 3D BB 00 00 10 22 04 00 0C 00 1C 22 0C 00 00 00 12 33 00 00 84 00 00 00 00 "
           "00 43 00 00 00 00 00 03 00 00 00 00 00 40 00 00 11 00 00 E4")},
      {"over/under, four matches", xuan_hao_tzd_lc_dxf6_2, "24", "4x4", "03", 25, 4,
       "1|101|1|2|102|2|3|103|12|6|104|1",
       hex("AA BB CC 2C 21 BB 00 00 21 44 00 00 21 33 00 00 11 11 00 00 21 33 00 00 00 00 02 00 04 "
           "00 00 00 01 00 00 00 01 00 00 00 02 00 00 11 00 44 00 00 6A")},
      // Matches 1 to 7 on days 1 to 7 with their own numbers, "1" and "2" by turns, match 8 Monday
      // no. 8 "2"; 8x247 in row 7 of the second parlay column, the multiple 99.
      {"win/lose, eight matches", xuan_hao_tzd_lc_sf8_2, "21", "8x247", "08", 99, 8,
       "1|1|1|2|2|2|3|3|1|4|4|2|5|5|1|6|6|2|7|7|1|1|8|2",
       hex("AA BB CC 3C 51 FF 00 00 21 44 00 00 21 33 00 00 00 00 00 00 12 22 00 00 08 00 10 22 84 "
           "99 00 00 00 00 00 00 21 11 00 00 10 00 04 00 BA 00 00 00 00 00 00 00 12 00 00 00 00 00 "
           "40 00 00 11 00 33 2A")},
      {"handicap win/lose, seven matches", xuan_hao_tzd_lc_rfsf8_2, "22", "7x1", "02", 7, 7,
       "1|1|2|2|2|1|3|3|2|4|4|1|5|5|2|6|6|1|7|7|21",
       hex("AA BB CC 3C 52 FF 00 00 21 44 00 00 21 33 00 00 00 00 00 00 21 11 00 00 08 00 10 22 84 "
           "99 00 00 00 00 00 00 12 22 00 00 00 00 04 00 0A 00 00 00 00 00 00 00 03 00 00 00 01 00 "
           "00 44 00 00 00 00 1D")},
      // The first seven matches of the win/lose eight-match slip, read the other way round; 7x120
      // in row 6 of the first parlay column, the multiple 2 in its row 10.
      {"over/under, seven matches", xuan_hao_tzd_lc_dxf8_2, "24", "7x120", "07", 2, 7,
       "1|1|1|2|2|2|3|3|1|4|4|2|5|5|1|6|6|2|7|7|1",
       hex("AA BB CC 3C 53 FF 00 00 21 44 00 00 21 33 00 00 00 00 00 00 21 11 00 00 08 00 10 22 84 "
           "99 00 00 00 00 00 00 12 22 00 00 00 00 04 00 0A 00 00 00 00 00 00 00 01 00 00 00 20 22 "
           "00 00 00 00 00 00 19")},
      {"winning margin, one match", xuan_hao_tzd_lc_sfc3_2, "23", "01", "01", 1, 1, "3|101|1101",
       hex("AA BB CC 22 98 88 00 00 04 00 00 00 01 00 00 00 01 00 00 00 00 00 05 00 00 00 00 00 00 "
           "00 80 11 00 00 00 00 00 00 BC")},
      {"winning margin, three matches", xuan_hao_tzd_lc_sfc3_2, "23", "3x4", "04", 12, 3,
       "1|5|11,02|6|230|16|7|999|0612",
       hex("AA BB CC 22 98 88 00 00 01 00 20 44 08 CC 30 CC 20 CC 00 00 00 00 09 22 00 00 20 88 00 "
           "00 08 22 00 00 00 22 00 00 60")},
  };
}

}  // namespace tkw::testing
