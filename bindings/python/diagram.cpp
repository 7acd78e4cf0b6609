// pavlshape.Diagram: the diagram library's documents in Python. States leave
// as dicts with the file's keys, geometry as fresh NumPy arrays. Errors:
// KeyError for an id the document lacks, DiagramError (a ValueError with
// `pointer`) for a refused file text, OSError for a file that cannot be read
// or saved, TypeError for an argument of the wrong type, ValueError for any
// other refused input.
#include "pavlshape/diagram/diagram.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "convert_p.h"
#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/session.h"

namespace py = pybind11;
namespace catalog = pavlshape::catalog;
namespace diagram = pavlshape::diagram;

namespace {

using diagram::Diagram;

using pavlshape::python::Number;
using pavlshape::python::TypeName;

// Goes through the index protocol, so NumPy integers pass along with int, while a float such as
// 3.0 is a TypeError instead of being truncated. bool needs its own test because it is a subclass
// of int and would otherwise pass as 0 or 1.
int Int(py::handle value, const std::string& what) {
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) throw py::type_error(what + " must be an integer");
  const py::int_ i = py::reinterpret_borrow<py::object>(value);
  // For an int too large for long long the call returns -1 and sets overflow without raising. The
  // flag must therefore be tested as well, or such a value would pass for a plain -1.
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
  // Both limits are inclusive: 1073741824 (2 to the 30th) is accepted and 1073741825 is refused.
  // This also keeps the cast to int below lossless.
  if (overflow != 0 || v < -(1LL << 30) || v > (1LL << 30)) throw catalog::Error(what + " is out of range");
  return static_cast<int>(v);
}

// Never falls back on str(), so a number or None given as an id or label raises TypeError instead
// of turning into "5" or "None". The result is UTF-8, so its size() counts bytes and not
// characters.
std::string Text(py::handle value, const std::string& what) {
  if (!PyUnicode_Check(value.ptr())) throw py::type_error(what + " must be a str, not " + TypeName(value));
  return value.cast<std::string>();
}

// Truthiness does not count: 0, 1 and None are refused. Once the type check has passed, the value
// is one of Python's two bool singletons, which is why comparing pointers is enough.
bool Flag(py::handle value, const std::string& what) {
  if (!PyBool_Check(value.ptr())) throw py::type_error(what + " must be a bool, not " + TypeName(value));
  return value.ptr() == Py_True;
}

// Tells a wrong type (TypeError) from a wrong length (catalog::Error), with the same `expected`
// wording in both messages. The sequence is borrowed, not copied, and its elements are still
// unchecked; Rect and Point put each one through Number.
py::sequence Sequence(py::handle value, std::size_t size, const std::string& what, const char* expected) {
  // str and bytes are sequences to Python too. Without these tests "1234" would pass as four
  // elements and fail later with a less clear message about one of its characters.
  if (!PySequence_Check(value.ptr()) || PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr())) {
    throw py::type_error(what + " must be " + expected + ", not " + TypeName(value));
  }
  if (static_cast<std::size_t>(PySequence_Size(value.ptr())) != size) {
    throw catalog::Error(what + " must be " + expected);
  }
  return py::reinterpret_borrow<py::sequence>(value);
}

// Reads the four values as doubles and leaves the coordinate rules to CheckRect. The braces
// evaluate from left to right, so with several bad elements the leftmost non-number is the one
// reported. All four share the name `what`, so the message does not say which side was wrong.
CRect Rect(py::handle value, const std::string& what) {
  const py::sequence s = Sequence(value, 4, what, "four integers (left, top, right, bottom)");
  const double ltrb[4] = {Number(s[0], what), Number(s[1], what), Number(s[2], what), Number(s[3], what)};
  return catalog::CheckRect(ltrb, what);
}

// The two-value counterpart of Rect, with each coordinate checked on its own. End relies on it to
// refuse whatever is neither a dict nor a pair.
CPoint Point(py::handle value, const std::string& what) {
  const py::sequence s = Sequence(value, 2, what, "two integers (x, y)");
  return CPoint(catalog::CheckCoordinate(Number(s[0], what), what), catalog::CheckCoordinate(Number(s[1], what), what));
}

// One id, or any iterable of ids.
std::vector<std::string> Ids(py::handle value) {
  std::vector<std::string> ids;
  // Must come before the iterable test, because a str is itself iterable: "ab" would otherwise be
  // read as the two ids "a" and "b".
  if (PyUnicode_Check(value.ptr())) {
    ids.push_back(value.cast<std::string>());
    return ids;
  }
  if (!py::isinstance<py::iterable>(value)) {
    throw py::type_error("ids must be an id or an iterable of ids, not " + TypeName(value));
  }
  // Order and duplicates are kept, and an empty iterable gives an empty list. A generator is used
  // up here, so callers have to work from the returned vector and cannot read `value` again.
  for (py::handle id : py::reinterpret_borrow<py::iterable>(value)) ids.push_back(Text(id, "id"));
  return ids;
}

