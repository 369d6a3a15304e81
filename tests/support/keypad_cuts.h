// A keypad line cut after each key of a call in turn, to show which keys a call must get out
// before a failing port stops failing the call.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "control/user_control.h"
#include "support/errors.h"
#include "support/key_frames.h"
#include "support/rig.h"

namespace tkw::testing {

// For every n short of all `keys`, the keypad port fails from the first byte after the first n
// whole frames: those n keys go out, and the call fails with port_io while n is below `failing`,
// and returns `returned` from there on.
template <typename Call>
void expect_cut_after_each_key(Rig& rig, const std::vector<std::string>& keys, std::size_t failing,
                               const control::Value& returned, Call call) {
  FakeWire& wire = rig.serial.wire(keypad_port);
  for (std::size_t sent = 0; sent < keys.size(); ++sent) {
    rig.keypad.clear();
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < sent; ++k)
      bytes += frame_of(keys[k]).size();
    wire.bytes_before_failure = bytes;
    if (sent < failing) {
      EXPECT_EQ(error_of(call), ErrorKind::port_io) << sent;
    } else {
      EXPECT_EQ(call(), returned) << sent;
    }
    const auto end = keys.begin() + static_cast<std::ptrdiff_t>(sent);
    EXPECT_EQ(rig.keypad.keys(), std::vector<std::string>(keys.begin(), end)) << sent;
  }
  wire.bytes_before_failure.reset();
}

}  // namespace tkw::testing
