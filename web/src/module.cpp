// The WebAssembly module: the companion library's checked host session and
// its conversions, bound with embind. JavaScript numbers and strings go to
// the session's host entry points as they are; the session checks them and
// words every error. No exception crosses into JavaScript: every call
// catches at the boundary, keeps the message and the error's kind and
// returns a failure value, which the package's wrapper (web/pavlshape.js)
// turns into an Error. Reads come from the session's kept captures.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"
#include "pavlshape/catalog/session.h"

namespace {

using emscripten::val;
using namespace pavlshape::catalog;

// Returned by calls whose normal results are all >= -1.
constexpr int kFailed = -2;

// The message and kind of the last failed call; JavaScript is
// single-threaded here.
struct LastFailure {
  std::string message;
  std::string kind;
};
LastFailure& Last() {
  static LastFailure failure;
  return failure;
}

template <class Result, class Body>
Result Guard(Result failed, Body&& body) {
  try {
    return body();
  } catch (const Error& e) {
    Last() = LastFailure{e.what(), KindName(e.kind())};
  } catch (const std::bad_alloc&) {
    Last() = LastFailure{"out of memory", "no-memory"};
  } catch (const std::exception& e) {
    Last() = LastFailure{e.what(), "internal"};
  } catch (...) {
    Last() = LastFailure{"unexpected failure inside the module", "internal"};
  }
  return failed;
}

// Copies the fields into a plain JavaScript object, which does not follow later changes of the
// shape.
val RectObject(const RECT& r) {
  val o = val::object();
  o.set("left", r.left);
  o.set("top", r.top);
  o.set("right", r.right);
  o.set("bottom", r.bottom);
  return o;
}

val Limits(float value, float min, float max, const char* value_key) {
  val o = val::object();
  o.set(value_key, PercentNumber(value));
  o.set("min", PercentNumber(min));
  o.set("max", PercentNumber(max));
  return o;
}

class WebShape {
 public:
  // Only constructs the session; the rectangle is given later through Initialize().
  WebShape(const Entry& entry, bool straight, bool flip_honour) : session_(entry, straight, flip_honour) {}

  // 1, or 0 when the engine refuses the rectangle (the message is kept).
  int Initialize(double l, double t, double r, double b) {
    return Guard(kFailed, [&] {
      try {
        session_.HostInitialize(l, t, r, b);
        return 1;
      } catch (const Error& e) {
        if (e.kind() != ErrorKind::kRefusedRect) throw;
        Last() = LastFailure{e.what(), KindName(e.kind())};
        return 0;
      }
    });
  }
  int Resize(double l, double t, double r, double b) {
    return Guard(kFailed, [&] { return session_.HostResize(l, t, r, b), 0; });
  }
  int Render() {
    return Guard(kFailed, [&] { return session_.Render(), 0; });
  }
  int FinishSetters() {
    return Guard(kFailed, [&] { return session_.FinishSetters(), 0; });
  }
  int Drag(double glyph, double x, double y) {
    return Guard(kFailed, [&] { return session_.HostDrag(glyph, x, y), 0; });
  }
  int EndDrag() {
    return Guard(kFailed, [&] { return session_.EndDrag(), 0; });
  }
  int Set(const std::string& letter, double value) {
    return Guard(kFailed, [&] { return session_.HostSetPercent(letter, value), 0; });
  }
  int SetGlyphPercent(double glyph, double axis, double value) {
    return Guard(kFailed, [&] { return session_.HostSetGlyphPercent(glyph, axis, value), 0; });
  }
  int HitGlyph(double x, double y) {
    return Guard(kFailed, [&] { return session_.HostHitGlyph(x, y); });
  }
  double CallLimit() const { return static_cast<double>(session_.call_limit()); }
  void SetCallLimit(double limit) {
    session_.set_call_limit(limit > 0 ? static_cast<std::size_t>(std::min(limit, 1e15)) : 0);
  }
  double CallsOmitted() const { return static_cast<double>(session_.context().calls_omitted); }
  std::string Name() const { return session_.entry().name; }
  int PendingSetter() const { return session_.PendingSetter(); }
  bool Initialized() const { return session_.initialized(); }

