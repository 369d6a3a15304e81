// Mixed-parlay match slips of every builder and every game code that reaches it: the host's
// request and the packet worked out for it by hand.
#pragma once

#include <vector>

#include "slips/mixed/mixed.h"
#include "unit/slips/slip_testing.h"

namespace tkw::testing {

inline std::vector<MatchSlipExample> mixed_slips() {
  using namespace slips::mixed;
  return {
      // Wednesday no. 101 with "3" and "0" of the second win/draw/lose play; no parlay mark for
      // one match, whose play-mode slot is 08 00.
      {"football, one match, one play", xuan_hao_tzd_zc_hg3_2, "16", "01", "01", 1, 1, "3|101|30",
       hex("AA BB CC 3C 55 FF 08 00 08 00 00 00 04 00 00 00 01 00 00 00 01 00 00 00 00 00 05 00 "
           "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
           "00 11 00 00 00 00 00 00 80")},
      // Tuesday no. 40 "13", Saturday no. 7 "0", all on the "56" column; the two-match mark in row
      // 1 and the multiple 3 in row 11 of the first parlay column.
      {"football, two matches, one play", xuan_hao_tzd_zc_hg3_2, "16", "2x1", "02", 3, 2,
       "2|40|13|6|7|0",
       expected_packet(0x3C,
                       {{1, 0x55, 0xFF},
                        {2, 0x08, 0x00},
                        {3, 0x20, 0x00},
                        {5, 0x02, 0x00},
                        {6, 0x20, 0x00},
                        {7, 0xA0, 0x00},
                        {8, 0x04, 0x00},
                        {12, 0x43, 0x00},
                        {27, 0x01, 0x44}},
                       0xCA)},
      // "10" of the correct-score play, not of half/full time; "3" of total goals, not of
      // win/draw/lose.
      {"football, three matches, a play each", xuan_hao_tzd_zc_hg3_2, "19", "3x4", "04", 5, 3,
       "51|1|1|3|52|5|12|10|53|7|999|3",
       expected_packet(0x3C,
                       {{1, 0x55, 0xFF},
                        {2, 0x08, 0x00},
                        {3, 0x00, 0x11},
                        {5, 0x01, 0x00},
                        {6, 0x10, 0x44},
                        {7, 0x21, 0xCC},
                        {8, 0x10, 0xCC},
                        {9, 0x00, 0xCC},
                        {11, 0x01, 0x00},
                        {13, 0x10, 0x00},
                        {24, 0x00, 0x88},
                        {27, 0x08, 0x00},
                        {28, 0x00, 0x11}},
                       0x09)},
      {"football, four matches, one play", xuan_hao_tzd_zc_hg6_2, "16", "4x6", "05", 2, 4,
       "1|12|31|5|101|0|3|7|3|2|45|10",
       hex("AA BB CC 3C 55 FF 09 00 20 00 00 00 01 44 10 00 12 AA 01 00 10 00 00 00 00 00 43 11 "
           "00 00 00 00 00 00 02 00 00 00 08 00 04 00 00 00 00 00 00 00 06 00 00 00 00 00 00 00 "
           "08 22 00 00 00 00 00 00 31")},
      {"football, six matches, a play each", xuan_hao_tzd_zc_hg6_2, "19", "6x57", "11", 10, 6,
       "51|1|1|3|56|2|2|1|53|3|3|07|51|4|14|0|56|5|205|31|53|7|999|10",
       hex("AA BB CC 3C 55 FF 09 00 00 11 00 00 21 44 00 00 21 33 00 00 00 00 00 00 01 00 20 00 "
           "00 11 00 88 00 00 08 00 10 44 84 CC 01 CC 20 CC 00 00 04 00 30 00 00 33 00 00 00 00 "
           "00 00 00 00 00 22 02 00 D1")},
      {"football, seven matches, one play", xuan_hao_tzd_zc_hg8_2, "16", "7x1", "02", 2, 7,
       "1|1|3|2|12|1|3|123|0|4|7|31|5|200|3|6|999|0|7|8|1",
       hex("AA BB CC 46 D5 11 0A 00 20 00 00 00 21 44 00 00 21 33 10 22 00 11 00 00 00 00 21 44 "
           "00 00 08 00 10 22 0A CC 00 CC 20 CC 00 00 00 00 13 44 00 00 00 00 04 00 0B 00 00 00 "
           "00 00 00 00 00 00 02 00 00 00 01 22 00 00 00 00 00 00 C4")},
      {"football, eight matches, a play each", xuan_hao_tzd_zc_hg8_2, "19", "8x247", "08", 15, 8,
       "51|1|1|3|56|2|12|1|51|3|123|0|56|4|7|31|51|5|200|3|56|6|999|0|51|7|8|1|56|1|21|310",
       hex("AA BB CC 46 D5 11 0A 00 00 11 00 00 21 44 00 00 21 33 10 22 00 11 00 00 01 44 20 00 "
           "00 00 08 00 10 22 0A CC 00 CC 20 CC 00 00 10 00 03 44 00 00 10 00 04 00 1B 00 20 00 "
           "00 00 00 00 02 00 70 00 00 00 00 00 40 11 00 22 00 00 B5")},
      {"basketball, two matches", xuan_hao_tzd_lc_hg3_2, "29", "2x1", "02", 2, 2,
       "64|1|7|2|63|6|15|12,03",
       hex("AA BB CC 2C 55 BB 04 00 00 11 00 00 01 00 20 00 8A 00 10 00 00 00 00 00 02 00 00 00 "
           "00 00 20 00 40 00 00 00 00 00 00 00 01 22 00 00 00 00 00 00 65")},
      {"basketball, three matches", xuan_hao_tzd_lc_hg3_2, "29", "3x4", "04", 5, 3,
       "61|2|20|1|62|5|101|21|63|7|500|0516",
       hex("AA BB CC 2C 55 BB 04 00 00 11 00 00 02 00 10 44 10 00 02 00 10 88 00 00 00 00 02 00 "
           "00 00 00 00 00 00 00 66 30 00 00 00 08 00 00 11 00 00 00 00 D6")},
      // Match 4 alone in the second group.
      {"basketball, four matches", xuan_hao_tzd_lc_hg6_2, "29", "4x11", "06", 1, 4,
       "62|6|8|2|61|1|13|1|64|7|500|12|62|3|9|1",
       hex("AA BB CC 38 55 EE 05 00 00 11 00 00 10 00 02 44 3B 00 10 00 00 88 00 00 00 33 20 00 "
           "01 00 00 00 04 00 00 00 0C 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 10 11 00 00 "
           "00 00 00 00 09")},
      // Match 5 plays the winning margin, which this slip does not carry.
      {"basketball, six matches", xuan_hao_tzd_lc_hg6_2, "29", "6x50", "10", 12, 6,
       "64|1|1|1|61|2|20|2|62|3|300|12|64|4|45|2|63|5|999|1|62|7|101|21",
       hex("AA BB CC 38 55 EE 05 00 00 11 00 00 21 44 00 00 01 00 20 00 00 33 00 00 01 00 10 00 "
           "00 33 00 00 08 00 10 44 C8 11 C4 00 C0 11 00 00 02 00 00 00 00 33 00 00 00 22 00 00 "
           "00 22 01 00 9A")},
      {"basketball, seven matches", xuan_hao_tzd_lc_hg8_2, "29", "7x7", "03", 12, 7,
       "64|1|1|1|61|2|20|2|62|3|300|12|64|4|45|2|61|5|999|1|63|6|7|11|62|7|101|21",
       hex("AA BB CC 4C 55 11 06 00 00 11 00 00 21 44 00 00 01 00 20 00 00 33 00 00 01 00 10 00 "
           "00 33 00 00 08 00 10 22 C8 AA C4 00 C0 00 00 00 02 00 20 00 00 00 00 00 00 00 04 00 "
           "01 00 00 00 01 00 00 00 00 00 00 00 03 00 00 00 02 22 00 00 00 22 00 00 1B")},
      // Match 8 Monday no. 8 "21" over/under in rows 5 and 6 of the third group; 8x247 in row 7
      // of the second parlay column, the multiple 40 in row 9 of the fourth.
      {"basketball, eight matches", xuan_hao_tzd_lc_hg8_2, "29", "8x247", "08", 40, 8,
       "62|1|1|2|61|2|2|1|64|3|3|2|64|4|4|1|62|5|5|12|61|6|6|2|62|7|7|1|64|1|8|21",
       hex("AA BB CC 4C 55 11 06 00 00 11 00 00 21 44 00 00 21 33 00 00 00 00 00 00 00 22 20 00 "
           "01 00 00 00 08 00 10 22 84 99 00 00 00 00 00 00 01 00 00 11 30 00 00 00 10 00 04 00 "
           "BA 00 00 00 00 00 00 00 30 00 00 00 02 00 00 00 00 00 40 00 00 00 00 11 63")},
  };
}

}  // namespace tkw::testing
