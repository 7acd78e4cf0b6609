#include "oracles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/arc_p.h"
#include "kernel/flatten_p.h"
#include "kernel/kernel_reference.h"
#include "probe.h"

namespace {

using pavlshape::detail::FlattenKernel;

// Reads the members a host cannot see, through the one door C++ leaves open
// for a derived class: a pointer to a protected member, applied to any shape.
struct Peek : CLiveShape {
  static CRect rect(const CLiveShape& s) { return s.*(&Peek::rect_); }
};

// The block arc keeps its angle in double precision, a drag stores it so, and
// the glyph percent interface hands it out as a float only.
// Both shapes are made by the block arc's own factory (no class derives from
// it), so the casts are static: dynamic ones compare type names, which costs
// time and feeds the names to libFuzzer's hooks on strcmp.
struct PeekArc : CShapeBlockArc {
  static void copy_angle(const CLiveShape& from, CLiveShape& to) {
    static_cast<CShapeBlockArc&>(to).*(&PeekArc::angle_) = static_cast<const CShapeBlockArc&>(from).*(&PeekArc::angle_);
  }
};

[[noreturn]] void kernel_failure(const char* what, std::size_t index) {
  std::fprintf(stderr, "kernel oracle: %s (point %zu)\n", what, index);
  std::abort();
}

bool same_float(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether a clamp to [lo, hi] can have given v (bounds that cross, which the
// links between percents allow, make the clamp give either bound).
bool within(float v, float lo, float hi) { return !(lo <= hi) || (v >= lo && v <= hi); }

// Whether v lies between bounds that do not cross.
bool strictly_within(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Every percent between its bounds.
bool percents_within_bounds(CLiveShape& s) {
  if (!strictly_within(s.GetWPercent(), s.GetWPercentMin(), s.GetWPercentMax())) return false;
  if (!strictly_within(s.GetXPercent(), s.GetXPercentMin(), s.GetXPercentMax())) return false;
  if (!strictly_within(s.GetYPercent(), s.GetYPercentMin(), s.GetYPercentMax())) return false;
  if (!strictly_within(s.GetZPercent(), s.GetZPercentMin(), s.GetZPercentMax())) return false;
  const unsigned int glyphs = s.GetGlyphCnt();
  for (unsigned int g = 0; g < glyphs; ++g) {
    const int gi = static_cast<int>(g);
    for (int axis = 0; axis < s.GetGlyphDof(gi); ++axis) {
      if (!strictly_within(s.GetGlyphPercent(gi, axis), s.GetGlyphPercentMin(gi, axis), s.GetGlyphPercentMax(gi, axis)))
        return false;
    }
  }
  return true;
}

// Glyphs that are free points, not handles of percents (the callouts').
bool free_glyphs(CLiveShape& s) {
  const unsigned int glyphs = s.GetGlyphCnt();
  for (unsigned int g = 0; g < glyphs; ++g) {
    if (s.GetGlyphDof(static_cast<int>(g)) != 0) return false;
  }
  return glyphs != 0;
}

std::vector<CPoint> glyph_points(CLiveShape& s) {
  CPoint* p = nullptr;
  const unsigned int n = s.GetGlyphPts(&p);
  return p != nullptr ? std::vector<CPoint>(p, p + n) : std::vector<CPoint>();
}

bool same_points(const std::vector<CPoint>& a, const std::vector<CPoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  }
  return true;
}

}  // namespace

bool tracing() {
  static const bool on = std::getenv("FUZZ_TRACE") != nullptr;
  return on;
}

void trace_shape(CLiveShape& s) {
  tagPOINT* n = nullptr;
  NODETYPE* f = nullptr;
  const unsigned int c = s.GetShape(&n, &f);
  std::fprintf(stderr, "nodes %u:", c);
  for (unsigned int i = 0; i < c; ++i) std::fprintf(stderr, " %d,%d", n[i].x, n[i].y);
  CPoint* g = nullptr;
  const unsigned int gc = s.GetGlyphPts(&g);
  std::fprintf(stderr, "\nglyphs:");
  for (unsigned int i = 0; i < gc; ++i) std::fprintf(stderr, " %d,%d", g[i].x, g[i].y);
  const CRect rr = Peek::rect(s);
  std::fprintf(stderr, "\nrect %d %d %d %d\n", rr.left, rr.top, rr.right, rr.bottom);
  CRect cr;
  s.GetContainerRect(&cr);
  tagPOINT* tg = nullptr;
  const unsigned int tc = s.GetGlyphPts(&tg);
  std::fprintf(stderr, "container %d %d %d %d tglyphs", cr.left, cr.top, cr.right, cr.bottom);
  for (unsigned int i = 0; i < tc; ++i) std::fprintf(stderr, " %d,%d", tg[i].x, tg[i].y);
  for (bool curve : {false, true}) {
    CPoint* pp = nullptr;
    unsigned int* sz = nullptr;
    unsigned int sp = 0;
    const int ok = curve ? s._ConvertToPolyPolycurve(&pp, &sz, &sp) : s._ConvertToPolyPolyline(&pp, &sz, &sp);
    std::fprintf(stderr, "\nconv %d ok %d sub %u:", curve, ok, sp);
    unsigned int tot = 0;
    for (unsigned int i = 0; i < sp; ++i) tot += sz[i];
    for (unsigned int i = 0; i < tot && i < 40; ++i) std::fprintf(stderr, " %d,%d", pp[i].x, pp[i].y);
    ShapeFree(pp);
    ShapeFree(sz);
  }
  std::fprintf(stderr, "\nflags curve %d:", s.HasCurve());
  for (unsigned int i = 0; i < c; ++i) {
    std::uint8_t b = 0;
    std::memcpy(&b, &f[i], 1);
    std::fprintf(stderr, " %02x", b);
  }
  CPoint* raw = nullptr;
  const unsigned int rc = s.GetShape(&raw);
  std::fprintf(stderr, "\nraw %u:", rc);
  for (unsigned int i = 0; i < rc && i < 40; ++i) std::fprintf(stderr, " %d,%d", raw[i].x, raw[i].y);
  std::fprintf(stderr, "\ndof");
  for (int gg = -1; gg < 9; ++gg) std::fprintf(stderr, " %d", s.GetGlyphDof(gg));
  std::fprintf(stderr, "\npercents");
  for (float v : percents(s)) std::fprintf(stderr, " %.9g", static_cast<double>(v));
  std::fprintf(stderr, "\n");
}

[[noreturn]] void oracle_failure(const ShapeEntry& entry, const char* what) {
  std::fprintf(stderr, "oracle: %s: %s\n", entry.name, what);
  std::abort();
}

bool rect_in_range(const CRect& r) {
  const auto ok = [](std::int32_t v) { return v >= -kShapeCoordMax && v <= kShapeCoordMax; };
  return ok(r.left) && ok(r.top) && ok(r.right) && ok(r.bottom);
}

namespace {

// A hash of a flattening's arguments.
std::uint64_t flattening_key(unsigned int flags, const SSPOINT* points, ULONG count, LONG tolerance) {
  Hasher h;
  h.add(flags);
  h.add(count);
  h.add(static_cast<std::int32_t>(tolerance));
  for (ULONG i = 0; points != nullptr && i < count; ++i) {
    h.add(points[i].x);
    h.add(points[i].y);
  }
  return h.value();
}

// Whether this process has checked the same flattening before. The kernels
// are pure functions of their arguments, and renders flatten the same curves
// again and again, so each is checked once. A direct-mapped table; a
// collision only costs a check.
bool checked_before(std::uint64_t key) {
  static std::vector<std::uint64_t> table(std::size_t{1} << 16);
  std::uint64_t& slot = table[key & (table.size() - 1)];
  if (slot == key) return true;
  slot = key;
  return false;
}

void compare(const kernel_reference::RefResult& ref, int ok, const SSPOINT* out, ULONG n) {
  if ((ok != 0) != (ref.ok != 0)) kernel_failure("a kernel and the reference disagree on success", 0);
  if (ok != 0 && n != ref.points.size()) kernel_failure("a kernel and the reference disagree on the count", n);
  for (ULONG i = 0; ok != 0 && i < n; ++i) {
    if (!kernel_reference::same(out[i], ref.points[i])) kernel_failure("a kernel and the reference differ", i);
  }
}

}  // namespace

void check_flatten(unsigned int flags, const SSPOINT* points, ULONG count, LONG tolerance, int ok,
                   const SSPOINT* result, ULONG result_count) {
  const std::uint64_t key = flattening_key(flags, points, count, tolerance);
  if (checked_before(key)) return;
  const kernel_reference::Curve in(points, points + (points != nullptr ? count : 0));
  const kernel_reference::RefResult ref = kernel_reference::reference(in, tolerance, flags);
  compare(ref, ok, result, result_count);
  // One more kernel of this build per flattening, taken in turn by the key,
  // so that every lane path meets the reference without running them all.
  std::vector<FlattenKernel> others;
  for (FlattenKernel k : {FlattenKernel::kSse2, FlattenKernel::kLanes32, FlattenKernel::kScalar}) {
    if (pavlshape::detail::flatten_kernel_available(k)) others.push_back(k);
  }
  kernel_reference::Curve copy = in;
  SSPOINT* out = nullptr;
  ULONG n = 0;
  const FlattenKernel k = others[(key >> 32) % others.size()];
  const int k_ok =
      pavlshape::detail::curve_to_polyline(k, flags, copy.empty() ? nullptr : copy.data(), count, tolerance, &out, &n);
  compare(ref, k_ok, out, n);
  ShapeFree(out);
}

void check_arc(ArcKernel arc, int cx, int cy, unsigned int rx, unsigned int ry, float start, float end, int closure,
               int forward) {
  // Beyond 2^27 the loop accumulates rounding (and takes long), so the kernel
  // reduces differently there on purpose.
  constexpr float kLoopLimit = 134217728.0f;
  if (!std::isfinite(start) || !std::isfinite(end) || std::fabs(start) >= kLoopLimit || std::fabs(end) >= kLoopLimit)
    return;
  const float s = kernel_reference::loop_normalise(start);
  const float e = kernel_reference::loop_normalise(end);
  if (s == start && e == end) return;
  CPoint a[pavlshape::detail::kArcMaxPoints];
  CPoint b[pavlshape::detail::kArcMaxPoints];
  const unsigned int na = arc(cx, cy, rx, ry, start, end, closure, forward, a);
  const unsigned int nb = arc(cx, cy, rx, ry, s, e, closure, forward, b);
  bool same = na == nb;
  for (unsigned int i = 0; same && i < na; ++i) same = a[i].x == b[i].x && a[i].y == b[i].y;
  if (!same) {
    std::fprintf(stderr, "kernel oracle: arc from %.9g to %.9g differs from the arc from %.9g to %.9g\n",
                 static_cast<double>(start), static_cast<double>(end), static_cast<double>(s), static_cast<double>(e));
    std::abort();
  }
}

std::vector<float> percents(CLiveShape& s) {
  std::vector<float> v = {s.GetWPercent(), s.GetXPercent(), s.GetYPercent(), s.GetZPercent()};
  const unsigned int glyphs = s.GetGlyphCnt();
  for (unsigned int g = 0; g < glyphs; ++g) {
    for (int axis = 0; axis < 2; ++axis) v.push_back(s.GetGlyphPercent(static_cast<int>(g), axis));
  }
  return v;
}

void check_drag(const ShapeEntry& entry, CLiveShape& s, const std::vector<float>& before) {
  const std::vector<float> after = percents(s);
  if (after.size() != before.size()) oracle_failure(entry, "a drag changed the number of glyphs");
  const float bounds[4][2] = {{s.GetWPercentMin(), s.GetWPercentMax()},
                              {s.GetXPercentMin(), s.GetXPercentMax()},
                              {s.GetYPercentMin(), s.GetYPercentMax()},
                              {s.GetZPercentMin(), s.GetZPercentMax()}};
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (same_float(after[i], before[i])) continue;
    float lo = 0;
    float hi = 0;
    if (i < 4) {
      lo = bounds[i][0];
      hi = bounds[i][1];
    } else {
      const int g = static_cast<int>((i - 4) / 2);
      const int axis = static_cast<int>((i - 4) % 2);
      if (axis >= s.GetGlyphDof(g)) continue;
      lo = s.GetGlyphPercentMin(g, axis);
      hi = s.GetGlyphPercentMax(g, axis);
    }
    if (!within(after[i], lo, hi)) oracle_failure(entry, "a drag left a percent outside its bounds");
  }
}

bool large_shape(CLiveShape& s, std::int64_t extent) {
  const CRect r = Peek::rect(s);
  if (std::int64_t{r.right} - r.left > extent || std::int64_t{r.bottom} - r.top > extent) return true;
  // Percents far past their bounds (glyph percents store any value) make
  // outlines far larger than the rectangle.
  tagPOINT* nodes = nullptr;
  NODETYPE* flags = nullptr;
  const unsigned int n = s.GetShape(&nodes, &flags);
  if (n == 0 || nodes == nullptr) return false;
  std::int64_t l = nodes[0].x, rt = l, t = nodes[0].y, b = t;
  for (unsigned int i = 1; i < n; ++i) {
    l = std::min<std::int64_t>(l, nodes[i].x);
    rt = std::max<std::int64_t>(rt, nodes[i].x);
    t = std::min<std::int64_t>(t, nodes[i].y);
    b = std::max<std::int64_t>(b, nodes[i].y);
  }
  return rt - l > extent || b - t > extent;
}

namespace {

const ShapeEntry& block_arc_entry() {
  static const ShapeEntry* const e = [] {
    for (const ShapeEntry& x : all_shapes()) {
      if (std::strcmp(x.name, "CShapeBlockArc") == 0) return &x;
    }
    std::abort();
  }();
  return *e;
}

}  // namespace

bool rebuild_applies(const History& h) { return h.initialized && h.fresh; }

void check_rebuild(const ShapeEntry& entry, CLiveShape& s, const History& h, std::uint64_t state) {
  if (!rebuild_applies(h)) return;
  std::unique_ptr<CLiveShape> r(entry.make());
  r->SetFlipHonour(s.GetFlipHonour());
  CRect first = h.first;
  if (r->Initialize(&first) != 1) oracle_failure(entry, "rebuild: Initialize fails where it succeeded");
  // Glyph percents store without clamping; the four setters clamp, so they
  // only fill in what no glyph carries.
  const unsigned int glyphs = s.GetGlyphCnt();
  for (unsigned int g = 0; g < glyphs; ++g) {
    const int gi = static_cast<int>(g);
    for (int axis = 0; axis < s.GetGlyphDof(gi); ++axis) r->SetGlyphPercent(gi, axis, s.GetGlyphPercent(gi, axis));
  }
  if (!same_float(r->GetWPercent(), s.GetWPercent())) r->SetWPercent(s.GetWPercent());
  if (!same_float(r->GetXPercent(), s.GetXPercent())) r->SetXPercent(s.GetXPercent());
  if (!same_float(r->GetYPercent(), s.GetYPercent())) r->SetYPercent(s.GetYPercent());
  if (!same_float(r->GetZPercent(), s.GetZPercent())) r->SetZPercent(s.GetZPercent());
  if (entry.make == block_arc_entry().make) PeekArc::copy_angle(s, *r);
  CRect last = h.last;
  r->AdjustShape(&last);
  const bool free = free_glyphs(s);
  const std::vector<CPoint> points = free ? glyph_points(s) : std::vector<CPoint>();
  if (free && h.dragged) {
    // Free glyphs stay where they were dragged: place them again.
    for (unsigned int g = 0; g < points.size(); ++g) {
      CPoint p = points[g];
      r->DragGlyph(g, &p);
    }
    r->AdjustShape(&last);
  }
  // Where the setters could not give back the state (bounds linked to other
  // percents, a drag clamped to an earlier body), the comparison says nothing.
  const std::vector<float> want = percents(s);
  const std::vector<float> got = percents(*r);
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (!same_float(want[i], got[i])) return;
  }
  if (free && !same_points(points, glyph_points(*r))) return;
  if (tracing()) {
    trace_shape(s);
    trace_shape(*r);
  }
  Hasher rebuilt;
  (void)probe(*r, nullptr, &rebuilt, false);
  if (rebuilt.value() != state) oracle_failure(entry, "a rebuild from the same state publishes otherwise");
}

