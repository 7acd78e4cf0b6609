// The Python module _pavlshape: a Shape is a checked host session. Python
// values are converted to the session's raw host values (doubles, text)
// and nothing more: the session checks them and words every error. Arrays
// leave as NumPy copies of the session's kept capture. The package's
// __init__.py adds the parts that are plain Python (the catalogue as dicts,
// the matplotlib path).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cfloat>
#include <optional>
#include <string>

#include "convert_p.h"
#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"
#include "pavlshape/catalog/session.h"
#include "pavlshape/version.h"

namespace py = pybind11;
namespace catalog = pavlshape::catalog;

// Binds one C++ class, Shape, which owns one Session, and sets up the module's errors around it.
// An argument from Python usually arrives as an untyped handle; helpers such as Index, Text, Flag,
// Rect and Point settle its Python type and count, and the resulting doubles or text go into one
// of the session's Host calls. Reads run the other way: what Snap, Flat or Geometry returns is
// copied into tuples, dicts, lists or arrays. Self stands in front of the bound methods and finds
// the C++ object behind the Python one. A catalog::Error thrown on the way leaves through the
// translator that the module body registers, which relies on the two exception types created just
// before it.
void RegisterDiagram(py::module_& m);        // diagram.cpp
void RegisterDiagramExport(py::module_& m);  // diagram_export.cpp

namespace {

using catalog::Session;

using pavlshape::python::Number;
using pavlshape::python::TypeName;

// An index: an int (or anything with __index__), never bool. Its value goes
// to the session as a double; one past a double's range is as missing as one
// past the glyph count.
double Index(py::handle value, const char* what) {
  // The bool test has to be separate: Python's bool is a subclass of int, so True would pass
  // PyIndex_Check and act as index 1.
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) {
    throw py::type_error(std::string(what) + " must be an integer, not " + TypeName(value));
  }
  // PyNumber_Index returns a new reference, which the steal hands to `i` to release. It returns
  // null when the object's own __index__ raises, and that Python exception is passed on unchanged.
  py::object i = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!i) throw py::error_already_set();
  const double d = PyLong_AsDouble(i.ptr());
  // PyLong_AsDouble returns -1.0 both for the integer -1 and on failure, so only the pending error
  // tells them apart. Index -1 falls through and is returned as -1.0.
  if (d == -1.0 && PyErr_Occurred()) {
    // The overflow error must be cleared before the comparison, since Python calls must not run
    // with an exception set. The sign then picks the end of the range: 10**400 becomes DBL_MAX and
    // -10**400 becomes -DBL_MAX, so the session still sees a finite number on the correct side of
    // zero.
    PyErr_Clear();
    return PyObject_RichCompareBool(i.ptr(), py::int_(0).ptr(), Py_LT) == 1 ? -DBL_MAX : DBL_MAX;
  }
  return d;
}

// Text as UTF-8; lone surrogates keep their bytes, which messages show
// escaped, so no text is refused for its encoding.
std::string Text(py::handle value, const char* what) {
  if (!PyUnicode_Check(value.ptr())) throw py::type_error(std::string(what) + " must be str, not " + TypeName(value));
  py::object bytes =
      py::reinterpret_steal<py::object>(PyUnicode_AsEncodedString(value.ptr(), "utf-8", "surrogatepass"));
  if (!bytes) throw py::error_already_set();
  // The explicit length keeps text with an embedded NUL whole, and the string is a copy because
  // `bytes` is released on return.
  return std::string(PyBytes_AS_STRING(bytes.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.ptr())));
}

// Accepts only the two bool objects, so 1, 0, None and a NumPy bool raise TypeError rather than
// being judged by truthiness. True and False are singletons, which is why comparing the pointer
// with Py_True is enough once the type has been checked.
bool Flag(py::handle value, const char* what) {
  if (!PyBool_Check(value.ptr())) {
    throw py::type_error(std::string(what) + " must be True or False, not " + TypeName(value));
  }
  return value.ptr() == Py_True;
}

