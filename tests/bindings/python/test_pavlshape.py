"""The Python binding: its conversions, errors, copies and array lifetimes,
and one differential check against the pavlshape tool over every shape."""

import ast
import copy
import json
import math
import pathlib

import numpy as np
import pytest

import pavlshape

STUB = pathlib.Path(pavlshape.__file__).with_name("__init__.pyi")


def test_catalog_is_the_tools_list(cli_json):
    assert pavlshape.catalog() == cli_json("list", "--json")


def _sequences(entry):
    """(constructor keywords, calls on the shape, the tool's arguments) for
    three call sequences that between them touch every kind of call."""
    name = entry["name"]
    yield {}, [], [name]
    calls, args = [], [name, "--rect", "10,20,250,180"]
    if entry["glyphs"] > 0:
        calls.append(("drag", 0, (150, 60)))
        args += ["--drag", "0=150,60"]
    letters = list(entry["adjustments"])
    if letters:
        a = entry["adjustments"][letters[-1]]
        value = (a["min"] + a["max"]) / 2
        calls.append(("set", letters[-1], value))
        args += ["--set", f"{letters[-1]}={value!r}"]
    calls.append(("resize", (0, 0, 300, 90)))
    args += ["--resize", "0,0,300,90"]
    if entry["glyph_adjustments"]:
        g = entry["glyph_adjustments"][0]
        calls.append(("set_glyph_percent", g["glyph"], g["axis"], g["max"]))
        args += ["--set", f"G{g['glyph']}.{g['axis']}={g['max']!r}"]
    yield {"rect": (10, 20, 250, 180)}, calls, args
    yield {"rect": (250, 180, 10, 20), "straight": True, "flip_honour": True}, [], [
        name, "--rect", "250,180,10,20", "--straight", "--flip-honour"]


@pytest.mark.parametrize("entry", pavlshape.catalog(), ids=lambda e: e["name"])
def test_to_json_is_the_tools_json(entry, cli_json):
    for keywords, calls, args in _sequences(entry):
        s = pavlshape.Shape(entry["name"], **keywords)
        for method, *call_args in calls:
            getattr(s, method)(*call_args)
        expected = cli_json("render", *args, "--format", "json")
        got = json.loads(s.to_json())
        assert got == expected, args
        # The readers and the geometry give what the JSON holds.
        assert s.nodes.tolist() == [[n["x"], n["y"]] for n in expected["nodes"]]
        assert s.flags.tolist() == [n["flags"] for n in expected["nodes"]]
        assert s.raw_points.tolist() == expected["raw_points"]
        assert s.subpaths == expected["subpaths"]
        assert s.container == tuple(expected["container"][k] for k in ("left", "top", "right", "bottom"))
        assert s.bounds == tuple(expected["bounds"][k] for k in ("left", "top", "right", "bottom"))
        assert s.sites == expected["sites"]
        assert s.adjustments == expected["adjustments"]


def test_by_type_value_and_properties():
    s = pavlshape.Shape(15)
    assert (s.name, s.class_name, s.family, s.type, s.glyph_count) == ("arrow-right", "CShapeArrowRight", "arrows", 15, 1)
    assert s.rect == (0, 0, 240, 160)
    assert s.calls == ["construct CShapeArrowRight()", "Initialize(0,0,240,160)"]
    assert pavlshape.Shape("15").name == "arrow-right"
    assert pavlshape.__version__ == "%d.%d.%d" % pavlshape.version_info


def test_repr_shows_name_rect_and_percents():
    assert repr(pavlshape.Shape("arrow-right")) == "<Shape arrow-right rect=(0, 0, 240, 160) X=0.5 Y=0.25>"
    s = pavlshape.Shape("star-5-point", rect=(0, 0, 100, 100), straight=True, flip_honour=True)
    assert repr(s) == "<Shape star-5-point rect=(0, 0, 100, 100) G0.0=0.190983 straight flip-honour>"
    assert repr(pavlshape.Shape("diamond")) == "<Shape diamond rect=(0, 0, 240, 160)>"


def test_arrays_are_independent_copies():
    s = pavlshape.Shape("arrow-right", rect=(0, 0, 200, 100))
    nodes, flags, raw = s.nodes, s.flags, s.raw_points
    assert nodes.dtype == np.int32 and nodes.ndim == 2 and nodes.shape[1] == 2
    assert flags.dtype == np.uint8 and flags.shape == (nodes.shape[0],)
    assert raw.dtype == np.int32 and raw.shape[1] == 2
    assert s.glyph_points.dtype == np.int32 and s.glyph_points.shape == (1, 2)
    before = nodes.copy()
    # A render replaces the engine's arrays; what was read before keeps its values.
    s.drag(0, (150, 90))
    assert np.array_equal(nodes, before)
    assert not np.array_equal(s.nodes, before)
    # Writing to a returned array touches nothing inside the shape.
    again = s.nodes
    again[:] = 0
    assert s.nodes.any()
    assert not np.shares_memory(s.nodes, s.nodes)


