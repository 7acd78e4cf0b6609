import os
from typing import Any, Iterable, Literal, NamedTuple, Optional, Sequence, SupportsIndex, Tuple, TypedDict, Union

import numpy as np
import numpy.typing as npt

__version__: str
version_info: Tuple[int, int, int]

_Number = Union[int, float]
_Rect = Sequence[_Number]
_Point = Sequence[_Number]

class Percent(TypedDict):
    value: float
    min: float
    max: float

class GlyphAxis(TypedDict):
    percent: float
    min: float
    max: float

class Glyph(TypedDict):
    x: int
    y: int
    dof: int
    axes: list[GlyphAxis]

class Subpath(TypedDict):
    size: int
    first_node: int
    node_count: int
    closed: bool
    attribute: int

class Site(TypedDict):
    name: str
    x: int
    y: int

def catalog() -> list[dict[str, Any]]: ...

class Shape:
    def __init__(
        self,
        shape: Union[str, int],
        rect: _Rect = (0, 0, 240, 160),
        straight: bool = False,
        flip_honour: bool = False,
    ) -> None: ...
    def drag(self, glyph: SupportsIndex, point: _Point) -> None: ...
    def resize(self, rect: _Rect) -> None: ...
    def render(self) -> None: ...
    def set(self, letter: str, value: _Number) -> None: ...
    def set_glyph_percent(self, glyph: SupportsIndex, axis: SupportsIndex, value: _Number) -> None: ...
    def hit_glyph(self, point: _Point) -> int | None: ...
    @property
    def nodes(self) -> npt.NDArray[np.int32]: ...
    @property
    def flags(self) -> npt.NDArray[np.uint8]: ...
    @property
    def raw_points(self) -> npt.NDArray[np.int32]: ...
    @property
    def glyph_points(self) -> npt.NDArray[np.int32]: ...
    @property
    def midpoints_start(self) -> int: ...
    @property
    def subpaths(self) -> list[Subpath]: ...
    @property
    def glyphs(self) -> list[Glyph]: ...
    @property
    def container(self) -> Tuple[int, int, int, int]: ...
    @property
    def adjustments(self) -> dict[str, Percent]: ...
    @property
    def curve(self) -> bool: ...
    @property
    def name(self) -> str: ...
    @property
    def class_name(self) -> str: ...
    @property
    def family(self) -> str: ...
    @property
    def type(self) -> int: ...
    @property
    def glyph_count(self) -> int: ...
    @property
    def straight(self) -> bool: ...
    @property
    def flip_honour(self) -> bool: ...
    @property
    def rect(self) -> Tuple[int, int, int, int]: ...
    @property
    def calls(self) -> list[str]: ...
    @property
    def bounds(self) -> Tuple[int, int, int, int]: ...
    @property
    def repaint_bounds(self) -> Tuple[int, int, int, int]: ...
    def contains(self, point: _Point) -> bool: ...
    def distance(self, point: _Point) -> float: ...
    @property
    def sites(self) -> list[Site]: ...
    def perimeter_point(self, toward: _Point) -> Tuple[int, int] | None: ...
    def to_json(self) -> str: ...
    def svg_path(self, which: int = -1) -> str: ...
    def to_matplotlib_path(self, which: int = -1) -> Any: ...
    def __copy__(self) -> Shape: ...
    def __deepcopy__(self, memo: Any) -> Shape: ...

# ---- Diagrams

_Ids = Union[str, Iterable[str]]
_Path = Union[str, "os.PathLike[str]"]

class DiagramError(ValueError):
    """A refused diagram text: ``pointer`` is the JSON pointer of the place
    ("" for the whole text), ``message`` what was expected there."""

    pointer: str
    message: str

class Hit(NamedTuple):
    kind: Literal["handle", "shape", "connector", "none"]
    id: Optional[str]
    glyph: int

class ShapeStyle(TypedDict, total=False):
    fill: str
    stroke: str
    stroke_width: float

class ConnectorStyle(TypedDict, total=False):
    stroke: str
    stroke_width: float
    start: Literal["none", "triangle"]
    end: Literal["none", "triangle"]

class Label(TypedDict):
    text: str