// Refuses unknown keys so that a misspelt field, say "colour" for "fill", raises instead of being
// silently ignored. Only the keys are checked; each value is checked by the caller as it reads it.
// The dict returned is the caller's own object, not a copy.
py::dict Dict(py::handle value, const std::string& what, std::initializer_list<const char*> keys) {
  if (!PyDict_Check(value.ptr())) throw py::type_error(what + " must be a dict, not " + TypeName(value));
  const py::dict d = py::reinterpret_borrow<py::dict>(value);
  for (const auto& item : d) {
    // A key that is not a str is compared by its str() form, so the key 5 is reported as '5' in
    // the error.
    const std::string key = py::str(item.first);
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) throw catalog::Error(what + " has no field " + diagram::Escaped("'" + key + "'"));
  }
  return d;
}

// Fields a style dict leaves out keep the values in `style`.
diagram::ShapeStyle ShapeStyle(py::handle value, diagram::ShapeStyle style) {
  // None means "no changes": add_shape then keeps the default style and set_style the present one,
  // depending on what the caller passed as `style`.
  if (value.is_none()) return style;
  const py::dict d = Dict(value, "style", {"fill", "stroke", "stroke_width"});
  // Presence decides, not the value. {"fill": None} reaches Text and raises TypeError; it does not
  // count as a field left out.
  if (d.contains("fill")) style.fill = Text(d["fill"], "style fill");
  if (d.contains("stroke")) style.stroke = Text(d["stroke"], "style stroke");
  if (d.contains("stroke_width")) style.stroke_width = Number(d["stroke_width"], "style stroke_width");
  return style;
}

// The match is exact and case-sensitive, so "Triangle" is refused. ArrowheadName is the way back,
// and a new arrowhead has to be added to both.
diagram::Arrowhead Arrowhead(py::handle value, const std::string& what) {
  const std::string name = Text(value, what);
  if (name == "none") return diagram::Arrowhead::kNone;
  if (name == "triangle") return diagram::Arrowhead::kTriangle;
  throw catalog::Error(what + " must be 'none' or 'triangle', not " + diagram::Escaped("'" + name + "'"));
}

const char* ArrowheadName(diagram::Arrowhead a) { return a == diagram::Arrowhead::kTriangle ? "triangle" : "none"; }

// Merges like ShapeStyle: `style` comes in by value, so if a later field is refused, the fields
// already set are lost with the copy and the caller's style is untouched.
diagram::ConnectorStyle ConnectorStyle(py::handle value, diagram::ConnectorStyle style) {
  if (value.is_none()) return style;
  const py::dict d = Dict(value, "style", {"stroke", "stroke_width", "start", "end", "margin"});
  if (d.contains("stroke")) style.stroke = Text(d["stroke"], "style stroke");
  if (d.contains("stroke_width")) style.stroke_width = Number(d["stroke_width"], "style stroke_width");
  if (d.contains("start")) style.start = Arrowhead(d["start"], "style start");
  if (d.contains("end")) style.end = Arrowhead(d["end"], "style end");
  // The library refuses a margin out of its range.
  if (d.contains("margin")) style.margin = Int(d["margin"], "style margin");
  return style;
}

diagram::RouteKind RouteKind(py::handle value) {
  const std::string name = Text(value, "route");
  if (name == "straight") return diagram::RouteKind::kStraight;
  if (name == "orthogonal") return diagram::RouteKind::kOrthogonal;
  throw catalog::Error("route must be 'straight' or 'orthogonal', not " + diagram::Escaped("'" + name + "'"));
}

// Inverse of RouteKind for the dict that ConnectorDict builds; the names must stay the ones
// RouteKind accepts, so that a route read from a connector can be passed to set_route.
const char* RouteName(diagram::RouteKind kind) {
  return kind == diagram::RouteKind::kOrthogonal ? "orthogonal" : "straight";
}

const char* RouteStatusName(diagram::RouteStatus status) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a status is added. kRouted leaves the switch for the return below, which also gives every
  // path a result.
  switch (status) {
    case diagram::RouteStatus::kNoRoute:
      return "no-route";
    case diagram::RouteStatus::kWorkCap:
      return "work-cap";
    case diagram::RouteStatus::kRouted:
      break;
  }
  return "routed";
}

// A str, or a dict with the file's "text".
diagram::Label Label(py::handle value) {
  // None and an empty dict both return this default-constructed label, which is what set_label(id,
  // None) passes on.
  diagram::Label label;
  if (value.is_none()) return label;
  if (PyUnicode_Check(value.ptr())) {
    label.text = value.cast<std::string>();
  } else {
    const py::dict d = Dict(value, "label", {"text"});
    if (d.contains("text")) label.text = Text(d["text"], "label text");
  }
  return label;
}

