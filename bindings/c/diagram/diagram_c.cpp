// The C interface over pavlshape::diagram: every call is a Diagram call, and
// every failure becomes a status code and a message.
#include <new>
#include <string>
#include <vector>

#include "../status_p.h"
#include "pavlshape/diagram/diagram.h"
#include "pavlshape/pavlshape_diagram_c.h"

namespace catalog = pavlshape::catalog;
namespace diagram = pavlshape::diagram;

// Lets C code build, edit, save and query a diagram through a handle that owns both the document
// and the buffers lent to the caller. An entry point typically checks its pointers, converts C
// structs to the library's types and runs the Diagram call inside Guard, which turns an exception
// into a status and leaves its text in the thread's last_error. Text, ids and points are first
// stored in the handle, so a pointer from one query lasts until the same query runs again on that
// handle or the handle is freed.
struct pavlshape_diagram {
  diagram::Diagram doc;
  std::string json;                // borrowed by to_json
  std::string hit_id;              // borrowed by hit_test
  std::vector<std::string> found;  // borrowed by marquee
  // Holds the c_str() of each string in found, so it has to be rebuilt after found changes: an
  // entry dangles once its string is reassigned or destroyed.
  std::vector<const char*> found_ptrs;
  std::vector<pavlshape_point> points;  // borrowed by connector_points
};