namespace {

// Classes whose round parts come from the arc kernel with two different
// radii: it draws such an arc on the circle of the larger radius, so an
// ellipse meant for a w x h box becomes a circle of radius max(w, h) / 2
// around a centre inside the rectangle; the centre's and the radii's
// rounding add up to two units.
const char* const kCircleBased[] = {
    "CShapeCalloutOval",      "CShapeCan",    "CShapeFlowConnector",       "CShapeFlowDirectAccessStorage",
    "CShapeFlowMagneticDisk", "CShapeFlowOR", "CShapeFlowSummingJunction", "CShapeFlowSequentialAccessStorage",
    "CShapeSmileyFace",
};

// Classes built in a square of side max(w, h) and mapped back onto the
// rectangle by a float stretch: the mapping rounds up to a unit past it, and
// past about 2^22 units the float's own precision (a relative 2^-24 per
// operation) adds a few more.
const char* const kSquareSpace[] = {
    "CShapeStar",       "CShapeStar4Point",  "CShapeStar5Point",  "CShapeStar6Point",
    "CShapeStar8Point", "CShapeStar16Point", "CShapeStar24Point", "CShapeStar32Point",
    "CShapeBlockArc",   "CShapeDonut",       "CShapeNoSymbol",
};

// The arrow callouts mirror a width about the centre (l + r) / 2, which an
// odd width truncates: the mirrored side lands one unit past the rectangle.
const char* const kMirroredAboutCentre[] = {
    "CShapeArrowCallout",     "CShapeArrowCalloutLeft",      "CShapeArrowCalloutRight",  "CShapeArrowCalloutUp",
    "CShapeArrowCalloutDown", "CShapeArrowCalloutLeftRight", "CShapeArrowCalloutUpDown", "CShapeArrowCalloutQuad",
};

template <std::size_t N>
bool named(const ShapeEntry& entry, const char* const (&names)[N]) {
  for (const char* n : names) {
    if (std::strcmp(n, entry.name) == 0) return true;
  }
  return false;
}

enum class Envelope { kInside, kCircle, kSquare, kMirrored, kCloud };

Envelope envelope_by_name(const ShapeEntry& entry) {
  if (named(entry, kCircleBased)) return Envelope::kCircle;
  if (named(entry, kSquareSpace)) return Envelope::kSquare;
  if (named(entry, kMirroredAboutCentre)) return Envelope::kMirrored;
  if (std::strcmp(entry.name, "CShapeCalloutCloud") == 0) return Envelope::kCloud;
  return Envelope::kInside;
}

// Looked up once per class: comparing names on every check costs time, and
// libFuzzer's hooks on strcmp would feed the names to its mutations.
Envelope envelope_of(const ShapeEntry& entry) {
  const std::vector<ShapeEntry>& all = all_shapes();
  static const std::vector<Envelope> kinds = [&all] {
    std::vector<Envelope> k;
    for (const ShapeEntry& e : all) k.push_back(envelope_by_name(e));
    return k;
  }();
  const std::size_t i = static_cast<std::size_t>(&entry - all.data());
  return &entry >= all.data() && i < kinds.size() ? kinds[i] : envelope_by_name(entry);
}

}  // namespace

