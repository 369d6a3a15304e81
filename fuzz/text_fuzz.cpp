// Any bytes: splitting and joining give the text back, and the text primitives put only whole,
// well-formed key frames on the line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "link/keys.h"
#include "link/text.h"
#include "support/rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  for (const char* sep : {"|", "@#", ","}) {
    const auto parts = tkw::link::split_parts(text, sep);
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i)
      joined += (i ? sep : "") + parts[i];
    if (joined != text) std::abort();
  }
  if (tkw::link::decode_chars(text).size() > text.size()) std::abort();

  tkw::testing::Rig rig;
  rig.open_ports();
  const tkw::link::Keypad keypad = rig.control.form1().keypad();
  tkw::link::anjian_dll(keypad, text, 1);
  tkw::link::anjian_14fu_dll(keypad, text, 1);
  tkw::link::anjian_ctzc_renjiu_dll(keypad, text, 1);
  if (!rig.keypad.well_formed()) std::abort();
  return 0;
}
