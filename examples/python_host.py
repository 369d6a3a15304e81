#!/usr/bin/env python3
"""A host in Python through ctypes: keys one Pick 3 bet over a pseudo-terminal pair that stands
in for the keypad emulator, and prints the key frames that arrived.

    python3 python_host.py /usr/local/lib/libtkwocx.so
"""
import ctypes
import os
import select
import sys


class Result(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("number", ctypes.c_int16), ("text", ctypes.c_char_p),
                ("error_code", ctypes.c_int32), ("error_kind", ctypes.c_char_p),
                ("error_message", ctypes.c_char_p)]


def main(library_path):
    tkw = ctypes.CDLL(library_path)
    tkw.tkw_invoke.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_size_t,
                               ctypes.POINTER(Result)]
    tkw.tkw_invoke.restype = ctypes.c_int32
    tkw.tkw_result_free.argtypes = [ctypes.POINTER(Result)]
    tkw.tkw_set_port_path.argtypes = [ctypes.c_int16, ctypes.c_char_p]
    tkw.tkw_set_port_path.restype = ctypes.c_int32

    def invoke(method, *args):
        texts = (ctypes.c_char_p * len(args))(*[a.encode() for a in args])
        result = Result()
        status = tkw.tkw_invoke(method.encode(), texts, len(args), ctypes.byref(result))
        answer = result.number if status == 0 else result.error_message.decode()
        tkw.tkw_result_free(ctypes.byref(result))
        if status != 0:
            raise RuntimeError(f"{method}: {answer}")
        return answer

    keypad_far, keypad_near = os.openpty()
    reader_far, reader_near = os.openpty()
    # Port 1 is the keypad, port 2 the slip reader, on this thread.
    tkw.tkw_set_port_path(1, os.ttyname(keypad_near).encode())
    tkw.tkw_set_port_path(2, os.ttyname(reader_near).encode())
    if invoke("tkw_init", "1", "2") != 4:
        raise RuntimeError("tkw_init did not open both ports")

    # Pick 3, direct play, the numbers 1 2 3, 2 yuan: a1 a3 a4 a2 a5 a9 a10 a6 a7 a8 a11.
    print("tkw_hao_p3 answered", invoke("tkw_hao_p3", "01", "1", "1", "1", "1|2|3", "2", "",
                                        "20", "0", "0", "500"))
    # Four keys (1, 2, 3, Enter) of three bytes each.
    frames = b""
    while len(frames) < 12 and select.select([keypad_far], [], [], 5)[0]:
        frames += os.read(keypad_far, 12 - len(frames))
    print("the keypad received", frames.hex(" ").upper())
    return 0 if len(frames) == 12 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
