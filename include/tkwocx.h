/* tkwocx: the terminal-entry control of a lottery betting station, for hosts written in C or in
 * any language that can call C.
 *
 * The control has 34 methods (tkw_init, tkw_hao_p3, banben, ...). Every argument is a UTF-8 text;
 * a method answers a 16-bit number, a text or nothing, or fails with an error. A method can be
 * named by its name or by its dispatch id (0x60030000 + its position in the interface).
 *
 * State is per calling thread: each thread that calls gets a control of its own, created on its
 * first call, with its own ports, timers, message-box handler and port paths. Serial port n is the
 * device that tkw_set_port_path gave it on the calling thread, else the one named by
 * $TKW_PORT_<n>, else /dev/ttyS<n-1>.
 *
 *   tkw_result r;
 *   const char* ports[] = {"1", "2"};
 *   if (tkw_invoke("tkw_init", ports, 2, &r) == 0 && r.number == 4) { both ports opened }
 *   tkw_result_free(&r);
 *
 * No C++ exception crosses into the host: every failure comes back as an error number.
 */
#ifndef TKWOCX_H
#define TKWOCX_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define TKW_API __attribute__((visibility("default")))
#else
#define TKW_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Error numbers. The control's own: */
/* An argument a routine cannot use (a missing field, a bad digit, too few confirmation parts),
 * or a null pointer where a text or a result was needed. */
#define TKW_ERROR_INVALID_CALL 5
/* A number outside its range: above 32767 for a 16-bit argument, a pause that overflows. */
#define TKW_ERROR_OVERFLOW 6
/* An index beyond a table or a slip's mark grid. */
#define TKW_ERROR_OUT_OF_RANGE 9
/* A text that is no decimal number where a number was needed. */
#define TKW_ERROR_TYPE_MISMATCH 13
/* No method of that name or dispatch id. */
#define TKW_ERROR_UNKNOWN_METHOD 1002
/* More or fewer arguments than the method has parameters. */
#define TKW_ERROR_WRONG_ARGUMENT_COUNT 1003
/* A method that keys, sends or opens ports was called while such a call of the same thread was
 * still running (from a message-box handler or the host's event processing); nothing was done. */
#define TKW_ERROR_REQUEST_RUNNING 1004
/* No such port (a port number below 1, a device that does not exist or is no serial line), or a
 * setting the port cannot take. */
#define TKW_ERROR_PORT_INVALID 8002
/* A setting that needs the port closed was made while it was open. */
#define TKW_ERROR_PORT_ALREADY_OPEN 8005
/* Another user (another process, or another port of this one) holds the device. */
#define TKW_ERROR_PORT_IN_USE 8010
/* A key or a slip for a port that is not open: tkw_init was not called or could not open it. */
#define TKW_ERROR_PORT_NOT_OPEN 8018
/* The device failed a read or a write, or did not take the bytes in time; after a key broke off
 * part-way, every later key on that port fails until tkw_init opens it again, which first sends
 * the rest of that key. */
#define TKW_ERROR_PORT_IO 8020
/* and the library's: */
/* Memory ran out; the error texts may then be NULL. */
#define TKW_ERROR_OUT_OF_MEMORY 7
/* A failure of the library itself; the message says what. */
#define TKW_ERROR_INTERNAL 51

typedef enum tkw_value_type {
  TKW_VALUE_NONE = 0,   /* the method answers nothing */
  TKW_VALUE_NUMBER = 1, /* in number */
  TKW_VALUE_TEXT = 2,   /* in text */
  TKW_VALUE_ERROR = 3   /* in error_code, error_kind, error_message */
} tkw_value_type;

/* The outcome of one call. Strings are NUL-terminated UTF-8 owned by the result: release them
 * with tkw_result_free. Pointers that a type does not use are NULL. */
typedef struct tkw_result {
  tkw_value_type type;
  int16_t number;
  char* text;
  int32_t error_code;
  char* error_kind;    /* e.g. "type mismatch"; NULL only when memory ran out */
  char* error_message; /* NULL only when memory ran out */
} tkw_result;

/* Call a method with argc texts. Fills *result (whatever it held before is overwritten, not
 * freed) and returns 0, or the error number when the call failed. A null method, result or
 * argument fails with TKW_ERROR_INVALID_CALL without calling anything (and, for a null result,
 * without filling it). */
TKW_API int32_t tkw_invoke(const char* method, const char* const* args, size_t argc,
                           tkw_result* result);
TKW_API int32_t tkw_invoke_id(int32_t dispatch_id, const char* const* args, size_t argc,
                              tkw_result* result);

/* Releases the strings of a result and leaves it empty; a null result is ignored. */
TKW_API void tkw_result_free(tkw_result* result);

/* The host's own message loop: runs what is due on the calling thread's control (the slip reader's
 * receive event, the completion poll, the seconds tick) without waiting. Calling it is optional:
 * between calls no slip reply counts and no key is pressed. Returns 0 or an error number. */
TKW_API int32_t tkw_do_events(void);

/* Port n of the calling thread opens the device at `path` (a file name, such as "/dev/ttyUSB0")
 * from the next tkw_init on, ahead of $TKW_PORT_<n> and /dev/ttyS<n-1>; NULL or "" drops the
 * mapping. Other threads keep their own. Returns 0, or TKW_ERROR_PORT_INVALID for a port number
 * below 1. */
TKW_API int32_t tkw_set_port_path(int16_t port, const char* path);

/* Values of the buttons argument and of the answer of a message-box handler. */
#define TKW_BUTTONS_OK 0
#define TKW_BUTTONS_YES_NO 1
#define TKW_ANSWER_OK 0
#define TKW_ANSWER_YES 1
#define TKW_ANSWER_NO 2

/* Shows a modal message (text and caption are UTF-8, valid during the call) and returns the
 * user's answer. For a Yes/No question anything but TKW_ANSWER_YES counts as No. */
typedef int (*tkw_message_box_fn)(void* user_data, const char* text, const char* caption,
                                  int buttons);

/* Sets the calling thread's message-box handler; NULL restores the default, which writes the text
 * to standard error and answers OK (Yes). Returns 0 or an error number. */
TKW_API int32_t tkw_set_message_box(tkw_message_box_fn handler, void* user_data);

#ifdef __cplusplus
}
#endif

#endif /* TKWOCX_H */
