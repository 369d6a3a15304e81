// Shared by the slip tests: expected packets written as sparse slip columns, slip requests as a
// host sends them, and the checks every match slip family runs over its tables.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "control/user_control.h"
#include "platform/error.h"
#include "platform/serial_port.h"
#include "slips/match/match_slip.h"
#include "support/bet_texts.h"
#include "support/errors.h"
#include "support/rig.h"

namespace tkw::testing {

// Bytes written as two-digit hexadecimal numbers separated by blanks.
inline platform::Bytes hex(std::string_view text) {
  platform::Bytes bytes;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    std::uint8_t byte = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 2, byte, 16);
    if (error != std::errc() || end != text.data() + at + 2) {
      throw std::invalid_argument("not a hexadecimal byte: " + std::string(text.substr(at, 2)));
    }
    bytes.push_back(byte);
    at += 2;
  }
  return bytes;
}

inline std::string repeated(std::string_view match, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    if (i > 0) text += "|";
    text += match;
  }
  return text;
}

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

// A match slip example: the host's request and the packet worked out for it by hand.
struct MatchSlipExample {
  std::string name;
  const slips::match::MatchSlipLayout& builder;
  std::string a1;           // game code
  std::string parlay_type;  // the host's a2
  std::string a12;          // its parlay code
  std::int16_t a3;
  std::int16_t a4;
  std::string a5;
  platform::Bytes packet;
};

// The slip request a host sends for an example.
inline SlipRequest match_request(const MatchSlipExample& slip) {
  return {.a1 = slip.a1,
          .a3 = std::to_string(slip.a3),
          .a4 = std::to_string(slip.a4),
          .a2 = slip.parlay_type,
          .a5 = slip.a5};
}

inline platform::Bytes match_packet(const slips::match::MatchSlipLayout& layout, std::int16_t a3,
                                    std::int16_t a4, std::string_view a5, std::string a12 = "01") {
  return slips::match::match_slip_packet(layout,
                                         {.a3 = a3, .a4 = a4, .a5 = a5, .a12 = std::move(a12)});
}

inline std::optional<ErrorKind> match_error(const slips::match::MatchSlipLayout& layout,
                                            std::int16_t a3, std::int16_t a4, std::string_view a5,
                                            std::string a12 = "01") {
  return error_of([&] { match_packet(layout, a3, a4, a5, std::move(a12)); });
}

// Each example's packet, built by its builder from the host's fields.
inline void expect_examples_byte_for_byte(std::span<const MatchSlipExample> slips) {
  for (const MatchSlipExample& slip : slips) {
    EXPECT_EQ(match_packet(slip.builder, slip.a3, slip.a4, slip.a5, slip.a12), slip.packet)
        << slip.name;
  }
}

// A match slip's fields and the packet worked out for them.
struct PacketCase {
  const char* name;
  const slips::match::MatchSlipLayout& layout;
  std::int16_t a3, a4;
  std::string a5, a12;
  platform::Bytes packet;
};

inline void expect_packets(std::span<const PacketCase> cases) {
  for (const PacketCase& c : cases) {
    EXPECT_EQ(match_packet(c.layout, c.a3, c.a4, c.a5, c.a12), c.packet) << c.name;
  }
}

// A match slip's fields and the error that stops its builder before anything is sent.
struct ErrorCase {
  const char* name;
  const slips::match::MatchSlipLayout& layout;
  std::int16_t a3, a4;
  std::string a5, a12;
  ErrorKind error;
};

inline void expect_errors(std::span<const ErrorCase> cases) {
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(match_error(c.layout, c.a3, c.a4, c.a5, c.a12), c.error) << c.name;
  }
}

// Where a parlay code lands for a match count: a slot with the packet's checksum as its second
// byte, column 0 for no mark at all, or nothing for a code the builder refuses.
struct Landing {
  std::string a12;
  std::optional<SlotAt> slot;
};
inline std::optional<SlotAt> mark(int column, std::uint8_t bits, std::uint8_t checksum) {
  return SlotAt{column, bits, checksum};
}
inline std::optional<SlotAt> none(std::uint8_t checksum) {
  return SlotAt{0, 0, checksum};
}
inline const std::optional<SlotAt> refused;

// Parlay codes tried on a slip whose matches mark nothing but the parlay, so the packet is the
// identity pair, the slots every packet of the slip carries after it, and the parlay slot.
struct ParlayLandings {
  const slips::match::MatchSlipLayout& layout;
  int len;
  slips::Slot identity;
  std::int16_t a4;
  std::vector<Landing> landings;
  std::string match = "0|0|";  // the fields of each match
  std::vector<SlotAt> fixed = {};
};

inline void expect_parlay_landings(std::span<const ParlayLandings> cases) {
  for (const ParlayLandings& c : cases) {
    const std::string a5 = repeated(c.match, c.a4);
    for (const Landing& landing : c.landings) {
      const std::string name = std::to_string(c.a4) + " matches, code " + landing.a12;
      if (!landing.slot) {
        const ErrorKind kind =
            landing.a12 == "x" ? ErrorKind::type_mismatch : ErrorKind::out_of_range;
        EXPECT_EQ(match_error(c.layout, 0, c.a4, a5, landing.a12), kind) << name;
        continue;
      }
      std::vector<SlotAt> slots{{1, c.identity[0], c.identity[1]}};
      slots.insert(slots.end(), c.fixed.begin(), c.fixed.end());
      if (landing.slot->column != 0)
        slots.push_back({landing.slot->column, landing.slot->first, 0});
      EXPECT_EQ(match_packet(c.layout, 0, c.a4, a5, landing.a12),
                expected_packet(c.len, slots, landing.slot->second))
          << name;
    }
  }
}

// Every example sent through tkw_hao_2dai to a prompt reader: its packet once, then the keys that
// confirm it.
inline void expect_sent_accepted_and_confirmed(std::span<const MatchSlipExample> slips) {
  for (const MatchSlipExample& slip : slips) {
    SlipRig rig(prompt_reader());
    SlipRequest request = match_request(slip);
    request.a9 = "500";
    EXPECT_EQ(rig.call_slip("tkw_hao_2dai", request), 1) << slip.name;
    EXPECT_EQ(rig.reader.packets(), std::vector<platform::Bytes>{slip.packet}) << slip.name;
    EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"Enter", "1", "2", "Enter"}))
        << slip.name;
  }
}

// A slip request the builders refuse.
struct RefusedRequest {
  const char* name;
  SlipRequest request;
};

// Nothing is sent or keyed, and the call fails when its wait for a reply runs out.
inline void expect_not_sent_and_timed_out(std::span<const RefusedRequest> cases) {
  for (const RefusedRequest& c : cases) {
    SlipRig rig(prompt_reader());
    EXPECT_EQ(rig.call_slip("tkw_hao_2dai", c.request), 0) << c.name;
    EXPECT_EQ(rig.now_ms(), 4100) << c.name;
    EXPECT_TRUE(rig.reader.packets().empty()) << c.name;
    EXPECT_TRUE(rig.keypad.strokes().empty()) << c.name;
  }
}

}  // namespace tkw::testing
