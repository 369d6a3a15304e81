// Shared by the slip tests: expected packets written as sparse slip columns, and slip requests
// as a host sends them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "control/user_control.h"
#include "platform/serial_port.h"
#include "support/bet_texts.h"
#include "support/rig.h"

namespace tkw::testing {

struct SlotAt {
  int column;  // slip column, from 1
  std::uint8_t first;
  std::uint8_t second;
};

// A packet of `len` body bytes whose slip columns are 00 00 except those given, with the checksum
// stated, not computed.
inline platform::Bytes expected_packet(int len, const std::vector<SlotAt>& slots,
                                       std::uint8_t checksum) {
  platform::Bytes packet{0xAA, 0xBB, 0xCC, static_cast<std::uint8_t>(len)};
  packet.resize(static_cast<std::size_t>(len) + 4, 0x00);
  for (const SlotAt& slot : slots) {
    packet[static_cast<std::size_t>(2 * slot.column + 2)] = slot.first;
    packet[static_cast<std::size_t>(2 * slot.column + 3)] = slot.second;
  }
  packet.push_back(checksum);
  return packet;
}

// The slips of the example bets: Pick 3 "123", and Pick 5 compound "1|23|456|7|89".
inline platform::Bytes pick3_123() {
  return expected_packet(
      0x34, {{1, 0x09, 0x0D}, {2, 0x04, 0}, {3, 0x08, 0}, {4, 0x10, 0}, {5, 0x20, 0}}, 0x52);
}
inline platform::Bytes pick5_compound() {
  return expected_packet(0x34,
                         {{1, 0x09, 0x0D},
                          {2, 0x08, 0},
                          {3, 0x08, 0},
                          {4, 0x30, 0},
                          {5, 0xC0, 0x01},
                          {6, 0x00, 0x02},
                          {7, 0x00, 0x0C},
                          {8, 0x10, 0}},
                         0x35);
}

// The eleven arguments of a slip method; the defaults make a Pick 3 slip "123" with a small
// amount, a 3 s time-out, no settle wait.
struct SlipRequest {
  std::string a1 = "1";
  std::string a3 = "1";
  std::string a4 = "1";
  std::string a2 = "1";
  std::string a5 = "123";
  std::string a9 = "2";
  std::string a10 = "12";
  std::string a6 = "10";
  std::string a7 = "0";
  std::string a8 = "20";
  std::string a11 = "3";

  std::vector<std::string> args() const { return eleven_args(*this); }
};

inline std::int16_t number_of(const control::Value& value) {
  return std::get<std::int16_t>(value);
}

// A reader that accepts every packet at once and completes it soon after.
inline std::vector<FakeSlipReader::Reply> prompt_reader() {
  return {{50, accepted()}, {250, completed()}};
}

// A rig with its ports open and its reader answering every unscripted packet with `replies`.
struct SlipRig : Rig {
  explicit SlipRig(std::vector<FakeSlipReader::Reply> replies = {}) {
    open_ports();
    reader.otherwise = std::move(replies);
  }
  std::int16_t call_slip(std::string_view method, const SlipRequest& request) {
    return number_of(call(method, request.args()));
  }
};

}  // namespace tkw::testing