class GluedEnd(TypedDict, total=False):
    shape: str
    site: str

class FreeEnd(TypedDict):
    point: Tuple[int, int]

_End = Union[GluedEnd, FreeEnd, _Point]

class ShapeState(TypedDict):
    id: str
    shape: str
    rect: Tuple[int, int, int, int]
    rotation: float
    flip_honour: bool
    straight: bool
    adjustments: dict[str, Any]
    label: Label
    style: ShapeStyle

# "from" is a keyword, hence the functional form.
ConnectorState = TypedDict(
    "ConnectorState",
    {
        "id": str,
        "from": Union[GluedEnd, FreeEnd],
        "to": Union[GluedEnd, FreeEnd],
        "route": Literal["straight"],
        "points": npt.NDArray[np.int32],
        "style": ConnectorStyle,
    },
)

class PathRun(TypedDict):
    closed: bool
    attribute: bool
    # One (N, 4, 2) float64 array per subpath: start, control 1, control 2, end of each segment.
    segments: list[npt.NDArray[np.float64]]
    # One (N,) bool array per subpath: which segments are cubics.
    curve: list[npt.NDArray[np.bool_]]

class Geometry(TypedDict):
    runs: list[PathRun]
    glyphs: npt.NDArray[np.int32]
    container: npt.NDArray[np.int32]
    container_rect: Tuple[int, int, int, int]
    bounds: Tuple[int, int, int, int]
    sites: dict[str, Tuple[int, int]]

class Diagram:
    def __init__(self) -> None: ...
    @staticmethod
    def load(path: _Path) -> Diagram: ...
    @staticmethod
    def from_json(text: str) -> Diagram: ...
    def save(self, path: _Path) -> None: ...
    def to_json(self) -> str: ...
    def add_shape(
        self,
        id: str,
        shape: str,
        rect: _Rect,
        rotation: _Number = 0,
        flip_honour: bool = False,
        straight: bool = False,
        label: Union[str, Label, None] = None,
        style: Optional[ShapeStyle] = None,
    ) -> None: ...
    def add_connector(
        self,
        id: str,
        from_: _End,
        to: _End,
        route: Literal["straight"] = "straight",
        style: Optional[ConnectorStyle] = None,
    ) -> None: ...
    def remove(self, ids: _Ids) -> None: ...
    def reorder(self, id: str, index: SupportsIndex) -> None: ...
    def move(self, ids: _Ids, dx: _Number, dy: _Number) -> None: ...
    def resize(self, ids: _Ids, from_rect: _Rect, to_rect: _Rect) -> None: ...
    def rotate(self, ids: _Ids, degrees: _Number, cx: _Number, cy: _Number) -> None: ...
    def place(self, id: str, rect: _Rect, rotation: _Number = 0) -> None: ...
    def drag_handle(self, id: str, glyph: SupportsIndex, point: _Point) -> None: ...
    def set_adjustment(self, id: str, letter: str, value: _Number) -> None: ...
    def set_glyph_percent(self, id: str, glyph: SupportsIndex, axis: SupportsIndex, value: _Number) -> None: ...
    def set_label(self, id: str, label: Union[str, Label]) -> None: ...
    def set_style(self, id: str, style: ShapeStyle) -> None: ...
    def set_connector_style(self, id: str, style: ConnectorStyle) -> None: ...
    def set_end(self, connector: str, which: Union[Literal["from", "to"], int], end: _End) -> None: ...
    def undo(self) -> bool: ...
    def redo(self) -> bool: ...
    def can_undo(self) -> bool: ...
    def can_redo(self) -> bool: ...
    @property
    def undo_depth(self) -> int: ...
    def hit_test(self, point: _Point, tolerance: _Number = 4) -> Hit: ...
    def marquee(self, rect: _Rect) -> list[str]: ...
    def bounds(self) -> Tuple[int, int, int, int]: ...
    def shape_ids(self) -> list[str]: ...
    def connector_ids(self) -> list[str]: ...
    def shape(self, id: str) -> ShapeState: ...
    def connector(self, id: str) -> ConnectorState: ...
    def geometry(self, id: str) -> Geometry: ...
    def __len__(self) -> int: ...
    def __contains__(self, id: object) -> bool: ...
