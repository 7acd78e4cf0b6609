// The diagram file: strict reading that names the place of every fault,
// canonical writing, and saving that never loses the old file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "diagram/model_p.h"

namespace pavlshape::diagram::detail {
namespace {

using json = nlohmann::json;

constexpr char kFormat[] = "pavlshape-diagram";
constexpr int kVersion = 1;

// Being [[noreturn]], this may stand as the last statement of a function that returns a value, as
// it does in Arrow, and callers may rely on the checked condition after it.
[[noreturn]] void Fail(const std::string& at, const std::string& what) { throw DiagramError(at, what); }

// Adds the key as it stands, with no pointer escaping. The callers pass field names of the format,
// which hold neither '~' nor '/'; a key taken from the input goes through PointerToken instead.
std::string Key(const std::string& at, const char* key) { return at + "/" + key; }

constexpr char kColourRule[] = "a colour (#rgb, #rrggbb, a lower-case name or none)";

// Refuses fields the format does not have: they would be lost on the next save.
void OnlyKeys(const json& obj, const std::string& at, std::initializer_list<const char*> keys) {
  // Needs an object, since it.key() throws on other kinds of value, so callers check with Object
  // first. The library keeps members sorted by key, so of several unknown fields the first in key
  // order is reported, not the first in the text.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) {
      std::string list;
      for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      Fail(at + "/" + PointerToken(it.key()), "unknown field; expected one of " + list);
    }
  }
}

const json& Object(const json& v, const std::string& at, const char* what) {
  if (!v.is_object()) Fail(at, std::string("expected ") + what);
  return v;
}

// Null means the field is absent. A field written as JSON null is present and is returned, so the
// typed readers refuse it rather than treat it as left out. The pointer leads into obj and is good
// only while obj lives unchanged.
const json* Field(const json& obj, const char* key) {
  const auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// The fault is placed at the field that should be there, not at its parent: a first shape without
// an id is reported at "/shapes/0/id".
const json& Required(const json& obj, const std::string& at, const char* key, const char* what) {
  const json* v = Field(obj, key);
  if (v == nullptr) Fail(Key(at, key), std::string("missing; expected ") + what);
  return *v;
}

std::string Text(const json& v, const std::string& at, const char* what) {
  if (!v.is_string()) Fail(at, std::string("expected ") + what);
  return v.get<std::string>();
}

bool Bool(const json& v, const std::string& at) {
  if (!v.is_boolean()) Fail(at, "expected true or false");
  return v.get<bool>();
}

double Number(const json& v, const std::string& at, const char* what) {
  if (!v.is_number()) Fail(at, std::string("expected ") + what);
  return v.get<double>();
}

// Takes a float with a whole value, so 12.0 reads as 12 and 12.5 is refused. Each branch checks
// the range in the type the parser stored, before narrowing, so the cast to 32 bits cannot change
// the value.
std::int32_t Coordinate(const json& v, const std::string& at) {
  if (!v.is_number()) Fail(at, "expected an integer coordinate");
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (d != std::floor(d)) Fail(at, "expected an integer coordinate");
    if (!(std::fabs(d) <= kShapeCoordMax)) Fail(at, catalog::kCoordinateRangeMessage);
    return static_cast<std::int32_t>(d);
  }
  // Unsigned values are compared as unsigned. Read as a signed 64-bit number, 18446744073709551615
  // would become -1 and pass the range check.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(kShapeCoordMax)) Fail(at, catalog::kCoordinateRangeMessage);
    return static_cast<std::int32_t>(v.get<std::uint64_t>());
  }
  const std::int64_t i = v.get<std::int64_t>();
  if (i < -kShapeCoordMax || i > kShapeCoordMax) Fail(at, catalog::kCoordinateRangeMessage);
  return static_cast<std::int32_t>(i);
}

CRect Rect(const json& v, const std::string& at) {
  // Only the count and each coordinate are checked here; left is not compared with right, nor top
  // with bottom.
  if (!v.is_array() || v.size() != 4) Fail(at, "expected [left, top, right, bottom], 4 integers");
  return CRect(Coordinate(v[0], at + "/0"), Coordinate(v[1], at + "/1"), Coordinate(v[2], at + "/2"),
               Coordinate(v[3], at + "/3"));
}

CPoint PointOf(const json& v, const std::string& at) {
  if (!v.is_array() || v.size() != 2) Fail(at, "expected [x, y], 2 integers");
  return CPoint(Coordinate(v[0], at + "/0"), Coordinate(v[1], at + "/1"));
}

