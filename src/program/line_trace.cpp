/*
 * Wraps another backend so that each open, and each write and read on a line it opened, is also
 * printed with its time on the trace stream. open names the line from its settings, logs success
 * or failure, and wraps the device in Device, which forwards every call. Keypad writes pass
 * through keys_, whose sink prints whole key frames. Writes and reads on the other lines print as
 * hex.
 */
#include "program/line_trace.h"

#include <string>

#include "platform/error.h"
#include "program/lines.h"

namespace tkw::program {

namespace {

std::string_view name_of(Line line) {
  switch (line) {
    case Line::keypad:
      return "keypad";
    case Line::reader:
      return "reader";
    case Line::other:
      break;
  }
  return "line";
}

}  // namespace

class LineTrace::Device final : public platform::SerialDevice {
 public:
  Device(LineTrace& trace, std::unique_ptr<platform::SerialDevice> traced, Line line)
      : trace_(trace), traced_(std::move(traced)), line_(line) {}

  void configure(const platform::LineSettings& settings) override { traced_->configure(settings); }
  platform::DeviceId id() const override { return traced_->id(); }
  void write(std::span<const std::uint8_t> bytes) override {
    // The write goes to the device before anything is shown, so a write that throws is never
    // traced.
    traced_->write(bytes);
    if (line_ == Line::keypad) {
      // Keypad bytes appear only when a frame completes, stamped with its first byte's time and
      // flagged by the confidential setting in force at each write.
      trace_.keys_.written(trace_.clock_.now(), bytes, confidential_);
    } else {
      trace_.show(name_of(line_), ">", hex(bytes));
    }
  }
  std::size_t read(std::span<std::uint8_t> into) override {
    const std::size_t got = traced_->read(into);
    // Only the bytes actually read are shown; an empty read prints nothing.
    if (got > 0) trace_.show(name_of(line_), "<", hex(into.first(got)));
    return got;
  }
  void discard_input() override { traced_->discard_input(); }
  void discard_output() override { traced_->discard_output(); }
  std::size_t output_waiting() override { return traced_->output_waiting(); }
  std::unique_ptr<platform::LineHold> hold() override { return traced_->hold(); }
  void set_confidential(bool confidential) override {
    // Kept here as well as forwarded, because write passes it to the keypad view.
    confidential_ = confidential;
    traced_->set_confidential(confidential);
  }

 private:
  LineTrace& trace_;
  std::unique_ptr<platform::SerialDevice> traced_;
  Line line_;
  bool confidential_ = false;
};

LineTrace::LineTrace(platform::SerialBackend& traced, DeviceName device_name,
                     platform::Clock& clock, platform::Duration origin, std::ostream& out)
    : traced_(traced),
      device_name_(std::move(device_name)),
      clock_(clock),
      origin_(origin),
      out_(out),
      keys_([this](const KeyFrame& f) {
        // A frame with any confidential byte shows neither its bytes nor its decoded key.
        show(f.at, "keypad", ">",
             f.confidential ? "(confirmation key)" : hex(f.bytes) + "  " + f.key);
      }) {}

std::unique_ptr<platform::SerialDevice> LineTrace::open(std::int16_t port,
                                                        const platform::LineSettings& settings) {
  // The line is named from its settings before the open, so a failed open is still logged under
  // keypad or reader.
  const Line line = line_of(settings);
  const std::string port_name = "port " + std::to_string(port);
  try {
    std::unique_ptr<platform::SerialDevice> device = traced_.open(port, settings);
    show(name_of(line), "=", port_name + " opened: " + device_name_(port));
    return std::make_unique<Device>(*this, std::move(device), line);
  } catch (const Error& e) {
    show(name_of(line), "=", port_name + " did not open: " + e.what());
    // The same error is rethrown after the log line; only Error is caught, so other exceptions
    // leave no trace line.
    throw;
  }
}

void LineTrace::show(std::string_view line, std::string_view direction, std::string_view what) {
  show(clock_.now(), line, direction, what);
}

void LineTrace::show(platform::Duration at, std::string_view line, std::string_view direction,
                     std::string_view what) {
  // Flushed after every entry, so each appears on the stream as it happens.
  out_ << stamp(at - origin_) << "  " << line << ' ' << direction << "  " << what << '\n'
       << std::flush;
}

}  // namespace tkw::program
