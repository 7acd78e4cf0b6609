// The WebAssembly module: the companion library's checked host session and
// its conversions, bound with embind. No exception crosses into JavaScript:
// every call catches at the boundary, keeps the message and returns a
// failure value, which the package's wrapper (web/pavlshape.js) turns into an
// Error. Reads share one capture of the shape per render.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// The message of the last failed call; JavaScript is single-threaded here.
std::string& LastError() {
  // Holds one message: a later failure overwrites it, and a successful call leaves it alone. It
  // therefore has meaning only after a call has returned its failure value.
  static std::string message;
  return message;
}

// Runs body and returns its result, or failed after storing the message. Callers name Result
// explicitly where the failure value alone would deduce the wrong type, as with 0 for an address
// or nullptr for a shape.
template <class Result, class Body>
Result Guard(Result failed, Body&& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    LastError() = e.what();
  } catch (...) {
    LastError() = "unexpected failure inside the module";
  }
  return failed;
}

// Glyph and axis indices: a non-integer gets the coordinate message; any
// integer goes to the session, which names the valid range.
long long CheckIndex(double value, const char* what) {
  // CheckCoordinate is called for the exception it raises on a non-integer; its result is not
  // used.
  if (!std::isfinite(value) || value != std::floor(value)) CheckCoordinate(value, what);
  constexpr double kLimit = 1e18;
  // Converting a double outside the range of long long is undefined, so the value is clamped to
  // 1e18 on either side first. An index of 1e300 becomes 1e18, still far beyond any glyph count.
  return static_cast<long long>(std::fmax(-kLimit, std::fmin(kLimit, value)));
}

CRect RectOf(double l, double t, double r, double b, const char* what) {
  const double ltrb[4] = {l, t, r, b};
  return CheckRect(ltrb, what);
}

CPoint PointOf(double x, double y) { return CPoint(CheckCoordinate(x, "x"), CheckCoordinate(y, "y")); }

// Percents as the tool's JSON writes them: the shortest text of the float.
double JsonNumber(float value) { return std::strtod(FloatText(value).c_str(), nullptr); }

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

// Wraps one session for JavaScript. Calls that may change the shape go through Mutate(), which
// drops the cached snapshot and outline; reads go through Snap() or Geometry(), which rebuild them
// on first use. Several reads after one render thus share one capture. Path text, node points and
// flags are also kept in members, because JavaScript reads them by address after the call has
// returned.
class WebShape {
 public:
  // Only constructs the session; the rectangle is given later through Initialize().
  WebShape(const Entry& entry, bool straight, bool flip_honour) : session_(entry, straight, flip_honour) {}

  // Returns 1 on success, 0 when the session refuses the rectangle and kFailed when an exception
  // was caught, so the caller has to tell three results apart.
  int Initialize(double l, double t, double r, double b) {
    return Guard(kFailed,
                 [&] { return Mutate([&] { return session_.Initialize(RectOf(l, t, r, b, "rect")) ? 1 : 0; }); });
  }
  // The comma expression makes the lambda return 0 as its success value; the other changing calls
  // below use the same form.
  int Resize(double l, double t, double r, double b) {
    return Guard(kFailed, [&] { return Mutate([&] { return session_.Resize(RectOf(l, t, r, b, "rect")), 0; }); });
  }
  int Render() {
    return Guard(kFailed, [&] { return Mutate([&] { return session_.Render(), 0; }); });
  }
  int FinishSetters() {
    return Guard(kFailed, [&] { return Mutate([&] { return session_.FinishSetters(), 0; }); });
  }
  // The arguments are checked before Mutate(), so a bad index or coordinate leaves the cached
  // capture in place.
  int Drag(double glyph, double x, double y) {
    return Guard(kFailed, [&] {
      const long long g = CheckIndex(glyph, "glyph");
      const CPoint p = PointOf(x, y);
      return Mutate([&] { return session_.Drag(g, p), 0; });
    });
  }
  int Set(const std::string& letter, double value) {
    return Guard(kFailed, [&] {
      // The length test also makes letter[0] valid below. The length counts UTF-8 bytes, so a
      // single non-ASCII character is refused as well. Case is passed on as given.
      if (letter.size() != 1) throw Error("'" + letter + "' is not an adjustment letter (W, X, Y or Z)");
      const float v = CheckPercent(value, letter);
      return Mutate([&] { return session_.SetPercent(letter[0], v), 0; });
    });
  }
  int SetGlyphPercent(double glyph, double axis, double value) {
    return Guard(kFailed, [&] {
      const long long g = CheckIndex(glyph, "glyph");
      const long long a = CheckIndex(axis, "axis");
      const float v = CheckPercent(value, "glyph percent");
      return Mutate([&] { return session_.SetGlyphPercent(g, a, v), 0; });
    });
  }
  // Does not go through Mutate(), so the capture stays. A miss must remain distinct from kFailed,
  // which is why that constant lies below -1.
  int HitGlyph(double x, double y) {
    return Guard(kFailed, [&] { return session_.HitGlyph(PointOf(x, y)); });
  }
  std::string Name() const { return session_.entry().name; }
  int PendingSetter() const { return session_.PendingSetter(); }
  bool Initialized() const { return session_.initialized(); }