void check_envelope(const ShapeEntry& entry, CLiveShape& s, const History& h) {
  if (!h.initialized || !h.sizes_follow || s.GetFlipHonour() || !percents_within_bounds(s)) return;
  const CRect r = Peek::rect(s);
  std::int64_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
  const std::int64_t side = std::max(rt - l, b - t);
  std::int64_t margin = 0;
  switch (envelope_of(entry)) {
    case Envelope::kCircle:
      margin = side / 2 + 2;
      break;
    case Envelope::kSquare:
      margin = 2 + (side >> 22);
      break;
    case Envelope::kMirrored:
      margin = 1;
      break;
    case Envelope::kCloud:
      // The cloud's bubbles trail from its circle (radius: the longer half
      // side, centred on the body) toward the tip and have radii up to 0.18
      // of that radius, drawn on their larger radius: up to (max - min) / 2 +
      // 0.09 max past the body.
      margin = side * 6 / 10 + 2;
      break;
    case Envelope::kInside:
      break;
  }
  if (free_glyphs(s)) {
    // A callout spans its host rectangle (the body is cut out of it) and
    // reaches out to its glyphs, which the host places anywhere.
    const CRect& host = h.last;
    l = std::min<std::int64_t>({l, host.left, host.right});
    rt = std::max<std::int64_t>({rt, host.left, host.right});
    t = std::min<std::int64_t>({t, host.top, host.bottom});
    b = std::max<std::int64_t>({b, host.top, host.bottom});
    for (const CPoint& p : glyph_points(s)) {
      l = std::min<std::int64_t>(l, p.x);
      rt = std::max<std::int64_t>(rt, p.x);
      t = std::min<std::int64_t>(t, p.y);
      b = std::max<std::int64_t>(b, p.y);
    }
  }
  l -= margin;
  t -= margin;
  rt += margin;
  b += margin;
  tagPOINT* nodes = nullptr;
  NODETYPE* flags = nullptr;
  const unsigned int n = s.GetShape(&nodes, &flags);
  static const bool measure = std::getenv("FUZZ_MEASURE") != nullptr;
  for (unsigned int i = 0; i < n; ++i) {
    std::uint8_t kind = 0;
    std::memcpy(&kind, &flags[i], 1);
    if (kind >> 6 == 3) continue;  // a control point, not an anchor
    const tagPOINT& p = nodes[i];
    if (p.x < l || p.x > rt || p.y < t || p.y > b) {
      if (measure) {
        const double ex = static_cast<double>(std::max<std::int64_t>({l - p.x, p.x - rt, 0}));
        const double ey = static_cast<double>(std::max<std::int64_t>({t - p.y, p.y - b, 0}));
        std::fprintf(stderr, "ENV %s w=%lld h=%lld ex=%g ey=%g\n", entry.name, static_cast<long long>(r.right - r.left),
                     static_cast<long long>(r.bottom - r.top), ex, ey);
        return;
      }
      if (tracing()) trace_shape(s);
      oracle_failure(entry, "an anchor lies outside the envelope");
    }
  }
}
