#include "keypad/welfare/welfare.h"

#include "platform/error.h"

namespace tkw::keypad::welfare {

namespace {

[[noreturn]] std::span<const PlayRoute> missing() {
  throw Error(ErrorKind::not_implemented, "the welfare routines are not implemented");
}

}  // namespace

std::span<const PlayRoute> tkw_hao_15x5_routes() {
  missing();
}
std::span<const PlayRoute> tkw_hao_3d_routes() {
  missing();
}
std::span<const PlayRoute> tkw_hao_ssq_routes() {
  missing();
}
std::span<const PlayRoute> tkw_hao_7lc_routes() {
  missing();
}
std::span<const PlayRoute> tkw_hao_sx6x1_routes() {
  missing();
}
std::span<const PlayRoute> tkw_hao_k3_routes() {
  missing();
}

}  // namespace tkw::keypad::welfare
