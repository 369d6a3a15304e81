#include "platform/error.h"

namespace tkw {

std::string_view error_kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::invalid_call:
      return "invalid procedure call";
    case ErrorKind::overflow:
      return "overflow";
    case ErrorKind::out_of_range:
      return "subscript out of range";
    case ErrorKind::type_mismatch:
      return "type mismatch";
    case ErrorKind::file_io:
      return "path/file access error";
    case ErrorKind::unknown_method:
      return "unknown method";
    case ErrorKind::wrong_argument_count:
      return "wrong number of arguments";
    case ErrorKind::port_invalid:
      return "invalid port";
    case ErrorKind::port_already_open:
      return "port already open";
    case ErrorKind::port_in_use:
      return "port in use";
    case ErrorKind::port_not_open:
      return "port not open";
    case ErrorKind::port_io:
      return "port I/O";
  }
  return "error";
}

}  // namespace tkw
