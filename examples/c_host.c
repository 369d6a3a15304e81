/* A host in C: keys one Pick 3 bet over a pseudo-terminal pair that stands in for the keypad
 * emulator, and prints the key frames that arrived. Install the library as root from the
 * project's root, then build and run the host:
 *
 *   bash scripts/install-deps build
 *   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTKW_BUILD_TESTS=OFF \
 *     -DTKW_BUILD_BENCH=OFF
 *   cmake --build build-release
 *   cmake --install build-release --strip
 *   ldconfig
 *   cc examples/c_host.c $(pkg-config --cflags --libs tkwocx) -lutil -o c_host && ./c_host
 *
 * For a prefix of your own, install with --prefix P and skip ldconfig: build with
 * PKG_CONFIG_PATH=P/lib/pkgconfig and run with LD_LIBRARY_PATH=P/lib, or link with
 * -Wl,-rpath,P/lib. To remove what was installed: xargs rm -f < build-release/install_manifest.txt,
 * then ldconfig again.
 */
#include <poll.h>
#include <pty.h>
#include <stdio.h>
#include <unistd.h>

#include "tkwocx.h"

int main(void) {
  int keypad_far, keypad_near, reader_far, reader_near;
  char keypad_path[256], reader_path[256];
  if (openpty(&keypad_far, &keypad_near, keypad_path, NULL, NULL) != 0 ||
      openpty(&reader_far, &reader_near, reader_path, NULL, NULL) != 0) {
    perror("openpty");
    return 1;
  }
  /* Port 1 is the keypad, port 2 the slip reader, on this thread. */
  if (tkw_set_port_path(1, keypad_path) != 0 || tkw_set_port_path(2, reader_path) != 0) return 1;

  tkw_result result;
  const char* ports[] = {"1", "2"};
  if (tkw_invoke("tkw_init", ports, 2, &result) != 0 || result.number != 4) {
    fprintf(stderr, "tkw_init: %s\n", result.error_message ? result.error_message : "not both");
    return 1;
  }
  tkw_result_free(&result);

  /* Pick 3, direct play, the numbers 1 2 3, 2 yuan: a1 a3 a4 a2 a5 a9 a10 a6 a7 a8 a11. */
  const char* bet[] = {"01", "1", "1", "1", "1|2|3", "2", "", "20", "0", "0", "500"};
  if (tkw_invoke("tkw_hao_p3", bet, 11, &result) != 0) {
    fprintf(stderr, "tkw_hao_p3: %s\n", result.error_message);
    tkw_result_free(&result);
    return 1;
  }
  printf("tkw_hao_p3 answered %d\n", result.number);
  tkw_result_free(&result);

  /* Four keys (1, 2, 3, Enter) of three bytes each. */
  unsigned char frames[12];
  size_t got = 0;
  struct pollfd far = {keypad_far, POLLIN, 0};
  while (got < sizeof frames && poll(&far, 1, 5000) > 0) {
    const ssize_t n = read(keypad_far, frames + got, sizeof frames - got);
    if (n <= 0) break;
    got += (size_t)n;
  }
  printf("the keypad received");
  for (size_t i = 0; i < got; ++i)
    printf(" %02X", frames[i]);
  printf("\n");
  return got == sizeof frames ? 0 : 1;
}
