#!/usr/bin/env python3
"""A short session with libtkwocx as a foreign host runs it: loaded through ctypes, arguments as
UTF-8 texts, results and errors read from the result struct. Usage: c_abi_ctypes_test.py LIBRARY"""
import ctypes
import os
import select
import sys
import threading
import time
import unittest

LIBRARY = sys.argv[1] if len(sys.argv) > 1 else None

NONE, NUMBER, TEXT, ERROR = 0, 1, 2, 3
ANSWER_OK = 0
PATIENCE_S = 60  # how long a read waits for bytes to cross a pty: only a hang takes this long


class Result(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("number", ctypes.c_int16),
        ("text", ctypes.c_char_p),
        ("error_code", ctypes.c_int32),
        ("error_kind", ctypes.c_char_p),
        ("error_message", ctypes.c_char_p),
    ]


MessageBox = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p,
                              ctypes.c_int)


def read_bytes(fd, count):
    """What crosses the pty, read until `count` bytes came or the patience ran out."""
    got = b""
    give_up = time.monotonic() + PATIENCE_S
    while len(got) < count and time.monotonic() < give_up:
        if select.select([fd], [], [], 0.1)[0]:
            got += os.read(fd, count - len(got))
    return got


def load(path):
    lib = ctypes.CDLL(path)
    lib.tkw_invoke.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_size_t,
                               ctypes.POINTER(Result)]
    lib.tkw_invoke.restype = ctypes.c_int32
    lib.tkw_invoke_id.argtypes = [ctypes.c_int32, ctypes.POINTER(ctypes.c_char_p),
                                  ctypes.c_size_t, ctypes.POINTER(Result)]
    lib.tkw_invoke_id.restype = ctypes.c_int32
    lib.tkw_result_free.argtypes = [ctypes.POINTER(Result)]
    lib.tkw_result_free.restype = None
    lib.tkw_do_events.argtypes = []
    lib.tkw_do_events.restype = ctypes.c_int32
    lib.tkw_set_message_box.argtypes = [MessageBox, ctypes.c_void_p]
    lib.tkw_set_message_box.restype = ctypes.c_int32
    return lib


class Session(unittest.TestCase):
    lib = None

    @classmethod
    def setUpClass(cls):
        cls.lib = load(LIBRARY)

    def call(self, method, *args):
        """(status, value): value is the number, the text, None, or (code, kind) of an error."""
        texts = (ctypes.c_char_p * max(len(args), 1))(*[a.encode() for a in args])
        result = Result()
        if isinstance(method, int):
            status = self.lib.tkw_invoke_id(method, texts, len(args), ctypes.byref(result))
        else:
            status = self.lib.tkw_invoke(method.encode(), texts, len(args), ctypes.byref(result))
        try:
            if result.type == NUMBER:
                return status, result.number
            if result.type == TEXT:
                return status, result.text.decode()
            if result.type == ERROR:
                self.assertTrue(result.error_message)
                return status, (result.error_code, result.error_kind.decode())
            return status, None
        finally:
            self.lib.tkw_result_free(ctypes.byref(result))

    def test_version_by_name_and_by_id(self):
        self.assertEqual(self.call("banben"), (0, "2.68"))
        self.assertEqual(self.call(0x6003000C), (0, "2.68"))

    def test_a_conversion_error_keeps_its_number(self):
        self.assertEqual(self.call("tkw_hao_return", "ten"), (13, (13, "type mismatch")))
        self.assertEqual(self.call("tkw_nothing"), (1002, (1002, "unknown method")))

    def test_ports_open_on_pseudo_terminals_and_missing_ports_do_not(self):
        ptys = [os.openpty() for _ in range(2)]
        try:
            for port, (_, slave) in zip((61, 62), ptys):
                os.environ["TKW_PORT_%d" % port] = os.ttyname(slave)
            os.environ["TKW_PORT_63"] = "/nonexistent/tty63"
            os.environ["TKW_PORT_64"] = "/nonexistent/tty64"
            self.assertEqual(self.call("tkw_init", "61", "62"), (0, 4))
            self.assertEqual(self.call("tkw_hao_return", "0"), (0, 1))
            self.assertEqual(read_bytes(ptys[0][0], 3), b"\x0e\x2b\x0e")
            self.assertEqual(self.lib.tkw_do_events(), 0)
            self.assertEqual(self.call("tkw_init", "63", "64"), (0, 1))
        finally:
            for master, slave in ptys:
                os.close(master)
                os.close(slave)

    def test_the_message_box_callback_gets_the_text(self):
        seen = []

        @MessageBox
        def show(_user, text, caption, buttons):
            seen.append((text.decode(), caption.decode(), buttons, threading.get_ident()))
            return ANSWER_OK

        self.assertEqual(self.lib.tkw_set_message_box(show, None), 0)
        try:
            self.assertEqual(self.call("test", ""), (0, None))
            self.assertEqual(self.call("test1"), (0, ""))
        finally:
            self.lib.tkw_set_message_box(MessageBox(), None)
        me = threading.get_ident()
        self.assertEqual(seen, [("ok!", "tkwocx", 0, me), ("hello!", "tkwocx", 0, me)])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
