// The Python module _pavlshape: a Shape is a checked host session; arrays
// leave as NumPy copies. The package's __init__.py adds the parts that are
// plain Python (the catalogue as dicts, the matplotlib path).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"
#include "pavlshape/catalog/session.h"
#include "pavlshape/version.h"

namespace py = pybind11;
namespace catalog = pavlshape::catalog;

void RegisterDiagram(py::module_& m);        // diagram.cpp
void RegisterDiagramExport(py::module_& m);  // diagram_export.cpp

namespace {

using catalog::Session;

double Number(py::handle value, const std::string& what) {
  if (!PyNumber_Check(value.ptr()) || PyUnicode_Check(value.ptr())) {
    throw py::type_error(what + " must be a number, not " +
                         std::string(py::str(py::type::handle_of(value).attr("__name__"))));
  }
  const double d = PyFloat_AsDouble(value.ptr());
  if (d == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
    // An int too large for a double is out of range, not infinite: the
    // largest double gets the range message.
    PyErr_Clear();
    return PyObject_RichCompareBool(value.ptr(), py::int_(0).ptr(), Py_LT) == 1 ? -DBL_MAX : DBL_MAX;
  }
  return d;
}

// An index as the session takes it; ints beyond 64 bits are clamped, so
// they are refused as "no such glyph" like any other index past the end.
long long Index(py::handle value, const char* what) {
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) {
    throw py::type_error(std::string(what) + " must be an integer");
  }
  py::object i = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!i) throw py::error_already_set();
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
  if (overflow != 0) return overflow > 0 ? LLONG_MAX : LLONG_MIN;
  return v;
}

py::sequence Sequence(py::handle value, std::size_t size, const char* what, const char* expected) {
  if (!PySequence_Check(value.ptr()) || PyUnicode_Check(value.ptr()) ||
      static_cast<std::size_t>(PySequence_Size(value.ptr())) != size) {
    throw catalog::Error(std::string(what) + " must be " + expected);
  }
  return py::reinterpret_borrow<py::sequence>(value);
}

CRect Rect(py::handle value, const char* what) {
  const py::sequence s = Sequence(value, 4, what, "four integers (left, top, right, bottom)");
  const double ltrb[4] = {Number(s[0], what), Number(s[1], what), Number(s[2], what), Number(s[3], what)};
  return catalog::CheckRect(ltrb, what);
}

CPoint Point(py::handle value) {
  const py::sequence s = Sequence(value, 2, "point", "two integers (x, y)");
  return CPoint(catalog::CheckCoordinate(Number(s[0], "x"), "x"), catalog::CheckCoordinate(Number(s[1], "y"), "y"));
}

// A single-precision percent as the shortest decimal that reads back as the
// same float, as the JSON writes it: 0.95, not 0.949999988079071.
double PercentValue(float v) { return std::strtod(catalog::FloatText(v).c_str(), nullptr); }

py::tuple RectTuple(const CRect& r) { return py::make_tuple(r.left, r.top, r.right, r.bottom); }

// (N, 2) int32 array of fresh memory: the engine's arrays move at the next render.
template <typename Pt>
py::array_t<std::int32_t> PointArray(const std::vector<Pt>& points) {
  py::array_t<std::int32_t> a({static_cast<py::ssize_t>(points.size()), py::ssize_t{2}});
  auto m = a.mutable_unchecked<2>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    m(static_cast<py::ssize_t>(i), 0) = points[i].x;
    m(static_cast<py::ssize_t>(i), 1) = points[i].y;
  }
  return a;
}

const catalog::Entry& EntryFor(py::handle shape) {
  if (PyUnicode_Check(shape.ptr())) return catalog::FindShape(shape.cast<std::string>());
  if (PyBool_Check(shape.ptr()) || !PyIndex_Check(shape.ptr())) {
    throw py::type_error("shape must be a catalogue name or a type value");
  }
  const long long type = Index(shape, "type value");
  if (type < INT32_MIN || type > INT32_MAX) return catalog::FindShape(std::to_string(type));
  return catalog::FindShape(static_cast<std::int32_t>(type));
}

class Shape {
 public:
  Shape(py::handle shape, py::handle rect, bool straight, bool flip_honour)
      : session_(EntryFor(shape), straight, flip_honour) {
    const CRect r = Rect(rect, "rect");
    if (!session_.Initialize(r)) {
      throw catalog::Error("rect " + catalog::RefusedRectMessage(r), catalog::ErrorKind::kRefusedRect);
    }
  }
  Shape(const Shape& other) = default;

  void Drag(py::handle glyph, py::handle point) { session_.Drag(Index(glyph, "glyph"), Point(point)); }
  void Resize(py::handle rect) { session_.Resize(Rect(rect, "rect")); }
  void Render() { session_.Render(); }