// A route's point: made from the shapes, so any 32-bit value (a glyph
// percent far past its bounds draws far outside the coordinate range).
CPoint RoutePoint(const json& v, const std::string& at) {
  if (!v.is_array() || v.size() != 2) Fail(at, "expected [x, y], 2 integers");
  std::int32_t xy[2];
  for (std::size_t i = 0; i < 2; ++i) {
    const json& c = v[i];
    const std::string cat = at + "/" + std::to_string(i);
    // Stricter than Coordinate about form: 3.0 is refused because it is stored as a float. Only
    // the range is wider.
    if (!(c.is_number_integer() || c.is_number_unsigned())) Fail(cat, "expected a 32-bit integer");
    if (c.is_number_unsigned() ? c.get<std::uint64_t>() > INT32_MAX
                               : (c.get<std::int64_t>() < INT32_MIN || c.get<std::int64_t>() > INT32_MAX)) {
      Fail(cat, "expected a 32-bit integer");
    }
    // Signed and unsigned values can both be read as int64 here, as the check above has already
    // kept them at or below INT32_MAX.
    xy[i] = static_cast<std::int32_t>(c.get<std::int64_t>());
  }
  return CPoint(xy[0], xy[1]);
}

// Any finite single-precision value, as the engine may hold it.
float Percent(const json& v, const std::string& at) {
  // The range is tested as a double, before narrowing: 1e39 is finite as a double but beyond
  // FLT_MAX, and its cast to float would have no defined result.
  if (!v.is_number()) Fail(at, "expected a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) Fail(at, "expected a finite single-precision number");
  return static_cast<float>(d);
}

std::string Colour(const json& v, const std::string& at) {
  const std::string s = Text(v, at, kColourRule);
  // Quotes at most 32 bytes of the refused text, so a very long string cannot flood the message.
  if (!ValidColour(s)) Fail(at, std::string("expected ") + kColourRule + ", not '" + s.substr(0, 32) + "'");
  return s;
}

double Width(const json& v, const std::string& at) {
  const double w = Number(v, at, "a stroke width, a number >= 0");
  if (!ValidWidth(w)) Fail(at, "expected a stroke width within 0..1000000");
  return w;
}

// Each field is optional, and one that is absent leaves the member of Adjustments at its default.
// WriteShape leaves out unset fields in turn, so the two must be changed together.
Adjustments ReadAdjustments(const json& v, const std::string& at) {
  Object(v, at, "an object of adjustments");
  OnlyKeys(v, at, {"W", "X", "Y", "Z", "glyphs", "angle", "handles", "handles_dragged", "initial_rect"});
  Adjustments a;
  const char* letters[4] = {"W", "X", "Y", "Z"};
  for (std::size_t i = 0; i < 4; ++i) {
    if (const json* p = Field(v, letters[i])) a.percents[i] = Percent(*p, Key(at, letters[i]));
  }
  if (const json* g = Field(v, "glyphs")) {
    const std::string gat = Key(at, "glyphs");
    if (!g->is_array()) Fail(gat, "expected an array with each glyph's percents");
    for (std::size_t i = 0; i < g->size(); ++i) {
      const std::string iat = gat + "/" + std::to_string(i);
      // A glyph is known by its position, so one with no percents still needs its empty array: in
      // [[], [50, 25]] the two values belong to the glyph at index 1. Dropping empty entries would
      // shift the later ones.
      if (!(*g)[i].is_array() || (*g)[i].size() > 2) Fail(iat, "expected an array of 0 to 2 percents");
      std::vector<float> axes;
      for (std::size_t k = 0; k < (*g)[i].size(); ++k)
        axes.push_back(Percent((*g)[i][k], iat + "/" + std::to_string(k)));
      a.glyphs.push_back(std::move(axes));
    }
  }
  if (const json* angle = Field(v, "angle")) {
    const double d = Number(*angle, Key(at, "angle"), "a number");
    if (!std::isfinite(d)) Fail(Key(at, "angle"), "expected a finite number");
    a.angle = d;
  }
  if (const json* h = Field(v, "handles")) {
    const std::string hat = Key(at, "handles");
    if (!h->is_array()) Fail(hat, "expected an array of [x, y] points");
    // Handles go through PointOf and so keep to the coordinate range, unlike the points of a
    // route.
    for (std::size_t i = 0; i < h->size(); ++i) a.handles.push_back(PointOf((*h)[i], hat + "/" + std::to_string(i)));
  }
  if (const json* d = Field(v, "handles_dragged")) a.handles_dragged = Bool(*d, Key(at, "handles_dragged"));
  if (const json* r = Field(v, "initial_rect")) a.initial_rect = Rect(*r, Key(at, "initial_rect"));
  return a;
}

// The label's fields are the text library's (docs/text.md); it reads them,
// and its refusals are given this reader's pointer and form.
Label ReadLabel(const json& v, const std::string& at) {
  Object(v, at, "a label object");
  // This list has to match the fields that text::LabelFromJson reads. A field added there but not
  // here is refused before the text library sees it.
  OnlyKeys(v, at,
           {"text", "font", "size", "min_size", "align", "valign", "padding", "line_spacing", "direction", "overflow",
            "fit", "anchor", "wrap", "language"});
  (void)Text(Required(v, at, "text", "the label's text"), Key(at, "text"), "the label's text");
  try {
    // The checked value is turned back into text because the library takes JSON text; passing `at`
    // lets its messages begin with this label's pointer.
    return text::LabelFromJson(v.dump(), at);
  } catch (const text::Error& e) {
    // "AT/FIELD: MESSAGE", FIELD one of the known names above.
    const std::string m = e.what();
    // The search starts after the prefix. "/shapes/0/label/size: too small" splits into the
    // pointer "/shapes/0/label/size" and the message "too small"; a message of another form is
    // reported whole, at the label itself.
    const std::size_t colon = m.find(": ", at.size());
    if (m.rfind(at + "/", 0) != 0 || colon == std::string::npos) Fail(at, m);
    Fail(m.substr(0, colon), m.substr(colon + 2));
  }
}

// Checks one shape by itself and stops at the first fault. Optional fields that are absent keep
// the defaults of ShapeState, which is what lets WriteShape omit them. Whether another shape has
// the same id is not looked at here.
ShapeState ReadShape(const json& v, const std::string& at) {
  Object(v, at, "a shape object");
  OnlyKeys(v, at, {"id", "shape", "rect", "rotation", "flip_honour", "straight", "adjustments", "label", "style"});
  ShapeState s;
  s.id = Text(Required(v, at, "id", "a text id"), Key(at, "id"), "a text id");
  if (s.id.empty()) Fail(Key(at, "id"), "expected a non-empty text id");
  s.shape = Text(Required(v, at, "shape", "a catalogue name"), Key(at, "shape"), "a catalogue name");
  // An exact catalogue name passes at once. For anything else FindShape is called for its error
  // text; if it accepts the string after all, the string was another way to name a shape, and the
  // file format refuses that.
  if (catalog::FindByName(s.shape) == nullptr) {
    try {
      (void)catalog::FindShape(s.shape);
      Fail(Key(at, "shape"), "expected a catalogue name, not a type value");
    } catch (const DiagramError&) {
      // The refusal raised just above already has its pointer and wording, so it leaves unchanged.
      // This handler has to come before the one for Error, which would otherwise wrap it again if
      // it matched.
      throw;
    } catch (const Error& e) {
      Fail(Key(at, "shape"), e.what());
    }
  }
  s.rect = Rect(Required(v, at, "rect", "[left, top, right, bottom]"), Key(at, "rect"));
  if (const json* r = Field(v, "rotation")) {
    s.rotation = Number(*r, Key(at, "rotation"), "a number of degrees");
    // Both ends are allowed, so 360 and -360 are kept as written and not reduced to 0. The negated
    // test would also refuse a NaN.
    if (!(std::fabs(s.rotation) <= 360)) Fail(Key(at, "rotation"), "expected a number of degrees within -360..360");
  }
  if (const json* f = Field(v, "flip_honour")) s.flip_honour = Bool(*f, Key(at, "flip_honour"));
  if (const json* f = Field(v, "straight")) s.straight = Bool(*f, Key(at, "straight"));
  if (const json* a = Field(v, "adjustments")) s.adjustments = ReadAdjustments(*a, Key(at, "adjustments"));
  if (const json* l = Field(v, "label")) s.label = ReadLabel(*l, Key(at, "label"));
  if (const json* st = Field(v, "style")) {
    const std::string sat = Key(at, "style");
    Object(*st, sat, "a style object");
    OnlyKeys(*st, sat, {"fill", "stroke", "stroke_width"});
    // Each style field may be given alone; the others keep their defaults. The writer puts out all
    // three as soon as one differs.
    if (const json* c = Field(*st, "fill")) s.style.fill = Colour(*c, Key(sat, "fill"));
    if (const json* c = Field(*st, "stroke")) s.style.stroke = Colour(*c, Key(sat, "stroke"));
    if (const json* w = Field(*st, "stroke_width")) s.style.stroke_width = Width(*w, Key(sat, "stroke_width"));
  }
  return s;
}

// An end is either a fixed point or a shape's id with a site name. Neither this function nor
// ParseDocument looks up the id or the site, so a Document may name a shape that it does not
// contain.
End ReadEnd(const json& v, const std::string& at) {
  Object(v, at, "{\"shape\": ID, \"site\": NAME} or {\"point\": [x, y]}");
  // The presence of "point" decides the form, and each form then allows only its own fields. An
  // end with both "point" and "shape" is therefore refused at its "shape" field, not settled by a
  // silent choice.
  if (const json* p = Field(v, "point")) {
    OnlyKeys(v, at, {"point"});
    return End::At(PointOf(*p, Key(at, "point")));
  }
  if (Field(v, "shape") == nullptr) Fail(at, "expected {\"shape\": ID, \"site\": NAME} or {\"point\": [x, y]}");
  OnlyKeys(v, at, {"shape", "site"});
  End e;
  e.shape = Text(*Field(v, "shape"), Key(at, "shape"), "the id of a shape");
  if (e.shape.empty()) Fail(Key(at, "shape"), "expected the id of a shape");
  e.site = Text(Required(v, at, "site", "a site name"), Key(at, "site"), "a site name");
  // A glued end has no point in the file; its shape and site say where it is. Zero is a fixed
  // starting value, and EndText does not write it.
  e.point = CPoint(0, 0);
  return e;
}

Arrowhead Arrow(const json& v, const std::string& at) {
  const std::string s = Text(v, at, "an arrowhead: none or triangle");
  if (s == "none") return Arrowhead::kNone;
  if (s == "triangle") return Arrowhead::kTriangle;
  Fail(at, "expected an arrowhead: none or triangle");
}

ConnectorState ReadConnector(const json& v, const std::string& at) {
  Object(v, at, "a connector object");
  OnlyKeys(v, at, {"id", "from", "to", "route", "points", "style"});
  ConnectorState c;
  c.id = Text(Required(v, at, "id", "a text id"), Key(at, "id"), "a text id");
  if (c.id.empty()) Fail(Key(at, "id"), "expected a non-empty text id");
  c.from = ReadEnd(Required(v, at, "from", "an end"), Key(at, "from"));
  c.to = ReadEnd(Required(v, at, "to", "an end"), Key(at, "to"));
  if (const json* r = Field(v, "route")) {
    const std::string name = Text(*r, Key(at, "route"), "a route kind");
    // ParseRouteName fills c.route when it knows the name. Without a "route" field the default of
    // ConnectorState stays.
    if (!ParseRouteName(name, c.route)) Fail(Key(at, "route"), "expected a route kind: straight or orthogonal");
  }
  // The points are the route's: checked, then made again from the ends.
  if (const json* p = Field(v, "points")) {
    const std::string pat = Key(at, "points");
    if (!p->is_array()) Fail(pat, "expected an array of [x, y] points");
    // The result is dropped on purpose: c.points stays empty, and a caller that needs the route
    // has to compute it. The check still refuses a malformed list and names the faulty point.
    for (std::size_t i = 0; i < p->size(); ++i) (void)RoutePoint((*p)[i], pat + "/" + std::to_string(i));
  }
  if (const json* st = Field(v, "style")) {
    const std::string sat = Key(at, "style");
    Object(*st, sat, "a style object");
    OnlyKeys(*st, sat, {"stroke", "stroke_width", "start", "end", "margin"});
    if (const json* s = Field(*st, "stroke")) c.style.stroke = Colour(*s, Key(sat, "stroke"));
    if (const json* w = Field(*st, "stroke_width")) c.style.stroke_width = Width(*w, Key(sat, "stroke_width"));
    if (const json* s = Field(*st, "start")) c.style.start = Arrow(*s, Key(sat, "start"));
    if (const json* s = Field(*st, "end")) c.style.end = Arrow(*s, Key(sat, "end"));
    if (const json* m = Field(*st, "margin")) {
      // is_number_integer also holds for unsigned values. One above the int64 range turns negative
      // when read as int64, so the test for less than 0 refuses it. A float such as 8.0 is
      // refused, unlike in Coordinate.
      if (!m->is_number_integer() || m->get<std::int64_t>() < 0 || m->get<std::int64_t>() > kMaxRouteMargin) {
        Fail(Key(sat, "margin"), "expected a margin, an integer within 0.." + std::to_string(kMaxRouteMargin));
      }
      c.style.margin = static_cast<std::int32_t>(m->get<std::int64_t>());
    }
  }
  return c;
}

// A parser callback that notes the JSON pointer of the first key repeated in
// an object. It follows the parse with a stack of the open containers and
// one list of the keys of every open object, innermost last.
class DuplicateFinder {
 public:
  // `found` must be empty at the start and outlive the parse, as an empty string means that no
  // repeat has been seen. Holding a pointer lets every copy of the callback report into the same
  // string.
  explicit DuplicateFinder(std::string& found) : found_(&found), state_(std::make_shared<State>()) {}

  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) const {
    State& st = *state_;
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // A container is itself an element of the array around it, so the parent's index moves on
        // before the new frame is pushed. Done after the push, it would count in the new array
        // instead. The index starts at -1 so that the first element gets 0.
        Element();
        st.frames.push_back(Frame{event == json::parse_event_t::array_start, -1, st.keys.size(), 0});
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!st.frames.empty()) {
          // Drops the keys of the object that ends, leaving the parent's keys last in the list
          // again. An array adds none of its own, so for it the size stays as it is.
          st.keys.resize(st.frames.back().first_key);
          st.frames.pop_back();
        }
        break;
      case json::parse_event_t::key: {
        Frame& f = st.frames.back();
        const std::string& key = parsed.get_ref<const std::string&>();
        // Only the first repeat is kept. The search covers this object's own keys, from first_key
        // on, so an equal key in an enclosing object is no repeat.
        if (found_->empty()) {
          for (std::size_t i = f.first_key; i < st.keys.size(); ++i) {
            if (st.keys[i] == key) *found_ = Where(key);
          }
        }
        // Remembers the position, not the text: it stays right while nested objects add and remove
        // keys behind it, and Where uses it to name this level.
        f.key = st.keys.size();
        st.keys.push_back(key);
        break;
      }
      case json::parse_event_t::value:
        Element();
        break;
    }
    // Keeps the value; returning false would make the parser discard it from the result.
    return true;
  }

 private:
  struct Frame {
    bool array;
    long index;             // the element being read, in an array
    std::size_t first_key;  // this object's keys in State::keys
    std::size_t key;        // the key being read, in an object
  };
  struct State {
    std::vector<Frame> frames;
    std::vector<std::string> keys;
  };

  void Element() const {
    if (!state_->frames.empty() && state_->frames.back().array) ++state_->frames.back().index;
  }

  std::string Where(const std::string& key) const {
    const State& st = *state_;
    std::string at;
    // The innermost frame is left out because its key is the argument. For {"shapes": [{"id": "a",
    // "id": "b"}]} the root frame gives "/shapes", the array frame "/0", and the repeated key
    // completes "/shapes/0/id".
    for (std::size_t i = 0; i + 1 < st.frames.size(); ++i) {
      const Frame& f = st.frames[i];
      at += "/" + (f.array ? std::to_string(f.index) : PointerToken(st.keys[f.key]));
    }
    return at + "/" + PointerToken(key);
  }

  std::string* found_;
  // Shared: the parser copies its callback.
  std::shared_ptr<State> state_;
};

