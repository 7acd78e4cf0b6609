// The C interface over the checked host session: every call is a Session
// call with the C values as given, and every failure becomes a status code
// and the session's message. Arrays are the session's kept captures.
#include "pavlshape/pavlshape_c.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"
#include "pavlshape/catalog/session.h"
#include "status_p.h"

namespace catalog = pavlshape::catalog;

// Gives C code one handle per shape session, along with lookups in the shape catalogue. A function
// checks its pointers, then forwards the values to the session, in general through Guard, so that
// an exception comes back as a status with its text in the thread's last_error. Point, flag and
// subpath arrays are lent straight from the session without copying, which is why the layouts of
// the C and C++ types are asserted at compile time. Sites are written to the caller's own array
// instead, and JSON text is kept in the handle.
struct pavlshape_shape {
  explicit pavlshape_shape(catalog::Session s) : session(std::move(s)) {}
  catalog::Session session;
  std::string json;
};

// Points casts whole arrays rather than converting each element, so both the size and the offset
// of y have to agree. A mismatch stops the build instead of giving C scrambled coordinates.
static_assert(sizeof(pavlshape_point) == sizeof(tagPOINT) && offsetof(pavlshape_point, y) == offsetof(tagPOINT, y),
              "pavlshape_point has tagPOINT's layout");
// Completes the chain for the cast in Points: if CPoint were larger than tagPOINT, stepping
// through the array as pavlshape_point would drift from the second element on.
static_assert(sizeof(CPoint) == sizeof(tagPOINT), "CPoint adds no fields");
// pavlshape_nodes lends the flags as uint8_t, one per node, which holds only while the flag type
// is a single byte.
static_assert(sizeof(NODETYPE) == 1, "a node's flags are one byte");

namespace {

// Only Fail writes this, so a successful call leaves an earlier message in place.
thread_local std::string last_error;

int Fail(int status, const char* message) noexcept { return pavlshape::c_interface::Fail(last_error, status, message); }

// Adds only this source's last_error to the shared guard. No inner try is needed here, because the
// shared guard already maps catalog::Error to its status.
template <typename Call>
int Guard(Call&& call) noexcept {
  return pavlshape::c_interface::Guard(last_error, std::forward<Call>(call));
}

int Null(const char* what) { return Fail(PAVLSHAPE_ERROR_NULL, what); }

// The glyph count is not stored in the entry but comes from Describe, so this does more than copy
// fields. Both callers run it inside Guard.
pavlshape_entry EntryOf(const catalog::Entry& e) {
  return pavlshape_entry{e.name, e.class_name, e.family, e.type, catalog::Describe(e).glyphs};
}

// Any non-zero int counts as true for the two switches. *out is assigned only once the handle is
// fully built, so a throw leaves the null that the callers put there.
int Create(const catalog::Entry& entry, int straight, int flip_honour, pavlshape_shape** out) {
  *out = new pavlshape_shape(catalog::Session(entry, straight != 0, flip_honour != 0));
  return PAVLSHAPE_OK;
}

// Lends the vector's own storage, so the caller must not free it. An empty vector yields null
// explicitly, because data() on an empty vector may return a non-null pointer.
const pavlshape_point* Points(const std::vector<CPoint>& p) {
  return p.empty() ? nullptr : reinterpret_cast<const pavlshape_point*>(p.data());
}

pavlshape_rect RectOf(const CRect& r) { return pavlshape_rect{r.left, r.top, r.right, r.bottom}; }

// Static text for a site's name, which C keeps beyond the call.
const char* SiteName(const std::string& name) {
  // Returning the literal rather than name.c_str() gives C a pointer that stays valid for the
  // whole program. A name missing from this list reaches C as "other", so a new kind of site must
  // be added here to be told apart.
  static const char* const kNames[] = {"top", "right", "bottom", "left", "tip"};
  for (const char* n : kNames) {
    if (name == n) return n;
  }
  return "other";
}

}  // namespace

