// Which of the terminal's two devices a port is: the control opens the keypad and the slip reader
// with line settings of their own, so the settings tell them apart without knowing which call
// opened the port.
#pragma once

#include "link/terminal_link.h"
#include "platform/serial_port.h"

namespace tkw::program {

enum class Line { keypad, reader, other };

inline Line line_of(const platform::LineSettings& settings) {
  if (settings == platform::LineSettings::parse(link::keypad_line)) return Line::keypad;
  if (settings == platform::LineSettings::parse(link::reader_line)) return Line::reader;
  return Line::other;
}

}  // namespace tkw::program
