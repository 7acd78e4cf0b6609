#!/usr/bin/env python3
"""Writes the seed corpus: for shape indices 0..95 (taken modulo the number
of registered classes) a typical host session, plus a few inputs for the
free Bezier functions. The byte encoding is the fuzz target's Reader."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def small(v):  # coordinate v = int8 * 4
    assert v % 4 == 0 and -128 <= v // 4 < 128
    return bytes([0, (v // 4) & 0xFF])


def edge(i):  # coordinate from the edge table
    return bytes([1, i])


def rect(l, t, r, b):
    return b"".join(small(v) for v in (l, t, r, b)) + b"\x01"


def op(code, slot=0):
    return bytes([(code << 1) | slot])


def percent_u8(v):
    return bytes([1, v])


def session(shape, variant):
    s = bytes([shape])
    s += op(1) + rect(0, 0, 400, 200)
    s += op(3) + percent_u8(64 + 40 * variant) + bytes([1])  # X
    s += op(3) + percent_u8(30 + 20 * variant) + bytes([2])  # Y
    s += op(3) + percent_u8(20) + bytes([3])  # Z
    s += op(3) + percent_u8(90) + bytes([0])  # W
    s += op(2) + rect(-40, 20, 300, 400) + op(8)
    for g in range(3):
        s += op(6) + bytes([1, g]) + small(100 + 40 * g) + small(60) + bytes([g % 2])
        s += op(7) + small(100) + small(60) + b"\x01"
    s += op(4) + bytes([1, 1, 1, 2]) + percent_u8(200)
    s += op(5) + bytes([1, 1, 1, 1])
    s += op(13) + b"\x01" + op(2) + rect(400, 200, 0, 0)
    s += op(10) + op(2, 1) + rect(0, 0, 40, 40) + op(11) + op(12) + op(8) + op(8, 1)
    if variant:
        s += op(1) + edge(9) + edge(9) + edge(10) + edge(10) + b"\x01" + op(8)
    return s


def curve_seed(n, flags, tol):
    s = bytes([0]) + op(14) + bytes([0]) + struct.pack("<I", flags) + bytes([n])
    for i in range(n):
        s += small((i * 12) % 500 - 240) + small((i * 28) % 400 - 200)
    return s + bytes([1, tol])


def main():
    os.makedirs(OUT, exist_ok=True)
    for shape in range(96):
        for variant in range(2):
            with open(os.path.join(OUT, f"session-{shape:02d}-{variant}"), "wb") as f:
                f.write(session(shape, variant))
    for n, flags, tol in ((3, 0, 2), (6, 0x4000, 1), (12, 0x8000, 16), (15, 0xC000, 0), (7, 0, 4)):
        with open(os.path.join(OUT, f"curve-{n}-{flags:x}"), "wb") as f:
            f.write(curve_seed(n, flags, tol))
    split = bytes([0]) + op(14) + bytes([1, 6]) + b"".join(small(v) for v in range(0, 64, 4)) + bytes([1, 128])
    with open(os.path.join(OUT, "split"), "wb") as f:
        f.write(split)
    length = bytes([0]) + op(14) + bytes([2]) + struct.pack("<iiii", -(2**31), 0, 2**31 - 1, 5)
    with open(os.path.join(OUT, "line-length"), "wb") as f:
        f.write(length)


if __name__ == "__main__":
    main()
