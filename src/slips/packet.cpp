/*
 * Packs a slip's mark grid into the bytes sent to the reader, and takes such packets apart again.
 * A builder starts from fresh_grid, which places the layout's identity marks, then marks its
 * cells. send_grid then passes slip_body (the identity pair, then each run of the layout in order)
 * through slip_packet, which frames it with the start bytes, a length byte and a checksum. On the
 * reader's side, find_slip_frame locates a frame in a byte stream by its header and length alone.
 * decode_slip_packet then checks the header, the length and the checksum, in that order. MarkGrid
 * keeps its cells column by column in one flat vector.
 */
#include "slips/packet.h"

#include <algorithm>
#include <string>

#include "platform/error.h"

namespace tkw::slips {

namespace {

constexpr std::uint8_t start_bytes[] = {0xAA, 0xBB, 0xCC};
constexpr std::size_t length_at = std::size(start_bytes);
constexpr std::size_t body_at = length_at + 1;
// The three start bytes, the length byte and the checksum make 5, so a whole packet is LEN + 5
// bytes.
constexpr std::size_t frame_bytes = body_at + 1;  // all but the body

// Whether the bytes begin with the start bytes, or with as many of them as there are bytes.
bool starts_a_frame(std::span<const std::uint8_t> bytes) {
  // Comparing only the bytes present lets a stream that ends partway through the header, such as
  // 0xAA 0xBB alone, still count as a frame start, so find_slip_frame does not skip past it.
  const std::size_t n = std::min(bytes.size(), std::size(start_bytes));
  return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n),
                    std::begin(start_bytes));
}

// Rows first..first+7 as bits, the first row in bit 0; rows the grid does not have are empty.
std::uint8_t row_bits(const MarkGrid& grid, int column, int first_row, int count) {
  unsigned bits = 0;
  // Stopping at the grid's last row keeps index from throwing: on a 12-row grid, reading 8 rows
  // from row 9 covers rows 9 to 12 and leaves bits 4 to 7 clear.
  for (int i = 0; i < count && first_row + i <= grid.rows(); ++i) {
    if (grid.marked({column, first_row + i})) bits |= 1u << i;
  }
  return static_cast<std::uint8_t>(bits);
}

}  // namespace