// {"shape": ID, "site": NAME} (site "perimeter" when left out), {"point": (x, y)} or (x, y).
diagram::End End(py::handle value, const std::string& what) {
  // Whatever is not a dict is taken as a point, so a bare shape id such as "a" ends in Point's
  // TypeError about two integers and is not read as a shape to glue to.
  if (!PyDict_Check(value.ptr())) return diagram::End::At(Point(value, what));
  const py::dict d = Dict(value, what, {"shape", "site", "point"});
  // Comparing the two answers catches both mistakes at once: {} gives false == false, and a dict
  // with both keys gives true == true. {"site": "x"} alone is refused here too, since it names
  // neither.
  if (d.contains("shape") == d.contains("point")) {
    throw catalog::Error(what + " must have either a shape (and a site) or a point");
  }
  if (d.contains("point")) {
    if (d.contains("site")) throw catalog::Error(what + ": a free point has no site");
    return diagram::End::At(Point(d["point"], what + " point"));
  }
  // There is no Diagram at hand here, so the shape id is checked only for being a str, not for
  // naming a shape in the document.
  return diagram::End::Glued(Text(d["shape"], what + " shape"),
                             d.contains("site") ? Text(d["site"], what + " site") : "perimeter");
}

// A str or integer with the wrong value leaves the branches and reaches the catalog::Error at the
// end, while any other type raises TypeError. True and False are kept out although they would
// index as 1 and 0. An integer beyond Int's range gets Int's own message first.
int Which(py::handle value) {
  if (PyUnicode_Check(value.ptr())) {
    const std::string name = value.cast<std::string>();
    if (name == "from") return 0;
    if (name == "to") return 1;
  } else if (PyIndex_Check(value.ptr()) && !PyBool_Check(value.ptr())) {
    const int w = Int(value, "which");
    if (w == 0 || w == 1) return w;
  } else {
    throw py::type_error("which must be 'from', 'to', 0 or 1");
  }
  throw catalog::Error("which must be 'from', 'to', 0 or 1");
}

// Goes by way of decimal text because widening a float exposes its rounding: 0.1f cast straight to
// double is 0.10000000149011612, whereas parsing the text "0.1" gives the double Python prints as
// 0.1.
double Percent(float v) { return std::strtod(catalog::FloatText(v).c_str(), nullptr); }
// The order is the one Rect reads, so a rectangle taken from a state dict can be passed back to
// place or resize.
py::tuple RectTuple(const RECT& r) { return py::make_tuple(r.left, r.top, r.right, r.bottom); }

// Copies the points, so the array stays valid after the document changes or goes away. Works for
// any type with x and y members. With n = 0 the result has shape (0, 2) and `points` is not read.
template <typename Pt>
py::array_t<std::int32_t> PointArray(const Pt* points, std::size_t n) {
  py::array_t<std::int32_t> a({static_cast<py::ssize_t>(n), py::ssize_t{2}});
  // Unchecked access skips bounds tests on each element; it relies on i staying below n and on the
  // two fixed columns.
  auto m = a.mutable_unchecked<2>();
  for (std::size_t i = 0; i < n; ++i) {
    m(static_cast<py::ssize_t>(i), 0) = points[i].x;
    m(static_cast<py::ssize_t>(i), 1) = points[i].y;
  }
  return a;
}

// Writes a form that End accepts, so the "from" or "to" value of a connector dict can be handed to
// set_end or add_connector as it is.
py::dict EndDict(const diagram::End& e) {
  py::dict d;
  if (e.glued()) {
    d["shape"] = e.shape;
    d["site"] = e.site;
  } else {
    d["point"] = py::make_tuple(e.point.x, e.point.y);
  }
  return d;
}