def test_a_pending_setter_renders_at_the_next_read():
    s = pavlshape.Shape("arrow-right", rect=(0, 0, 200, 100))
    s.set("X", 0.3)
    assert s.calls[-1] == "SetXPercent(0.3)"
    # 0.3 of the width 200: the glyph and the head's base at x = 60.
    assert s.glyph_points.tolist() == [[60, 75]]
    assert s.calls[-1] == "AdjustShape(null)"
    g = pavlshape.Shape("star-5-point", rect=(0, 0, 200, 200))
    g.set_glyph_percent(0, 0, 0.5)
    assert g.glyphs[0]["axes"][0]["percent"] == 0.5
    assert g.calls[-1] == "AdjustShape(0,0,200,200)"


def test_copies_are_independent():
    s = pavlshape.Shape("arrow-right")
    s.drag(0, (160, 140))
    for c in (copy.copy(s), copy.deepcopy(s)):
        assert c.to_json() == s.to_json()
        c.resize((0, 0, 100, 50))
        c.set("Y", 0.4)
        assert c.rect == (0, 0, 100, 50)
        assert s.rect == (0, 0, 240, 160)
        assert s.adjustments["Y"]["value"] == 0.125
        assert c.calls[:3] == s.calls[:3]
        assert len(c.calls) > len(s.calls)
    del s
    assert c.nodes.shape[0] > 0  # the copy outlives the original


def test_hit_glyph():
    s = pavlshape.Shape("arrow-right", rect=(0, 0, 200, 100))
    # The README's drag: the handle of a 200 x 100 right arrow is at (100, 75).
    assert s.hit_glyph((100, 75)) == 0
    assert s.hit_glyph((104, 79)) == 0
    assert s.hit_glyph((105, 75)) is None  # the hit square is half-open
    assert s.hit_glyph((150, 100)) is None


def test_geometry_of_a_rectangle():
    # A plain rectangle: every answer follows from its edges.
    s = pavlshape.Shape("rectangle", rect=(0, 0, 200, 100))
    assert s.bounds == (0, 0, 200, 100)
    assert s.contains((100, 50)) and not s.contains((250, 50))
    assert s.distance((100, -10)) == 10.0
    assert s.distance((203, 104)) == 5.0
    assert s.perimeter_point((500, 50)) == (200, 50)
    assert s.perimeter_point((100, 50)) is None  # the centre itself gives no ray
    assert [(p["name"], p["x"], p["y"]) for p in s.sites] == [
        ("top", 100, 0), ("right", 200, 50), ("bottom", 100, 100), ("left", 0, 50)]


def test_matplotlib_path_follows_the_svg_path():
    from matplotlib.path import Path

    for name in ("callout-rect-rounded", "donut", "arrow-right", "callout-line-bent"):
        s = pavlshape.Shape(name)
        path = s.to_matplotlib_path()
        assert isinstance(path, Path)
        svg = s.svg_path().split()
        letters = [t[0] for t in svg if t[0].isalpha()]
        expected = {"M": [1], "L": [2], "C": [4, 4, 4], "Z": [79]}
        assert path.codes.tolist() == [c for op in letters for c in expected[op]], name
        coords = [float(t.lstrip("MLCZ")) for t in svg if t.lstrip("MLCZ")]
        kept = path.vertices[path.codes != 79].ravel().tolist()
        assert kept == coords, name
    curved = pavlshape.Shape("callout-rect-rounded").to_matplotlib_path()
    assert (curved.codes == 4).sum() % 3 == 0 and (curved.codes == 4).any()
    # The attribute filter reaches the path: a donut's subpaths all share one bit.
    assert len(pavlshape.Shape("donut").to_matplotlib_path(which=1).vertices) == 0


KEY_ERRORS = [
    ("arow-right", "unknown shape 'arow-right'; closest names: arrow-right"),
    ("", "no shape name given"),
    ("q" * 100000, "...' (100000 characters)"),
    (9999, "no shape has type value 9999"),
    (2**40, "no shape has type value 1099511627776"),
]


@pytest.mark.parametrize("shape,message", KEY_ERRORS, ids=[str(m) for _, m in KEY_ERRORS])
def test_unknown_shapes_are_key_errors(shape, message):
    with pytest.raises(KeyError) as e:
        pavlshape.Shape(shape)
    assert message in e.value.args[0]
    assert len(e.value.args[0]) < 200