// A sequence of `size` numbers: a tuple, list or array, not text or bytes
// (TypeError); another count is a bad value.
py::sequence Sequence(py::handle value, std::size_t size, const char* what, const char* expected) {
  // str, bytes and bytearray all satisfy the sequence protocol, so they are excluded by name;
  // otherwise a four-character string would get past the count check as a rectangle.
  if (!PySequence_Check(value.ptr()) || PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) ||
      PyByteArray_Check(value.ptr())) {
    throw py::type_error(std::string(what) + " must be " + expected + ", not " + TypeName(value));
  }
  if (static_cast<std::size_t>(PySequence_Size(value.ptr())) != size) {
    // A catalog::Error reaches Python as a ValueError, so three numbers for a rect raise
    // ValueError while a plain int raises TypeError.
    throw catalog::Error(std::string(what) + " must be " + expected);
  }
  // Borrowing adds a reference of its own, so the sequence stays alive while the caller reads its
  // elements.
  return py::reinterpret_borrow<py::sequence>(value);
}

// Holds the edges as doubles, not as a CRect, so that nothing is rounded or cut to 32 bits before
// the session has seen the numbers.
struct Rect4 {
  double l, t, r, b;
};
Rect4 Rect(py::handle value) {
  const py::sequence s = Sequence(value, 4, "rect", "four integers (left, top, right, bottom)");
  // Braced initializers are evaluated left to right, so the elements are converted in the order
  // left, top, right, bottom. A constructor call in parentheses would not promise that order.
  return Rect4{Number(s[0], "rect"), Number(s[1], "rect"), Number(s[2], "rect"), Number(s[3], "rect")};
}

struct Point2 {
  double x, y;
};
Point2 Point(py::handle value) {
  const py::sequence s = Sequence(value, 2, "point", "two integers (x, y)");
  // Each coordinate passes its own name to Number, unlike Rect, which passes "rect" for all four.
  return Point2{Number(s[0], "x"), Number(s[1], "y")};
}

py::tuple RectTuple(const CRect& r) { return py::make_tuple(r.left, r.top, r.right, r.bottom); }

// (N, 2) int32 array of fresh memory: the capture changes at the next render.
template <typename Pt>
py::array_t<std::int32_t> PointArray(const std::vector<Pt>& points) {
  // An empty vector still gives a two-column array of shape (0, 2), so column indexing in Python
  // works without a special case.
  py::array_t<std::int32_t> a({static_cast<py::ssize_t>(points.size()), py::ssize_t{2}});
  // The proxy checks the dimension count once and then skips bounds checks on each access, so the
  // loop must stay within the size used to create the array.
  auto m = a.mutable_unchecked<2>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    m(static_cast<py::ssize_t>(i), 0) = points[i].x;
    m(static_cast<py::ssize_t>(i), 1) = points[i].y;
  }
  return a;
}

// Shared by glyph axes and lettered adjustments, which differ only in the key of the current
// value: "percent" for an axis, "value" for a letter.
py::dict Limits(float value, float min, float max, const char* value_key) {
  py::dict d;
  d[value_key] = catalog::PercentNumber(value);
  d["min"] = catalog::PercentNumber(min);
  d["max"] = catalog::PercentNumber(max);
  return d;
}

// A catalogue name, or a type value as an int of any size: its decimal
// text goes to the session, which names the value given.
const catalog::Entry& EntryFor(py::handle shape) {
  // Names and numbers meet in the same lookup: the integer 39 is turned into the text "39",
  // exactly what the string "39" passes.
  if (PyUnicode_Check(shape.ptr())) return catalog::FindShape(Text(shape, "shape"));
  if (PyBool_Check(shape.ptr()) || !PyIndex_Check(shape.ptr())) {
    throw py::type_error("shape must be a catalogue name or a type value, not " + TypeName(shape));
  }
  // Goes through a Python int, not a C integer, so a huge value meets no overflow on its way to
  // becoming text.
  py::object i = py::reinterpret_steal<py::object>(PyNumber_Index(shape.ptr()));
  if (!i) throw py::error_already_set();
  return catalog::FindShape(std::string(py::str(i)));
}