// Builds the document as the library's own parse does, and tells whether
// any object has a repeated key: an object that ends with fewer members than
// keys read repeats one. It keeps a count per open object and copies no key,
// and spares the per-event callback of a filtered parse; DuplicateFinder
// names the place once a repeat is known to exist.
class CountingBuilder {
 public:
  // The root is written in place and the builder keeps pointers into it, so it must outlive the
  // builder and not be touched until the parse ends.
  explicit CountingBuilder(json& root) : root_(&root) {}
  bool repeated() const { return repeated_; }

  bool null() { return Put(json(nullptr)); }
  bool boolean(bool v) { return Put(json(v)); }
  bool number_integer(json::number_integer_t v) { return Put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t& /*text*/) { return Put(json(v)); }
  bool string(json::string_t& v) { return Put(json(v)); }
  bool binary(json::binary_t& v) { return Put(json(json::binary_t(v))); }
  bool start_object(std::size_t /*size*/) {
    Open(json(json::value_t::object));
    counts_.push_back(0);
    return true;
  }
  bool key(json::string_t& k) {
    // operator[] adds a null member for a new key and finds the old one for a repeated key, whose
    // value is then overwritten. The count rises either way: {"a": 1, "a": 2} ends with a count of
    // 2 and a size of 1.
    member_ = &(*open_.back())[k];
    ++counts_.back();
    return true;
  }
  bool end_object() {
    // Compared when the object closes, as only then are all its keys read. The flag is not cleared
    // again, so a repeat at any depth shows in repeated().
    if (open_.back()->size() != counts_.back()) repeated_ = true;
    counts_.pop_back();
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t /*size*/) {
    Open(json(json::value_t::array));
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  template <typename Exception>
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& e) {
    // Throwing, rather than returning false, carries the parser's message to the handler in
    // ParseDocument, which is why the result of sax_parse can be ignored there. The template keeps
    // the exception's own type, so nothing is sliced off.
    throw e;
  }

