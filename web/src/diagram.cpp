// Diagrams in the WebAssembly module, bound with embind. No C++ exception
// crosses into JavaScript: each call catches at the boundary and returns an
// Error object (message, `kind`, and `pointer` for a refused document),
// which the package's wrapper (web/diagram.js) throws. Inputs arrive as the
// wrapper's plain values; reads leave as JSON text, which JSON.parse turns
// into values faster than building them through embind one field at a time.
#include "pavlshape/diagram/diagram.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "diagram_json.h"
#include "pavlshape/catalog/session.h"

namespace {

using emscripten::val;
using namespace pavlshape;
using catalog::Error;
using catalog::ErrorKind;
using catalog::KindName;
using diagram::Diagram;

val MakeError(const std::string& message, const char* kind) {
  val e = val::global("Error").new_(message);
  e.set("kind", std::string(kind));
  return e;
}

// Runs `body`, turning what it throws into the Error the wrapper throws.
template <class Body>
val Guard(Body&& body) {
  // The library's Error is caught first because it carries a kind of its own; whatever else is
  // thrown is reported as "invalid". On success the body's own value is returned, so each body
  // must return a val.
  try {
    return body();
  } catch (const Error& e) {
    return MakeError(e.what(), KindName(e.kind()));
  } catch (const std::exception& e) {
    return MakeError(e.what(), "invalid");
  } catch (...) {
    return MakeError("unexpected failure inside the module", "invalid");
  }
}

// dump throws on text that is not valid UTF-8, so this has to be called inside Guard.
val Text(const nlohmann::json& j) { return val(j.dump()); }

// The type is tested before the conversion so that a wrong value gives an error naming the field
// through `what`, instead of a failure inside embind.
std::string StringOf(const val& v, const std::string& what) {
  if (!v.isString()) throw Error(what + ": expected a text");
  return v.as<std::string>();
}

// NaN and the infinities are numbers to JavaScript and pass here; callers that need a finite or
// limited value must check it themselves.
double NumberOf(const val& v, const std::string& what) {
  if (!v.isNumber()) throw Error(what + ": expected a number", ErrorKind::kNotANumber);
  return v.as<double>();
}

// A field left out or null counts as false, but there is no JavaScript truthiness: 0, 1 and "" are
// refused.
bool BoolOf(const val& v, const std::string& what) {
  if (v.isUndefined() || v.isNull()) return false;
  if (!v.isTrue() && !v.isFalse()) throw Error(what + ": expected true or false");
  return v.isTrue();
}

// Tells a field left out from one that holds 0, "" or false, all of which count as present. Null
// is treated like undefined throughout.
bool Present(const val& v) { return !v.isUndefined() && !v.isNull(); }

// An options object; anything else is refused rather than read as empty.
void NeedObject(const val& v, const std::string& what) {
  // JavaScript's typeof gives "object" for null as well, so callers test Present first. Arrays
  // pass too.
  if (v.typeOf().as<std::string>() != "object") throw Error(what + ": expected an object");
}

// Takes anything with a length of 4 and numbers at 0 to 3, so typed arrays work as well as plain
// ones. The values stay doubles until CheckRect has seen them.
CRect RectOf(const val& v, const std::string& what) {
  if (!Present(v) || !v["length"].isNumber() || v["length"].as<int>() != 4) {
    throw Error(what + ": expected [left, top, right, bottom]");
  }
  double ltrb[4];
  for (int i = 0; i < 4; ++i) ltrb[i] = NumberOf(v[i], what);
  return catalog::CheckRect(ltrb, what);
}

CPoint PointOf(const val& v, const std::string& what) {
  if (!Present(v) || !v["length"].isNumber() || v["length"].as<int>() != 2) throw Error(what + ": expected [x, y]");
  return CPoint(catalog::CheckCoordinate(NumberOf(v[0], what), what),
                catalog::CheckCoordinate(NumberOf(v[1], what), what));
}

std::vector<std::string> IdsOf(const val& v) {
  std::vector<std::string> ids;
  // Strings must be handled first: they have a length too, and "ab" would otherwise be read as the
  // two ids "a" and "b".
  if (v.isString()) {
    ids.push_back(v.as<std::string>());
    return ids;
  }
  if (!Present(v) || !v["length"].isNumber()) throw Error("ids: expected an id or an array of ids");
  const int n = v["length"].as<int>();
  ids.reserve(static_cast<std::size_t>(n));
  // The list is complete before the caller hands it to the diagram, so one bad element refuses the
  // whole call. Order and duplicates are kept, and an empty array gives an empty list.
  for (int i = 0; i < n; ++i) ids.push_back(StringOf(v[i], "ids"));
  return ids;
}

// Names are matched exactly, case included; an unknown one is escaped before it goes into the
// message.
diagram::Arrowhead ArrowheadOf(const val& v, const std::string& what) {
  const std::string name = StringOf(v, what);
  if (name == "none") return diagram::Arrowhead::kNone;
  if (name == "triangle") return diagram::Arrowhead::kTriangle;
  throw Error(what + ": expected \"none\" or \"triangle\", not " + diagram::Escaped(name));
}

// Fields a style object leaves out keep the values in `style`.
diagram::ShapeStyle ShapeStyleOf(const val& v, diagram::ShapeStyle style) {
  if (!Present(v)) return style;
  NeedObject(v, "style");
  // A null field is skipped like a missing one, so null cannot clear a colour; an empty text is
  // present and does replace the old value.
  if (Present(v["fill"])) style.fill = StringOf(v["fill"], "style.fill");
  if (Present(v["stroke"])) style.stroke = StringOf(v["stroke"], "style.stroke");
  if (Present(v["strokeWidth"])) style.stroke_width = NumberOf(v["strokeWidth"], "style.strokeWidth");
  return style;
}

diagram::RouteKind RouteKindOf(const val& v) {
  const std::string name = StringOf(v, "route");
  if (name == "straight") return diagram::RouteKind::kStraight;
  if (name == "orthogonal") return diagram::RouteKind::kOrthogonal;
  throw Error("route: expected \"straight\" or \"orthogonal\", not " + diagram::Escaped(name));
}

// Any integer; those past int's range are clamped, so that the library
// refuses them as it does any other index past the end.
int IndexOf(double v, const std::string& what) {
  // Infinity equals its own floor, so the comparison alone would let it through.
  if (!std::isfinite(v) || v != std::floor(v)) throw Error(what + ": expected an integer", ErrorKind::kNotANumber);
  // The clamp is done in double because casting a value outside int's range is undefined. For
  // example, 3e9 becomes 2147483647.
  return static_cast<int>(std::fmax(INT_MIN, std::fmin(INT_MAX, v)));
}

diagram::ConnectorStyle ConnectorStyleOf(const val& v, diagram::ConnectorStyle style) {
  if (!Present(v)) return style;
  NeedObject(v, "style");
  if (Present(v["stroke"])) style.stroke = StringOf(v["stroke"], "style.stroke");
  if (Present(v["strokeWidth"])) style.stroke_width = NumberOf(v["strokeWidth"], "style.strokeWidth");
  if (Present(v["start"])) style.start = ArrowheadOf(v["start"], "style.start");
  if (Present(v["end"])) style.end = ArrowheadOf(v["end"], "style.end");
  // The library refuses a margin out of its range.
  if (Present(v["margin"])) style.margin = IndexOf(NumberOf(v["margin"], "style.margin"), "style.margin");
  return style;
}

// Accepts a plain text, an object with a `text` field, or nothing. Undefined, null and {} all give
// a default-constructed label.
diagram::Label LabelOf(const val& v) {
  diagram::Label label;
  if (v.isString()) {
    label.text = v.as<std::string>();
  } else if (Present(v)) {
    NeedObject(v, "label");
    if (Present(v["text"])) label.text = StringOf(v["text"], "label.text");
  }
  return label;
}

diagram::End EndOf(const val& v, const std::string& what) {
  // Comparing the two Present results refuses an end with both fields as well as one with neither:
  // {shape: "a", point: [0, 0]} fails just as {} does. The earlier tests must stay in front, since
  // fields cannot be read from null or undefined.
  if (!Present(v) || v.typeOf().as<std::string>() != "object" || Present(v["shape"]) == Present(v["point"])) {
    throw Error(what + ": expected {shape, site} or {point: [x, y]}");
  }
  if (Present(v["shape"])) {
    const val site = v["site"];
    // Without a site the end is glued to "perimeter".
    return diagram::End::Glued(StringOf(v["shape"], what + ".shape"),
                               Present(site) ? StringOf(site, what + ".site") : "perimeter");
  }
  if (Present(v["point"])) return diagram::End::At(PointOf(v["point"], what + ".point"));
  throw Error(what + ": expected {shape, site} or {point: [x, y]}");
}

// A hit as one text, "KIND GLYPH:ID" with KIND a digit (0 none, 1 handle,
// 2 shape, 3 connector): one string crosses into JavaScript where an object
// built field by field costs several crossings.
val Hit(const diagram::Hit& h) {
  // A handle hit on glyph 0 of shape "a" reads "10:a". The kind is a single digit and the id comes
  // last, so the glyph ends at the first colon and the id may hold colons itself.
  return val(std::to_string(static_cast<int>(h.kind)) + std::to_string(h.glyph) + ":" + h.id);
}

val IdArray(const std::vector<std::string>& ids) {
  val a = val::array();
  for (std::size_t i = 0; i < ids.size(); ++i) a.set(i, ids[i]);
  return a;
}

// Adapter that owns one Diagram. Methods that change it convert and check their JavaScript values
// first and call the diagram last, so a value refused during conversion leaves the diagram as it
// was. Guarded changes return undefined on success and an Error object on failure, and a caller
// must look at the result to tell which.
class WebDiagram {
 public:
  WebDiagram() = default;

