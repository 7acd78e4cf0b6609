"""The pavlshape shape engine from Python.

Every shape of the catalogue through the calls a drawing host makes, with
the same checks and messages as the ``pavlshape`` command-line tool::

    import pavlshape
    s = pavlshape.Shape("arrow-right", rect=(0, 0, 240, 160))
    s.drag(0, (160, 140))
    s.nodes          # NumPy int32 (N, 2): the node list
    s.to_json()      # what `pavlshape render --format json` prints

Arrays (``nodes``, ``flags``, ``raw_points``, ``glyph_points``) are fresh
NumPy copies on every read, never views, of a capture the shape keeps until
its next change. Percent setters do not render; every read (arrays, JSON,
geometry, ``hit_glyph``) first renders as the tool does
(``AdjustShape(null)`` after W/X/Y/Z, ``AdjustShape`` on the same rectangle
after a glyph percent), and that call shows in ``calls``.

Handles: ``hit_glyph`` finds a handle where it is drawn (a square of +-5
around each glyph of the last render). Call ``end_drag()`` when a drag
gesture ends: the engine's own hit squares then follow; no output changes.

``calls`` keeps at most ``call_limit`` calls (1000 unless set); later ones
are counted in ``calls_omitted``, so a long drag holds constant memory.

Percents are single-precision values; ``adjustments`` and ``glyphs`` give
each as the shortest decimal that reads back as the same single-precision
number (0.95, not 0.949999988079071), as the JSON does.

Host geometry (``bounds``, ``repaint_bounds``, ``contains``, ``distance``,
``sites``, ``perimeter_point``) measures the outline as rendered, curves
on the curves themselves; see ``pavlshape/catalog/geometry.h`` for the fill
rule and the tolerances.

Errors: ``pavlshape.Error`` (a ``ValueError``) for a bad number,
rectangle, point, glyph or adjustment, with ``kind`` naming the mistake as
every front end does ("not-a-number", "out-of-range", "refused-rect",
"no-such-glyph", "no-such-adjustment", "not-initialized", "invalid");
``pavlshape.UnknownShapeError`` (also a ``KeyError``, kind "unknown-shape")
for an unknown shape name, with the closest names; ``TypeError`` for an
argument of the wrong type (bytes, bool as a number, ...).

Diagrams (``Diagram``) are documents of many shapes and the connectors
between them, in the file format of ``docs/diagram.md``::

    d = pavlshape.Diagram()
    d.add_shape("a", "rectangle", (0, 0, 200, 100), rotation=30)
    d.add_shape("b", "flow-terminator", (300, 0, 460, 100))
    d.add_connector("c", {"shape": "a", "site": "right"}, {"shape": "b", "site": "left"})
    d.move(["a", "b"], 10, 0)      # one undo step
    d.hit_test((100, 50))           # Hit(kind='shape', id='a', glyph=-1)
    d.save("flow.json")

Besides the errors above, an id the document lacks is a ``KeyError``, a
refused file text a ``DiagramError`` (a ``ValueError`` with ``pointer``, the
JSON pointer of the place) and a file that cannot be read or saved an
``OSError``; a failed save keeps the old file.
"""

import json as _json

from pavlshape import _pavlshape
from pavlshape._pavlshape import Diagram, DiagramError, Error, Hit, Shape, UnknownShapeError

__all__ = ["Diagram", "DiagramError", "Error", "Hit", "Shape", "UnknownShapeError", "catalog", "__version__"]
__version__ = _pavlshape.version
version_info = _pavlshape.version_info


def catalog():
    """Every shape as a dict with the fields of ``pavlshape list --json``."""
    return _json.loads(_pavlshape.catalog_json())


_MOVETO, _LINETO, _CURVE4, _CLOSEPOLY = 1, 2, 4, 79


def _path_arrays(svg):
    """Vertices and matplotlib codes of SVG path data made of M, L, C and Z."""
    vertices, codes = [], []
    tokens = svg.split()
    i, start = 0, (0, 0)
    while i < len(tokens):
        op, first = tokens[i][0], tokens[i][1:]
        if op == "Z":
            vertices.append(start)
            codes.append(_CLOSEPOLY)
            i += 1
            continue
        count = 3 if op == "C" else 1
        numbers = [first] + tokens[i + 1 : i + 2 * count]
        points = [(int(numbers[k]), int(numbers[k + 1])) for k in range(0, 2 * count, 2)]
        if op == "M":
            start = points[0]
        vertices.extend(points)
        codes.extend([{"M": _MOVETO, "L": _LINETO, "C": _CURVE4}[op]] * count)
        i += 2 * count
    return vertices, codes


def _to_matplotlib_path(self, which=-1):
    """The outline as a ``matplotlib.path.Path`` (MOVETO, LINETO, CURVE4 and
    CLOSEPOLY codes), in engine coordinates. ``which`` selects subpaths by
    their attribute bit: -1 all, 0 or 1 those. Imports matplotlib."""
    import numpy as np
    from matplotlib.path import Path

    vertices, codes = _path_arrays(self.svg_path(which))
    return Path(np.array(vertices, dtype=float).reshape(-1, 2), np.array(codes, dtype=np.uint8))


Shape.to_matplotlib_path = _to_matplotlib_path
Shape.__module__ = "pavlshape"
Diagram.__module__ = "pavlshape"
DiagramError.__module__ = "pavlshape"