 private:
  // Places a value where the parse stands: the root, the next element of
  // the open array, or the member of the key just read.
  json* Place(json&& v) {
    if (open_.empty()) {
      *root_ = std::move(v);
      return root_;
    }
    // The returned address stays good while the value is open: an array grows only when its last
    // element is complete, so a reallocation cannot move a container that open_ still points to.
    if (open_.back()->is_array()) {
      open_.back()->get_ref<json::array_t&>().push_back(std::move(v));
      return &open_.back()->get_ref<json::array_t&>().back();
    }
    *member_ = std::move(v);
    return member_;
  }
  bool Put(json&& v) {
    Place(std::move(v));
    return true;
  }
  void Open(json&& v) { open_.push_back(Place(std::move(v))); }

  json* root_;
  // The containers being filled, outermost first. counts_ runs beside it with entries for the
  // objects only, so start_array and end_array must leave counts_ alone.
  std::vector<json*> open_;
  std::vector<std::size_t> counts_;
  // Set by key() and used by the value that follows directly. Nested keys overwrite it, which does
  // no harm because Open has by then stored its own pointer.
  json* member_ = nullptr;
  bool repeated_ = false;
};

// ---- Writing.

std::string Str(const std::string& s) { return json(s).dump(); }

// The shortest text that reads back as the same value.
std::string Dbl(double v) { return json(v).dump(); }