  // Replaces the document with the one in `text`, or keeps it and returns
  // the Error refusing `text`.
  val Load(const std::string& text) {
    return Guard([&] {
      try {
        // The assignment happens after FromJson has returned, so a throw leaves the old diagram in
        // place.
        d_ = Diagram::FromJson(text);
        return val::undefined();
      } catch (const diagram::DiagramError& e) {
        // Caught here and not left to Guard, which would lose the pointer to the offending place
        // in the document.
        val error = MakeError(e.what(), "document");
        error.set("pointer", e.pointer());
        return error;
      }
    });
  }
  val ToJson() const {
    return Guard([&] { return val(d_.ToJson()); });
  }
  // `id`, `shape` and `rect` are required. Other fields left out keep the defaults of ShapeState,
  // apart from the two flags, which become false, and the label, which LabelOf builds afresh.
  val AddShape(val fields) {
    return Guard([&] {
      diagram::ShapeState s;
      s.id = StringOf(fields["id"], "id");
      s.shape = StringOf(fields["shape"], "shape");
      s.rect = RectOf(fields["rect"], "rect");
      if (Present(fields["rotation"])) s.rotation = NumberOf(fields["rotation"], "rotation");
      s.flip_honour = BoolOf(fields["flipHonour"], "flipHonour");
      s.straight = BoolOf(fields["straight"], "straight");
      s.label = LabelOf(fields["label"]);
      s.style = ShapeStyleOf(fields["style"], s.style);
      d_.AddShape(s);
      return val::undefined();
    });
  }
  val AddConnector(val fields) {
    return Guard([&] {
      diagram::ConnectorState c;
      c.id = StringOf(fields["id"], "id");
      c.from = EndOf(fields["from"], "from");
      c.to = EndOf(fields["to"], "to");
      if (Present(fields["route"])) c.route = RouteKindOf(fields["route"]);
      // The new connector's own default style is the base, so an object giving just `stroke`
      // leaves the rest at the library's defaults.
      c.style = ConnectorStyleOf(fields["style"], c.style);
      d_.AddConnector(c);
      return val::undefined();
    });
  }
  val Remove(val ids) {
    // The comma runs the call, drops its result and yields the undefined that signals success. The
    // other one-line setters use the same form.
    return Guard([&] { return d_.Remove(IdsOf(ids)), val::undefined(); });
  }
  val Reorder(const std::string& id, double index) {
    return Guard([&] {
      const int i = IndexOf(index, "index");
      // Tested before the cast, which would turn -1 into a huge position.
      if (i < 0) throw Error("index: expected 0 or more");
      return d_.Reorder(id, static_cast<std::size_t>(i)), val::undefined();
    });
  }
  val Move(val ids, double dx, double dy) {
    return Guard([&] {
      const std::int32_t x = catalog::CheckCoordinate(dx, "dx"), y = catalog::CheckCoordinate(dy, "dy");
      return d_.Move(IdsOf(ids), x, y), val::undefined();
    });
  }
  val Resize(val ids, val from, val to) {
    // C++ does not fix the order in which these arguments are converted, so when several are bad,
    // which one is reported can vary. All are converted before Resize runs.
    return Guard([&] { return d_.Resize(IdsOf(ids), RectOf(from, "from"), RectOf(to, "to")), val::undefined(); });
  }
  val Rotate(val ids, double degrees, double cx, double cy) {
    // The angle and centre are passed on as they come; no check on them is made here.
    return Guard([&] { return d_.Rotate(IdsOf(ids), degrees, cx, cy), val::undefined(); });
  }
  val Place(const std::string& id, val rect, double rotation) {
    return Guard([&] { return d_.Place(id, RectOf(rect, "rect"), rotation), val::undefined(); });
  }
  val DragHandle(const std::string& id, double glyph, double x, double y) {
    return Guard([&] {
      const CPoint p(catalog::CheckCoordinate(x, "x"), catalog::CheckCoordinate(y, "y"));
      return d_.DragHandle(id, IndexOf(glyph, "glyph"), p), val::undefined();
    });
  }
  val SetAdjustment(const std::string& id, const std::string& letter, double value) {
    return Guard([&] {
      // Ensures that letter[0] below is the whole name; both "" and "WX" stop here. Which letters
      // exist is left to the library.
      if (letter.size() != 1) {
        throw Error(diagram::Escaped("'" + letter + "' is not an adjustment letter (W, X, Y or Z)"),
                    ErrorKind::kNoSuchAdjustment);
      }
      return d_.SetAdjustment(id, letter[0], catalog::CheckPercent(value, letter)), val::undefined();
    });
  }
  val SetGlyphPercent(const std::string& id, double glyph, double axis, double value) {
    return Guard([&] {
      // CheckPercent sees the full double before it is stored as a float. The glyph and axis are
      // then clamped by IndexOf.
      const float v = catalog::CheckPercent(value, "glyph percent");
      return d_.SetGlyphPercent(id, IndexOf(glyph, "glyph"), IndexOf(axis, "axis"), v), val::undefined();
    });
  }
  val SetLabel(const std::string& id, val label) {
    return Guard([&] { return d_.SetLabel(id, LabelOf(label)), val::undefined(); });
  }
  val SetStyle(const std::string& id, val style) {
    return Guard([&] {
      // An id that is not a connector's is taken as a shape's. In both branches the current style
      // is the base, so the object acts as a patch: {stroke: "red"} leaves the stroke width alone.
      if (d_.has_connector(id)) {
        d_.SetConnectorStyle(id, ConnectorStyleOf(style, d_.connector(id).style));
      } else {
        d_.SetStyle(id, ShapeStyleOf(style, d_.shape(id).style));
      }
      return val::undefined();
    });
  }
  val SetEnd(const std::string& id, val which, val end) {
    return Guard([&] {
      // Stays -1 for an unknown name or another type, which the check below refuses. "from" or 0
      // selects the first end and "to" or 1 the second.
      int w = -1;
      if (which.isString()) {
        const std::string name = which.as<std::string>();
        w = name == "from" ? 0 : name == "to" ? 1 : -1;
      } else if (which.isNumber()) {
        // A fraction such as 0.5 already throws in IndexOf; 2 gets through it and is refused by
        // the check below.
        w = IndexOf(which.as<double>(), "which");
      }
      if (w != 0 && w != 1) throw Error("which: expected \"from\" or \"to\"");
      return d_.SetEnd(id, w, EndOf(end, "end")), val::undefined();
    });
  }
  val SetRoute(const std::string& id, val kind) {
    return Guard([&] { return d_.SetRoute(id, RouteKindOf(kind)), val::undefined(); });
  }
  val RouteStatus(const std::string& id) const {
    return Guard([&] { return val(std::string(web::RouteStatusName(d_.route_status(id)))); });
  }
  val Rerouted() const { return IdArray(d_.Rerouted()); }
  bool Undo() { return d_.Undo(); }
  bool Redo() { return d_.Redo(); }
  bool CanUndo() const { return d_.CanUndo(); }
  bool CanRedo() const { return d_.CanRedo(); }
  // Counts leave as doubles, which is what a JavaScript number is.
  double UndoDepth() const { return static_cast<double>(d_.undo_depth()); }

