// Any method with any texts, against devices that answer in any way: a call either returns or
// fails with a tkw::Error, and every byte on the keypad line belongs to a whole key frame. A slip
// request returns 1 only when the reader accepted and completed a slip, sends a slip again only
// after a rejection, and presses no key when the reader never completed one. And a reader that
// accepts and completes a slip, each reply one write with at most one stray byte after it, at any
// times, gets the slip entered once.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/user_control.h"
#include "platform/error.h"
#include "support/rig.h"

namespace {

// Long texts and huge waits only make the virtual clock spin; they find nothing more.
constexpr std::size_t max_arg = 64;

std::vector<std::string> split_args(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<std::string> args(count, "0");
  std::size_t arg = 0;
  std::string current;
  for (std::size_t i = 0; i < size && arg < count; ++i) {
    if (data[i] == 0) {
      args[arg++] = current;
      current.clear();
    } else if (current.size() < max_arg) {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (arg < count) args[arg] = current;
  return args;
}

using tkw::testing::Bytes;

bool contains(const Bytes& stream, const Bytes& frame) {
  return std::search(stream.begin(), stream.end(), frame.begin(), frame.end()) != stream.end();
}

// What a slip request may have done, given every byte the reader sends after each packet.
void check_slip_request(tkw::testing::Rig& rig, const Bytes& stream, std::int16_t result) {
  const bool completed_one =
      contains(stream, tkw::testing::accepted()) && contains(stream, tkw::testing::completed());
  const std::vector<std::string> keys = rig.keypad.keys();
  if (result == 1 && (!completed_one || keys.empty() || keys.front() != "Enter")) std::abort();
  if (!completed_one && !keys.empty()) std::abort();
  if (rig.reader.packets().size() > 1 && !contains(stream, tkw::testing::rejected())) std::abort();
}

// The first bytes of the input plan the sane reader: when the acceptance comes, when the
// completion follows it, and whether, which and when a stray byte follows each reply (never after
// the next reply has begun). Writes due at the same moment arrive in the order they are listed.
void check_sane_reader(const std::uint8_t* data, std::size_t size) {
  std::uint8_t plan[6] = {};
  std::copy_n(data, std::min(size, sizeof plan), plan);
  const std::int64_t accepted_ms = plan[0];
  const std::int64_t completed_ms = accepted_ms + plan[1];
  std::vector<tkw::testing::FakeSlipReader::Reply> replies{{accepted_ms, tkw::testing::accepted()}};
  if ((plan[2] & 1) != 0) {
    replies.push_back({accepted_ms + (plan[2] >> 1) % (plan[1] + 1), Bytes{plan[3]}});
  }
  replies.push_back({completed_ms, tkw::testing::completed()});
  if ((plan[4] & 1) != 0) replies.push_back({completed_ms + (plan[4] >> 1), Bytes{plan[5]}});

  tkw::testing::Rig rig;
  rig.open_ports();
  rig.reader.otherwise = replies;
  // Pick 3 "123" in the interface order, with five seconds for the slip.
  const tkw::control::Value result =
      rig.call("tkw_hao_p3_2dai", {"1", "1", "1", "1", "123", "2", "12", "10", "0", "20", "5"});
  if (std::get<std::int16_t>(result) != 1 || rig.reader.packets().size() != 1 ||
      rig.keypad.keys() != std::vector<std::string>{"Enter"}) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_sane_reader(data, size);
  if (size < 2) return 0;
  const auto methods = tkw::control::method_table();
  const tkw::control::MethodRow& method = methods[data[0] % methods.size()];
  const std::uint8_t reader = data[1];

  tkw::testing::Rig rig;
  rig.open_ports();
  const Bytes replies[] = {tkw::testing::accepted(), tkw::testing::rejected(),
                           tkw::testing::completed(), Bytes{0xAA}, Bytes{0x00, 0xAA, 0xFF}};
  Bytes stream;
  for (int i = 0; i < 3; ++i) {
    const int pick = (reader >> (2 * i)) % 5;
    rig.reader.otherwise.push_back({100 * (i + 1) * (1 + (reader >> 6)), replies[pick]});
    stream.insert(stream.end(), replies[pick].begin(), replies[pick].end());
  }

  std::vector<std::string> args = split_args(data + 2, size - 2, method.params.size());
  // Keep waits and time-outs short so that one input costs milliseconds.
  for (std::string& arg : args) {
    if (arg.size() > 3 && arg.find_first_not_of("0123456789 +-.") == std::string::npos) {
      arg.resize(3);
    }
  }
  try {
    const tkw::control::Value result = rig.call(method.name, args);
    if (method.name.ends_with("_2dai"))
      check_slip_request(rig, stream, std::get<std::int16_t>(result));
  } catch (const tkw::Error&) {
    // Failing the call is a fine answer to a bad request.
  }
  if (!rig.keypad.well_formed()) std::abort();
  return 0;
}