std::string Flt(float v) {
  // "-0" would read back as the integer 0.
  if (v == 0 && std::signbit(v)) return "-0.0";
  const std::string t = catalog::FloatText(v);
  // The shorter text is used only if it reads back to the very same float. Otherwise the value is
  // written with the digits of a double, which is longer but loses nothing.
  if (static_cast<float>(std::strtod(t.c_str(), nullptr)) == v) return t;
  return Dbl(static_cast<double>(v));
}

std::string Int(std::int32_t v) { return std::to_string(v); }

std::string RectText(const CRect& r) {
  return "[" + Int(r.left) + ", " + Int(r.top) + ", " + Int(r.right) + ", " + Int(r.bottom) + "]";
}
std::string PointText(const CPoint& p) { return "[" + Int(p.x) + ", " + Int(p.y) + "]"; }

bool SameRect(const CRect& a, const CRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The text library's canonical label in this file's spacing; empty for no
// label (no text, every field at its default).
std::string LabelText(const Label& label) {
  // A floor above the size binds nothing (the layout caps it) and the
  // reader refuses it: it is written capped.
  Label capped = label;
  // Works on a copy, so the caller's label keeps its own floor. With size 10 and min_size 12 the
  // file gets a min_size of 10 at most.
  capped.style.min_size = std::min(capped.style.min_size, capped.style.size);
  // The ordered type keeps the fields in the order the text library wrote them; plain json would
  // sort them by key.
  const nlohmann::ordered_json o = nlohmann::ordered_json::parse(text::LabelToJson(capped));
  if (label.text.empty() && o.size() == 1) return "";
  std::string out;
  for (auto it = o.begin(); it != o.end(); ++it) out += (out.empty() ? "{" : ", ") + Str(it.key()) + ": " + it->dump();
  return out + "}";
}

// Fields at their defaults are left out and the rest come in a fixed order, so equal states give
// equal text. A new field needs a line here as well as in ReadShape and its list of known keys.
void WriteShape(std::string& out, const ShapeState& s) {
  out += "{\"id\": " + Str(s.id) + ", \"shape\": " + Str(s.shape) + ", \"rect\": " + RectText(s.rect);
  // Minus zero equals 0 but has its sign bit set, so it is written and its sign survives a save
  // and a load.
  if (s.rotation != 0 || std::signbit(s.rotation)) out += ", \"rotation\": " + Dbl(s.rotation);
  if (s.flip_honour) out += ", \"flip_honour\": true";
  if (s.straight) out += ", \"straight\": true";
  const Adjustments& a = s.adjustments;
  std::string adj;
  auto field = [&adj](const std::string& text) { adj += (adj.empty() ? "" : ", ") + text; };
  const char* letters[4] = {"W", "X", "Y", "Z"};
  for (std::size_t i = 0; i < 4; ++i) {
    if (a.percents[i]) field("\"" + std::string(letters[i]) + "\": " + Flt(*a.percents[i]));
  }
  if (!a.glyphs.empty()) {
    std::string g = "\"glyphs\": [";
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
      g += i ? ", [" : "[";
      for (std::size_t k = 0; k < a.glyphs[i].size(); ++k) g += (k ? ", " : "") + Flt(a.glyphs[i][k]);
      g += "]";
    }
    field(g + "]");
  }
  if (a.angle) field("\"angle\": " + Dbl(*a.angle));
  if (!a.handles.empty()) {
    std::string h = "\"handles\": [";
    for (std::size_t i = 0; i < a.handles.size(); ++i) h += (i ? ", " : "") + PointText(a.handles[i]);
    field(h + "]");
  }
  if (a.handles_dragged) field("\"handles_dragged\": true");
  // An initial rectangle equal to the present one is omitted, so it comes back unset after a load.
  if (a.initial_rect && !SameRect(*a.initial_rect, s.rect)) field("\"initial_rect\": " + RectText(*a.initial_rect));
  if (!adj.empty()) out += ", \"adjustments\": {" + adj + "}";
  if (const std::string label = LabelText(s.label); !label.empty()) out += ", \"label\": " + label;
  const ShapeStyle def;
  if (s.style.fill != def.fill || s.style.stroke != def.stroke || s.style.stroke_width != def.stroke_width) {
    out += ", \"style\": {\"fill\": " + Str(s.style.fill) + ", \"stroke\": " + Str(s.style.stroke) +
           ", \"stroke_width\": " + Dbl(s.style.stroke_width) + "}";
  }
  out += "}";
}

