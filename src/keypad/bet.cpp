/*
 * A linear search for the route whose play code matches exactly, returning null on no match or an
 * empty list.
 */
#include "keypad/bet.h"

namespace tkw::keypad {

const PlayRoute* find_route(std::span<const PlayRoute> routes, std::string_view play_code) {
  for (const PlayRoute& route : routes) {
    if (route.play_code == play_code) return &route;
  }
  return nullptr;
}

}  // namespace tkw::keypad