// Builds a detached copy: changing the dict does not edit the document. Among the adjustments,
// "glyphs" is always present, even when empty, but the letters, "angle", "handles" and
// "initial_rect" appear only when they are set, so readers must test for them.
py::dict ShapeDict(const diagram::ShapeState& s) {
  const diagram::Adjustments& a = s.adjustments;
  py::dict adjustments;
  static const char kLetters[] = "WXYZ";
  for (std::size_t i = 0; i < 4; ++i) {
    // The position in percents picks the letter, 0 to 3 giving W, X, Y and Z. With only index 2
    // set, the dict gets just "Y". An absent letter means unset, which is different from a stored
    // 0.
    if (a.percents[i]) adjustments[py::str(std::string(1, kLetters[i]))] = Percent(*a.percents[i]);
  }
  py::list glyphs;
  for (const std::vector<float>& axes : a.glyphs) {
    py::list g;
    for (float v : axes) g.append(Percent(v));
    glyphs.append(g);
  }
  adjustments["glyphs"] = glyphs;
  if (a.angle) adjustments["angle"] = *a.angle;
  // The dragged flag is written only beside a non-empty handle list, so the two keys are either
  // both present or both absent.
  if (!a.handles.empty()) {
    py::list handles;
    for (const CPoint& p : a.handles) handles.append(py::make_tuple(p.x, p.y));
    adjustments["handles"] = handles;
    adjustments["handles_dragged"] = a.handles_dragged;
  }
  if (a.initial_rect) adjustments["initial_rect"] = RectTuple(*a.initial_rect);
  // These are the three keys that ShapeStyle accepts; a style read from one shape can be given to
  // set_style for another. A field added here has to be added to ShapeStyle's key list as well, or
  // that round trip raises.
  py::dict style;
  style["fill"] = s.style.fill;
  style["stroke"] = s.style.stroke;
  style["stroke_width"] = s.style.stroke_width;
  py::dict d;
  d["id"] = s.id;
  d["shape"] = s.shape;
  d["rect"] = RectTuple(s.rect);
  d["rotation"] = s.rotation;
  d["flip_honour"] = s.flip_honour;
  d["straight"] = s.straight;
  d["adjustments"] = adjustments;
  d["label"] = py::dict(py::arg("text") = s.label.text);
  d["style"] = style;
  return d;
}

// The style carries the same five keys that ConnectorStyle reads, margin included, so it can go
// straight back into set_connector_style. Unlike the tuples used for single points, the route is a
// NumPy array with one row per point.
py::dict ConnectorDict(const diagram::ConnectorState& c) {
  py::dict style;
  style["stroke"] = c.style.stroke;
  style["stroke_width"] = c.style.stroke_width;
  style["start"] = ArrowheadName(c.style.start);
  style["end"] = ArrowheadName(c.style.end);
  style["margin"] = c.style.margin;
  py::dict d;
  d["id"] = c.id;
  d["from"] = EndDict(c.from);
  d["to"] = EndDict(c.to);
  d["route"] = RouteName(c.route);
  d["points"] = PointArray(c.points.data(), c.points.size());
  d["style"] = style;
  return d;
}

// One subpath as (N, 4, 2) float64 (start, control 1, control 2, end of each
// segment) and its (N,) bool curve flags.
py::tuple SubpathArrays(const std::vector<diagram::Segment>& segments) {
  const auto n = static_cast<py::ssize_t>(segments.size());
  // Three segments give points of shape (3, 4, 2) and flags of shape (3,); row i of both belongs
  // to segment i.
  py::array_t<double> points({n, py::ssize_t{4}, py::ssize_t{2}});
  py::array_t<bool> curve(n);
  auto p = points.mutable_unchecked<3>();
  auto c = curve.mutable_unchecked<1>();
  for (py::ssize_t i = 0; i < n; ++i) {
    const diagram::Segment& s = segments[static_cast<std::size_t>(i)];
    // All four points are copied whether or not the segment is a curve, which keeps the array
    // rectangular. Consumers have to look at the flag to know how to read the middle two.
    for (py::ssize_t k = 0; k < 4; ++k) {
      p(i, k, 0) = s.p[k].x;
      p(i, k, 1) = s.p[k].y;
    }
    c(i) = s.curve;
  }
  return py::make_tuple(points, curve);
}

py::dict GeometryDict(const diagram::ShapeGeometry& g) {
  py::list runs;
  for (const diagram::PathRun& run : g.runs) {
    // Subpaths can differ in length, so they stay lists of arrays and are not stacked into one.
    // The lists run in step: segments[i] and curve[i] describe the same subpath.
    py::list segments, curves;
    for (const std::vector<diagram::Segment>& sub : run.subpaths) {
      const py::tuple arrays = SubpathArrays(sub);
      segments.append(arrays[0]);
      curves.append(arrays[1]);
    }
    py::dict r;
    r["closed"] = run.closed;
    r["attribute"] = run.attribute;
    r["segments"] = segments;
    r["curve"] = curves;
    runs.append(r);
  }
  py::dict sites;
  // Keyed by site name, so if a name came up twice the later point would replace the earlier one.
  for (const catalog::Site& s : g.sites) sites[py::str(s.name)] = py::make_tuple(s.point.x, s.point.y);
  py::dict d;
  d["runs"] = runs;
  d["glyphs"] = PointArray(g.glyphs.data(), g.glyphs.size());
  d["container"] = PointArray(g.container.data(), g.container.size());
  d["container_rect"] = RectTuple(g.container_rect);
  d["bounds"] = RectTuple(g.bounds);
  d["sites"] = sites;
  return d;
}