  // Reads. Strings and values come back empty or undefined on failure.
  // The outline's path data, kept here for the JavaScript side to decode
  // from the heap (returning a std::string costs a second copy and a malloc).
  std::uintptr_t SvgPathAddress() {
    // The address points into path_ and holds until the next call of this method or the deletion
    // of the object. Ask for SvgPathSize() afterwards, since the size belongs to the text stored
    // here. On failure the result is 0 and path_ keeps its earlier text, so test the address
    // before using the size.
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
      // Comparing count with size - first avoids the sum first + count, which could overflow;
      // first has been limited to size by then, so the difference is not negative. With 3
      // subpaths, first 2 and count 1 pass, while count 2 is refused. First 3 with count 0 is a
      // valid empty range.
      if (first < 0 || count < 0 || first > size || count > size - first) {
        throw Error("subpaths " + std::to_string(first) + " to " + std::to_string(first + count) + ": the shape has " +
                    std::to_string(size));
      }
      // Only the list of subpaths is cut down. The nodes are copied whole, so the records' node
      // indices remain right.
      Snapshot run = s;
      run.subpaths.assign(s.subpaths.begin() + first, s.subpaths.begin() + first + count);
      return SvgPathData(run);
    });
  }
  // Reads the live shape directly and neither needs nor creates a capture.
  std::string StraightPath() {
    return Guard(std::string(), [&] { return SvgPolylineData(StraightForm(session_.shape())); });
  }
  std::string Json() {
    return Guard(std::string(), [&] { return ShapeJson(session_.context(), Snap(), session_.shape()); });
  }
  // The node points (x, y pairs) and flags, copied out of the capture into
  // buffers the JavaScript side copies from the heap: much cheaper than
  // building the typed arrays through embind values.
  int NodeCount() {
    return Guard(kFailed, [&] { return static_cast<int>(Snap().nodes.size()); });
  }
  // Fills the buffer anew and returns its address; it holds 2 * NodeCount() 32-bit integers. A
  // later call may move the buffer, so JavaScript has to copy the values before calling again.
  std::uintptr_t NodesAddress() {
    return Guard<std::uintptr_t>(0, [&] {
      const Snapshot& s = Snap();
      xy_.clear();
      for (const NodeRecord& n : s.nodes) {
        xy_.push_back(n.x);
        xy_.push_back(n.y);
      }
      return reinterpret_cast<std::uintptr_t>(xy_.data());
    });
  }
  // One byte per node, in the same order as the points, with the same limit on how long the
  // address holds.
  std::uintptr_t FlagsAddress() {
    return Guard<std::uintptr_t>(0, [&] {
      const Snapshot& s = Snap();
      flags_.clear();
      for (const NodeRecord& n : s.nodes) flags_.push_back(n.flags);
      return reinterpret_cast<std::uintptr_t>(flags_.data());
    });
  }
  int MidpointsStart() {
    return Guard(kFailed, [&] { return static_cast<int>(Snap().midpoints_start); });
  }
  // False is both a valid answer and the failure value, so only the stored message tells them
  // apart.
  bool Curve() {
    return Guard(false, [&] { return Snap().curve; });
  }
  val Subpaths() {
    return Guard(val::undefined(), [&] {
      val out = val::array();
      // Snap() returns a reference to the cached snapshot, so the list stays alive for the whole
      // loop.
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
        for (const GlyphAxis& a : g.axes) {
          val ax = val::object();
          // Widening a float directly would show its rounding: 0.3f becomes 0.30000001192092896 as
          // a double. Going through the shortest text gives JavaScript 0.3.
          ax.set("percent", JsonNumber(a.percent));
          ax.set("min", JsonNumber(a.min));
          ax.set("max", JsonNumber(a.max));
          axes.call<void>("push", ax);
        }
        o.set("axes", axes);
        out.call<void>("push", o);
      }
      return out;
    });
  }
  val Container() {
    return Guard(val::undefined(), [&] { return RectObject(Snap().container); });
  }
  // Host geometry of the shape as last rendered, from one outline per render.
  val Bounds() {
    return Guard(val::undefined(), [&] { return RectObject(Geometry().Bounds()); });
  }
  val RepaintBounds() {
    return Guard(val::undefined(), [&] { return RectObject(Geometry().RepaintBounds()); });
  }
  // Returns an int and not a bool, so that kFailed can be told apart from 1 for inside and 0 for
  // outside.
  int Contains(double x, double y) {
    return Guard(kFailed, [&] { return Geometry().Contains(PointOf(x, y)) ? 1 : 0; });
  }
  double DistanceTo(double x, double y) {
    // Failure is -1.0 here, not kFailed.
    return Guard(-1.0, [&] { return Geometry().DistanceTo(PointOf(x, y)); });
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
      const std::optional<CPoint> p = Geometry().PerimeterPoint(PointOf(x, y));
      // Null is a valid answer, while undefined means that the call failed.
      if (!p) return val::null();
      val o = val::object();
      o.set("x", p->x);
      o.set("y", p->y);
      return o;
    });
  }

  // Taken from the session's context, so it works without a capture.
  val Rect() const { return RectObject(session_.context().rect); }
  val Adjustments() {
    return Guard(val::undefined(), [&] {
      val out = val::object();
      CLiveShape& shape = session_.shape();
      for (const Adjustment& a : session_.description().adjustments) {
        // Letters the shape does not have are left out, so a script can test for the key. The
        // values come from the live shape, not from the capture.
        if (!a.present) continue;
        val o = val::object();
        o.set("value", JsonNumber(GetPercent(shape, a.letter)));
        o.set("min", JsonNumber(GetPercentMin(shape, a.letter)));
        o.set("max", JsonNumber(GetPercentMax(shape, a.letter)));
        out.set(std::string(1, a.letter), o);
      }
      return out;
    });
  }

 private:
  // Every call that may change the shape drops the capture.
  template <class Body>
  int Mutate(Body&& body) {
    // The caches are dropped before body runs. If body throws halfway, the next read captures the
    // shape as it then is and does not show an old picture. Snapshot and outline must go together,
    // or reads would mix two states.
    snap_.reset();
    outline_.reset();
    return body();
  }
  const Outline& Geometry() {
    // Built on first use and kept until the next Mutate(). The returned reference ends with it, so
    // callers must not hold it across a changing call.
    if (!outline_) outline_ = Outline::Of(session_);
    return *outline_;
  }
  const Snapshot& Snap() {
    if (!snap_) snap_ = session_.Capture();
    return *snap_;
  }

  Session session_;
  // Empty means that no capture has been taken since the last changing call.
  std::optional<Snapshot> snap_;
  std::optional<Outline> outline_;
  // These buffers back the addresses handed to JavaScript. As members they outlive the call that
  // fills them; as locals they would leave those addresses dangling.
  std::vector<std::int32_t> xy_;
  std::vector<std::uint8_t> flags_;
  std::string path_;
};

