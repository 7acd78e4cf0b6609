"""The shared table of bad inputs (bad_inputs.json) through every front end:
the C interface (c_host, a C program), the Python package, the JavaScript
package under Node (js_host.mjs) and the tool. Each front end runs the cases
its own types can carry (C cannot pass 10.5 as a coordinate, the tool cannot
pass a NUL letter) and must give the table's message and kind: the C status
code, the Python exception's kind, the JavaScript error's kind, the tool's
exit status 2 with the message on stderr.

  C_HOST, PAVLSHAPE_CLI, NODE: the programs (ctest sets them); PYTHONPATH
  finds the package."""

import json
import math
import os
import struct
import subprocess
import sys

import pavlshape

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "bad_inputs.json")
INT32 = (-(2**31), 2**31 - 1)
HINT = "; 'pavlshape list' shows them all"


def value(v):
    return {"NaN": math.nan, "Infinity": math.inf, "-Infinity": -math.inf}.get(v, v) if isinstance(v, str) else v


def is_int(v, lo=INT32[0], hi=INT32[1]):
    return isinstance(v, int) and lo <= v <= hi


def is_float32(v):
    if math.isnan(v) or math.isinf(v):
        return True
    try:
        return struct.unpack("f", struct.pack("f", v))[0] == v
    except OverflowError:
        return False


def number_text(v):
    return "nan" if math.isnan(v) else ("inf" if v > 0 else "-inf") if math.isinf(v) else repr(v)


def c_args(case):
    """The c_host arguments, or None when C's types cannot carry the case."""
    shape, (call, *raw) = case["shape"], case["call"]
    a = [value(v) for v in raw]
    if isinstance(shape, str):
        if "\0" in shape:
            return None
        head = [shape]
    elif is_int(shape):
        head = ["#" + str(shape)]
    else:
        return None
    if call in ("initialize", "resize", "hit"):
        ok = all(is_int(v) for v in a)
        return head + [call] + [str(v) for v in a] if ok else None
    if call == "drag":
        ok = is_int(a[0], 0, 2**32 - 1) and is_int(a[1]) and is_int(a[2])
        return head + [call] + [str(v) for v in a] if ok else None
    if call == "set":
        letter = a[0].encode()
        ok = len(letter) == 1 and is_float32(float(a[1]))
        return head + [call, str(letter[0]), number_text(float(a[1]))] if ok else None
    if call == "glyph":
        ok = is_int(a[0], 0, 2**32 - 1) and is_int(a[1], 0, 2**32 - 1) and is_float32(float(a[2]))
        return head + [call, str(a[0]), str(a[1]), number_text(float(a[2]))] if ok else None
    return head + [call]


def tool_args(case):
    """The tool's arguments, or None when its options cannot carry the case."""
    shape, (call, *raw) = case["shape"], case["call"]
    a = [value(v) for v in raw]
    if isinstance(shape, str) and "\0" in shape:
        return None
    args = ["render", str(shape)]
    if call in ("initialize", "resize"):
        if not all(is_int(v) for v in a):
            return None
        return args + ["--rect" if call == "initialize" else "--resize", ",".join(map(str, a))]
    if call == "drag":
        if not (is_int(a[0], 0, 2**63) and is_int(a[1]) and is_int(a[2])):
            return None
        return args + ["--drag", f"{a[0]}={a[1]},{a[2]}"]
    if call == "set":
        if a[0] not in ("W", "X", "Y", "Z"):
            return None
        return args + ["--set", f"{a[0]}={number_text(float(a[1]))}"]
    if call == "glyph":
        if not (is_int(a[0], 0, 2**63) and is_int(a[1], 0)):
            return None
        return args + ["--set", f"G{a[0]}.{a[1]}={number_text(float(a[2]))}"]
    if call == "hit":
        return None  # the tool has no handle hit test
    return args


def python_result(case):
    """(kind, message), ("ok", ""), or None when Python's types cannot carry it."""
    shape, (call, *raw) = case["shape"], case["call"]
    a = [value(v) for v in raw]
    if call in ("drag", "glyph") and not all(isinstance(v, int) for v in a[: 1 if call == "drag" else 2]):
        return None  # a float index is a TypeError in Python
    try:
        if call == "initialize":
            pavlshape.Shape(shape, rect=tuple(a))
            return ("ok", "")
        s = pavlshape.Shape(shape)
        if call == "resize":
            s.resize(tuple(a))
        elif call == "drag":
            s.drag(a[0], (a[1], a[2]))
        elif call == "set":
            s.set(a[0], a[1])
        elif call == "glyph":
            s.set_glyph_percent(a[0], a[1], a[2])
        elif call == "hit":
            s.hit_glyph((a[0], a[1]))
        return ("ok", "")
    except pavlshape.Error as e:
        return (e.kind, e.args[0])


def main():
    cases = json.load(open(TABLE, encoding="utf-8"))["cases"]
    failures = []

    def check(front, case, kind, message):
        if (kind, message) != (case["kind"], case["message"]):
            failures.append(f"{front}: {case['what']}: got {kind} {message!r}, want {case['kind']} {case['message']!r}")

    node = subprocess.run(
        [os.environ.get("NODE", "node"), os.path.join(HERE, "js_host.mjs"), TABLE],
        capture_output=True, text=True, check=False)
    if node.returncode != 0:
        print(node.stderr, file=sys.stderr)
        return 1
    js = json.loads(node.stdout)
    ran = {}
    for case, js_result in zip(cases, js):
        fronts = ["js"]
        check("js", case, js_result.get("kind", "ok"), js_result.get("message", ""))
        py = python_result(case)
        if py is not None:
            fronts.append("python")
            check("python", case, *py)
        args = c_args(case)
        if args is not None:
            fronts.append("c")
            out = subprocess.run([os.environ["C_HOST"], *args], capture_output=True, check=False).stdout.decode()
            kind, _, message = out.rstrip("\n").partition("\t")
            check("c", case, kind, message)
        args = tool_args(case)
        if args is not None:
            fronts.append("tool")
            p = subprocess.run([os.environ["PAVLSHAPE_CLI"], *args], capture_output=True, check=False)
            err = p.stderr.decode()
            # One line, the library's message, the list hint only where no
            # name is suggested.
            want_hint = case["kind"] == "unknown-shape" and "closest names" not in case["message"]
            if p.returncode != 2 or case["message"] not in err or err.count("\n") != 1 or (HINT in err) != want_hint:
                failures.append(f"tool: {case['what']}: status {p.returncode}, stderr {err!r}")
        ran[case["what"]] = fronts
        if len(fronts) < 2:
            failures.append(f"{case['what']}: only {fronts} can carry it")
    # The C host's heap after a long drag: the call log is bounded.
    heap = [int(subprocess.run([os.environ["C_HOST"], "--drags", str(n)], capture_output=True, check=True).stdout)
            for n in (1000, 100000)]
    print(f"C heap in use after 1,000 drags: {heap[0]} bytes; after 100,000: {heap[1]} bytes")
    if heap[1] - heap[0] > 64 * 1024:
        failures.append(f"c: the heap grew from {heap[0]} to {heap[1]} bytes over a long drag")
    for what, fronts in ran.items():
        print(f"{what:45} {' '.join(fronts)}")
    for f in failures:
        print("FAIL", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
