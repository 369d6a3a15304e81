/*
 * Turns the exception in flight into a host failure by rethrowing it: control errors keep their
 * code and kind name, while bad_alloc and every other exception get host numbers.
 */
#include "host/failure.h"

#include <exception>
#include <new>

#include "platform/error.h"

namespace tkw::host {

Failure current_failure() {
  try {
    throw;
  } catch (const Error& e) {
    return {e.code(), error_kind_name(e.kind()), e.what()};
  } catch (const std::bad_alloc&) {
    return {out_of_memory, out_of_memory_kind, "out of memory"};
  } catch (const std::exception& e) {
    return {internal_error, "internal error", e.what()};
  } catch (...) {
    return {internal_error, "internal error", "an unknown exception"};
  }
}

}  // namespace tkw::host