std::string EndText(const End& e) {
  if (!e.glued()) return "{\"point\": " + PointText(e.point) + "}";
  return "{\"shape\": " + Str(e.shape) + ", \"site\": " + Str(e.site) + "}";
}

void WriteConnector(std::string& out, const ConnectorState& c) {
  out += "{\"id\": " + Str(c.id) + ", \"from\": " + EndText(c.from) + ", \"to\": " + EndText(c.to) + ", \"route\": \"" +
         RouteName(c.route) + "\", \"points\": [";
  for (std::size_t i = 0; i < c.points.size(); ++i) out += (i ? ", " : "") + PointText(c.points[i]);
  out += "]";
  const ConnectorStyle def;
  if (c.style.stroke != def.stroke || c.style.stroke_width != def.stroke_width || c.style.start != def.start ||
      c.style.end != def.end || c.style.margin != def.margin) {
    out += ", \"style\": {\"stroke\": " + Str(c.style.stroke) + ", \"stroke_width\": " + Dbl(c.style.stroke_width) +
           ", \"start\": \"" + ArrowName(c.style.start) + "\", \"end\": \"" + ArrowName(c.style.end) + "\"";
    // Written only when it differs, even if the rest of the style is written, because a missing
    // margin reads back as the default.
    if (c.style.margin != def.margin) out += ", \"margin\": " + std::to_string(c.style.margin);
    out += "}";
  }
  out += "}";
}