  val HitTest(double x, double y, double tolerance) const {
    return Guard([&] {
      // The finiteness test also catches NaN, for which `tolerance < 0` is false.
      if (!std::isfinite(tolerance) || tolerance < 0) {
        throw Error("tolerance: expected a number of units, 0 or more", ErrorKind::kNotANumber);
      }
      const CPoint p(catalog::CheckCoordinate(x, "x"), catalog::CheckCoordinate(y, "y"));
      return Hit(d_.HitTest(p, tolerance));
    });
  }
  val Marquee(val rect) const {
    return Guard([&] { return IdArray(d_.Marquee(RectOf(rect, "rect"))); });
  }
  // Uses the left, top, right, bottom order that RectOf reads, so the result can be passed back as
  // the `from` of a resize.
  val Bounds() const {
    const CRect b = d_.Bounds();
    val a = val::array();
    a.set(0, b.left);
    a.set(1, b.top);
    a.set(2, b.right);
    a.set(3, b.bottom);
    return a;
  }
  val ShapeIds() const { return IdArray(d_.ShapeIds()); }
  val ConnectorIds() const { return IdArray(d_.ConnectorIds()); }
  val Shape(const std::string& id) const {
    // The lookup and the conversion to JSON text both run inside Guard, so an exception from
    // either becomes an Error object.
    return Guard([&] { return Text(web::ShapeJson(d_.shape(id))); });
  }
  val Connector(const std::string& id) const {
    return Guard([&] { return Text(web::ConnectorJson(d_.connector(id))); });
  }
  val Geometry(const std::string& id) const {
    return Guard([&] { return Text(web::GeometryJson(d_.geometry(id))); });
  }
  double ShapeCount() const { return static_cast<double>(d_.shape_count()); }
  double ConnectorCount() const { return static_cast<double>(d_.connector_count()); }
  bool HasShape(const std::string& id) const { return d_.has_shape(id); }
  bool HasConnector(const std::string& id) const { return d_.has_connector(id); }

