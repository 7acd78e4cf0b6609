"""pavlshape.Diagram: the file format through Python, edits with undo,
queries, the dict and NumPy reads, and the error types."""

import ast
import json
import pathlib

import numpy as np
import pytest

import pavlshape
from pavlshape import Diagram, DiagramError

ROOT = pathlib.Path(__file__).resolve().parents[3]
FLOW = ROOT / "examples" / "diagrams" / "flow.json"
STUB = pathlib.Path(pavlshape.__file__).with_name("__init__.pyi")


def two_boxes():
    d = Diagram()
    d.add_shape("a", "rectangle", (0, 0, 200, 100))
    d.add_shape("b", "rectangle", (400, 0, 600, 100), label="B", style={"fill": "#ffeedd"})
    d.add_connector("c", {"shape": "a", "site": "right"}, {"shape": "b", "site": "left"})
    return d


def test_saved_text_is_canonical_and_the_file_round_trips(tmp_path, cli):
    d = Diagram.load(FLOW)
    text = d.to_json()
    assert Diagram.from_json(text).to_json() == text
    path = tmp_path / "flow.json"
    d.save(path)
    assert path.read_text() == text
    assert Diagram.load(str(path)).to_json() == text
    # The tool accepts what Python wrote.
    status, _, err = cli("check", str(path))
    assert status == 0, err


def test_states_read_back_as_added():
    d = Diagram()
    d.add_shape("s", "arrow-right", (10, 20, 250, 180), rotation=-30, flip_honour=True, straight=True,
                label={"text": "Go"}, style={"stroke": "#000", "stroke_width": 2})
    d.add_connector("c", {"shape": "s"}, (500, 60), style={"start": "triangle", "end": "none"})
    s = d.shape("s")
    assert (s["id"], s["shape"], s["rect"], s["rotation"]) == ("s", "arrow-right", (10, 20, 250, 180), -30)
    assert (s["flip_honour"], s["straight"], s["label"]) == (True, True, {"text": "Go"})
    assert s["style"] == {"fill": "#cfe3f7", "stroke": "#000", "stroke_width": 2}
    assert set(s["adjustments"]) >= {"X", "Y", "glyphs"}
    c = d.connector("c")
    assert c["from"] == {"shape": "s", "site": "perimeter"} and c["to"] == {"point": (500, 60)}
    assert c["style"] == {"stroke": "#1a4d80", "stroke_width": 1.5, "start": "triangle", "end": "none", "margin": 8}
    assert c["route"] == "straight"
    assert c["points"].dtype == np.int32 and c["points"].shape == (2, 2)
    assert tuple(c["points"][-1]) == (500, 60)
    assert d.shape_ids() == ["s"] and d.connector_ids() == ["c"] and len(d) == 2 and "c" in d


def test_a_selection_moves_as_one_step_with_its_connectors():
    d = two_boxes()
    before = d.to_json()
    start = d.connector("c")["points"].copy()
    d.move(["a", "b"], 7, -3)
    assert d.shape("a")["rect"] == (7, -3, 207, 97) and d.shape("b")["rect"] == (407, -3, 607, 97)
    np.testing.assert_array_equal(d.connector("c")["points"], start + (7, -3))
    assert d.undo() and d.to_json() == before
    assert d.can_redo() and d.redo()
    assert d.shape("a")["rect"] == (7, -3, 207, 97)
    # Each kind of edit is undone to the same text.
    edits = [
        lambda: d.resize(["a", "b"], (7, -3, 607, 97), (0, 0, 300, 50)),
        lambda: d.rotate("a", 90, 100, 50),
        lambda: d.place("b", (400, 200, 500, 300), 45),
        lambda: d.set_label("a", "A"),
        lambda: d.set_style("b", {"stroke": "none"}),
        lambda: d.set_connector_style("c", {"end": "none"}),
        lambda: d.set_end("c", "to", (900, 900)),
        lambda: d.reorder("b", 0),
        lambda: d.remove(["a"]),
    ]
    for edit in edits:
        text = d.to_json()
        edit()
        assert d.to_json() != text
        assert d.undo() and d.to_json() == text
        assert d.redo()