class Shape {
 public:
  // The rectangle is converted in the body, after the session is built, so a bad shape or flag is
  // reported before a bad rectangle. If the body throws, the session member is destroyed and the
  // Python object is left without a Shape, which Self detects.
  Shape(py::handle shape, py::handle rect, py::handle straight, py::handle flip_honour)
      : session_(EntryFor(shape), Flag(straight, "straight"), Flag(flip_honour, "flip_honour")) {
    const Rect4 r = Rect(rect);
    session_.HostInitialize(r.l, r.t, r.r, r.b);
  }
  // Copies the session member, and with it the shape's whole state. It is bound as an __init__
  // overload, through which CopyOf makes its copies.
  Shape(const Shape& other) = default;

  // Both arguments are converted before the session is called, so a TypeError for the point leaves
  // the session as it was. The other calls that change the shape keep the same order.
  void Drag(py::handle glyph, py::handle point) {
    const double g = Index(glyph, "glyph");
    const Point2 p = Point(point);
    session_.HostDrag(g, p.x, p.y);
  }
  void EndDrag() { session_.EndDrag(); }
  void Resize(py::handle rect) {
    const Rect4 r = Rect(rect);
    session_.HostResize(r.l, r.t, r.r, r.b);
  }
  void Render() { session_.Render(); }
  // The letter is taken as text of any length and not cut to one character here, so "XY" or ""
  // reaches the session as given.
  void Set(py::handle letter, py::handle value) {
    const std::string l = Text(letter, "letter");
    session_.HostSetPercent(l, Number(value, "percent"));
  }
  void SetGlyphPercent(py::handle glyph, py::handle axis, py::handle value) {
    // Named locals fix the order in which glyph and axis are checked; C++ leaves the evaluation
    // order of function arguments open.
    const double g = Index(glyph, "glyph");
    const double a = Index(axis, "axis");
    session_.HostSetGlyphPercent(g, a, Number(value, "percent"));
  }
  py::object HitGlyph(py::handle point) {
    const Point2 p = Point(point);
    const int g = session_.HostHitGlyph(p.x, p.y);
    // A negative result means no handle was hit and becomes None. Handle 0 is a valid answer, so
    // Python callers have to test `is None`, not truthiness.
    return g < 0 ? py::none() : py::object(py::int_(g));
  }

  py::array_t<std::int32_t> Nodes() { return PointArray(session_.Flat().node_points); }
  py::array_t<std::uint8_t> Flags() {
    // The reference is into the session's capture and is used only until the copy below is done;
    // no other session call may come between them.
    const std::vector<std::uint8_t>& flags = session_.Flat().node_flags;
    py::array_t<std::uint8_t> a(static_cast<py::ssize_t>(flags.size()));
    std::copy(flags.begin(), flags.end(), a.mutable_data());
    return a;
  }
  py::array_t<std::int32_t> RawPoints() { return PointArray(session_.Snap().raw); }
  py::array_t<std::int32_t> GlyphPoints() { return PointArray(session_.Flat().glyph_points); }
  unsigned int MidpointsStart() { return session_.Snap().midpoints_start; }

