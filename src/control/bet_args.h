// The texts of a bet method in interface order, and their conversion into the bet an entry routine
// or slip dispatcher takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "control/user_control.h"

namespace tkw::control {

// The bet methods' parameters in interface order; the ten-argument methods end before a11.
inline constexpr std::string_view bet_params[] = {"a1",  "a3", "a4", "a2", "a5", "a9",
                                                  "a10", "a6", "a7", "a8", "a11"};

// The position of a bet parameter in the interface; a name that is none fails the build.
consteval std::size_t bet_param(std::string_view name) {
  for (std::size_t i = 0; i < std::size(bet_params); ++i) {
    if (bet_params[i] == name) return i;
  }
  throw "not a bet parameter";
}

// The text of the parameter at `position`; one the method does not take (a11 of a ten-argument
// method) reads as empty.
const std::string& bet_text(Args args, std::size_t position);

// A text member that is keyed as one text at the end of the request.
template <typename Bet>
struct KeyedText {
  std::string Bet::*member;
};
template <typename Bet>
constexpr KeyedText<Bet> keyed(std::string Bet::*member) {
  return {member};
}

// One argument of a bet: which parameter, and the member of the bet it becomes.
template <typename Bet>
struct Conversion {
  using Member =
      std::variant<std::int16_t Bet::*, std::int32_t Bet::*, std::string Bet::*, KeyedText<Bet>>;
  consteval Conversion(std::string_view param, Member into)
      : position(bet_param(param)), member(into) {}
  std::size_t position;
  Member member;
};

// Numbers by to_i16 and to_i32; texts as they are.
void assign(std::int16_t& field, const std::string& text);
void assign(std::int32_t& field, const std::string& text);
void assign(std::string& field, const std::string& text);
// A text to key as one, as it is, unless it has more characters than the key primitives take
// (32767): that throws overflow now, before anything is sent, rather than once the bet has gone
// out.
void assign_keyed(std::string& field, const std::string& text);

// The bet, member by member in the order given: the first argument that is no number, or is out of
// its range, is the one the call fails with.
template <typename Bet, std::size_t n>
Bet convert(Args args, const Conversion<Bet> (&order)[n]) {
  Bet bet;
  for (const Conversion<Bet>& conversion : order) {
    const std::string& text = bet_text(args, conversion.position);
    std::visit(
        [&](auto member) {
          if constexpr (std::is_same_v<decltype(member), KeyedText<Bet>>) {
            assign_keyed(bet.*(member.member), text);
          } else {
            assign(bet.*member, text);
          }
        },
        conversion.member);
  }
  return bet;
}

}  // namespace tkw::control
