#include "program/line_trace.h"

#include <string>

#include "program/lines.h"

namespace tkw::program {

class LineTrace::Device final : public platform::SerialDevice {
 public:
  Device(LineTrace& trace, std::unique_ptr<platform::SerialDevice> traced, bool keypad)
      : trace_(trace), traced_(std::move(traced)), keypad_(keypad) {}

  void configure(const platform::LineSettings& settings) override { traced_->configure(settings); }
  void write(std::span<const std::uint8_t> bytes) override {
    traced_->write(bytes);
    const platform::Duration now = trace_.clock_.now();
    if (keypad_) {
      trace_.keys_.written(now, bytes);
    } else {
      trace_.show(now, "reader", ">", hex(bytes));
    }
  }
  std::size_t read(std::span<std::uint8_t> into) override {
    const std::size_t got = traced_->read(into);
    if (got > 0) {
      trace_.show(trace_.clock_.now(), keypad_ ? "keypad" : "reader", "<", hex(into.first(got)));
    }
    return got;
  }
  void discard_input() override { traced_->discard_input(); }
  void discard_output() override { traced_->discard_output(); }

 private:
  LineTrace& trace_;
  std::unique_ptr<platform::SerialDevice> traced_;
  bool keypad_;
};

LineTrace::LineTrace(platform::SerialBackend& traced, platform::Clock& clock,
                     platform::Duration origin, std::ostream& out)
    : LineWatch([this](const KeyFrame& f) {
        show(f.at, "keypad", ">", f.hidden ? "(confirmation key)" : hex(f.bytes) + "  " + f.key);
      }),
      traced_(traced),
      clock_(clock),
      origin_(origin),
      out_(out) {}

std::unique_ptr<platform::SerialDevice> LineTrace::open(std::int16_t port,
                                                        const platform::LineSettings& settings) {
  const bool keypad = line_of(settings) == Line::keypad;
  return std::make_unique<Device>(*this, traced_.open(port, settings), keypad);
}

void LineTrace::show(platform::Duration at, std::string_view line, std::string_view direction,
                     std::string_view what) {
  out_ << stamp(at - origin_) << "  " << line << ' ' << direction << "  " << what << '\n'
       << std::flush;
}

}  // namespace tkw::program
