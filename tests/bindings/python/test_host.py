"""The package as a host uses it: Python types refused before the session
sees them, handles grabbed where drawn, reads that see pending setters, and
a long drag in constant memory."""

import copy
import gc
import json
import tracemalloc

import pytest

import pavlshape


@pytest.mark.parametrize(
    "call",
    [
        lambda: pavlshape.Shape("arrow-right", rect=b"\x00\x00\xf0\xa0"),
        lambda: pavlshape.Shape("arrow-right", rect=(0, 0, True, 160)),
        lambda: pavlshape.Shape("arrow-right", straight=None),
        lambda: pavlshape.Shape("arrow-right", straight=2),
        lambda: pavlshape.Shape("arrow-right", flip_honour=1),
        lambda: pavlshape.Shape(b"arrow-right"),
        lambda: pavlshape.Shape(True),
        lambda: pavlshape.Shape("arrow-right").drag(0, b"\x10\x20"),
        lambda: pavlshape.Shape("arrow-right").drag(0, (True, 1)),
        lambda: pavlshape.Shape("arrow-right").drag(False, (1, 1)),
        lambda: pavlshape.Shape("arrow-right").set(b"X", 0.3),
        lambda: pavlshape.Shape("arrow-right").set("X", True),
        lambda: pavlshape.Shape("arrow-right").contains("ab"),
    ],
)
def test_wrong_python_types_are_type_errors(call):
    with pytest.raises(TypeError):
        call()


def test_an_uninitialized_shape_is_a_type_error_not_a_crash():
    bare = pavlshape.Shape.__new__(pavlshape.Shape)
    for read in (lambda s: s.nodes, lambda s: s.name, lambda s: s.to_json(), lambda s: s.drag(0, (1, 1)),
                 lambda s: copy.copy(s), repr):
        with pytest.raises(TypeError, match="__init__ was not called"):
            read(bare)


@pytest.mark.parametrize(
    "shape, kind, message",
    [
        ("\udcff", "unknown-shape", "unknown shape '\\xed\\xb3\\xbf'"),
        (10**30, "unknown-shape", "no shape has type value 1000000000000000000000000000000"),
        (-(10**30), "unknown-shape", "no shape has type value -1000000000000000000000000000000"),
        ("€" * 30, "unknown-shape", "unknown shape '" + "€" * 30 + "'"),
        ("€" * 100, "unknown-shape", "unknown shape '" + "€" * 64 + "...' (100 characters)"),
        ("9" * 100, "unknown-shape", "no shape has type value " + "9" * 64 + "... (100 digits)"),
    ],
)
def test_shape_names_give_clean_messages(shape, kind, message):
    with pytest.raises(pavlshape.UnknownShapeError) as e:
        pavlshape.Shape(shape)
    assert e.value.kind == kind
    assert e.value.args[0] == message
    assert isinstance(e.value, KeyError) and isinstance(e.value, ValueError)


def test_copies_keep_their_subclass_and_attributes():
    class Labelled(pavlshape.Shape):
        pass

    s = Labelled("arrow-right")
    s.label = ["a"]
    s.drag(0, (150, 90))
    for c in (copy.copy(s), copy.deepcopy(s)):
        assert type(c) is Labelled
        assert c.label == ["a"]
        assert c.calls == s.calls
        assert (c.nodes == s.nodes).all()
    assert copy.copy(s).label is s.label
    assert copy.deepcopy(s).label is not s.label
    # Independent engine objects.
    c = copy.copy(s)
    c.drag(0, (100, 40))
    assert (c.nodes != s.nodes).any()


def test_reads_see_pending_setters_and_handles_are_grabbed_where_drawn():
    # The README's sequence: a setter, then a hit test on the moved handle.
    s = pavlshape.Shape("arrow-right")
    s.set("X", 0.9)
    x, y = s.glyphs[0]["x"], s.glyphs[0]["y"]
    s2 = pavlshape.Shape("arrow-right")
    s2.set("X", 0.9)
    assert s2.hit_glyph((x, y)) == 0  # the first read is the hit test itself

    d = pavlshape.Shape("arrow-right")
    d.drag(0, (160, 140))
    assert d.hit_glyph((160, 140)) == 0
    hit = json.loads(d.to_json())["glyphs"][0]["hit"]
    assert d.hit_glyph((hit[0], hit[1])) == 0
    assert d.hit_glyph((hit[2], hit[3])) is None  # half-open, as the engine's squares
    before = d.to_json()
    d.end_drag()
    assert d.to_json() == before
    assert d.hit_glyph((160, 140)) == 0


def test_huge_glyph_percents_saturate():
    s = pavlshape.Shape("parallelogram")
    s.set_glyph_percent(0, 0, 3e38)
    left, top, right, bottom = s.repaint_bounds
    assert left <= right and top <= bottom
    for g in json.loads(s.to_json())["glyphs"]:
        assert g["hit"][0] <= g["hit"][2] <= 2**31 - 1


def test_errors_carry_the_sessions_kind():
    s = pavlshape.Shape("arrow-right")
    cases = [
        (lambda: s.set("\0", 0.3), "no-such-adjustment", "'\\0' is not an adjustment letter (W, X, Y or Z)"),
        (lambda: s.set("W", 0.3), "no-such-adjustment", "arrow-right has no W adjustment (it has X, Y)"),
        (lambda: s.set_glyph_percent(0, 0, float("nan")), "not-a-number", "glyph 0 axis 0 NaN is not a finite number"),
        (lambda: s.drag(7, (1, 1)), "no-such-glyph", "arrow-right has 1 glyph (0)"),
        (lambda: s.drag(0, (1.5, 1)), "not-a-number", "x 1.5 is not an integer"),
        (lambda: pavlshape.Shape("arrow-right", rect=(0, 0, 1, 9)), "refused-rect",
         "0,0,1,9: Initialize refused the rectangle (width and height must be at least 2)"),
    ]
    for call, kind, message in cases:
        with pytest.raises(pavlshape.Error) as e:
            call()
        assert (e.value.kind, str(e.value)) == (kind, message)


def _drag(s, n):
    for i in range(n):
        s.drag(0, (100 + i % 50, 80))


def _rss_kib():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def test_a_long_drag_holds_constant_memory():
    s = pavlshape.Shape("arrow-right")
    _drag(s, 1000)
    gc.collect()
    tracemalloc.start()
    _drag(s, 1000)
    small_py, _ = tracemalloc.get_traced_memory()
    small_rss = _rss_kib()
    _drag(s, 100000)
    large_py, _ = tracemalloc.get_traced_memory()
    large_rss = _rss_kib()
    tracemalloc.stop()
    assert len(s.calls) == s.call_limit == 1000
    assert s.calls_omitted == 2 + 102000 - 1000
    # Python objects and the process as a whole: within 64 KiB and 1 MiB.
    assert large_py - small_py < 64 * 1024
    assert large_rss - small_rss < 1024