namespace {

// One string per thread, private to this source. The shape interface keeps its own, so a diagram
// failure is readable only through pavlshape_diagram_last_error.
thread_local std::string last_error;

int Fail(int status, const char* message) noexcept { return pavlshape::c_interface::Fail(last_error, status, message); }

// The library's own errors first: a refused document and a failed save.
template <typename Call>
int Guard(Call&& call) noexcept {
  // The inner try sits inside the shared Guard so that DiagramError and SaveError get their format
  // and I/O codes here. Without it they would fall to the shared handlers, which know nothing of
  // them. Other exceptions pass through to those handlers.
  return pavlshape::c_interface::Guard(last_error, [&]() -> int {
    try {
      return call();
    } catch (const diagram::DiagramError& e) {
      return Fail(PAVLSHAPE_DIAGRAM_ERROR_FORMAT, e.what());
    } catch (const diagram::SaveError& e) {
      return Fail(PAVLSHAPE_DIAGRAM_ERROR_IO, e.what());
    }
  });
}

// Returns the status as well as storing the message, so a caller can refuse in one statement,
// before Guard or from inside its lambda.
int Null(const char* what) { return Fail(PAVLSHAPE_ERROR_NULL, what); }

CRect RectOf(const pavlshape_rect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

// Ids from C; a null entry is refused.
bool Ids(const char* const* ids, size_t count, std::vector<std::string>& out) {
  // A null list is accepted when count is 0, which means no ids. A null list with a non-zero count
  // is refused before it is read.
  if (count != 0 && ids == nullptr) return false;
  for (size_t i = 0; i < count; ++i) {
    // Entries before the null one are already in out by now: {"a", null, "b"} leaves "a" there and
    // returns false. Callers then return without touching the document, so a bad list never takes
    // partial effect.
    if (ids[i] == nullptr) return false;
    out.emplace_back(ids[i]);
  }
  return true;
}

// A null shape means a free end at point, and site is then ignored. With a shape set, the end is
// glued, site is required and point is ignored. False covers both a null end and a glued end
// without a site, so callers report them with one message.
bool EndOf(const pavlshape_diagram_end* in, diagram::End& out) {
  if (in == nullptr) return false;
  if (in->shape == nullptr) {
    out = diagram::End::At(CPoint(in->point.x, in->point.y));
    return true;
  }
  if (in->site == nullptr) return false;
  out = diagram::End::Glued(in->shape, in->site);
  return true;
}

// Moves the document into a new handle that the C caller owns until pavlshape_diagram_free. The
// braces follow the struct's field order, one value for each field. If the allocation throws, *out
// keeps its old value.
int Made(diagram::Diagram doc, pavlshape_diagram** out) {
  *out = new pavlshape_diagram{std::move(doc), {}, {}, {}, {}, {}};
  return PAVLSHAPE_OK;
}

}  // namespace

extern "C" {

// The text belongs to the thread's string, so the next failure on this thread may move or
// overwrite it. A successful call does not clear it, so it is meaningful only after a call has
// returned an error status.
const char* pavlshape_diagram_last_error(void) { return last_error.c_str(); }

int pavlshape_diagram_new(pavlshape_diagram** out) {
  if (out == nullptr) return Null("out is null");
  return Guard([&]() -> int { return Made(diagram::Diagram(), out); });
}

int pavlshape_diagram_from_json(const char* text, size_t length, pavlshape_diagram** out) {
  if (text == nullptr || out == nullptr) return Null("text or out is null");
  // The explicit length means the text needs no terminating null, and null bytes within it are
  // kept and reach the parser.
  return Guard([&]() -> int { return Made(diagram::Diagram::FromJson(std::string(text, length)), out); });
}

int pavlshape_diagram_load(const char* path, pavlshape_diagram** out) {
  if (path == nullptr || out == nullptr) return Null("path or out is null");
  return Guard([&]() -> int {
    try {
      return Made(diagram::Diagram::Load(path), out);
    } catch (const diagram::DiagramError& e) {
      // A file that cannot be opened is a matter of the disk, not of its text.
      const std::string what = e.what();
      // rfind with position 0 can match only at the start, so this tests a prefix. "cannot open
      // x.json" becomes an I/O error, while a message that merely contains those words later on is
      // rethrown and gets the format code from Guard. The status depends on this wording, so the
      // library's messages and these prefixes must change together.
      if (what.rfind("cannot open ", 0) == 0 || what.rfind("cannot read ", 0) == 0) {
        return Fail(PAVLSHAPE_DIAGRAM_ERROR_IO, what.c_str());
      }
      throw;
    }
  });
}

// Deleting null does nothing. Freeing a handle also ends every string, id and point array borrowed
// from it.
void pavlshape_diagram_free(pavlshape_diagram* d) { delete d; }

int pavlshape_diagram_to_json(pavlshape_diagram* d, const char** text, size_t* length) {
  if (d == nullptr || text == nullptr) return Null("diagram or text is null");
  return Guard([&]() -> int {
    // Stored in the handle because the returned text has to outlive this call. The next to_json on
    // the same handle replaces it, so a caller who wants both versions must copy the first.
    d->json = d->doc.ToJson();
    *text = d->json.c_str();
    // Counts bytes without the terminating null, and may be left out by passing null.
    if (length != nullptr) *length = d->json.size();
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_save(pavlshape_diagram* d, const char* path) {
  if (d == nullptr || path == nullptr) return Null("diagram or path is null");
  return Guard([&]() -> int {
    d->doc.Save(path);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_counts(pavlshape_diagram* d, size_t* shapes, size_t* connectors) {
  if (d == nullptr) return Null("diagram is null");
  // Either count may be skipped with a null pointer; only the handle is required.
  if (shapes != nullptr) *shapes = d->doc.shape_count();
  if (connectors != nullptr) *connectors = d->doc.connector_count();
  return PAVLSHAPE_OK;
}

int pavlshape_diagram_add_shape(pavlshape_diagram* d, const char* id, const char* shape, pavlshape_rect rect,
                                double rotation) {
  if (d == nullptr || id == nullptr || shape == nullptr) return Null("diagram, id or shape is null");
  return Guard([&]() -> int {
    // Fields not set here keep the values that ShapeState's default construction gives them.
    diagram::ShapeState s;
    s.id = id;
    s.shape = shape;
    s.rect = RectOf(rect);
    s.rotation = rotation;
    d->doc.AddShape(s);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_add_connector(pavlshape_diagram* d, const char* id, const pavlshape_diagram_end* from,
                                    const pavlshape_diagram_end* to) {
  // Declared ahead of the checks because EndOf fills its ends while testing them. The || chain
  // stops at the first failure, so to is not examined when from is refused.
  diagram::ConnectorState c;
  if (d == nullptr || id == nullptr || !EndOf(from, c.from) || !EndOf(to, c.to)) {
    return Null("diagram, id, an end or a glued end's site is null");
  }
  return Guard([&]() -> int {
    c.id = id;
    d->doc.AddConnector(c);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_remove(pavlshape_diagram* d, const char* const* ids, size_t count) {
  std::vector<std::string> list;
  if (d == nullptr) return Null("diagram is null");
  return Guard([&]() -> int {
    if (!Ids(ids, count, list)) return Null("an id is null");
    d->doc.Remove(list);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_reorder(pavlshape_diagram* d, const char* id, size_t index) {
  if (d == nullptr || id == nullptr) return Null("diagram or id is null");
  return Guard([&]() -> int {
    d->doc.Reorder(id, index);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_move(pavlshape_diagram* d, const char* const* ids, size_t count, int32_t dx, int32_t dy) {
  std::vector<std::string> list;
  if (d == nullptr) return Null("diagram is null");
  return Guard([&]() -> int {
    if (!Ids(ids, count, list)) return Null("an id is null");
    d->doc.Move(list, dx, dy);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_resize(pavlshape_diagram* d, const char* const* ids, size_t count, pavlshape_rect from,
                             pavlshape_rect to) {
  std::vector<std::string> list;
  if (d == nullptr) return Null("diagram is null");
  return Guard([&]() -> int {
    if (!Ids(ids, count, list)) return Null("an id is null");
    d->doc.Resize(list, RectOf(from), RectOf(to));
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_rotate(pavlshape_diagram* d, const char* const* ids, size_t count, double degrees, double cx,
                             double cy) {
  std::vector<std::string> list;
  if (d == nullptr) return Null("diagram is null");
  return Guard([&]() -> int {
    if (!Ids(ids, count, list)) return Null("an id is null");
    d->doc.Rotate(list, degrees, cx, cy);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_drag_handle(pavlshape_diagram* d, const char* id, int glyph, pavlshape_point point) {
  if (d == nullptr || id == nullptr) return Null("diagram or id is null");
  return Guard([&]() -> int {
    d->doc.DragHandle(id, glyph, CPoint(point.x, point.y));
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_set_adjustment(pavlshape_diagram* d, const char* id, char letter, float value) {
  if (d == nullptr || id == nullptr) return Null("diagram or id is null");
  return Guard([&]() -> int {
    d->doc.SetAdjustment(id, letter, value);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_set_label(pavlshape_diagram* d, const char* id, const char* text) {
  if (d == nullptr || id == nullptr || text == nullptr) return Null("diagram, id or text is null");
  return Guard([&]() -> int {
    // The text only: the label's layout fields stay.
    diagram::Label label = d->doc.shape(id).label;
    // label is a copy, so this changes nothing in the document until SetLabel hands the whole
    // label back.
    label.text = text;
    d->doc.SetLabel(id, label);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_set_end(pavlshape_diagram* d, const char* connector, int which,
                              const pavlshape_diagram_end* end) {
  diagram::End e;
  if (d == nullptr || connector == nullptr || !EndOf(end, e)) return Null("diagram, connector, end or site is null");
  return Guard([&]() -> int {
    d->doc.SetEnd(connector, which, e);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_set_route(pavlshape_diagram* d, const char* connector, int route) {
  if (d == nullptr || connector == nullptr) return Null("diagram or connector is null");
  // Checked before the mapping below, which would otherwise turn every value but the orthogonal
  // one into a straight route.
  if (route != PAVLSHAPE_DIAGRAM_ROUTE_STRAIGHT && route != PAVLSHAPE_DIAGRAM_ROUTE_ORTHOGONAL) {
    return Fail(PAVLSHAPE_ERROR_INVALID, "route: expected PAVLSHAPE_DIAGRAM_ROUTE_STRAIGHT or _ORTHOGONAL");
  }
  return Guard([&]() -> int {
    d->doc.SetRoute(connector, route == PAVLSHAPE_DIAGRAM_ROUTE_ORTHOGONAL ? diagram::RouteKind::kOrthogonal
                                                                           : diagram::RouteKind::kStraight);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_set_margin(pavlshape_diagram* d, const char* connector, int32_t margin) {
  if (d == nullptr || connector == nullptr) return Null("diagram or connector is null");
  // An argument out of range, not a refused document: the status says so.
  if (margin < 0 || margin > diagram::kMaxRouteMargin) {
    return Fail(PAVLSHAPE_ERROR_OUT_OF_RANGE,
                ("margin: expected a margin within 0.." + std::to_string(diagram::kMaxRouteMargin)).c_str());
  }
  return Guard([&]() -> int {
    // Read, change one field, write back: SetConnectorStyle takes a whole style, so starting from
    // a fresh one would reset the connector's other style fields.
    diagram::ConnectorStyle style = d->doc.connector(connector).style;
    style.margin = margin;
    d->doc.SetConnectorStyle(connector, style);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_undo(pavlshape_diagram* d, int* done) {
  if (d == nullptr) return Null("diagram is null");
  return Guard([&]() -> int {
    // A false result is not an error: the call still returns PAVLSHAPE_OK, and done, if given,
    // receives 0.
    const bool did = d->doc.Undo();
    if (done != nullptr) *done = did ? 1 : 0;
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_redo(pavlshape_diagram* d, int* done) {
  if (d == nullptr) return Null("diagram is null");
  return Guard([&]() -> int {
    const bool did = d->doc.Redo();
    if (done != nullptr) *done = did ? 1 : 0;
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_hit_test(pavlshape_diagram* d, pavlshape_point point, double tolerance,
                               pavlshape_diagram_hit* out) {
  if (d == nullptr || out == nullptr) return Null("diagram or out is null");
  return Guard([&]() -> int {
    const diagram::Hit h = d->doc.HitTest(CPoint(point.x, point.y), tolerance);
    // h dies when the lambda returns, so its id is copied into the handle before C gets a pointer
    // to it. The next hit test on this handle overwrites it.
    d->hit_id = h.id;
    // The enumerator's number goes to C unchanged, so renumbering the C++ enum would change what C
    // callers see.
    out->kind = static_cast<int>(h.kind);
    out->id = d->hit_id.c_str();
    out->glyph = h.glyph;
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_marquee(pavlshape_diagram* d, pavlshape_rect rect, const char* const** ids, size_t* count) {
  if (d == nullptr || ids == nullptr || count == nullptr) return Null("diagram, ids or count is null");
  return Guard([&]() -> int {
    d->found = d->doc.Marquee(RectOf(rect));
    // The order matters: found must be complete before its strings' addresses are taken, and the
    // old pointers refer to strings that the assignment has just replaced.
    d->found_ptrs.clear();
    for (const std::string& s : d->found) d->found_ptrs.push_back(s.c_str());
    *ids = d->found_ptrs.data();
    *count = d->found_ptrs.size();
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_route_status(pavlshape_diagram* d, const char* connector, int* status) {
  if (d == nullptr || connector == nullptr || status == nullptr) return Null("diagram, connector or status is null");
  return Guard([&]() -> int {
    // Mapped by name, unlike the hit kind, so the C constants need not share the C++ enum's
    // numbering.
    switch (d->doc.route_status(connector)) {
      case diagram::RouteStatus::kNoRoute:
        *status = PAVLSHAPE_DIAGRAM_NO_ROUTE;
        break;
      case diagram::RouteStatus::kWorkCap:
        *status = PAVLSHAPE_DIAGRAM_WORK_CAP;
        break;
      case diagram::RouteStatus::kRouted:
        *status = PAVLSHAPE_DIAGRAM_ROUTED;
        break;
    }
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_connector_points(pavlshape_diagram* d, const char* connector, const pavlshape_point** points,
                                       size_t* count) {
  if (d == nullptr || connector == nullptr || points == nullptr || count == nullptr) {
    return Null("diagram, connector, points or count is null");
  }
  return Guard([&]() -> int {
    // Read before the buffer is cleared, so if this throws, the points lent by an earlier call are
    // still intact. The copy also keeps the lent array apart from later edits to the connector.
    const std::vector<CPoint>& from = d->doc.connector(connector).points;
    d->points.clear();
    for (const CPoint& p : from) d->points.push_back(pavlshape_point{p.x, p.y});
    *points = d->points.data();
    *count = d->points.size();
    return PAVLSHAPE_OK;
  });
}

int pavlshape_diagram_shape_bounds(pavlshape_diagram* d, const char* id, pavlshape_rect* out) {
  if (d == nullptr || id == nullptr || out == nullptr) return Null("diagram, id or out is null");
  return Guard([&]() -> int {
    const CRect b = d->doc.geometry(id).bounds;
    *out = pavlshape_rect{b.left, b.top, b.right, b.bottom};
    return PAVLSHAPE_OK;
  });
}

}  // extern "C"