const char* HitKind(diagram::Hit::Kind kind) {
  switch (kind) {
    case diagram::Hit::Kind::kHandle:
      return "handle";
    case diagram::Hit::Kind::kShape:
      return "shape";
    case diagram::Hit::Kind::kConnector:
      return "connector";
    case diagram::Hit::Kind::kNone:
      break;
  }
  return "none";
}

// Ids the document lacks are missing keys, before the library sees them.
void NeedShape(const Diagram& d, const std::string& id) {
  if (!d.has_shape(id)) throw py::key_error("no shape " + diagram::Escaped("'" + id + "'"));
}
void NeedConnector(const Diagram& d, const std::string& id) {
  if (!d.has_connector(id)) throw py::key_error("no connector " + diagram::Escaped("'" + id + "'"));
}
// Checks every id before returning, so a group edit with one missing id raises KeyError before the
// library is called. The error names the first missing id in the order given.
std::vector<std::string> NeedShapes(const Diagram& d, py::handle ids) {
  std::vector<std::string> out = Ids(ids);
  for (const std::string& id : out) NeedShape(d, id);
  return out;
}

py::object& HitType() {
  static py::object* type = nullptr;  // the module owns it; never destroyed after the interpreter
  if (type == nullptr) {
    // The field order matters, because hit_test fills the tuple by position. RegisterDiagram makes
    // the first call while the module is set up, so later calls only return the existing type.
    type = new py::object(py::module_::import("collections").attr("namedtuple")("Hit", "kind id glyph"));
  }
  return *type;
}

Diagram FromText(const std::string& text) { return Diagram::FromJson(text); }

}  // namespace

