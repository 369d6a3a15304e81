// Welfare-game keypad entry: one keying engine over a table in two levels, the six games once and
// the play types under them. Each routine is the play-type row named after it; calling the row
// chooses the game (F11 and its digit) and the play type (F2 and its keys), keys the parts of a5
// in the row's shape when a1 is the game's code and a2 the row's play code, and closes the bet.
#pragma once

#include <string_view>

#include "keypad/bet.h"

namespace tkw::keypad::welfare {

// How a play type keys the parts of a5 and the two-digit multiple.
enum class EntryShape {
  entry_single_block,         // the parts back to back; "d" and the multiple above 1
  entry_line_per_enter,       // each part closed by Enter; the multiple once at the end
  entry_line_multiple_key,    // each part followed by "d", arrow Up and the multiple above 1
  entry_line_multiple,        // each part followed by the multiple
  entry_line_a_multiple,      // each part followed by "a" and the multiple
  entry_block_then_multiple,  // the parts back to back, Enter, then the multiple
  entry_no_numbers,           // the multiple alone; no code check, a5 is not read
};

struct Game {
  std::string_view game_code;        // the numbers are keyed only when a1 equals it
  std::string_view game_menu_digit;  // pressed after F11
};

struct Play {
  const Game& game;
  std::string_view play_code;
  std::string_view play_keys;  // pressed after F2, one key a character
  EntryShape shape;