// Construction by catalogue name or type value text; nullptr on failure.
WebShape* Create(const std::string& name_or_type, bool straight, bool flip_honour) {
  // The raw pointer passes to JavaScript, which owns the object and has to call delete() on it,
  // since embind does not free it by itself.
  return Guard<WebShape*>(nullptr, [&] { return new WebShape(FindShape(name_or_type), straight, flip_honour); });
}

WebShape* CreateByType(double type, bool straight, bool flip_honour) {
  return Guard<WebShape*>(nullptr, [&] {
    // JavaScript numbers are doubles, so the value must be shown to be whole and within 32 bits
    // before the cast below, which is undefined for others. For example, 3.5 fails the floor test
    // and 3e9 the size test. CheckCoordinate gets the first chance to raise its message, and a
    // value it accepts is reported as an unknown type.
    if (!std::isfinite(type) || type != std::floor(type) || std::fabs(type) > 2147483647.0) {
      CheckCoordinate(type, "type value");
      throw UnknownShape("no shape has type value " + std::to_string(static_cast<long long>(type)) +
                         "; 'pavlshape list' shows them all");
    }
    return new WebShape(FindShape(static_cast<std::int32_t>(type)), straight, flip_honour);
  });
}

// An empty string means failure, with the reason in the stored message.
std::string Catalogue() {
  return Guard(std::string(), [] { return CatalogJson(); });
}

// Returns the message and clears it in one step, so a second call gives an empty string and an old
// message is not mistaken for a new one.
std::string TakeError() { return std::exchange(LastError(), std::string()); }

}  // namespace

// The quoted names are what JavaScript calls, so renaming one breaks its callers even though the
// C++ still compiles. No constructor is bound: shapes come from the two create functions, which
// return null on failure instead of letting an exception out.
EMSCRIPTEN_BINDINGS(pavlshape) {
  using emscripten::allow_raw_pointers;
  emscripten::class_<WebShape>("Shape")
      .function("initialize", &WebShape::Initialize)
      .function("resize", &WebShape::Resize)
      .function("render", &WebShape::Render)
      .function("finishSetters", &WebShape::FinishSetters)
      .function("drag", &WebShape::Drag)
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
  // embind rejects raw pointers in a signature at compile time unless this policy is given.
  emscripten::function("create", &Create, allow_raw_pointers());
  emscripten::function("createByType", &CreateByType, allow_raw_pointers());
  emscripten::function("catalogJson", &Catalogue);
  emscripten::function("takeError", &TakeError);
  // Exported so that JavaScript compares with the same value as the C++ code and does not repeat
  // the number.
  emscripten::constant("FAILED", kFailed);
}