  // Reads. Strings and values come back empty or undefined on failure.
  // The outline's path data, kept here for the JavaScript side to decode
  // from the heap (returning a std::string costs a second copy and a malloc).
  std::uintptr_t SvgPathAddress() {
    return Guard<std::uintptr_t>(0, [&] {
      path_ = SvgPathData(Snap());
      return reinterpret_cast<std::uintptr_t>(path_.data());
    });
  }
  int SvgPathSize() const { return static_cast<int>(path_.size()); }
  // Path data of `count` subpaths from `first`: the playground fills runs of
  // subpaths alike, as the gallery does.
  std::string SvgPathRange(int first, int count) {
    return Guard(std::string(), [&] {
      const Snapshot& s = Snap();
      const auto size = static_cast<int>(s.subpaths.size());
      if (first < 0 || count < 0 || first > size || count > size - first) {
        throw Error("subpaths " + std::to_string(first) + " to " + std::to_string(first + count) + ": the shape has " +
                    std::to_string(size));
      }
      Snapshot run = s;
      run.subpaths.assign(s.subpaths.begin() + first, s.subpaths.begin() + first + count);
      return SvgPathData(run);
    });
  }
  std::string StraightPath() {
    return Guard(std::string(), [&] {
      session_.FinishSetters();
      return SvgPolylineData(StraightForm(session_.shape()));
    });
  }
  std::string Json() {
    return Guard(std::string(), [&] { return session_.Json(); });
  }
  // The node points (x, y pairs of 32-bit integers) and flags of the
  // session's kept capture, which the JavaScript side copies from the heap:
  // much cheaper than building the typed arrays through embind values.
  int NodeCount() {
    return Guard(kFailed, [&] { return static_cast<int>(session_.Flat().node_points.size()); });
  }
  std::uintptr_t NodesAddress() {
    return Guard<std::uintptr_t>(0,
                                 [&] { return reinterpret_cast<std::uintptr_t>(session_.Flat().node_points.data()); });
  }
  std::uintptr_t FlagsAddress() {
    return Guard<std::uintptr_t>(0,
                                 [&] { return reinterpret_cast<std::uintptr_t>(session_.Flat().node_flags.data()); });
  }
  int MidpointsStart() {
    return Guard(kFailed, [&] { return static_cast<int>(Snap().midpoints_start); });
  }
  bool Curve() {
    return Guard(false, [&] { return Snap().curve; });
  }
  val Subpaths() {
    return Guard(val::undefined(), [&] {
      val out = val::array();
      for (const SubpathRecord& sp : Snap().subpaths) {
        val o = val::object();
        o.set("size", sp.size);
        o.set("firstNode", sp.first_node);
        o.set("nodeCount", sp.node_count);
        o.set("closed", sp.closed);
        o.set("attribute", sp.attribute ? 1 : 0);
        out.call<void>("push", o);
      }
      return out;
    });
  }
  val Glyphs() {
    return Guard(val::undefined(), [&] {
      val out = val::array();
      for (const GlyphRecord& g : Snap().glyphs) {
        val o = val::object();
        o.set("x", g.x);
        o.set("y", g.y);
        o.set("dof", g.dof);
        val axes = val::array();
        for (const GlyphAxis& a : g.axes) axes.call<void>("push", Limits(a.percent, a.min, a.max, "percent"));
        o.set("axes", axes);
        out.call<void>("push", o);
      }
      return out;
    });
  }
  val Container() {
    return Guard(val::undefined(), [&] { return RectObject(Snap().container); });
  }
  // Host geometry of the shape as it stands, from the session's kept outline.
  val Bounds() {
    return Guard(val::undefined(), [&] { return RectObject(Geometry().Bounds()); });
  }
  val RepaintBounds() {
    return Guard(val::undefined(), [&] { return RectObject(Geometry().RepaintBounds()); });
  }
  int Contains(double x, double y) {
    return Guard(kFailed, [&] { return Geometry().Contains(Session::HostQueryPoint(x, y)) ? 1 : 0; });
  }
  double DistanceTo(double x, double y) {
    return Guard(-1.0, [&] { return Geometry().DistanceTo(Session::HostQueryPoint(x, y)); });
  }
  val Sites() {
    return Guard(val::undefined(), [&] {
      val out = val::array();
      for (const Site& site : Geometry().Sites()) {
        val o = val::object();
        o.set("name", site.name);
        o.set("x", site.point.x);
        o.set("y", site.point.y);
        out.call<void>("push", o);
      }
      return out;
    });
  }
  // {x, y}, or null when the ray meets no segment.
  val PerimeterPoint(double x, double y) {
    return Guard(val::undefined(), [&] {
      const std::optional<CPoint> p = Geometry().PerimeterPoint(Session::HostQueryPoint(x, y));
      if (!p) return val::null();
      val o = val::object();
      o.set("x", p->x);
      o.set("y", p->y);
      return o;
    });
  }