  // Returns false when the bet ended at its error trap, after the opening keys.
  bool operator()(const link::Keypad& keypad, const NumberBet& bet) const;
};

using enum EntryShape;

// clang-format off
//                                   game code  menu digit
inline constexpr Game game_15x5     {"13",      "4"};
inline constexpr Game game_sx6x1    {"17",      "5"};
inline constexpr Game game_k3       {"18",      "6"};
inline constexpr Game game_ssq      {"15",      "1"};
inline constexpr Game game_7lc      {"16",      "3"};
inline constexpr Game game_3d       {"14",      "2"};

//                                             game        play  keys   shape
inline constexpr Play xuan_hao_jsfc_15x5      {game_15x5,  "1",  "",    entry_single_block};
inline constexpr Play xuan_hao_jsfc_15x5fs    {game_15x5,  "2",  "a",   entry_line_per_enter};
inline constexpr Play xuan_hao_jsfc_15x5dt    {game_15x5,  "3",  "b",   entry_line_per_enter};

inline constexpr Play xuan_hao_jsfc_sx6x1     {game_sx6x1, "1",  "",    entry_line_multiple_key};
inline constexpr Play xuan_hao_jsfc_sx6x1dxwx {game_sx6x1, "2",  "b",   entry_line_per_enter};

inline constexpr Play xuan_hao_jsfc_k3        {game_k3,    "1",  "",    entry_line_multiple};
inline constexpr Play xuan_hao_jsfc_k3hz      {game_k3,    "2",  "b5",  entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_k3ebt     {game_k3,    "3",  "b1",  entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_k3ethfx   {game_k3,    "4",  "b2",  entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_k3sthtx   {game_k3,    "5",  "b3",  entry_no_numbers};
inline constexpr Play xuan_hao_jsfc_k3slhtx   {game_k3,    "6",  "b4",  entry_no_numbers};

inline constexpr Play xuan_hao_jsfc_ssq       {game_ssq,   "1",  "",    entry_line_multiple_key};
inline constexpr Play xuan_hao_jsfc_ssqfs     {game_ssq,   "2",  "a",   entry_line_per_enter};
inline constexpr Play xuan_hao_jsfc_ssqdt     {game_ssq,   "3",  "b",   entry_line_per_enter};

inline constexpr Play xuan_hao_jsfc_7lc       {game_7lc,   "1",  "",    entry_line_multiple_key};
inline constexpr Play xuan_hao_jsfc_7lcfs     {game_7lc,   "2",  "a",   entry_line_per_enter};
inline constexpr Play xuan_hao_jsfc_7lcdt     {game_7lc,   "3",  "b",   entry_line_per_enter};

inline constexpr Play xuan_hao_jsfc_3d        {game_3d,    "1",  "",    entry_line_multiple};
inline constexpr Play xuan_hao_jsfc_3dzx      {game_3d,    "2",  "",    entry_line_a_multiple};
inline constexpr Play xuan_hao_jsfc_3dbdzx    {game_3d,    "3",  "b1",  entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dbdzs    {game_3d,    "4",  "b1a", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dbdzl    {game_3d,    "5",  "b1b", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzhbd    {game_3d,    "6",  "b1d", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxdbd   {game_3d,    "7",  "b1e", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxsbd   {game_3d,    "8",  "b1f", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dwxds    {game_3d,    "9",  "b2",  entry_line_per_enter};
inline constexpr Play xuan_hao_jsfc_3ddxqfs   {game_3d,    "10", "b3",  entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzsqfs   {game_3d,    "11", "b3a", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzlqfs   {game_3d,    "12", "b3b", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzhqfs   {game_3d,    "13", "b3d", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxdqfs  {game_3d,    "14", "b3e", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxsqfs  {game_3d,    "15", "b3f", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddtdx    {game_3d,    "16", "b4",  entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddtzs    {game_3d,    "17", "b4a", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddtzl    {game_3d,    "18", "b4b", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddtzh    {game_3d,    "19", "b4d", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddtdxd   {game_3d,    "20", "b4e", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddtdxs   {game_3d,    "21", "b4f", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxqbd1  {game_3d,    "22", "b0",  entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzsbd1   {game_3d,    "23", "b0a", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzlbd1   {game_3d,    "24", "b0b", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzhbd1   {game_3d,    "25", "b0d", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxdbd1  {game_3d,    "26", "b0e", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxsbd1  {game_3d,    "27", "b0f", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxqfs1  {game_3d,    "28", "b2",  entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzsfs1   {game_3d,    "29", "b2a", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzlfs1   {game_3d,    "30", "b2b", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3dzhfs1   {game_3d,    "31", "b2d", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxdfs1  {game_3d,    "32", "b2e", entry_block_then_multiple};
inline constexpr Play xuan_hao_jsfc_3ddxsfs1  {game_3d,    "33", "b2f", entry_block_then_multiple};

// What each host method chooses from by play code.
inline constexpr const Play* tkw_hao_15x5_plays[] = {
    &xuan_hao_jsfc_15x5, &xuan_hao_jsfc_15x5fs, &xuan_hao_jsfc_15x5dt};
inline constexpr const Play* tkw_hao_sx6x1_plays[] = {
    &xuan_hao_jsfc_sx6x1, &xuan_hao_jsfc_sx6x1dxwx};
inline constexpr const Play* tkw_hao_k3_plays[] = {
    &xuan_hao_jsfc_k3,      &xuan_hao_jsfc_k3hz,    &xuan_hao_jsfc_k3ebt,
    &xuan_hao_jsfc_k3ethfx, &xuan_hao_jsfc_k3sthtx, &xuan_hao_jsfc_k3slhtx};
inline constexpr const Play* tkw_hao_ssq_plays[] = {
    &xuan_hao_jsfc_ssq, &xuan_hao_jsfc_ssqfs, &xuan_hao_jsfc_ssqdt};
inline constexpr const Play* tkw_hao_7lc_plays[] = {
    &xuan_hao_jsfc_7lc, &xuan_hao_jsfc_7lcfs, &xuan_hao_jsfc_7lcdt};
inline constexpr const Play* tkw_hao_3d_plays[] = {
    &xuan_hao_jsfc_3d,       &xuan_hao_jsfc_3dzx,     &xuan_hao_jsfc_3dbdzx,
    &xuan_hao_jsfc_3dbdzs,   &xuan_hao_jsfc_3dbdzl,   &xuan_hao_jsfc_3dzhbd,
    &xuan_hao_jsfc_3ddxdbd,  &xuan_hao_jsfc_3ddxsbd,  &xuan_hao_jsfc_3dwxds,
    &xuan_hao_jsfc_3ddxqfs,  &xuan_hao_jsfc_3dzsqfs,  &xuan_hao_jsfc_3dzlqfs,
    &xuan_hao_jsfc_3dzhqfs,  &xuan_hao_jsfc_3ddxdqfs, &xuan_hao_jsfc_3ddxsqfs,
    &xuan_hao_jsfc_3ddtdx,   &xuan_hao_jsfc_3ddtzs,   &xuan_hao_jsfc_3ddtzl,
    &xuan_hao_jsfc_3ddtzh,   &xuan_hao_jsfc_3ddtdxd,  &xuan_hao_jsfc_3ddtdxs,
    &xuan_hao_jsfc_3ddxqbd1, &xuan_hao_jsfc_3dzsbd1,  &xuan_hao_jsfc_3dzlbd1,
    &xuan_hao_jsfc_3dzhbd1,  &xuan_hao_jsfc_3ddxdbd1, &xuan_hao_jsfc_3ddxsbd1,
    &xuan_hao_jsfc_3ddxqfs1, &xuan_hao_jsfc_3dzsfs1,  &xuan_hao_jsfc_3dzlfs1,
    &xuan_hao_jsfc_3dzhfs1,  &xuan_hao_jsfc_3ddxdfs1, &xuan_hao_jsfc_3ddxsfs1};
// clang-format on

}  // namespace tkw::keypad::welfare