  py::list Subpaths() {
    py::list out;
    for (const catalog::SubpathRecord& sp : session_.Snap().subpaths) {
      py::dict d;
      d["size"] = sp.size;
      d["first_node"] = sp.first_node;
      d["node_count"] = sp.node_count;
      d["closed"] = sp.closed;
      // Written as the integer 0 or 1, not a bool, to match the values that SvgPath takes in
      // `which`.
      d["attribute"] = sp.attribute ? 1 : 0;
      out.append(d);
    }
    return out;
  }
  py::list Glyphs() {
    py::list out;
    for (const catalog::GlyphRecord& g : session_.Snap().glyphs) {
      py::list axes;
      // One dict per axis in the session's order, so the position in the list is the axis number's
      // order; a glyph without axes gets an empty list.
      for (const catalog::GlyphAxis& a : g.axes) axes.append(Limits(a.percent, a.min, a.max, "percent"));
      py::dict d;
      d["x"] = g.x;
      d["y"] = g.y;
      d["dof"] = g.dof;
      d["axes"] = axes;
      out.append(d);
    }
    return out;
  }
  py::tuple Container() { return RectTuple(session_.Snap().container); }
  py::dict Adjustments() {
    py::dict out;
    for (const catalog::Adjustment& a : session_.Adjustments()) {
      // The letter is a single char, so it is first made into a one-character string to serve as
      // the dict key, as in d["X"]["value"].
      out[py::str(std::string(1, a.letter))] = Limits(a.value, a.min, a.max, "value");
    }
    return out;
  }
  bool Curve() { return session_.Snap().curve; }

  py::tuple Bounds() { return RectTuple(session_.Geometry().Bounds()); }
  py::tuple RepaintBounds() { return RectTuple(session_.Geometry().RepaintBounds()); }
  bool Contains(py::handle point) {
    const Point2 p = Point(point);
    // The raw doubles pass through the session's static HostQueryPoint before the geometry sees
    // them, as in Distance and PerimeterPoint, so the three queries treat a given point alike.
    return session_.Geometry().Contains(Session::HostQueryPoint(p.x, p.y));
  }
  double Distance(py::handle point) {
    const Point2 p = Point(point);
    return session_.Geometry().DistanceTo(Session::HostQueryPoint(p.x, p.y));
  }
  py::list Sites() {
    py::list out;
    for (const catalog::Site& site : session_.Geometry().Sites()) {
      py::dict d;
      d["name"] = site.name;
      d["x"] = site.point.x;
      d["y"] = site.point.y;
      out.append(d);
    }
    return out;
  }
  py::object PerimeterPoint(py::handle toward) {
    const Point2 p = Point(toward);
    const std::optional<CPoint> at = session_.Geometry().PerimeterPoint(Session::HostQueryPoint(p.x, p.y));
    // An empty optional becomes None; the explicit py::object gives both branches of the
    // conditional a common type.
    return at ? py::object(py::make_tuple(at->x, at->y)) : py::none();
  }

  std::string Json() { return session_.Json(); }
  // `which` is a plain int, so pybind11 itself rejects a value it cannot convert, with a
  // TypeError, before the body runs. The range test then admits -1, 0 and 1, and a 2 raises the
  // module's Error.
  std::string SvgPath(int which) {
    if (which < -1 || which > 1) throw catalog::Error("which must be -1 (all subpaths), 0 or 1 (by attribute bit)");
    return catalog::SvgPathData(session_.Snap(), which);
  }

  std::string Repr() {
    const catalog::RenderContext& c = session_.context();
    const CRect& r = c.rect;
    std::string out = std::string("<Shape ") + c.entry->name + " rect=(" + std::to_string(r.left) + ", " +
                      std::to_string(r.top) + ", " + std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
    const std::vector<catalog::Adjustment> lettered = session_.Adjustments();
    // Starting from std::string(" ") matters: adding a char to a bare literal would be pointer
    // arithmetic, not joining text.
    for (const catalog::Adjustment& a : lettered)
      out += std::string(" ") + a.letter + "=" + catalog::FloatText(a.value);
    // A shape without lettered adjustments lists its glyph percents instead, with glyph and axis
    // in the label: axis 1 of glyph 0 appears as " G0.1=" and its value.
    if (lettered.empty()) {
      for (const catalog::GlyphAdjustment& g : session_.description().glyph_axes) {
        out += " G" + std::to_string(g.glyph) + "." + std::to_string(g.axis) + "=" +
               catalog::FloatText(session_.GlyphPercent(g.glyph, g.axis).percent);
      }
    }
    if (c.straight) out += " straight";
    if (c.flip_honour) out += " flip-honour";
    return out + ">";
  }

  // Lets the Getter lambdas read session facts without a Shape method for each one.
  Session& session() { return session_; }