 private:
  Diagram d_;
};

}  // namespace

// The quoted names are the interface JavaScript sees, so changing one breaks its callers even
// though the C++ still compiles. An object made with `new` there lives in the module's memory
// until its delete() is called.
EMSCRIPTEN_BINDINGS(pavlshape_diagram) {
  emscripten::class_<WebDiagram>("Diagram")
      .constructor<>()
      .function("load", &WebDiagram::Load)
      .function("toJson", &WebDiagram::ToJson)
      .function("addShape", &WebDiagram::AddShape)
      .function("addConnector", &WebDiagram::AddConnector)
      .function("remove", &WebDiagram::Remove)
      .function("reorder", &WebDiagram::Reorder)
      .function("move", &WebDiagram::Move)
      .function("resize", &WebDiagram::Resize)
      .function("rotate", &WebDiagram::Rotate)
      .function("place", &WebDiagram::Place)
      .function("dragHandle", &WebDiagram::DragHandle)
      .function("setAdjustment", &WebDiagram::SetAdjustment)
      .function("setGlyphPercent", &WebDiagram::SetGlyphPercent)
      .function("setLabel", &WebDiagram::SetLabel)
      .function("setStyle", &WebDiagram::SetStyle)
      .function("setEnd", &WebDiagram::SetEnd)
      .function("setRoute", &WebDiagram::SetRoute)
      .function("routeStatus", &WebDiagram::RouteStatus)
      .function("rerouted", &WebDiagram::Rerouted)
      .function("undo", &WebDiagram::Undo)
      .function("redo", &WebDiagram::Redo)
      .function("canUndo", &WebDiagram::CanUndo)
      .function("canRedo", &WebDiagram::CanRedo)
      .function("undoDepth", &WebDiagram::UndoDepth)
      .function("hitTest", &WebDiagram::HitTest)
      .function("marquee", &WebDiagram::Marquee)
      .function("bounds", &WebDiagram::Bounds)
      .function("shapeIds", &WebDiagram::ShapeIds)
      .function("connectorIds", &WebDiagram::ConnectorIds)
      .function("shape", &WebDiagram::Shape)
      .function("connector", &WebDiagram::Connector)
      .function("geometry", &WebDiagram::Geometry)
      .function("shapeCount", &WebDiagram::ShapeCount)
      .function("connectorCount", &WebDiagram::ConnectorCount)
      .function("hasShape", &WebDiagram::HasShape)
      .function("hasConnector", &WebDiagram::HasConnector);
}
