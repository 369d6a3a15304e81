#include "slips/dispatch.h"

#include "platform/error.h"

namespace tkw::slips {

bool xuan_hao_tzd_2(link::TerminalLink&, const SlipBet&) {
  throw Error(ErrorKind::not_implemented, "xuan_hao_tzd_2 is not implemented");
}

bool xuan_hao_tzd_2_ct(link::TerminalLink&, const SlipBet&) {
  throw Error(ErrorKind::not_implemented, "xuan_hao_tzd_2_ct is not implemented");
}

}  // namespace tkw::slips
