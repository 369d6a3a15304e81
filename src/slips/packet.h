// What every betting slip shares on its way to the reader: the mark grid, the two-byte column
// slots, the slip layout that orders them, the packet frame with its checksum, and the send; and
// the reader's side of the frame, which takes packets apart again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "link/slip_reader.h"
#include "platform/serial_port.h"

namespace tkw::slips {

using platform::Bytes;

struct Cell {
  int column;  // from 1 at the left
  int row;     // from 1 at the top
};

// One slip's cells, every one empty at the start.
class MarkGrid {
 public:
  MarkGrid(int columns, int rows);
  // Throws out_of_range for a cell outside the grid: a slip must never go out with a mark lost.
  void mark(Cell cell);
  // Empties a cell, marked or not; the same bounds as mark.
  void empty(Cell cell);
  bool marked(Cell cell) const;
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  std::size_t index(Cell cell) const;
  int columns_;
  int rows_;
  std::vector<bool> cells_;
};

// How a column's rows 9 and below make its second byte: plain (rows 9 to 12 in the low nibble),
// doubled (that nibble in both halves) or full (rows 9 to 16 as eight bits).
enum class SlotForm { plain, doubled, full };

using Slot = std::array<std::uint8_t, 2>;

inline constexpr Slot blank_slot{0x00, 0x00};

// The two bytes of one grid column: rows 1 to 8 as bits (row 1 in bit 0), then the second byte in
// the layout's form.
Slot column_slot(const MarkGrid& grid, int column, SlotForm form);

// A run of slip columns after the identity pair: grid columns packed in order, blank slots, a
// pair the layout writes as it stands, or the play-mode slot of a mixed-parlay slip, which tells
// the reader how the bet names its plays and so follows the bet.
struct SlotRun {
  enum class Kind { packed, blank, constant, play_mode };
  Kind kind;
  int first_column;  // packed: the grid column of the run's first slip column
  int count;         // slip columns in the run
  Slot bytes;        // constant: the pair written
};

constexpr SlotRun packed(int first_column, int last_column) {
  return {SlotRun::Kind::packed, first_column, last_column - first_column + 1, {}};
}
constexpr SlotRun blanks(int count) {
  return {SlotRun::Kind::blank, 0, count, {}};
}
constexpr SlotRun constant(std::uint8_t first, std::uint8_t second) {
  return {SlotRun::Kind::constant, 0, 1, {first, second}};
}
constexpr SlotRun play_mode() {
  return {SlotRun::Kind::play_mode, 0, 1, {}};
}

// The rows marked in grid column 1 on every slip of a layout, which then packs to the identity
// pair like any other column.
using IdentityRows = std::span<const int>;

// One slip as the reader knows it. The identity pair (slip type byte, slip size byte) comes either
// from fixed marks in grid column 1 or as two bytes written directly; the runs follow it.
struct SlipLayout {
  int columns;
  int rows;
  SlotForm form;
  std::variant<IdentityRows, Slot> identity;
  std::span<const SlotRun> runs;
};

// The body length LEN: two bytes for the identity pair and for every slip column of the runs.
constexpr int body_length(const SlipLayout& layout) {
  int columns = 1;
  for (const SlotRun& run : layout.runs)
    columns += run.count;
  return 2 * columns;
}

// A grid of the layout's size with its identity marks, if it has any.
MarkGrid fresh_grid(const SlipLayout& layout);
Slot identity_pair(const SlipLayout& layout, const MarkGrid& grid);
// The identity pair, then every run of the layout, left to right; `mode` fills a play-mode run.
Bytes slip_body(const SlipLayout& layout, const MarkGrid& grid, Slot mode = blank_slot);

std::uint8_t slip_checksum(std::span<const std::uint8_t> body);
// 0xAA 0xBB 0xCC, LEN, the body, the checksum: LEN + 5 bytes. A body is at most 255 bytes.
Bytes slip_packet(std::span<const std::uint8_t> body);

// The reader's side: what is wrong with bytes offered as one packet.
enum class PacketFault {
  header,    // not 0xAA 0xBB 0xCC and a length byte
  length,    // not LEN + 5 bytes
  checksum,  // the last byte is not the sum of the body
};

struct DecodedSlip {
  std::optional<PacketFault> fault;    // nothing for a well-formed packet
  std::span<const std::uint8_t> body;  // a well-formed packet's LEN bytes, the identity pair first
};

// Takes one whole packet apart; the body lies within `packet`.
DecodedSlip decode_slip_packet(std::span<const std::uint8_t> packet);

// Where the first packet lies in a stream of bytes: the bytes before `start` cannot begin one, and
// `size` is its LEN + 5 bytes once they have all arrived, 0 until then. Frames by the header and
// LEN alone, so a packet with a wrong checksum is found whole, for decode_slip_packet to refuse.
struct SlipFrame {
  std::size_t start;
  std::size_t size;
};
SlipFrame find_slip_frame(std::span<const std::uint8_t> bytes);

// Packs the grid by the layout, frames it and sends it with link::send_slip.
void send_grid(const link::SlipReader& reader, const SlipLayout& layout, const MarkGrid& grid);

}  // namespace tkw::slips