std::string Errno(int e) { return std::strerror(e); }

}  // namespace

// Colours go into pictures as attributes.
bool ValidColour(const std::string& s) {
  bool ok = !s.empty() && s.size() <= 32;
  if (ok && s[0] == '#') {
    ok = s.size() == 4 || s.size() == 7;
    for (std::size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
  } else {
    for (char c : s) ok = ok && c >= 'a' && c <= 'z';
  }
  return ok;
}

bool ValidWidth(double w) { return std::isfinite(w) && w >= 0 && w <= 1e6; }

// Uses the library's own check: its dump throws type_error on malformed UTF-8. Text that passes
// here can therefore also be written by Str.
bool ValidUtf8(const std::string& text) {
  try {
    (void)json(text).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

// Escapes one key for a JSON pointer: "a/b~c" becomes "a~1b~0c". A single pass over the characters
// keeps the '~' of a fresh "~1" from being escaped a second time.
std::string PointerToken(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// `entry` must be an element of catalog::Catalog() itself, not a copy, because its index is worked
// out from its address.
bool SiteAllowed(const catalog::Entry& entry, const std::string& site) {
  if (site == "top" || site == "right" || site == "bottom" || site == "left" || site == "perimeter") return true;
  if (site != "tip") return false;
  // Built on the first question about "tip" and then kept, since it makes one object of every
  // catalogue entry to learn its class. The answers stand in catalogue order, so an entry's index
  // finds its own.
  static const std::vector<char> callouts = [] {
    std::vector<char> t;
    for (const catalog::Entry& e : catalog::Catalog()) {
      std::unique_ptr<CLiveShape> s = e.make(false);
      t.push_back(dynamic_cast<CShapeCallout*>(s.get()) != nullptr);
    }
    return t;
  }();
  return callouts[static_cast<std::size_t>(&entry - catalog::Catalog().data())] != 0;
}

Document ParseDocument(const std::string& text) {
  json root;
  std::string duplicate;
  try {
    CountingBuilder builder(root);
    (void)json::sax_parse(text, &builder);
    // The second, slower parse runs only when a repeat is known to exist, and fills `duplicate`
    // with its pointer. An ordinary file is parsed once.
    if (builder.repeated()) root = json::parse(text, DuplicateFinder(duplicate));
  } catch (const json::exception& e) {
    // Syntax errors, and numbers beyond a double's range.
    std::string what = e.what();
    // Cuts the library's prefix, such as "[json.exception.parse_error.101] ", and keeps the
    // readable part. The pointer is empty because the fault belongs to the whole text.
    const std::size_t cut = what.find("] ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    Fail("", "not a JSON document: " + what);
  }
  // The parser keeps the last of repeated keys; a strict reader refuses them.
  if (!duplicate.empty()) Fail(duplicate, "a repeated field; each field may appear once");
  if (!root.is_object()) Fail("", "expected a JSON object with \"format\": \"pavlshape-diagram\"");
  const json* format = Field(root, "format");
  if (format == nullptr || !format->is_string() || format->get<std::string>() != kFormat) {
    Fail("/format", "expected \"pavlshape-diagram\"");
  }
  const json* version = Field(root, "version");
  if (version == nullptr || !(version->is_number_integer() || version->is_number_unsigned())) {
    Fail("/version", "expected the integer 1");
  }
  if (version->is_number_unsigned() ? version->get<std::uint64_t>() != 1 : version->get<std::int64_t>() != kVersion) {
    const bool newer = version->is_number_unsigned() || version->get<std::int64_t>() > kVersion;
    Fail("/version", newer ? "expected version 1; this file is of a newer version (" + version->dump() + ")"
                           : "expected version 1, not " + version->dump());
  }
  // Checked after the version, so a file of another version is refused for that and not for a
  // field this version does not know.
  OnlyKeys(root, "", {"format", "version", "shapes", "connectors"});
  Document doc;
  const json& shapes = Required(root, "", "shapes", "an array of shapes");
  if (!shapes.is_array()) Fail("/shapes", "expected an array of shapes");
  for (std::size_t i = 0; i < shapes.size(); ++i)
    doc.shapes.push_back(ReadShape(shapes[i], "/shapes/" + std::to_string(i)));
  // May be missing, unlike "shapes". WriteDocument puts out both arrays even when they are empty.
  if (const json* conns = Field(root, "connectors")) {
    if (!conns->is_array()) Fail("/connectors", "expected an array of connectors");
    for (std::size_t i = 0; i < conns->size(); ++i) {
      doc.connectors.push_back(ReadConnector((*conns)[i], "/connectors/" + std::to_string(i)));
    }
  }
  return doc;
}

// Each shape and connector takes one line, in the order given, so a change to one touches one line
// of the file. The pointers are followed without a check and must not be null.
std::string WriteDocument(const std::vector<const ShapeState*>& shapes,
                          const std::vector<const ConnectorState*>& connectors) {
  std::string out = "{\n  \"format\": \"pavlshape-diagram\",\n  \"version\": 1,\n  \"shapes\": [";
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    out += i ? ",\n    " : "\n    ";
    WriteShape(out, *shapes[i]);
  }
  out += shapes.empty() ? "],\n" : "\n  ],\n";
  out += "  \"connectors\": [";
  for (std::size_t i = 0; i < connectors.size(); ++i) {
    out += i ? ",\n    " : "\n    ";
    WriteConnector(out, *connectors[i]);
  }
  out += connectors.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

namespace {

// Writes all of `text`; false with errno set when a write fails.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// The text goes to a temporary file beside the target, is flushed, and then takes the target's
// name in one rename. Until that rename the old file is untouched, so a failure before it leaves
// the old contents. Each failure is thrown as a SaveError with its reason.
void WriteFileAtomically(const std::string& given, const std::string& text) {
  // Through a symbolic link, the file it names is replaced, not the link.
  std::string path = given;
  struct stat link {};
  if (::lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // realpath returns memory from malloc, hence the free below. It fails for a link whose target
    // does not exist, so saving through such a link is refused.
    char* real = ::realpath(given.c_str(), nullptr);
    if (real == nullptr) throw SaveError("cannot save " + given + ": cannot follow the link: " + Errno(errno));
    path = real;
    std::free(real);
  }
  // A pipe or a device is written into: renaming a file over it would
  // replace the device node itself. A folder is no file to save into.
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
    if (S_ISDIR(target.st_mode)) throw SaveError("cannot save " + path + ": it is a folder");
    const int out = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) throw SaveError("cannot save " + path + ": cannot open it: " + Errno(errno));
    const bool written = WriteAll(out, text);
    // Kept before close, which may set errno itself. The message then gives the reason for the
    // write if that failed, and for the close otherwise.
    const int e = errno;
    if (::close(out) != 0 || !written)
      throw SaveError("cannot save " + path + ": cannot write: " + Errno(written ? errno : e));
    return;
  }
  const std::size_t slash = path.rfind('/');
  // "a.json" gives ".", "/a.json" gives "/" and "out/a.json" gives "out". The temporary file has
  // to be in the target's own folder because rename does not work across file systems.
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) throw SaveError("cannot save " + path + ": not a file name");
  std::string tmp = dir + "/." + base + ".tmp-XXXXXX";
  // mkstemp replaces the six X in place, so from here on tmp holds the real name that the later
  // unlink and rename need.
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) throw SaveError("cannot save " + path + ": cannot create a file in " + dir + ": " + Errno(errno));
  // Clean-up for failures while fd is open. The error number comes in as an argument because close
  // and unlink may change errno.
  auto fail = [&](const std::string& what, int e) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw SaveError("cannot save " + path + ": " + what + ": " + Errno(e));
  };
  // The new file takes the old one's permissions, or the usual ones for a new file.
  struct stat old {};
  mode_t mode;
  if (::stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // mkstemp creates the file for its owner alone, so without this a save would take away other
  // users' access.
  if (::fchmod(fd, mode) != 0) fail("cannot set the permissions", errno);
  if (!WriteAll(fd, text)) fail("cannot write", errno);
  // Has to come before the rename; otherwise a crash could leave the new name on a file whose
  // contents had not reached the disk.
  if (::fsync(fd) != 0) fail("cannot flush to the disk", errno);
  // Delayed write errors may first show here, so the result counts. `fail` is not used, as it
  // would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    throw SaveError("cannot save " + path + ": cannot write: " + Errno(e));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    throw SaveError("cannot save " + path + ": cannot replace it: " + Errno(e));
  }
  // The rename itself reaches the disk with the folder.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  // Failures from here on are not reported, since the new file is already in place under its name.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace pavlshape::diagram::detail

namespace pavlshape::diagram {

// Makes text fit for one line of output: line breaks, tabs and control bytes become visible
// escapes, and valid UTF-8 stays readable. Printable ASCII is returned unchanged.
std::string Escaped(const std::string& text) {
  bool plain = true;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    plain = plain && c >= 0x20 && c < 0x7f;
  }
  if (plain) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char buf[8];
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A whole UTF-8 sequence stays; a stray byte is shown by its value.
      const std::size_t len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
      const std::string seq = len != 0 && i + len <= text.size() ? text.substr(i, len) : std::string();
      if (!seq.empty() && detail::ValidUtf8(seq)) {
        out += seq;
        // The loop adds the last step: for the two bytes c3 a9 this adds 1 and the loop's own ++i
        // passes the second.
        i += len - 1;
      } else {
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
      }
    }
  }
  return out;
}

}  // namespace pavlshape::diagram
