#include "keypad/numbers/numbers.h"

#include <string>

#include "platform/error.h"

namespace tkw::keypad::numbers {

namespace {

[[noreturn]] void missing(const char* name) {
  throw Error(ErrorKind::not_implemented, std::string(name) + " is not implemented");
}

}  // namespace

bool xuan_hao_ctzc(const link::Keypad&, const MatchBet&) {
  missing("xuan_hao_ctzc");
}
bool xuan_hao_dlt(const link::Keypad&, const NumberBet&) {
  missing("xuan_hao_dlt");
}
bool xuan_hao_p3(const link::Keypad&, const NumberBet&) {
  missing("xuan_hao_p3");
}
bool xuan_hao_p5(const link::Keypad&, const NumberBet&) {
  missing("xuan_hao_p5");
}
bool xuan_hao_p7(const link::Keypad&, const NumberBet&) {
  missing("xuan_hao_p7");
}
bool xuan_hao_31x7(const link::Keypad&, const NumberBet&) {
  missing("xuan_hao_31x7");
}

}  // namespace tkw::keypad::numbers