def test_adjustments_and_handles_follow_the_rotation():
    d = Diagram()
    d.add_shape("r", "arrow-right", (0, 0, 240, 160), rotation=90)
    d.add_connector("c", {"shape": "r", "site": "top"}, (0, 500))
    g = d.geometry("r")
    assert g["glyphs"].dtype == np.int32 and g["glyphs"].shape == (1, 2)
    # Rotated 90 degrees about (120, 80): the frame's (x, y) is at (200 - y, x - 40).
    hx, hy = g["glyphs"][0]
    assert d.hit_test((int(hx), int(hy))) == ("handle", "r", 0)
    before = d.connector("c")["points"][0].copy()
    d.set_adjustment("r", "X", 0.8)  # the head moves off the centre: the top site drops to the shaft
    assert d.shape("r")["adjustments"]["X"] == pytest.approx(0.8)
    assert not np.array_equal(d.connector("c")["points"][0], before)
    d.drag_handle("r", 0, (int(hx) + 10, int(hy) + 20))
    assert not np.array_equal(d.geometry("r")["glyphs"], g["glyphs"])
    d.set_glyph_percent("r", 0, 0, 0.7)
    assert d.shape("r")["adjustments"]["glyphs"][0][0] == pytest.approx(0.7)


def test_geometry_arrays_are_the_rotated_outline():
    d = Diagram()
    d.add_shape("r", "rectangle", (0, 0, 200, 100), rotation=90)
    g = d.geometry("r")
    assert g["bounds"] == (50, -50, 150, 150)
    assert g["container_rect"] == (0, 0, 200, 100)
    assert g["container"].dtype == np.int32 and g["container"].shape == (4, 2)
    assert {tuple(p) for p in g["container"]} == {(150, -50), (150, 150), (50, 150), (50, -50)}
    (run,) = g["runs"]
    assert run["closed"] and not run["attribute"]
    (segments,) = run["segments"]
    assert segments.dtype == np.float64 and segments.shape[1:] == (4, 2)
    assert run["curve"][0].dtype == np.bool_ and not run["curve"][0].any()
    ends = {(round(x), round(y)) for x, y in segments[:, 3]}
    assert ends == {(150, -50), (150, 150), (50, 150), (50, -50)}
    assert set(g["sites"]) == {"top", "right", "bottom", "left"}
    # Fresh arrays: writing into one leaves the document alone.
    g["container"][:] = 0
    segments[:] = 0
    assert {tuple(p) for p in d.geometry("r")["container"]} == {(150, -50), (150, 150), (50, 150), (50, -50)}


def test_queries():
    d = two_boxes()
    assert d.hit_test((100, 50)) == ("shape", "a", -1)
    hit = d.hit_test((300, 50))
    assert hit.kind == "connector" and hit.id == "c" and hit.glyph == -1
    assert d.hit_test((300, 58), tolerance=10).kind == "connector"
    assert d.hit_test((300, 58), tolerance=2) == ("none", None, -1)
    assert d.marquee((150, 40, 250, 60)) == ["a", "c"]
    assert d.marquee((1000, 1000, 1100, 1100)) == []
    assert d.bounds() == (0, 0, 600, 100)
    assert Diagram().bounds() == (0, 0, 0, 0)


BAD_DOCUMENTS = [
    ("{", ""),
    ('{"format": "pavlshape-diagram", "version": 2, "shapes": []}', "/version"),
    ('{"format": "pavlshape-diagram", "version": 1, "shapes": [{"id": "a", "shape": "rectangle"}]}',
     "/shapes/0/rect"),
    ('{"format": "pavlshape-diagram", "version": 1, "shapes": [{"id": "a", "shape": "nope", "rect": [0, 0, 9, 9]}]}',
     "/shapes/0/shape"),
]


@pytest.mark.parametrize("text,pointer", BAD_DOCUMENTS)
def test_a_refused_text_names_its_place(text, pointer):
    with pytest.raises(DiagramError) as e:
        Diagram.from_json(text)
    assert isinstance(e.value, ValueError)
    assert e.value.pointer == pointer
    assert str(e.value).startswith(pointer) and e.value.message in str(e.value)


