// The C ABI: one control per calling thread on the machine's own clock, serial ports and message
// box, behind a wall that no exception crosses.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "control/user_control.h"
#include "host/failure.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/message_box.h"
#include "platform/posix_serial.h"
#include "tkwocx.h"

namespace {

using tkw::Error;
using tkw::ErrorKind;

// Each assert ties a number in the C header to the ErrorKind value it reports, so an error's code
// reaches the host unchanged and a mismatch stops the build.
constexpr bool same_number(int number, ErrorKind kind) {
  return number == static_cast<int>(kind);
}
static_assert(same_number(TKW_ERROR_INVALID_CALL, ErrorKind::invalid_call));
static_assert(same_number(TKW_ERROR_OVERFLOW, ErrorKind::overflow));
static_assert(same_number(TKW_ERROR_OUT_OF_RANGE, ErrorKind::out_of_range));
static_assert(same_number(TKW_ERROR_TYPE_MISMATCH, ErrorKind::type_mismatch));
static_assert(same_number(TKW_ERROR_UNKNOWN_METHOD, ErrorKind::unknown_method));
static_assert(same_number(TKW_ERROR_WRONG_ARGUMENT_COUNT, ErrorKind::wrong_argument_count));
static_assert(same_number(TKW_ERROR_REQUEST_RUNNING, ErrorKind::request_running));
static_assert(same_number(TKW_ERROR_PORT_INVALID, ErrorKind::port_invalid));
static_assert(same_number(TKW_ERROR_PORT_ALREADY_OPEN, ErrorKind::port_already_open));
static_assert(same_number(TKW_ERROR_PORT_IN_USE, ErrorKind::port_in_use));
static_assert(same_number(TKW_ERROR_PORT_NOT_OPEN, ErrorKind::port_not_open));
static_assert(same_number(TKW_ERROR_PORT_IO, ErrorKind::port_io));
static_assert(TKW_ERROR_OUT_OF_MEMORY == tkw::host::out_of_memory);
static_assert(TKW_ERROR_INTERNAL == tkw::host::internal_error);

struct HostThread {
  tkw::platform::SystemClock clock;
  tkw::platform::PosixSerialBackend serial;
  tkw::platform::MessageBox message_box;
  // Clock, serial and message box are declared before control, so they already exist when the
  // control is built from them.
  tkw::control::UserControl1 control{tkw::link::Platform{clock, serial, message_box}};
};

// Each thread's own control, made on its first call: two host threads never share ports, timers,
// working state or message-box handler.
HostThread& host_thread() {
  // Built on the thread's first call into the ABI and destroyed when that thread exits.
  thread_local HostThread host;
  return host;
}

char* copy_text(std::string_view text) {
  // Allocated with malloc because tkw_result_free releases it with std::free; the extra byte holds
  // the terminator, so empty text gives a one-byte string.
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

// Fills the error into `result` (when there is one) and returns its number. When the texts cannot
// be copied the number still goes back, with null texts.
std::int32_t fail(tkw_result* result, std::int32_t code, std::string_view kind,
                  std::string_view message) noexcept {
  if (!result) return code;
  *result = tkw_result{};
  result->type = TKW_VALUE_ERROR;
  result->error_code = code;
  try {
    result->error_kind = copy_text(kind);
    result->error_message = copy_text(message);
  } catch (const std::bad_alloc&) {
    // If the kind was copied but the message was not, the kind is freed too, so both texts end up
    // null; if the first copy failed, error_kind is still null from the reset and freeing it does
    // nothing.
    std::free(result->error_kind);
    result->error_kind = nullptr;
  }
  return code;
}

template <typename Body>
std::int32_t guarded(tkw_result* result, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    try {
      // This rethrows the exception in flight; copying its message can itself throw bad_alloc,
      // which the inner handler turns into the out-of-memory number.
      const tkw::host::Failure failure = tkw::host::current_failure();
      return fail(result, failure.code, failure.kind, failure.message);
    } catch (...) {
      return fail(result, tkw::host::out_of_memory, tkw::host::out_of_memory_kind,
                  tkw::host::out_of_memory_kind);
    }
  }
}

[[noreturn]] void invalid_call(const std::string& message) {
  throw Error(ErrorKind::invalid_call, message);
}

// The two overloads let one invoke template serve both name and dispatch-id calls; a null name
// fails as invalid_call.
std::string_view method_key(const char* name) {
  if (!name) invalid_call("no method");
  return name;
}
std::int32_t method_key(std::int32_t dispatch_id) {
  return dispatch_id;
}

template <typename Method>
std::int32_t invoke(Method method, const char* const* args, size_t argc, tkw_result* result) {
  return guarded(result, [&] {
    // This is checked inside guarded, so with a null result the failure comes back only as the
    // returned number.
    if (!result) invalid_call("no result to fill");
    if (argc > 0 && !args) invalid_call("no arguments");
    std::vector<std::string> texts;
    texts.reserve(argc);
    for (size_t i = 0; i < argc; ++i) {
      // Numbered from 1 for the host: a null second entry reports "argument 2 is null".
      if (!args[i]) invalid_call("argument " + std::to_string(i + 1) + " is null");
      texts.emplace_back(args[i]);
    }
    const tkw::control::Value value = host_thread().control.invoke(method_key(method), texts);
    *result = tkw_result{};
    if (const auto* number = std::get_if<std::int16_t>(&value)) {
      result->type = TKW_VALUE_NUMBER;
      result->number = *number;
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      // If this copy runs out of memory, guarded overwrites the result with the error instead.
      result->text = copy_text(*text);
      result->type = TKW_VALUE_TEXT;
    }
    return std::int32_t{0};
  });
}

}  // namespace

