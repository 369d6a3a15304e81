// The texts of a bet method in the method's interface order, taken from a test's own bet whose
// members are named as the interface names them (a1 ... a11), each test keeping its own defaults.
#pragma once

#include <string>
#include <vector>

namespace tkw::testing {

// The ten-argument methods (tkw_hao, tkw_hao_ctzc) end at a8.
template <typename Bet>
std::vector<std::string> ten_args(const Bet& b) {
  return {b.a1, b.a3, b.a4, b.a2, b.a5, b.a9, b.a10, b.a6, b.a7, b.a8};
}

template <typename Bet>
std::vector<std::string> eleven_args(const Bet& b) {
  std::vector<std::string> args = ten_args(b);
  args.push_back(b.a11);
  return args;
}

}  // namespace tkw::testing