  val Rect() const { return RectObject(session_.context().rect); }
  val Adjustments() {
    return Guard(val::undefined(), [&] {
      val out = val::object();
      for (const Adjustment& a : session_.Adjustments()) {
        out.set(std::string(1, a.letter), Limits(a.value, a.min, a.max, "value"));
      }
      return out;
    });
  }

 private:
  const Snapshot& Snap() { return session_.Snap(); }
  const Outline& Geometry() { return session_.Geometry(); }

  Session session_;
  std::string path_;
};

// Construction by catalogue name or type value text; nullptr on failure.
WebShape* Create(const std::string& name_or_type, bool straight, bool flip_honour) {
  // The raw pointer passes to JavaScript, which owns the object and has to call delete() on it,
  // since embind does not free it by itself.
  return Guard<WebShape*>(nullptr, [&] { return new WebShape(FindShape(name_or_type), straight, flip_honour); });
}

WebShape* CreateByType(double type, bool straight, bool flip_honour) {
  return Guard<WebShape*>(nullptr, [&] { return new WebShape(FindShapeByNumber(type), straight, flip_honour); });
}

// An empty string means failure, with the reason in the stored message.
std::string Catalogue() {
  return Guard(std::string(), [] { return CatalogJson(); });
}

std::string TakeError() { return std::exchange(Last().message, std::string()); }
std::string TakeErrorKind() { return std::exchange(Last().kind, std::string()); }

}  // namespace

EMSCRIPTEN_BINDINGS(pavlshape) {
  using emscripten::allow_raw_pointers;
  emscripten::class_<WebShape>("Shape")
      .function("initialize", &WebShape::Initialize)
      .function("resize", &WebShape::Resize)
      .function("render", &WebShape::Render)
      .function("finishSetters", &WebShape::FinishSetters)
      .function("drag", &WebShape::Drag)
      .function("endDrag", &WebShape::EndDrag)
      .function("callLimit", &WebShape::CallLimit)
      .function("setCallLimit", &WebShape::SetCallLimit)
      .function("callsOmitted", &WebShape::CallsOmitted)
      .function("set", &WebShape::Set)
      .function("setGlyphPercent", &WebShape::SetGlyphPercent)
      .function("hitGlyph", &WebShape::HitGlyph)
      .function("name", &WebShape::Name)
      .function("pendingSetter", &WebShape::PendingSetter)
      .function("initialized", &WebShape::Initialized)
      .function("svgPathAddress", &WebShape::SvgPathAddress)
      .function("svgPathSize", &WebShape::SvgPathSize)
      .function("svgPathRange", &WebShape::SvgPathRange)
      .function("straightPath", &WebShape::StraightPath)
      .function("json", &WebShape::Json)
      .function("nodeCount", &WebShape::NodeCount)
      .function("nodesAddress", &WebShape::NodesAddress)
      .function("flagsAddress", &WebShape::FlagsAddress)
      .function("midpointsStart", &WebShape::MidpointsStart)
      .function("curve", &WebShape::Curve)
      .function("subpaths", &WebShape::Subpaths)
      .function("glyphs", &WebShape::Glyphs)
      .function("container", &WebShape::Container)
      .function("rect", &WebShape::Rect)
      .function("adjustments", &WebShape::Adjustments)
      .function("bounds", &WebShape::Bounds)
      .function("repaintBounds", &WebShape::RepaintBounds)
      .function("contains", &WebShape::Contains)
      .function("distanceTo", &WebShape::DistanceTo)
      .function("sites", &WebShape::Sites)
      .function("perimeterPoint", &WebShape::PerimeterPoint);
  emscripten::function("create", &Create, allow_raw_pointers());
  emscripten::function("createByType", &CreateByType, allow_raw_pointers());
  emscripten::function("catalogJson", &Catalogue);
  emscripten::function("takeError", &TakeError);
  emscripten::function("takeErrorKind", &TakeErrorKind);
  emscripten::constant("FAILED", kFailed);
}