def test_file_errors_are_os_errors_and_a_failed_save_keeps_the_old_file(tmp_path):
    with pytest.raises(FileNotFoundError):
        Diagram.load(tmp_path / "missing.json")
    bad = tmp_path / "bad.json"
    bad.write_text('{"format": "other"}')
    with pytest.raises(DiagramError, match="/format"):
        Diagram.load(bad)
    with pytest.raises(OSError, match="cannot save"):
        two_boxes().save(tmp_path / "no-such-folder" / "d.json")
    # A directory in the way: the rename fails and what was there stays.
    target = tmp_path / "taken"
    target.mkdir()
    (target / "keep").write_text("kept")
    with pytest.raises(OSError):
        two_boxes().save(target)
    assert (target / "keep").read_text() == "kept"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["bad.json", "taken"]


REFUSED = [
    (lambda d: d.move(["a", "zz"], 1, 1), KeyError, "no shape 'zz'"),
    (lambda d: d.move(["c"], 1, 1), KeyError, "no shape 'c'"),
    (lambda d: d.remove(["zz"]), KeyError, "no shape or connector 'zz'"),
    (lambda d: d.geometry("zz"), KeyError, "no shape"),
    (lambda d: d.connector("a"), KeyError, "no connector 'a'"),
    (lambda d: d.set_end("zz", "to", (0, 0)), KeyError, "no connector"),
    (lambda d: d.add_shape("x", "nope", (0, 0, 10, 10)), KeyError, "unknown shape 'nope'"),
    (lambda d: d.add_shape("a", "rectangle", (0, 0, 10, 10)), ValueError, "taken"),
    (lambda d: d.add_shape("x", "rectangle", (0, 0, 10)), ValueError, "four integers"),
    (lambda d: d.add_shape("x", "rectangle", (0, 0, 10, 1e9)), ValueError, "67108864"),
    (lambda d: d.add_shape("x", "rectangle", (0, 0, 10, 10), rotation=400), ValueError, "-360..360"),
    (lambda d: d.add_shape("x", "rectangle", (0, 0, 10, 10), style={"fill": "#12"}), ValueError, "fill"),
    (lambda d: d.add_shape("x", "rectangle", (0, 0, 10, 10), style={"colour": "red"}), ValueError, "'colour'"),
    (lambda d: d.add_shape(1, "rectangle", (0, 0, 10, 10)), TypeError, "id must be a str"),
    (lambda d: d.add_shape("x", "rectangle", "0,0,10,10"), TypeError, "rect"),
    (lambda d: d.add_shape("x", "rectangle", (0, 0, 10, 10), flip_honour=1), TypeError, "flip_honour"),
    (lambda d: d.add_connector("x", {"shape": "a", "site": "tip"}, (0, 0)), ValueError, "site"),
    (lambda d: d.add_connector("x", {"shape": "zz"}, (0, 0)), ValueError, "zz"),
    (lambda d: d.add_connector("x", {"shape": "a", "point": (0, 0)}, (0, 0)), ValueError, "either"),
    (lambda d: d.add_connector("x", (0, 0), (0, 0), route="curved"), ValueError, "straight"),
    (lambda d: d.add_connector("x", (0, 0), (9, 9), route="orthogonal", margin=10001), ValueError, "margin"),
    (lambda d: d.add_connector("x", (0, 0), (9, 9), margin="8"), TypeError, "margin must be an integer"),
    (lambda d: d.add_connector("x", (0, 0), (9, 9), margin=4, style={"margin": 4}), ValueError, "not both"),
    (lambda d: d.set_connector_style("c", {"margin": -1}), ValueError, "margin"),
    (lambda d: d.set_route("c", "curved"), ValueError, "orthogonal"),
    (lambda d: d.set_route("zz", "orthogonal"), KeyError, "no connector 'zz'"),
    (lambda d: d.route_status("a"), KeyError, "no connector 'a'"),
    (lambda d: d.move("a", 1.5, 0), ValueError, "dx"),
    (lambda d: d.move("a", "1", 0), TypeError, "dx must be a number"),
    (lambda d: d.move(5, 1, 0), TypeError, "ids"),
    (lambda d: d.set_adjustment("a", "Q", 0.5), ValueError, "Q"),
    (lambda d: d.set_adjustment("b", "XY", 0.5), ValueError, "adjustment letter"),
    (lambda d: d.drag_handle("a", 3, (0, 0)), ValueError, "glyph"),
    (lambda d: d.drag_handle("a", True, (0, 0)), TypeError, "glyph"),
    (lambda d: d.set_end("c", "middle", (0, 0)), ValueError, "which"),
    (lambda d: d.set_connector_style("c", {"end": "circle"}), ValueError, "triangle"),
    (lambda d: d.resize(["a"], (0, 0, 0, 100), (0, 0, 10, 10)), ValueError, "positive"),
    (lambda d: d.rotate(["a"], float("nan"), 0, 0), ValueError, "finite"),
    (lambda d: d.reorder("a", -1), ValueError, "index"),
    (lambda d: d.hit_test((0, 0), tolerance=-1), ValueError, "tolerance"),
]


