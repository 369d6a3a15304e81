#include "keypad/match/match.h"

#include "platform/error.h"

namespace tkw::keypad::match {

bool xuan_hao(const link::Keypad&, const MatchBet&) {
  throw Error(ErrorKind::not_implemented, "xuan_hao is not implemented");
}

}  // namespace tkw::keypad::match