extern "C" {

const char* pavlshape_version(void) { return PAVLSHAPE_VERSION_STRING; }

// Returns fixed text for a code and never touches last_error. It describes the kind of failure,
// while pavlshape_last_error holds the details of the latest one on this thread.
const char* pavlshape_status_message(int status) {
  switch (status) {
    case PAVLSHAPE_OK:
      return "success";
    case PAVLSHAPE_ERROR_NULL:
      return "a null handle or pointer";
    case PAVLSHAPE_ERROR_UNKNOWN_SHAPE:
      return "unknown shape";
    case PAVLSHAPE_ERROR_NOT_A_NUMBER:
      return "not a number";
    case PAVLSHAPE_ERROR_OUT_OF_RANGE:
      return "out of range";
    case PAVLSHAPE_ERROR_REFUSED_RECT:
      return "Initialize refused the rectangle";
    case PAVLSHAPE_ERROR_NO_SUCH_GLYPH:
      return "no such glyph";
    case PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT:
      return "no such adjustment";
    case PAVLSHAPE_ERROR_NOT_INITIALIZED:
      return "the shape has not been initialized";
    case PAVLSHAPE_ERROR_INDEX:
      return "catalogue index out of range";
    case PAVLSHAPE_ERROR_NO_MEMORY:
      return "out of memory";
    case PAVLSHAPE_ERROR_INVALID:
      return "invalid argument";
    case PAVLSHAPE_ERROR_INTERNAL:
      return "internal failure";
    // A code added to the public header without a case here ends up with this text.
    default:
      return "unknown status";
  }
}

// Borrowed from the calling thread's string: a later failure on the same thread may invalidate the
// pointer, so copy the text to keep it.
const char* pavlshape_last_error(void) { return last_error.c_str(); }

size_t pavlshape_catalog_count(void) {
  // The catalogue is built on first use; if even that fails, it is empty.
  try {
    // The return value is a size and not a status, so Guard does not fit here and the function
    // catches exceptions itself.
    return catalog::Catalog().size();
  } catch (...) {
    // The status is dropped because there is no way to return it. The message is the only sign
    // that a count of 0 came from a failure.
    Fail(PAVLSHAPE_ERROR_NO_MEMORY, "the catalogue could not be built");
    return 0;
  }
}

int pavlshape_catalog_entry(size_t index, pavlshape_entry* out) {
  if (out == nullptr) return Null("entry output is null");
  return Guard([&]() -> int {
    const std::vector<catalog::Entry>& all = catalog::Catalog();
    // Valid indices run from 0 to size() - 1. With ten entries, index 10 is refused with
    // "catalogue index 10 past the last entry (9)".
    if (index >= all.size()) {
      return Fail(PAVLSHAPE_ERROR_INDEX, ("catalogue index " + std::to_string(index) + " past the last entry (" +
                                          std::to_string(all.size() - 1) + ")")
                                             .c_str());
    }
    *out = EntryOf(all[index]);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_create(const char* name, int straight, int flip_honour, pavlshape_shape** out) {
  // Tested before name, because *out is cleared next. From then on every failure, a null name
  // included, leaves the caller with a null handle that is harmless to destroy.
  if (out == nullptr) return Null("shape output is null");
  *out = nullptr;
  if (name == nullptr) return Null("shape name is null");
  return Guard([&]() -> int { return Create(catalog::FindShape(std::string(name)), straight, flip_honour, out); });
}

int pavlshape_create_by_type(int32_t type, int straight, int flip_honour, pavlshape_shape** out) {
  if (out == nullptr) return Null("shape output is null");
  *out = nullptr;
  // Differs from pavlshape_create only in the lookup: the int32_t argument selects the FindShape
  // overload that goes by type.
  return Guard([&]() -> int { return Create(catalog::FindShape(type), straight, flip_honour, out); });
}

int pavlshape_copy(const pavlshape_shape* shape, pavlshape_shape** out) {
  if (out == nullptr) return Null("shape output is null");
  *out = nullptr;
  if (shape == nullptr) return Null("shape is null");
  // Only the session is copied. The new handle's json starts out empty, and text lent by the
  // source handle stays with the source.
  return Guard([&]() -> int {
    *out = new pavlshape_shape(shape->session);
    return PAVLSHAPE_OK;
  });
}

// Null is accepted and does nothing. Text lent by pavlshape_json ends with the handle.
void pavlshape_destroy(pavlshape_shape* shape) { delete shape; }

int pavlshape_entry_of(const pavlshape_shape* shape, pavlshape_entry* out) {
  if (shape == nullptr) return Null("shape is null");
  if (out == nullptr) return Null("entry output is null");
  return Guard([&]() -> int {
    *out = EntryOf(shape->session.entry());
    return PAVLSHAPE_OK;
  });
}

int pavlshape_initialize(pavlshape_shape* shape, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (shape == nullptr) return Null("shape is null");
  return Guard([&]() -> int {
    // The rectangle is passed on without any check here. If the session throws a catalog::Error,
    // its kind decides the status through StatusOf.
    shape->session.HostInitialize(left, top, right, bottom);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_adjust(pavlshape_shape* shape, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (shape == nullptr) return Null("shape is null");
  return Guard([&]() -> int {
    shape->session.HostResize(left, top, right, bottom);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_render(pavlshape_shape* shape) {
  if (shape == nullptr) return Null("shape is null");
  return Guard([&]() -> int {
    shape->session.Render();
    return PAVLSHAPE_OK;
  });
}

int pavlshape_drag(pavlshape_shape* shape, uint32_t glyph, int32_t x, int32_t y) {
  if (shape == nullptr) return Null("shape is null");
  return Guard([&]() -> int {
    shape->session.HostDrag(glyph, x, y);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_end_drag(pavlshape_shape* shape) {
  if (shape == nullptr) return Null("shape is null");
  return Guard([&]() -> int {
    shape->session.EndDrag();
    return PAVLSHAPE_OK;
  });
}

int pavlshape_set_call_limit(pavlshape_shape* shape, size_t limit) {
  if (shape == nullptr) return Null("shape is null");
  // Runs without Guard, so set_call_limit must not throw.
  shape->session.set_call_limit(limit);
  return PAVLSHAPE_OK;
}

int pavlshape_hit_glyph(pavlshape_shape* shape, int32_t x, int32_t y, int32_t* glyph) {
  if (shape == nullptr) return Null("shape is null");
  if (glyph == nullptr) return Null("glyph output is null");
  return Guard([&]() -> int {
    *glyph = shape->session.HostHitGlyph(x, y);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_set_percent(pavlshape_shape* shape, char letter, float value) {
  if (shape == nullptr) return Null("shape is null");
  return Guard([&]() -> int {
    // letter is a lone char with no terminating null, so the view needs its explicit length of 1:
    // 'a' becomes the one-character name "a". The view points at the parameter and is valid only
    // during this call.
    shape->session.HostSetPercent(std::string_view(&letter, 1), value);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_get_percent(pavlshape_shape* shape, char letter, float* value, float* min, float* max) {
  if (shape == nullptr) return Null("shape is null");
  return Guard([&]() -> int {
    // Fetched in full before any output is written, so a throw leaves value, min and max as the
    // caller had them.
    const catalog::Adjustment a = shape->session.HostPercent(std::string_view(&letter, 1));
    // Each output is optional; null skips it.
    if (value != nullptr) *value = a.value;
    if (min != nullptr) *min = a.min;
    if (max != nullptr) *max = a.max;
    return PAVLSHAPE_OK;
  });
}

int pavlshape_glyph_count(pavlshape_shape* shape, uint32_t* count) {
  if (shape == nullptr) return Null("shape is null");
  if (count == nullptr) return Null("count output is null");
  return Guard([&]() -> int {
    *count = shape->session.description().glyphs;
    return PAVLSHAPE_OK;
  });
}

int pavlshape_glyph_dof(pavlshape_shape* shape, uint32_t glyph, int32_t* dof) {
  if (shape == nullptr) return Null("shape is null");
  if (dof == nullptr) return Null("dof output is null");
  return Guard([&]() -> int {
    *dof = shape->session.HostGlyphDof(glyph);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_set_glyph_percent(pavlshape_shape* shape, uint32_t glyph, uint32_t axis, float value) {
  if (shape == nullptr) return Null("shape is null");
  return Guard([&]() -> int {
    shape->session.HostSetGlyphPercent(glyph, axis, value);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_get_glyph_percent(pavlshape_shape* shape, uint32_t glyph, uint32_t axis, float* value, float* min,
                                float* max) {
  if (shape == nullptr) return Null("shape is null");
  return Guard([&]() -> int {
    // Addresses a percentage by glyph and axis, where pavlshape_get_percent goes by letter. The
    // outputs are optional in the same way.
    const catalog::GlyphAxis a = shape->session.HostGlyphPercent(glyph, axis);
    if (value != nullptr) *value = a.percent;
    if (min != nullptr) *min = a.min;
    if (max != nullptr) *max = a.max;
    return PAVLSHAPE_OK;
  });
}

int pavlshape_nodes(pavlshape_shape* shape, const pavlshape_point** points, const uint8_t** flags, uint32_t* count) {
  if (shape == nullptr) return Null("shape is null");
  if (points == nullptr || flags == nullptr || count == nullptr) return Null("an output pointer is null");
  return Guard([&]() -> int {
    // One count serves both arrays and is taken from the points, so node_flags must hold one entry
    // per point. Both pointers lead into the session's own vectors.
    const catalog::FlatArrays& a = shape->session.Flat();
    *count = static_cast<uint32_t>(a.node_points.size());
    *points = Points(a.node_points);
    *flags = a.node_flags.empty() ? nullptr : a.node_flags.data();
    return PAVLSHAPE_OK;
  });
}

int pavlshape_raw_points(pavlshape_shape* shape, const pavlshape_point** points, uint32_t* count) {
  if (shape == nullptr) return Null("shape is null");
  if (points == nullptr || count == nullptr) return Null("an output pointer is null");
  return Guard([&]() -> int {
    // Taken from Snap() and not from Flat(), so this count need not match the one from
    // pavlshape_nodes.
    const std::vector<CPoint>& raw = shape->session.Snap().raw;
    *count = static_cast<uint32_t>(raw.size());
    *points = Points(raw);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_subpaths(pavlshape_shape* shape, const uint32_t** sizes, uint32_t* count) {
  if (shape == nullptr) return Null("shape is null");
  if (sizes == nullptr || count == nullptr) return Null("an output pointer is null");
  return Guard([&]() -> int {
    // Needs no cast, as the elements already have the C type. The caller gets a null pointer with
    // a count of 0 when there are no subpaths.
    const std::vector<std::uint32_t>& all = shape->session.Flat().subpath_sizes;
    *sizes = all.empty() ? nullptr : all.data();
    *count = static_cast<uint32_t>(all.size());
    return PAVLSHAPE_OK;
  });
}

int pavlshape_glyph_points(pavlshape_shape* shape, const pavlshape_point** points, uint32_t* count) {
  if (shape == nullptr) return Null("shape is null");
  if (points == nullptr || count == nullptr) return Null("an output pointer is null");
  return Guard([&]() -> int {
    const std::vector<CPoint>& glyphs = shape->session.Flat().glyph_points;
    *count = static_cast<uint32_t>(glyphs.size());
    *points = Points(glyphs);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_container(pavlshape_shape* shape, pavlshape_rect* out) {
  if (shape == nullptr) return Null("shape is null");
  if (out == nullptr) return Null("rectangle output is null");
  return Guard([&]() -> int {
    *out = RectOf(shape->session.Snap().container);
    return PAVLSHAPE_OK;
  });
}

int pavlshape_is_curve(pavlshape_shape* shape, int* curve) {
  if (shape == nullptr) return Null("shape is null");
  if (curve == nullptr) return Null("curve output is null");
  // C receives exactly 1 or 0 for the bool, as with the other yes-or-no results here.
  return Guard([&]() -> int {
    *curve = shape->session.HasCurve() ? 1 : 0;
    return PAVLSHAPE_OK;
  });
}

// Takes a const handle and only reads a setting from the session's context, so it runs without
// Guard.
int pavlshape_flip_honour(const pavlshape_shape* shape, int* honour) {
  if (shape == nullptr) return Null("shape is null");
  if (honour == nullptr) return Null("flip-honour output is null");
  *honour = shape->session.context().flip_honour ? 1 : 0;
  return PAVLSHAPE_OK;
}

int pavlshape_bounds(pavlshape_shape* shape, pavlshape_rect* out) {
  if (shape == nullptr) return Null("shape is null");
  if (out == nullptr) return Null("rectangle output is null");
  return Guard([&]() -> int {
    *out = RectOf(shape->session.Geometry().Bounds());
    return PAVLSHAPE_OK;
  });
}

int pavlshape_repaint_bounds(pavlshape_shape* shape, pavlshape_rect* out) {
  if (shape == nullptr) return Null("shape is null");
  if (out == nullptr) return Null("rectangle output is null");
  return Guard([&]() -> int {
    *out = RectOf(shape->session.Geometry().RepaintBounds());
    return PAVLSHAPE_OK;
  });
}

int pavlshape_contains(pavlshape_shape* shape, int32_t x, int32_t y, int* inside) {
  if (shape == nullptr) return Null("shape is null");
  if (inside == nullptr) return Null("inside output is null");
  return Guard([&]() -> int {
    *inside = shape->session.Geometry().Contains(CPoint(x, y)) ? 1 : 0;
    return PAVLSHAPE_OK;
  });
}

int pavlshape_distance(pavlshape_shape* shape, int32_t x, int32_t y, double* distance) {
  if (shape == nullptr) return Null("shape is null");
  if (distance == nullptr) return Null("distance output is null");
  return Guard([&]() -> int {
    *distance = shape->session.Geometry().DistanceTo(CPoint(x, y));
    return PAVLSHAPE_OK;
  });
}

int pavlshape_sites(pavlshape_shape* shape, pavlshape_site* out, size_t capacity, size_t* count) {
  if (shape == nullptr) return Null("shape is null");
  if (count == nullptr) return Null("count output is null");
  // A null array is allowed only with capacity 0, which makes a pure size query: ask for the
  // count, allocate, then call again.
  if (out == nullptr && capacity > 0) return Null("site output is null");
  return Guard([&]() -> int {
    const std::vector<catalog::Site> sites = shape->session.Geometry().Sites();
    // Stops at the smaller of the two sizes, while count below reports the full number. With five
    // sites and a capacity of 3, three are written, count is 5 and the status is still OK, so the
    // caller must compare count with capacity to notice missing sites.
    for (std::size_t i = 0; i < sites.size() && i < capacity; ++i) {
      // The names belong to the local vector and die with it, hence the static text from SiteName.
      out[i] = pavlshape_site{SiteName(sites[i].name), pavlshape_point{sites[i].point.x, sites[i].point.y}};
    }
    *count = sites.size();
    return PAVLSHAPE_OK;
  });
}

int pavlshape_perimeter_point(pavlshape_shape* shape, int32_t x, int32_t y, pavlshape_point* out, int* found) {
  if (shape == nullptr) return Null("shape is null");
  if (out == nullptr || found == nullptr) return Null("an output pointer is null");
  return Guard([&]() -> int {
    // Finding no point is a normal result and not an error: the status is OK and found is 0.
    const std::optional<CPoint> p = shape->session.Geometry().PerimeterPoint(CPoint(x, y));
    *found = p.has_value() ? 1 : 0;
    // *out is left as it was when there is no point, so the caller must read found first.
    if (p) *out = pavlshape_point{p->x, p->y};
    return PAVLSHAPE_OK;
  });
}

int pavlshape_json(pavlshape_shape* shape, const char** text) {
  if (shape == nullptr) return Null("shape is null");
  if (text == nullptr) return Null("text output is null");
  return Guard([&]() -> int {
    // Kept in the handle so that the text survives the return. The next pavlshape_json on the same
    // shape replaces it and ends the earlier pointer.
    shape->json = shape->session.Json();
    *text = shape->json.c_str();
    return PAVLSHAPE_OK;
  });
}

}  // extern "C"
