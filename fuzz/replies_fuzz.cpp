// Any bytes from the slip reader, in any pieces at any times, after a packet went out: the reply
// handling never fails, never completes a slip it did not see accepted, and presses at most the
// poll's one Enter.
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "support/rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using std::chrono::milliseconds;
  tkw::testing::Rig rig;
  rig.open_ports();
  tkw::link::TerminalLink& form = rig.control.form1();
  tkw::testing::FakeWire& wire = rig.serial.wire(tkw::testing::reader_port);
  tkw::link::begin_slip_request(form);
  tkw::link::begin_sending(form);
  tkw::link::send_slip(form.slip_reader(), tkw::platform::Bytes{0xAA, 0xBB, 0xCC, 0x00, 0x00});

  // Each input byte pair: a length of bytes to arrive and the pause before the next piece.
  std::size_t i = 0;
  while (i + 2 <= size) {
    const std::size_t length = data[i] % 8;
    const int pause = data[i + 1] % 250;
    i += 2;
    tkw::platform::Bytes piece(data + i, data + std::min(size, i + length));
    i += piece.size();
    wire.arrive_now(piece);
    rig.clock.advance(milliseconds(pause));
    form.events.do_events();
    if (form.reply().slip_done && !form.reply().slip_accepted) std::abort();
  }
  if (rig.keypad.keys().size() > 1 || !rig.keypad.well_formed()) std::abort();
  return 0;
}