int32_t tkw_invoke(const char* method, const char* const* args, size_t argc, tkw_result* result) {
  return invoke(method, args, argc, result);
}

int32_t tkw_invoke_id(int32_t dispatch_id, const char* const* args, size_t argc,
                      tkw_result* result) {
  return invoke(dispatch_id, args, argc, result);
}

// The fields are zeroed afterwards, so a second call frees only nulls.
void tkw_result_free(tkw_result* result) {
  if (!result) return;
  std::free(result->text);
  std::free(result->error_kind);
  std::free(result->error_message);
  *result = tkw_result{};
}

int32_t tkw_do_events(void) {
  // No result struct here, so a failure comes back as its number alone.
  return guarded(nullptr, [] {
    host_thread().control.do_events();
    return std::int32_t{0};
  });
}

int32_t tkw_set_port_path(int16_t port, const char* path) {
  return guarded(nullptr, [&] {
    // A null path is passed on as an empty string.
    host_thread().serial.map_port(port, path ? path : "");
    return std::int32_t{0};
  });
}

int32_t tkw_set_message_box(tkw_message_box_fn handler, void* user_data) {
  return guarded(nullptr, [&] {
    using tkw::platform::MessageAnswer;
    using tkw::platform::MessageButtons;
    tkw::platform::MessageBox& box = host_thread().message_box;
    if (!handler) {
      // A null handler removes the current one.
      box.set_handler({});
      return std::int32_t{0};
    }
    box.set_handler([handler, user_data](const tkw::platform::Message& message) {
      // Copies give the C handler NUL-terminated pointers, which stay valid until it returns.
      const std::string text_z(message.text);
      const std::string caption_z(message.caption);
      const bool yes_no = message.buttons == MessageButtons::yes_no;
      const int answer = handler(user_data, text_z.c_str(), caption_z.c_str(),
                                 yes_no ? TKW_BUTTONS_YES_NO : TKW_BUTTONS_OK);
      // An OK box ignores the handler's answer; for yes/no, anything other than TKW_ANSWER_YES
      // counts as no.
      if (!yes_no) return MessageAnswer::ok;
      return answer == TKW_ANSWER_YES ? MessageAnswer::yes : MessageAnswer::no;
    });
    return std::int32_t{0};
  });
}