  void Set(const std::string& letter, py::handle value) {
    if (letter.size() != 1)
      throw catalog::Error("'" + letter + "' is not an adjustment letter (W, X, Y or Z)",
                           catalog::ErrorKind::kNoSuchAdjustment);
    session_.SetPercent(letter[0], catalog::CheckPercent(Number(value, letter), letter));
  }
  void SetGlyphPercent(py::handle glyph, py::handle axis, py::handle value) {
    const long long g = Index(glyph, "glyph");
    const long long a = Index(axis, "axis");
    const std::string what = "glyph " + std::to_string(g) + " axis " + std::to_string(a);
    session_.SetGlyphPercent(g, a, catalog::CheckPercent(Number(value, what), what));
  }
  py::object HitGlyph(py::handle point) {
    const int g = session_.HitGlyph(Point(point));
    return g < 0 ? py::none() : py::object(py::int_(g));
  }

  // Reads render first when a setter is pending, as the tool does.
  catalog::Snapshot Snap() {
    session_.FinishSetters();
    return session_.Capture();
  }

  py::array_t<std::int32_t> Nodes() { return PointArray(Snap().nodes); }
  py::array_t<std::uint8_t> Flags() {
    const catalog::Snapshot s = Snap();
    py::array_t<std::uint8_t> a(static_cast<py::ssize_t>(s.nodes.size()));
    auto m = a.mutable_unchecked<1>();
    for (std::size_t i = 0; i < s.nodes.size(); ++i) m(static_cast<py::ssize_t>(i)) = s.nodes[i].flags;
    return a;
  }
  py::array_t<std::int32_t> RawPoints() { return PointArray(Snap().raw); }
  py::array_t<std::int32_t> GlyphPoints() { return PointArray(Snap().glyphs); }
  unsigned int MidpointsStart() { return Snap().midpoints_start; }

  py::list Subpaths() {
    py::list out;
    for (const catalog::SubpathRecord& sp : Snap().subpaths) {
      py::dict d;
      d["size"] = sp.size;
      d["first_node"] = sp.first_node;
      d["node_count"] = sp.node_count;
      d["closed"] = sp.closed;
      d["attribute"] = sp.attribute ? 1 : 0;
      out.append(d);
    }
    return out;
  }
  py::list Glyphs() {
    py::list out;
    for (const catalog::GlyphRecord& g : Snap().glyphs) {
      py::list axes;
      for (const catalog::GlyphAxis& a : g.axes) {
        py::dict ad;
        ad["percent"] = PercentValue(a.percent);
        ad["min"] = PercentValue(a.min);
        ad["max"] = PercentValue(a.max);
        axes.append(ad);
      }
      py::dict d;
      d["x"] = g.x;
      d["y"] = g.y;
      d["dof"] = g.dof;
      d["axes"] = axes;
      out.append(d);
    }
    return out;
  }
  py::tuple Container() { return RectTuple(Snap().container); }
  py::dict Adjustments() {
    py::dict out;
    for (const catalog::Adjustment& a : session_.description().adjustments) {
      if (!a.present) continue;
      const catalog::Adjustment now = session_.Percent(a.letter);
      py::dict d;
      d["value"] = PercentValue(now.value);
      d["min"] = PercentValue(now.min);
      d["max"] = PercentValue(now.max);
      out[py::str(std::string(1, a.letter))] = d;
    }
    return out;
  }
  bool Curve() { return Snap().curve; }

  // Host geometry of the shape as it stands (after any pending setter).
  catalog::Outline Geometry() {
    session_.FinishSetters();
    return catalog::Outline::Of(session_);
  }
  py::tuple Bounds() { return RectTuple(Geometry().Bounds()); }
  py::tuple RepaintBounds() { return RectTuple(Geometry().RepaintBounds()); }
  bool Contains(py::handle point) { return Geometry().Contains(Point(point)); }
  double Distance(py::handle point) { return Geometry().DistanceTo(Point(point)); }
  py::list Sites() {
    py::list out;
    for (const catalog::Site& site : Geometry().Sites()) {
      py::dict d;
      d["name"] = site.name;
      d["x"] = site.point.x;
      d["y"] = site.point.y;
      out.append(d);
    }
    return out;
  }
  py::object PerimeterPoint(py::handle toward) {
    const std::optional<CPoint> p = Geometry().PerimeterPoint(Point(toward));
    return p ? py::object(py::make_tuple(p->x, p->y)) : py::none();
  }

  std::string Json() {
    session_.FinishSetters();
    return session_.Json();
  }
  std::string SvgPath(int which) {
    if (which < -1 || which > 1) throw catalog::Error("which must be -1 (all subpaths), 0 or 1 (by attribute bit)");
    return catalog::SvgPathData(Snap(), which);
  }