 private:
  Session session_;
};

// `self` of an instance whose __init__ never ran (Shape.__new__(Shape), or
// a subclass that skipped it) holds no Shape yet: a TypeError, not a crash.
Shape& Self(py::handle self) {
  // This test must come before the cast below: only an object of a pybind11-registered type has
  // the memory layout of detail::instance.
  if (!py::isinstance<Shape>(self)) throw py::type_error("expected a Shape, not " + TypeName(self));
  auto* inst = reinterpret_cast<py::detail::instance*>(self.ptr());
  // The false argument asks pybind11 not to throw when the type is missing. A null value pointer
  // or an unconstructed holder then means that __init__ did not complete, and the pointer must not
  // be used.
  py::detail::value_and_holder vh = inst->get_value_and_holder(py::detail::get_type_info(typeid(Shape)), false);
  if (!vh || !vh.holder_constructed()) throw py::type_error("Shape.__init__ was not called on this object");
  return *static_cast<Shape*>(vh.value_ptr());
}

// Wraps a member function so that `self` arrives as an unchecked handle and goes through Self
// first. Binding the member pointer directly would leave the loading of `self` to pybind11 and
// bypass that check. The remaining parameter types are kept, so pybind11 still converts an int
// argument.
template <typename R, typename... A>
auto Method(R (Shape::*method)(A...)) {
  return [method](py::handle self, A... args) -> R { return (Self(self).*method)(std::forward<A>(args)...); };
}

// The counterpart of Method for one-line reads. The lambdas passed in have deduced return types,
// which drop references, so a string or list read from the session is returned by value.
template <typename F>
auto Getter(F read) {
  return [read](py::handle self) { return read(Self(self).session()); };
}

// A copy of the same Python type (a subclass stays that subclass), with the
// instance's attributes; `deep` copies them deeply.
py::object CopyOf(py::object self, py::object memo, bool deep) {
  const Shape& from = Self(self);
  py::object cls = py::type::of(self);
  // __new__ is called without the subclass's own __init__, which may need other arguments or have
  // side effects.
  py::object copy = cls.attr("__new__")(cls);
  // Calls the base __init__ with the source Shape, which selects the copy constructor. The
  // reference policy avoids a second C++ copy on the way; `self` keeps the source alive
  // throughout.
  py::type::of<Shape>().attr("__init__")(copy, py::cast(from, py::return_value_policy::reference));
  // A plain Shape has no __dict__, since the class is bound without dynamic attributes; instances
  // of a Python subclass normally do.
  if (py::hasattr(self, "__dict__")) {
    py::object attrs = self.attr("__dict__");
    // Passing the memo on lets objects already copied in the same deepcopy call be reused, so
    // attributes shared with other copied objects stay shared among the copies. Without `deep`,
    // both instances refer to the same attribute values.
    if (deep) attrs = py::module_::import("copy").attr("deepcopy")(attrs, memo);
    copy.attr("__dict__").attr("update")(attrs);
  }
  return copy;
}

// These live at namespace scope because the translator is a lambda without captures and has no
// other way to reach them. As raw pointers they run no destructor at process exit, when the
// interpreter may already be gone.
PyObject* error_type = nullptr;
PyObject* unknown_shape_type = nullptr;

}  // namespace