MarkGrid::MarkGrid(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

std::size_t MarkGrid::index(Cell cell) const {
  // Every access goes through this check, so column or row 0, or one past the size, throws
  // out_of_range instead of reaching the vector.
  if (cell.column < 1 || cell.column > columns_ || cell.row < 1 || cell.row > rows_) {
    throw Error(ErrorKind::out_of_range, "cell (" + std::to_string(cell.column) + ", " +
                                             std::to_string(cell.row) + ") lies outside the " +
                                             std::to_string(columns_) + " x " +
                                             std::to_string(rows_) + " slip");
  }
  // Column-major with 1-based cells: on a 12-row grid, cell (2, 3) lands at (2 - 1) * 12 + (3 - 1)
  // = 14.
  return static_cast<std::size_t>((cell.column - 1) * rows_ + (cell.row - 1));
}

void MarkGrid::mark(Cell cell) {
  cells_[index(cell)] = true;
}

void MarkGrid::empty(Cell cell) {
  cells_[index(cell)] = false;
}

bool MarkGrid::marked(Cell cell) const {
  return cells_[index(cell)];
}

Slot column_slot(const MarkGrid& grid, int column, SlotForm form) {
  const std::uint8_t first = row_bits(grid, column, 1, 8);
  if (form == SlotForm::full) return {first, row_bits(grid, column, 9, 8)};
  const std::uint8_t nibble = row_bits(grid, column, 9, 4);
  // Multiplying by 0x11 copies the nibble into the high half as well, so rows 9 and 11 marked give
  // 0x5, doubled to 0x55.
  return {first, form == SlotForm::doubled ? static_cast<std::uint8_t>(nibble * 0x11) : nibble};
}

MarkGrid fresh_grid(const SlipLayout& layout) {
  MarkGrid grid(layout.columns, layout.rows);
  // A layout whose identity is written as two bytes gets no marks in column 1; identity_pair then
  // returns those bytes as they stand.
  if (const IdentityRows* rows = std::get_if<IdentityRows>(&layout.identity)) {
    for (int row : *rows)
      grid.mark({1, row});
  }
  return grid;
}

Slot identity_pair(const SlipLayout& layout, const MarkGrid& grid) {
  if (const Slot* written = std::get_if<Slot>(&layout.identity)) return *written;
  return column_slot(grid, 1, layout.form);
}

Bytes slip_body(const SlipLayout& layout, const MarkGrid& grid, Slot mode) {
  Bytes body;
  // The runs below add exactly two bytes per slip column, which is the length body_length
  // computes.
  body.reserve(static_cast<std::size_t>(body_length(layout)));
  const auto put = [&body](const Slot& slot) { body.insert(body.end(), slot.begin(), slot.end()); };
  put(identity_pair(layout, grid));
  for (const SlotRun& run : layout.runs) {
    for (int i = 0; i < run.count; ++i) {
      switch (run.kind) {
        case SlotRun::Kind::packed:
          put(column_slot(grid, run.first_column + i, layout.form));
          break;
        case SlotRun::Kind::blank:
          put(blank_slot);
          break;
        case SlotRun::Kind::constant:
          put(run.bytes);
          break;
        case SlotRun::Kind::play_mode:
          put(mode);
          break;
      }
    }
  }
  return body;
}

std::uint8_t slip_checksum(std::span<const std::uint8_t> body) {
  unsigned sum = 0;
  for (std::uint8_t byte : body)
    sum += byte;
  return static_cast<std::uint8_t>(sum % 256);
}

Bytes slip_packet(std::span<const std::uint8_t> body) {
  // LEN is a single byte, so a body over 255 bytes cannot be described and throws before any
  // packet is built.
  if (body.size() > 0xFF) {
    throw Error(ErrorKind::invalid_call,
                "a slip body of " + std::to_string(body.size()) + " bytes has no length byte");
  }
  Bytes packet(std::begin(start_bytes), std::end(start_bytes));
  packet.push_back(static_cast<std::uint8_t>(body.size()));
  packet.insert(packet.end(), body.begin(), body.end());
  packet.push_back(slip_checksum(body));
  return packet;
}

DecodedSlip decode_slip_packet(std::span<const std::uint8_t> packet) {
  // Any packet too short to hold a length byte, or one that does not start with the start bytes,
  // is a header fault.
  if (packet.size() <= length_at || !starts_a_frame(packet)) return {PacketFault::header, {}};
  const std::size_t length = packet[length_at];
  // The size must match exactly, which keeps the subspan in range and makes back() the checksum
  // byte: LEN 0x34 needs exactly 57 bytes, and one byte more is a length fault.
  if (packet.size() != length + frame_bytes) return {PacketFault::length, {}};
  const std::span<const std::uint8_t> body = packet.subspan(body_at, length);
  if (slip_checksum(body) != packet.back()) return {PacketFault::checksum, {}};
  return {std::nullopt, body};
}

SlipFrame find_slip_frame(std::span<const std::uint8_t> bytes) {
  std::size_t start = 0;
  // If no position starts a frame, start ends at the stream's size and rest is empty.
  while (start < bytes.size() && !starts_a_frame(bytes.subspan(start)))
    ++start;
  const std::span<const std::uint8_t> rest = bytes.subspan(start);
  if (rest.size() <= length_at) return {start, 0};
  const std::size_t size = rest[length_at] + frame_bytes;
  // A size of 0 means the packet is not yet whole: with LEN 0x34, 57 bytes from start are needed,
  // and 40 give 0.
  return {start, rest.size() >= size ? size : 0};
}

void send_grid(const link::SlipReader& reader, const SlipLayout& layout, const MarkGrid& grid) {
  link::send_slip(reader, slip_packet(slip_body(layout, grid)));
}

}  // namespace tkw::slips