def axis_aligned(points):
    return all((a[0] == b[0]) != (a[1] == b[1]) for a, b in zip(points[:-1], points[1:]))


def test_orthogonal_routes_go_round_the_shapes_follow_edits_and_undo():
    d = Diagram()
    d.add_shape("a", "rectangle", (0, 0, 100, 60))
    d.add_shape("b", "rectangle", (300, 200, 400, 260))
    # In the straight line's way.
    d.add_shape("wall", "rectangle", (150, -100, 200, 300))
    d.add_connector("c", {"shape": "a", "site": "right"}, {"shape": "b", "site": "left"},
                    route="orthogonal", margin=12)
    c = d.connector("c")
    assert c["route"] == "orthogonal" and c["style"]["margin"] == 12
    pts = [tuple(p) for p in c["points"]]
    assert pts[0] == (100, 30) and pts[-1] == (300, 230) and axis_aligned(pts)
    # Round the wall's bounds grown by the margin: over or under it.
    assert any(y <= -112 or y >= 312 for _, y in pts)
    assert d.route_status("c") == "routed"
    text = json.loads(d.to_json())["connectors"][0]
    assert text["route"] == "orthogonal" and text["style"]["margin"] == 12

    d.move("b", 0, 40)
    moved = [tuple(p) for p in d.connector("c")["points"]]
    assert moved[-1] == (300, 270) and axis_aligned(moved)
    assert d.rerouted() == ["c"]
    d.undo()
    assert [tuple(p) for p in d.connector("c")["points"]] == pts

    d.set_route("c", "straight")
    assert [tuple(p) for p in d.connector("c")["points"]] == [(100, 30), (300, 230)]
    d.undo()
    assert d.connector("c")["route"] == "orthogonal"
    d.set_connector_style("c", {"margin": 0})
    assert d.connector("c")["style"]["margin"] == 0

    # A shape over b's site leaves no route: the fallback, reported as such.
    d.add_shape("cover", "rectangle", (280, 180, 420, 280))
    assert d.route_status("c") == "no-route"
    assert axis_aligned([tuple(p) for p in d.connector("c")["points"]])
    d.undo()
    assert d.route_status("c") == "routed"
    # The file form gives the same routes as the edits that made them.
    assert Diagram.from_json(d.to_json()).to_json() == d.to_json()


@pytest.mark.parametrize("call,error,message", REFUSED)
def test_a_refused_edit_raises_and_changes_nothing(call, error, message):
    d = two_boxes()
    before, depth = d.to_json(), d.undo_depth
    with pytest.raises(error, match=message):
        call(d)
    assert d.to_json() == before and d.undo_depth == depth


def test_the_stub_declares_the_diagram():
    tree = ast.parse(STUB.read_text())
    cls = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Diagram")
    declared = {n.name for n in cls.body if isinstance(n, ast.FunctionDef)}
    public = {n for n in dir(Diagram) if not n.startswith("_")}
    assert public <= declared, public - declared
    assert declared - {"__init__", "__len__", "__contains__"} <= public
    names = {n.name for n in tree.body if isinstance(n, ast.ClassDef)}
    assert {"DiagramError", "Hit"} <= names
    assert {"Diagram", "DiagramError", "Hit"} <= set(pavlshape.__all__)
    assert json.loads(two_boxes().to_json())["format"] == "pavlshape-diagram"