PYBIND11_MODULE(_pavlshape, m) {
  m.doc() = "The pavlshape engine's shapes through its checked host session";
  m.attr("version") = PAVLSHAPE_VERSION_STRING;
  m.attr("version_info") = py::make_tuple(PAVLSHAPE_VERSION_MAJOR, PAVLSHAPE_VERSION_MINOR, PAVLSHAPE_VERSION_PATCH);

  // Every session error is an Error (a ValueError) whose `kind` names the
  // mistake; an unknown shape is also a KeyError. Kept for the module's life.
  error_type = PyErr_NewExceptionWithDoc("pavlshape.Error",
                                         "Bad input to a shape; `kind` names the mistake as every front end does",
                                         PyExc_ValueError, nullptr);
  // With both bases, `except pavlshape.Error`, `except ValueError` and `except KeyError` each
  // catch an unknown shape.
  py::tuple unknown_bases = py::make_tuple(py::handle(error_type), py::handle(PyExc_KeyError));
  unknown_shape_type = PyErr_NewExceptionWithDoc(
      "pavlshape.UnknownShapeError", "No catalogue shape of that name or type value", unknown_bases.ptr(), nullptr);
  if (error_type == nullptr || unknown_shape_type == nullptr) throw py::error_already_set();
  m.attr("Error") = py::handle(error_type);
  m.attr("UnknownShapeError") = py::handle(unknown_shape_type);
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      // Only catalog::Error is caught here. Anything else, such as py::type_error, escapes the
      // rethrow, and pybind11 offers it to the next translator.
      if (p) std::rethrow_exception(p);
    } catch (const catalog::Error& e) {
      PyObject* type = e.kind() == catalog::ErrorKind::kUnknownShape ? unknown_shape_type : error_type;
      // The instance is built by hand so that `kind` can be set on it before it is raised;
      // PyErr_SetObject takes its own reference, so `exc` may be released afterwards.
      py::object exc = py::reinterpret_borrow<py::object>(type)(e.what());
      exc.attr("kind") = catalog::KindName(e.kind());
      PyErr_SetObject(type, exc.ptr());
    }
  });

  RegisterDiagram(m);
  RegisterDiagramExport(m);
  m.def("catalog_json", &catalog::CatalogJson, "The catalogue as `pavlshape list --json` prints it");

  // The order of the two constructors matters. pybind11 tries overloads in order of registration,
  // and the second takes any object as `shape`; registered first, it would receive the Shape that
  // CopyOf passes, and EntryFor would refuse it with a TypeError. The reads bound below go through
  // Method or Getter, so they share the check in Self, and the call_limit setter calls Self
  // directly for the same reason.
  py::class_<Shape>(m, "Shape",
                    "One catalogue shape and the host calls made on it.\n\n"
                    "Every read (arrays, JSON, geometry, hit_glyph) first finishes pending setters as the tool "
                    "does, and reads are captured once per change.")
      .def(py::init<const Shape&>(), py::arg("other"), "A copy of another shape (as copy.copy makes)")
      .def(py::init<py::handle, py::handle, py::handle, py::handle>(), py::arg("shape"),
           py::arg("rect") = py::make_tuple(0, 0, 240, 160), py::arg("straight") = false,
           py::arg("flip_honour") = false,
           "Constructs a catalogue shape by name or type value and initializes it on `rect`; `straight` "
           "clears the curve-mode bit, `flip_honour` sets the flip-honour bit (both bool)")
      .def("drag", Method(&Shape::Drag), py::arg("glyph"), py::arg("point"),
           "DragGlyph: moves handle `glyph` to `point` (x, y) and renders")
      .def("end_drag", Method(&Shape::EndDrag),
           "Ends a drag gesture: the engine's own hit squares follow the handles; changes no output")
      .def("resize", Method(&Shape::Resize), py::arg("rect"), "AdjustShape to a new rectangle and renders")
      .def("render", Method(&Shape::Render), "AdjustShape(null): renders at the current rectangle")
      .def("set", Method(&Shape::Set), py::arg("letter"), py::arg("value"),
           "Sets the W, X, Y or Z percent; does not render (the next read does)")
      .def("set_glyph_percent", Method(&Shape::SetGlyphPercent), py::arg("glyph"), py::arg("axis"), py::arg("value"),
           "Sets one axis of a glyph percent; does not render (the next read does)")
      .def("hit_glyph", Method(&Shape::HitGlyph), py::arg("point"),
           "The handle drawn at `point` (square +-5 around each glyph), or None")
      .def_property_readonly("nodes", Method(&Shape::Nodes), "The node list: NumPy int32 (N, 2), a fresh copy")
      .def_property_readonly("flags", Method(&Shape::Flags), "One NODETYPE byte per node: NumPy uint8 (N,)")
      .def_property_readonly("raw_points", Method(&Shape::RawPoints), "The converter's own points: NumPy int32 (N, 2)")
      .def_property_readonly("glyph_points", Method(&Shape::GlyphPoints), "Handle positions: NumPy int32 (N, 2)")
      .def_property_readonly("midpoints_start", Method(&Shape::MidpointsStart),
                             "Index of the first segment midpoint in `nodes`")
      .def_property_readonly("subpaths", Method(&Shape::Subpaths), "One dict per subpath (size, first_node, ...)")
      .def_property_readonly("glyphs", Method(&Shape::Glyphs), "One dict per handle: x, y, dof, axes")
      .def_property_readonly("container", Method(&Shape::Container), "GetContainerRect as (left, top, right, bottom)")
      .def_property_readonly("adjustments", Method(&Shape::Adjustments),
                             "The W, X, Y, Z percents the shape has: value, min, max")
      .def_property_readonly("curve", Method(&Shape::Curve), "Whether the node list is in curve layout")
      .def_property_readonly("name", Getter([](Session& s) { return s.entry().name; }), "The catalogue name")
      .def_property_readonly("class_name", Getter([](Session& s) { return s.entry().class_name; }), "The engine class")
      .def_property_readonly("family", Getter([](Session& s) { return s.entry().family; }), "The family header")
      .def_property_readonly("type", Getter([](Session& s) { return s.entry().type; }), "The type value")
      .def_property_readonly("glyph_count", Getter([](Session& s) { return s.description().glyphs; }),
                             "Number of handles")
      .def_property_readonly("straight", Getter([](Session& s) { return s.context().straight; }),
                             "Whether curve mode was cleared")
      .def_property_readonly("flip_honour", Getter([](Session& s) { return s.context().flip_honour; }),
                             "The flip-honour bit")
      .def_property_readonly("rect", Getter([](Session& s) { return RectTuple(s.context().rect); }),
                             "The host's last rectangle")
      .def_property_readonly("calls", Getter([](Session& s) { return s.context().calls; }),
                             "The host calls made, at most `call_limit` of them (see `calls_omitted`)")
      .def_property_readonly("calls_omitted", Getter([](Session& s) { return s.context().calls_omitted; }),
                             "Calls made past `call_limit`, not listed in `calls`")
      .def_property(
          "call_limit", Getter([](Session& s) { return s.call_limit(); }),
          [](py::handle self, std::size_t limit) { Self(self).session().set_call_limit(limit); },
          "The most calls `calls` keeps (default 1000; 0 keeps none)")
      .def_property_readonly("bounds", Method(&Shape::Bounds), "Tight bounds of the outline, rounded outward")
      .def_property_readonly("repaint_bounds", Method(&Shape::RepaintBounds),
                             "Bounds united with every handle's hit square")
      .def("contains", Method(&Shape::Contains), py::arg("point"), "Whether `point` is in the filled area")
      .def("distance", Method(&Shape::Distance), py::arg("point"), "Distance from `point` to the outline")
      .def_property_readonly("sites", Method(&Shape::Sites), "Connection sites: top, right, bottom, left, tip")
      .def("perimeter_point", Method(&Shape::PerimeterPoint), py::arg("toward"),
           "Outermost point of the outline on the ray from the centre through `toward`, or None")
      .def("to_json", Method(&Shape::Json), "What `pavlshape render --format json` prints")
      .def("svg_path", Method(&Shape::SvgPath), py::arg("which") = -1,
           "SVG path data; `which` selects subpaths by attribute bit: -1 all, 0 or 1")
      .def("__repr__", Method(&Shape::Repr))
      .def(
          "__copy__", [](py::object self) { return CopyOf(self, py::none(), false); }, "An independent copy")
      .def(
          "__deepcopy__", [](py::object self, py::object memo) { return CopyOf(self, memo, true); }, py::arg("memo"),
          "An independent copy");
}