  std::string Repr() {
    const catalog::RenderContext& c = session_.context();
    const CRect& r = c.rect;
    std::string out = std::string("<Shape ") + c.entry->name + " rect=(" + std::to_string(r.left) + ", " +
                      std::to_string(r.top) + ", " + std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
    bool lettered = false;
    for (const catalog::Adjustment& a : session_.description().adjustments) {
      if (!a.present) continue;
      lettered = true;
      out += std::string(" ") + a.letter + "=" + catalog::FloatText(session_.Percent(a.letter).value);
    }
    if (!lettered) {
      for (const catalog::GlyphAdjustment& g : session_.description().glyph_axes) {
        out += " G" + std::to_string(g.glyph) + "." + std::to_string(g.axis) + "=" +
               catalog::FloatText(session_.GlyphPercent(g.glyph, g.axis).percent);
      }
    }
    if (c.straight) out += " straight";
    if (c.flip_honour) out += " flip-honour";
    return out + ">";
  }

  const Session& session() const { return session_; }
  Session& session() { return session_; }

 private:
  Session session_;
};

}  // namespace

PYBIND11_MODULE(_pavlshape, m) {
  m.doc() = "The pavlshape engine's shapes through its checked host session";
  m.attr("version") = PAVLSHAPE_VERSION_STRING;
  m.attr("version_info") = py::make_tuple(PAVLSHAPE_VERSION_MAJOR, PAVLSHAPE_VERSION_MINOR, PAVLSHAPE_VERSION_PATCH);

  // An unknown name is a missing key; any other bad input a bad value.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const catalog::UnknownShape& e) {
      PyErr_SetString(PyExc_KeyError, e.what());
    } catch (const catalog::Error& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });

  RegisterDiagram(m);
  RegisterDiagramExport(m);
  m.def("catalog_json", &catalog::CatalogJson, "The catalogue as `pavlshape list --json` prints it");

  py::class_<Shape>(m, "Shape")
      .def(py::init<py::handle, py::handle, bool, bool>(), py::arg("shape"),
           py::arg("rect") = py::make_tuple(0, 0, 240, 160), py::arg("straight") = false,
           py::arg("flip_honour") = false)
      .def("drag", &Shape::Drag, py::arg("glyph"), py::arg("point"))
      .def("resize", &Shape::Resize, py::arg("rect"))
      .def("render", &Shape::Render)
      .def("set", &Shape::Set, py::arg("letter"), py::arg("value"))
      .def("set_glyph_percent", &Shape::SetGlyphPercent, py::arg("glyph"), py::arg("axis"), py::arg("value"))
      .def("hit_glyph", &Shape::HitGlyph, py::arg("point"))
      .def_property_readonly("nodes", &Shape::Nodes)
      .def_property_readonly("flags", &Shape::Flags)
      .def_property_readonly("raw_points", &Shape::RawPoints)
      .def_property_readonly("glyph_points", &Shape::GlyphPoints)
      .def_property_readonly("midpoints_start", &Shape::MidpointsStart)
      .def_property_readonly("subpaths", &Shape::Subpaths)
      .def_property_readonly("glyphs", &Shape::Glyphs)
      .def_property_readonly("container", &Shape::Container)
      .def_property_readonly("adjustments", &Shape::Adjustments)
      .def_property_readonly("curve", &Shape::Curve)
      .def_property_readonly("name", [](const Shape& s) { return s.session().entry().name; })
      .def_property_readonly("class_name", [](const Shape& s) { return s.session().entry().class_name; })
      .def_property_readonly("family", [](const Shape& s) { return s.session().entry().family; })
      .def_property_readonly("type", [](const Shape& s) { return s.session().entry().type; })
      .def_property_readonly("glyph_count", [](const Shape& s) { return s.session().description().glyphs; })
      .def_property_readonly("straight", [](const Shape& s) { return s.session().context().straight; })
      .def_property_readonly("flip_honour", [](const Shape& s) { return s.session().context().flip_honour; })
      .def_property_readonly("rect", [](const Shape& s) { return RectTuple(s.session().context().rect); })
      .def_property_readonly("calls", [](const Shape& s) { return s.session().context().calls; })
      .def_property_readonly("bounds", &Shape::Bounds)
      .def_property_readonly("repaint_bounds", &Shape::RepaintBounds)
      .def("contains", &Shape::Contains, py::arg("point"))
      .def("distance", &Shape::Distance, py::arg("point"))
      .def_property_readonly("sites", &Shape::Sites)
      .def("perimeter_point", &Shape::PerimeterPoint, py::arg("toward"))
      .def("to_json", &Shape::Json)
      .def("svg_path", &Shape::SvgPath, py::arg("which") = -1)
      .def("__repr__", &Shape::Repr)
      .def("__copy__", [](const Shape& s) { return Shape(s); })
      .def(
          "__deepcopy__", [](const Shape& s, py::handle) { return Shape(s); }, py::arg("memo"));
}
