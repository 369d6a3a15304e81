#include "keypad/jstc/jstc.h"

#include "platform/error.h"

namespace tkw::keypad::jstc {

std::span<const PlayRoute> tkw_hao_11x5_routes() {
  throw Error(ErrorKind::not_implemented, "the 11-select-5 routines are not implemented");
}

}  // namespace tkw::keypad::jstc