// Has to run before RegisterDiagramExport, which fetches the "Diagram" attribute from the module
// and adds its render methods to that class.
void RegisterDiagram(py::module_& m) {
  // Static because the translator below must be a lambda without captures, and static locals can
  // be used without capturing them. The reference released into it is never dropped, so the type
  // outlives every later use.
  static PyObject* error_type = nullptr;
  error_type = py::exception<diagram::DiagramError>(m, "DiagramError", PyExc_ValueError).release().ptr();
  // Only the two types caught here are turned into Python errors. Anything else escapes the
  // lambda, and pybind11 then offers it to the other registered translators.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const diagram::DiagramError& e) {
      // An instance is built by hand so that pointer and message can be attached to it; raising it
      // with PyErr_SetObject keeps them. PyErr_SetString would carry only the text.
      py::object error = py::reinterpret_borrow<py::object>(error_type)(e.what());
      error.attr("pointer") = e.pointer();
      error.attr("message") = e.message();
      PyErr_SetObject(error_type, error.ptr());
    } catch (const diagram::SaveError& e) {
      PyErr_SetString(PyExc_OSError, e.what());
    }
  });
  // namedtuple takes the module name from the calling Python frame, which is not this module when
  // the call comes from C++. Setting it makes the type show as pavlshape.Hit and gives pickle the
  // right module to look in.
  HitType().attr("__module__") = "pavlshape";
  HitType().attr("__doc__") =
      "What hit_test found: kind is 'handle', 'shape', 'connector' or 'none'; id is None for 'none'; "
      "glyph is the handle's index, else -1";
  m.attr("Hit") = HitType();

  // Edits take plain handles and convert them by hand, so a bad argument raises an error that
  // names it, not pybind11's general message about incompatible arguments. Each edit finishes its
  // conversions and id checks before calling into the Diagram, so a refused argument leaves the
  // document as it was.
  py::class_<Diagram>(m, "Diagram", R"(A document of catalogue shapes and the connectors between them.

Edits are undoable steps that change nothing when they raise; a selection
(move, resize, rotate, remove) is one step however many ids it names.
Coordinates are the engine's integers; rotations are degrees about a
rectangle's centre, positive turning +x toward +y.)")
      .def(py::init<>(), "An empty diagram")
      .def_static(
          "load",
          [](py::object path) {
            // Python's own open: a missing or unreadable file is the usual OSError.
            const py::bytes data = py::module_::import("io").attr("open")(path, "rb").attr("read")();
            // The raw bytes go to the same parser as from_json, with no newline translation or
            // decoding by Python on the way.
            return FromText(std::string(data));
          },
          py::arg("path"), "Loads a diagram file; DiagramError (with .pointer) if it is refused")
      .def_static(
          "from_json", [](py::handle text) { return FromText(Text(text, "text")); }, py::arg("text"),
          "A diagram from the text of a diagram file; DiagramError (with .pointer) if it is refused")
      .def(
          "save",
          [](const Diagram& d, py::handle path) {
            // os.fspath unwraps pathlib paths and raises TypeError for things like numbers; str()
            // alone would turn 5 into a file named "5". A SaveError from here becomes OSError in
            // the translator above.
            d.Save(py::str(py::module_::import("os").attr("fspath")(path)).cast<std::string>());
          },
          py::arg("path"),
          "Writes the file through a temporary file renamed over it; OSError on failure, the old file kept")
      .def("to_json", &Diagram::ToJson, "The canonical file text: from_json(t).to_json() == t for a saved t")
      .def(
          "add_shape",
          [](Diagram& d, py::handle id, py::handle shape, py::handle rect, py::handle rotation, py::handle flip_honour,
             py::handle straight, py::handle label, py::handle style) {
            // Everything is collected in a local state, so nothing touches the diagram until
            // AddShape. Passing s.style as the base means the fields a style dict leaves out keep
            // the defaults of ShapeState.
            diagram::ShapeState s;
            s.id = Text(id, "id");
            s.shape = Text(shape, "shape");
            s.rect = Rect(rect, "rect");
            s.rotation = Number(rotation, "rotation");
            s.flip_honour = Flag(flip_honour, "flip_honour");
            s.straight = Flag(straight, "straight");
            s.label = Label(label);
            s.style = ShapeStyle(style, s.style);
            d.AddShape(s);
          },
          py::arg("id"), py::arg("shape"), py::arg("rect"), py::arg("rotation") = 0, py::arg("flip_honour") = false,
          py::arg("straight") = false, py::arg("label") = py::none(), py::arg("style") = py::none(),
          "Adds a shape on top; label is a str or {'text': ...}, style a dict of fill, stroke, stroke_width")
      .def(
          "add_connector",
          [](Diagram& d, py::handle id, py::handle from, py::handle to, py::handle route, py::handle style,
             py::handle margin) {
            diagram::ConnectorState c;
            c.id = Text(id, "id");
            // Messages say "from_" because that is the argument's name in Python, where "from" is
            // a keyword.
            c.from = End(from, "from_");
            c.to = End(to, "to");
            c.route = RouteKind(route);
            c.style = ConnectorStyle(style, c.style);
            // Must stay after ConnectorStyle, for two reasons. That call has already refused a
            // style that is not a dict, which the unchecked cast here relies on, and it replaces
            // the whole style, so a margin set earlier would be lost. Giving margin twice is
            // refused even if both values are equal.
            if (!margin.is_none()) {
              // Two places for one value would leave one of them ignored.
              if (!style.is_none() && py::reinterpret_borrow<py::dict>(style).contains("margin")) {
                throw catalog::Error("margin: give it as the argument or in style, not both");
              }
              c.style.margin = Int(margin, "margin");
            }
            d.AddConnector(c);
          },
          py::arg("id"), py::arg("from_"), py::arg("to"), py::arg("route") = "straight", py::arg("style") = py::none(),
          py::arg("margin") = py::none(),
          "Adds a connector; each end is {'shape': ID, 'site': NAME}, {'point': (x, y)} or (x, y); route is "
          "'straight' or 'orthogonal', margin (default 8) the clearance an orthogonal route keeps from the shapes")
      .def(
          "remove",
          [](Diagram& d, py::handle ids) {
            // Shapes and connectors may be mixed in one call, so NeedShapes does not fit. All the
            // ids are checked first: for ["a", "missing"] the KeyError comes before "a" is
            // removed.
            std::vector<std::string> list = Ids(ids);
            for (const std::string& id : list) {
              if (!d.has_shape(id) && !d.has_connector(id)) {
                throw py::key_error("no shape or connector " + diagram::Escaped("'" + id + "'"));
              }
            }
            d.Remove(list);
          },
          py::arg("ids"), "Removes shapes and connectors; ends glued to a removed shape become free points")
      .def(
          "reorder",
          [](Diagram& d, py::handle id, py::handle index) {
            const std::string s = Text(id, "id");
            NeedShape(d, s);
            const int i = Int(index, "index");
            // Has to be tested before the cast: -1 as a size_t would be the largest index there
            // is, not a position counted from the end as in a Python list.
            if (i < 0) throw catalog::Error("index must be 0 or more");
            d.Reorder(s, static_cast<std::size_t>(i));
          },
          py::arg("id"), py::arg("index"), "Moves a shape to z position index (0 = bottom), clamped to the top")
      .def(
          "move",
          [](Diagram& d, py::handle ids, py::handle dx, py::handle dy) {
            const std::vector<std::string> list = NeedShapes(d, ids);
            d.Move(list, catalog::CheckCoordinate(Number(dx, "dx"), "dx"),
                   catalog::CheckCoordinate(Number(dy, "dy"), "dy"));
          },
          py::arg("ids"), py::arg("dx"), py::arg("dy"), "Moves shapes by whole units; glued ends follow")
      .def(
          "resize",
          [](Diagram& d, py::handle ids, py::handle from_rect, py::handle to_rect) {
            const std::vector<std::string> list = NeedShapes(d, ids);
            // C++ does not fix the order in which these two arguments are converted, so when both
            // are bad either error may be raised. In both cases Resize itself is not called.
            d.Resize(list, Rect(from_rect, "from_rect"), Rect(to_rect, "to_rect"));
          },
          py::arg("ids"), py::arg("from_rect"), py::arg("to_rect"),
          "Maps every rectangle from from_rect to to_rect, as a selection box is dragged")
      .def(
          "rotate",
          [](Diagram& d, py::handle ids, py::handle degrees, py::handle cx, py::handle cy) {
            const std::vector<std::string> list = NeedShapes(d, ids);
            // The centre is not put through CheckCoordinate as points are, so a fractional centre
            // such as 10.5, the middle of an odd-sized selection, is not refused here.
            d.Rotate(list, Number(degrees, "degrees"), Number(cx, "cx"), Number(cy, "cy"));
          },
          py::arg("ids"), py::arg("degrees"), py::arg("cx"), py::arg("cy"), "Turns shapes by degrees about (cx, cy)")
      .def(
          "place",
          [](Diagram& d, py::handle id, py::handle rect, py::handle rotation) {
            const std::string s = Text(id, "id");
            NeedShape(d, s);
            // Leaving rotation out passes 0, not the present angle, so place(id, rect) also turns
            // a rotated shape back upright.
            d.Place(s, Rect(rect, "rect"), Number(rotation, "rotation"));
          },
          py::arg("id"), py::arg("rect"), py::arg("rotation") = 0, "Sets one shape's rectangle and rotation")
      .def(
          "drag_handle",
          [](Diagram& d, py::handle id, py::handle glyph, py::handle point) {
            const std::string s = Text(id, "id");
            NeedShape(d, s);
            // The index is the one hit_test reports as glyph for a hit of kind 'handle', so a hit
            // can be passed on directly. Its -1 for other hits is not filtered out here.
            d.DragHandle(s, Int(glyph, "glyph"), Point(point, "point"));
          },
          py::arg("id"), py::arg("glyph"), py::arg("point"), "Drags a handle to a diagram point")
      .def(
          "set_adjustment",
          [](Diagram& d, py::handle id, py::handle letter, py::handle value) {
            const std::string s = Text(id, "id");
            NeedShape(d, s);
            const std::string l = Text(letter, "letter");
            // Guards l[0] against an empty string. size() counts UTF-8 bytes, so a single accented
            // character is refused here as well, while a one-byte letter such as "Q" goes on to
            // the library.
            if (l.size() != 1) {
              throw catalog::Error(diagram::Escaped("'" + l + "' is not an adjustment letter (W, X, Y or Z)"),
                                   catalog::ErrorKind::kNoSuchAdjustment);
            }
            // The letter doubles as the name in messages, for example "W must be a number, not
            // str".
            d.SetAdjustment(s, l[0], catalog::CheckPercent(Number(value, l), l));
          },
          py::arg("id"), py::arg("letter"), py::arg("value"), "Sets percent W, X, Y or Z through the class's setter")
      .def(
          "set_glyph_percent",
          [](Diagram& d, py::handle id, py::handle glyph, py::handle axis, py::handle value) {
            const std::string s = Text(id, "id");
            NeedShape(d, s);
            d.SetGlyphPercent(s, Int(glyph, "glyph"), Int(axis, "axis"),
                              catalog::CheckPercent(Number(value, "glyph percent"), "glyph percent"));
          },
          py::arg("id"), py::arg("glyph"), py::arg("axis"), py::arg("value"), "Sets one glyph's percent axis")
      .def(
          "set_label",
          [](Diagram& d, py::handle id, py::handle label) {
            const std::string s = Text(id, "id");
            NeedShape(d, s);
            d.SetLabel(s, Label(label));
          },
          py::arg("id"), py::arg("label"), "Sets a shape's label: a str or {'text': ...}")
      .def(
          "set_style",
          [](Diagram& d, py::handle id, py::handle style) {
            const std::string s = Text(id, "id");
            NeedShape(d, s);
            // Merging starts from the shape's present style, so {"fill": ...} changes only the
            // fill. NeedShape has to come first, because the style is read from the document by
            // that id. None or {} passes the present style back unchanged.
            d.SetStyle(s, ShapeStyle(style, d.shape(s).style));
          },
          py::arg("id"), py::arg("style"), "Sets a shape's style; fields left out stay")
      .def(
          "set_connector_style",
          [](Diagram& d, py::handle id, py::handle style) {
            const std::string s = Text(id, "id");
            NeedConnector(d, s);
            // The present style is the base here too, so setting only "end" keeps the stroke, the
            // other arrowhead and the margin.
            d.SetConnectorStyle(s, ConnectorStyle(style, d.connector(s).style));
          },
          py::arg("id"), py::arg("style"), "Sets a connector's style; fields left out stay")
      .def(
          "set_end",
          [](Diagram& d, py::handle id, py::handle which, py::handle end) {
            const std::string s = Text(id, "id");
            NeedConnector(d, s);
            d.SetEnd(s, Which(which), End(end, "end"));
          },
          py::arg("connector"), py::arg("which"), py::arg("end"),
          "Glues or frees end 'from' or 'to' (0 or 1) of a connector")
      .def(
          "set_route",
          [](Diagram& d, py::handle id, py::handle route) {
            const std::string s = Text(id, "id");
            NeedConnector(d, s);
            d.SetRoute(s, RouteKind(route));
          },
          py::arg("connector"), py::arg("route"), "Sets a connector's route kind, 'straight' or 'orthogonal'")
      .def(
          "route_status",
          [](const Diagram& d, py::handle id) {
            const std::string s = Text(id, "id");
            NeedConnector(d, s);
            return RouteStatusName(d.route_status(s));
          },
          py::arg("connector"),
          "'routed', or why an orthogonal connector got the fallback route: 'no-route' or 'work-cap'")
      .def("rerouted", &Diagram::Rerouted,
           "The orthogonal connectors whose points the last edit, undo or load changed, in document order")
      .def("undo", &Diagram::Undo, "Undoes the last step; False when there is none")
      .def("redo", &Diagram::Redo, "Redoes the last undone step; False when there is none")
      .def("can_undo", &Diagram::CanUndo)
      .def("can_redo", &Diagram::CanRedo)
      .def_property_readonly("undo_depth", &Diagram::undo_depth, "Steps that undo can take back (bounded)")
      .def(
          "hit_test",
          [](const Diagram& d, py::handle point, py::handle tolerance) {
            const double t = Number(tolerance, "tolerance");
            // The finite test is not covered by the sign test: NaN < 0 is false, so NaN would slip
            // through without it.
            if (!std::isfinite(t) || t < 0) throw catalog::Error("tolerance must be a finite number, 0 or more");
            const diagram::Hit h = d.HitTest(Point(point, "point"), t);
            // The values follow the field order of the Hit type: kind, id, glyph. None is wrapped
            // as py::object so that both branches of the conditional share a type. A miss gets
            // None as its id, so it cannot be confused with an item.
            return HitType()(HitKind(h.kind),
                             h.kind == diagram::Hit::Kind::kNone ? py::object(py::none()) : py::str(h.id), h.glyph);
          },
          py::arg("point"), py::arg("tolerance") = 4,
          "The topmost thing under the point: handles first, then shape bodies, then connectors within tolerance")
      .def(
          "marquee", [](const Diagram& d, py::handle rect) { return d.Marquee(Rect(rect, "rect")); }, py::arg("rect"),
          "Ids of the shapes, then the connectors, inside or touching the rectangle, each in z-order")
      .def(
          "bounds", [](const Diagram& d) { return RectTuple(d.Bounds()); },
          "Tight bounds of everything; (0, 0, 0, 0) when empty")
      .def("shape_ids", &Diagram::ShapeIds, "Shape ids in z-order, bottom first")
      .def("connector_ids", &Diagram::ConnectorIds)
      .def(
          "shape",
          [](const Diagram& d, py::handle id) {
            const std::string s = Text(id, "id");
            NeedShape(d, s);
            return ShapeDict(d.shape(s));
          },
          py::arg("id"), "A shape's state as a dict with the file's fields, all present")
      .def(
          "connector",
          [](const Diagram& d, py::handle id) {
            const std::string s = Text(id, "id");
            NeedConnector(d, s);
            return ConnectorDict(d.connector(s));
          },
          py::arg("id"), "A connector's state; points is an (N, 2) int32 array")
      .def(
          "geometry",
          [](const Diagram& d, py::handle id) {
            const std::string s = Text(id, "id");
            NeedShape(d, s);
            return GeometryDict(d.geometry(s));
          },
          py::arg("id"),
          "A shape's geometry in diagram coordinates: runs (segments as (N, 4, 2) float64 arrays), glyphs and "
          "container as int32 (N, 2), bounds, sites")
      .def("__len__", [](const Diagram& d) { return d.shape_count() + d.connector_count(); })
      .def(
          "__contains__",
          [](const Diagram& d, py::handle id) {
            // A key of another type gives False, not TypeError, so `5 in d` behaves as it does for
            // a Python dict with str keys.
            if (!PyUnicode_Check(id.ptr())) return false;
            const std::string s = id.cast<std::string>();
            return d.has_shape(s) || d.has_connector(s);
          },
          py::arg("id"))
      .def("__repr__", [](const Diagram& d) {
        // The nouns are not adjusted to the counts: two shapes and one connector read "2 shapes, 1
        // connectors".
        return "<pavlshape.Diagram: " + std::to_string(d.shape_count()) + " shapes, " +
               std::to_string(d.connector_count()) + " connectors>";
      });
}