# (call, the message, or the part of it the tool also prints)
VALUE_ERRORS = [
    (lambda: pavlshape.Shape("arrow-right", rect=(10, 0, 11, 50)),
     "10,0,11,50: Initialize refused the rectangle (width and height must be at least 2)"),
    (lambda: pavlshape.Shape("arrow-right", rect=(0, 0, 1.5, 50)), "rect right 1.5 is not an integer"),
    (lambda: pavlshape.Shape("arrow-right", rect=(0, 0, 240)), "rect must be four integers"),
    (lambda: pavlshape.Shape("arrow-right", rect=(0, 0, 2**80, 5)), "every coordinate must lie within"),
    (lambda s: s.set("X", 1e99), "X 1e+99 is out of the range of a single-precision value"),
    (lambda s: s.set("X", 1e-320), "X 1e-320 is out of the range of a single-precision value"),
    (lambda s: s.set("X", 2**2000), "is out of the range of a single-precision value"),
    (lambda s: s.drag(0, (-2**2000, 0)), "every coordinate must lie within"),
    (lambda s: s.set("X", math.nan), "X NaN is not a finite number"),
    (lambda s: s.set("X", math.inf), "X Infinity is not a finite number"),
    (lambda s: s.set("W", 0.1), "arrow-right has no W adjustment (it has X, Y)"),
    (lambda s: s.set("Q", 0.1), "'Q' is not an adjustment letter (W, X, Y or Z)"),
    (lambda s: s.set("XY", 0.1), "'XY' is not an adjustment letter (W, X, Y or Z)"),
    (lambda s: s.drag(1, (10, 10)), "arrow-right has 1 glyph (0)"),
    (lambda s: s.drag(4294967295, (1, 1)), "arrow-right has 1 glyph (0)"),
    (lambda s: s.drag(2**70, (1, 1)), "arrow-right has 1 glyph (0)"),
    (lambda s: s.drag(-1, (1, 1)), "arrow-right has 1 glyph (0)"),
    (lambda s: s.drag(0, (67108865, 0)), "x 67108865: every coordinate must lie within -67108864..67108864"),
    (lambda s: s.drag(0, (0.5, 0)), "x 0.5 is not an integer"),
    (lambda s: s.drag(0, (1, 2, 3)), "point must be two integers"),
    (lambda s: s.resize((0, 0, -67108865, 10)), "every coordinate must lie within"),
    (lambda s: s.set_glyph_percent(0, 2, 0.1), "glyph 0 of arrow-right has 2 axes (0 and 1)"),
    (lambda s: s.set_glyph_percent(0, 0, math.nan), "glyph 0 axis 0 NaN is not a finite number"),
    (lambda s: s.svg_path(2), "which must be -1"),
]


@pytest.mark.parametrize("call,message", VALUE_ERRORS, ids=[m for _, m in VALUE_ERRORS])
def test_bad_input_is_a_value_error(call, message):
    s = pavlshape.Shape("arrow-right")
    before = s.to_json()
    with pytest.raises(ValueError) as e:
        call(s) if call.__code__.co_argcount else call()
    assert message in str(e.value)
    assert s.to_json() == before  # a refused call changes nothing and is not recorded


def test_the_same_mistakes_get_the_tools_words(cli):
    s = pavlshape.Shape("arrow-right")
    cases = [
        (lambda: s.drag(1, (10, 10)), ["--drag", "1=10,10"]),
        (lambda: s.set("W", 0.1), ["--set", "W=0.1"]),
        (lambda: s.set("X", 1e99), ["--set", "X=1e99"]),
    ]
    for call, args in cases:
        with pytest.raises(ValueError) as e:
            call()
        status, _, err = cli("render", "arrow-right", *args)
        assert status == 2
        assert err.rstrip("\n").endswith(str(e.value)), (err, str(e.value))


@pytest.mark.parametrize("call", [
    lambda s: s.drag(0.5, (1, 1)),
    lambda s: s.drag(True, (1, 1)),
    lambda s: s.drag(0, ("a", 1)),
    lambda s: s.set("X", "0.3"),
    lambda s: s.set("X", 1j),
    lambda s: s.set("X", np.array([0.1, 0.2])),
    lambda s: s.set_glyph_percent(0, None, 0.3),
    lambda s: pavlshape.Shape(1.5),
    lambda s: pavlshape.Shape(None),
])
def test_wrong_types_are_type_errors(call):
    with pytest.raises(TypeError):
        call(pavlshape.Shape("arrow-right"))


def test_numpy_values_are_accepted():
    s = pavlshape.Shape(np.int64(15), rect=np.array([0, 0, 200, 100]))
    s.drag(np.uint32(0), np.array([150, 90], dtype=np.int32))
    s.set("X", np.float32(0.25))
    assert s.calls[2:4] == ["DragGlyph(0, (150,90))", "SetXPercent(0.25)"]


def test_the_stub_declares_every_public_name():
    tree = ast.parse(STUB.read_text())
    shape = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Shape")
    declared = {n.name for n in shape.body if isinstance(n, ast.FunctionDef)}
    public = {n for n in dir(pavlshape.Shape) if not n.startswith("_")}
    assert public <= declared, public - declared
    assert declared - {"__init__", "__copy__", "__deepcopy__"} <= public
    assert (STUB.parent / "py.typed").exists()
