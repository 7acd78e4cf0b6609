// Reads the input as a sequence of host calls on up to two shapes of any
// registered class, and on the free Bezier and arc functions. Every value is
// drawn half the time from a table of edge values, so that short inputs reach
// the limits. The shapes' published arrays are read element by element and
// their counts checked against one another, and the oracles of oracles.h
// check the answers themselves; any finding aborts.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "kernel/arc_p.h"
#include "oracles.h"
#include "pavlshape/pavlshape.h"
#include "probe.h"
#include "shapes_registry.h"

namespace {

class Reader {
 public:
  // One input in eight (by its length) may use one large rectangle.
  Reader(const std::uint8_t* data, std::size_t size)
      : p_(data), n_(size), large_rects_(size % 8 == 0 ? 0 : kLargeRects) {}
  bool empty() const { return n_ == 0; }
  std::uint8_t u8() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
    return v;
  }
  std::int32_t i32() {
    const std::uint32_t u = u32();
    std::int32_t v = 0;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }

  std::int32_t coord() {
    static const std::int32_t edges[] = {
        0,
        1,
        -1,
        2,
        -2,
        100,
        50,
        1000,
        50000,
        kShapeCoordMax,
        -kShapeCoordMax,
        kShapeCoordMax - 1,
        -kShapeCoordMax + 1,
        kShapeCoordMax + 1,
        -kShapeCoordMax - 1,
        INT_MIN,
        INT_MAX,
        kShapeCoordMax / 2,
        -kShapeCoordMax / 3,
        7,
    };
    switch (u8() % 4) {
      case 0:
        return static_cast<std::int8_t>(u8()) * 4;
      case 1:
        return edges[u8() % (sizeof edges / sizeof edges[0])];
      case 2: {
        // Each read in its own statement: the order of operands is not fixed.
        const int lo = u8();
        const int hi = u8();
        return static_cast<std::int16_t>(lo | hi << 8) * 1024;
      }
      default:
        return i32();
    }
  }

  float percent() {
    static const float edges[] = {
        std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::quiet_NaN(),
        INFINITY,
        -INFINITY,
        FLT_MAX,
        -FLT_MAX,
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        FLT_MIN,
        0.0f,
        -0.0f,
        1.0f,
        0.5f,
        0.25f,
        1e9f,
        -1e9f,
    };
    switch (u8() % 4) {
      case 0:
        return edges[u8() % (sizeof edges / sizeof edges[0])];
      case 1:
        return static_cast<float>(u8()) / 255.0f;
      case 2:
        return static_cast<float>(static_cast<std::int8_t>(u8())) / 64.0f;
      default: {
        const std::uint32_t bits = u32();
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
      }
    }
  }

  int glyph_int() { return (u8() & 1) != 0 ? static_cast<int>(u8() % 8) - 1 : i32(); }
  unsigned int glyph_uint() { return (u8() & 1) != 0 ? u8() % 8u : u32(); }

  CPoint point() {
    const std::int32_t x = coord();
    return CPoint(x, coord());
  }

  // Rectangles past 2^22 units send every flattening down the slow scalar
  // walk and cost more than all the rest of a run; one input in eight gets
  // one of them, and other ones are scaled down by 64, so that the large
  // paths stay covered while most runs stay quick.
  CRect rect() {
    std::int32_t v[4];
    for (std::int32_t& c : v) c = coord();
    const CRect r(v[0], v[1], v[2], v[3]);
    const auto extent = [](std::int32_t a, std::int32_t b) { return std::llabs(static_cast<long long>(a) - b); };
    if (rect_in_range(r) && (extent(v[0], v[2]) > kLargeExtent || extent(v[1], v[3]) > kLargeExtent)) {
      if (large_rects_ == kLargeRects) return CRect(v[0] / 64, v[1] / 64, v[2] / 64, v[3] / 64);
      ++large_rects_;
    }
    return r;
  }

  // Classes beyond the first few of an input are taken from those: every
  // class touched adds its code to what libFuzzer sorts through on each run.
  const ShapeEntry& shape() {
    const std::vector<ShapeEntry>& all = all_shapes();
    const std::uint8_t b = u8();
    if (classes_used_ < kClasses) return *(classes_[classes_used_++] = &all[b % all.size()]);
    return *classes_[b % kClasses];
  }

 private:
  static constexpr long long kLargeExtent = 1 << 22;
  static constexpr int kLargeRects = 1;
  static constexpr std::size_t kClasses = 4;
  const std::uint8_t* p_;
  std::size_t n_;
  int large_rects_;
  std::size_t classes_used_ = 0;
  const ShapeEntry* classes_[kClasses] = {};
};

void publish(std::uint64_t v) {
  if (fuzz_published != nullptr) fuzz_published->add(v);
}

template <class P>
void publish_points(const P* p, std::size_t n) {
  for (std::size_t i = 0; p != nullptr && i < n; ++i)
    publish(static_cast<std::uint64_t>(p[i].x) << 32 ^ static_cast<std::uint32_t>(p[i].y));
}

// One shape of the input, with what its history fixed, and the twin that a
// copy or an assignment made of it: the twin receives the same later calls
// and must stay identical.
struct Slot {
  std::unique_ptr<CLiveShape> shape;
  const ShapeEntry* entry = nullptr;
  History history;
  std::unique_ptr<CLiveShape> twin;
  bool checked = false;  // checked since the last call that may change it
};

[[noreturn]] void fail(const Slot& s, const std::string& what) {
  std::fprintf(stderr, "inconsistent %s: %s\n", s.entry != nullptr ? s.entry->name : "?", what.c_str());
  std::abort();
}

// Checks the counts against the arrays, the twin against the shape and the
// shape against its rebuild.
// Checks of shapes past 2^22 units left in this run: they flatten slowly,
// and one per input keeps those paths covered.
int large_checks_left = 0;
int large_renders_left = 0;
int mid_checks_left = 0;
// Converting a shape past 2^12 units to polylines flattens every curve into
// dozens to 1,024 pieces, which costs more than all the rest of most runs;
// the first such conversion of an input keeps those paths covered. Past the
// first two conversions of an input the converters are left out: each class
// reaches its converters' paths in inputs of its own, and every conversion
// costs time on every run of the input.
constexpr std::int64_t kHugeConversion = std::int64_t{1} << 12;
constexpr int kConversions = 2;
int huge_conversions_left = 0;
int conversions_left = 0;
// Likewise the free flattenings of curves past 2^12 units: one per input,
// later ones scaled down.
constexpr std::int64_t kHugeFlattening = std::int64_t{1} << 12;
int huge_flattenings_left = 0;

// The classes and states whose conversions this input has checked: most
// checks of an input meet a state it converted before (a copy, a call that
// changed nothing), and the conversions cost more than all the rest.
std::vector<std::uint64_t> converted;

bool converted_before(const Slot& s, std::uint64_t state) {
  const std::uint64_t key = state ^ (static_cast<std::uint64_t>(s.entry->type) << 40) ^
                            static_cast<std::uint64_t>(s.entry - all_shapes().data());
  for (std::uint64_t k : converted) {
    if (k == key) return true;
  }
  converted.push_back(key);
  return false;
}

void check(Slot& s) {
  if (!s.shape || s.checked) return;
  s.checked = true;
  if (large_shape(*s.shape) && large_checks_left-- <= 0) return;
  // Hashing every point read costs more than reading it: the hash is taken
  // only where it is published or compared with the twin's.
  Hasher h;
  // The state's key is needed only while the input may still convert.
  Hasher key;
  const bool hashed = fuzz_published != nullptr || s.twin;
  std::vector<std::string> problems =
      probe(*s.shape, hashed ? &h : nullptr, conversions_left > 0 ? &key : nullptr, false);
  Hasher t;
  if (s.twin) (void)probe(*s.twin, &t, nullptr, false);
  // The converters, last, as probe() reads them (they may change what the
  // next render publishes, so the twin takes them too).
  const bool converters = conversions_left > 0 && !converted_before(s, key.value()) &&
                          (!large_shape(*s.shape, kHugeConversion) || huge_conversions_left-- > 0);
  if (converters) {
    --conversions_left;
    probe_converters(*s.shape, hashed ? &h : nullptr, nullptr, &problems);
    if (s.twin) {
      std::vector<std::string> ignored;
      probe_converters(*s.twin, &t, nullptr, &ignored);
    }
  }
  if (!problems.empty()) fail(s, problems.front());
  publish(h.value());
  if (s.twin) {
    if (t.value() != h.value() && tracing()) {
      trace_shape(*s.shape);
      trace_shape(*s.twin);
    }
    if (t.value() != h.value()) oracle_failure(*s.entry, "a copy and its source differ under the same calls");
  }
  // The state without the converters' output, which the rebuild compares:
  // the published arrays are the last render's conversion already. Read last,
  // as the reads above refresh the glyph positions of the shape and the twin
  // alike.
  if (!rebuild_applies(s.history)) return;
  Hasher state;
  (void)probe(*s.shape, nullptr, &state, false);
  check_rebuild(*s.entry, *s.shape, s.history, state.value());
}

void retire(Slot& s) {
  check(s);
  s.twin.reset();
}

void construct(Slot& s, const ShapeEntry& e) {
  retire(s);
  s.shape.reset(e.make());
  s.entry = &e;
  s.history = History();
  s.checked = false;
}

// A free curve whose points span more than kHugeFlattening units: the first
// of an input keeps two of its segments (the count's residue kept), each
// flattened into up to 1,024 pieces; later ones keep their segments with
// the coordinates halved until they span no more.
void shrink_huge_curve(std::vector<SSPOINT>& pts) {
  if (pts.empty()) return;
  std::int64_t lx = pts[0].x, hx = lx, ly = pts[0].y, hy = ly;
  for (const SSPOINT& p : pts) {
    lx = std::min<std::int64_t>(lx, p.x);
    hx = std::max<std::int64_t>(hx, p.x);
    ly = std::min<std::int64_t>(ly, p.y);
    hy = std::max<std::int64_t>(hy, p.y);
  }
  std::int64_t extent = std::max(hx - lx, hy - ly);
  if (extent <= kHugeFlattening) return;
  if (huge_flattenings_left-- > 0) {
    if (pts.size() > 9) pts.resize(7 + (pts.size() - 7) % 3);
    return;
  }
  std::int32_t d = 1;
  for (; extent > kHugeFlattening; extent /= 2) d *= 2;
  for (SSPOINT& p : pts) {
    p.x /= d;
    p.y /= d;
  }
}

void free_functions(Reader& in) {
  switch (in.u8() % 4) {
    case 0: {
      const unsigned int flags = in.u32();
      std::vector<SSPOINT> pts(in.u8() % 64u);
      for (SSPOINT& p : pts) {
        p.x = in.coord();
        p.y = in.coord();
      }
      const LONG tolerance = (in.u8() & 1) != 0 ? static_cast<LONG>(in.u8()) << 4 : in.i32();
      shrink_huge_curve(pts);
      const auto count = static_cast<ULONG>(pts.size());
      SSPOINT* out = nullptr;
      ULONG out_count = 0;
      const int ok = _CurveToPolyline(flags, count != 0 ? pts.data() : nullptr, count, tolerance, &out, &out_count);
      if (ok == 0 && (out != nullptr || out_count != 0)) {
        std::fprintf(stderr, "_CurveToPolyline: failure with a result\n");
        std::abort();
      }
      if (ok != 0 && out_count != 0 && out == nullptr) {
        std::fprintf(stderr, "_CurveToPolyline: count without points\n");
        std::abort();
      }
      publish(static_cast<std::uint64_t>(ok) << 32 | out_count);
      publish_points(out, out_count);
      ShapeFree(out);
      break;
    }
    case 1: {
      // The caller's buffer holds points[0 .. i+3].
      const int i = static_cast<int>(in.u8() % 24u) - 2;
      std::vector<tagPOINT> pts(static_cast<std::size_t>(i < 0 ? 0 : i) + 4);
      for (tagPOINT& p : pts) {
        p.x = in.coord();
        p.y = in.coord();
      }
      std::vector<NODETYPE> types(pts.size());
      double t = 0.5;
      switch (in.u8() % 3) {
        case 0:
          t = static_cast<double>(in.percent());
          break;
        case 1:
          t = in.u8() / 255.0;
          break;
        default: {
          const std::uint64_t lo = in.u32();
          const std::uint64_t bits = lo | static_cast<std::uint64_t>(in.u32()) << 32;
          std::memcpy(&t, &bits, sizeof t);
        }
      }
      publish(static_cast<std::uint64_t>(_SplitBezier(types.data(), pts.data(), i, t)));
      publish_points(pts.data(), pts.size());
      break;
    }
    case 2: {
      const int cx = in.coord();
      const int cy = in.coord();
      const unsigned int rx = in.glyph_uint() * 997u;
      const unsigned int ry = in.glyph_uint() * 991u;
      // Angles near and past 2^24, where the kernel reduces them another way.
      const float scale = (in.u8() & 1) != 0 ? 1.0f : 16777216.0f;
      const float start = in.percent() * scale;
      const float end = in.percent() * scale;
      const int closure = static_cast<int>(in.u8() % 4u);
      CPoint pts[pavlshape::detail::kArcMaxPoints];
      const unsigned int n =
          pavlshape::detail::arc_to_bezier_into(cx, cy, rx, ry, start, end, closure, in.u8() & 1, pts);
      publish(n != 0 ? 1u : 0u);
      publish_points(pts, n);
      break;
    }
    default: {
      std::int32_t v[4];
      for (std::int32_t& x : v) x = in.i32();
      publish(static_cast<std::uint64_t>(_LineLength(v[0], v[1], v[2], v[3])));
      break;
    }
  }
}

// One decoded host call on one shape. Decoded once, then applied to the
// shape and to its twin alike.
struct Call {
  int code = 0;
  CRect rect;
  bool null = false;
  int sub = 0;
  float value = 0;
  int glyph = 0;
  int axis = 0;
  unsigned int uglyph = 0;
  CPoint point;
};

Call decode(Reader& in, int code) {
  Call c;
  c.code = code;
  switch (code) {
    case 1:
    case 2:
      c.rect = in.rect();
      c.null = (in.u8() & 7) == 0;
      break;
    case 3:
      c.value = in.percent();
      c.sub = in.u8() % 4;
      break;
    case 4:
      c.glyph = in.glyph_int();
      c.axis = in.glyph_int();
      c.value = in.percent();
      break;
    case 5:
      c.glyph = in.glyph_int();
      c.axis = in.glyph_int();
      break;
    case 6:
      c.uglyph = in.glyph_uint();
      c.point = in.point();
      c.sub = in.u8() % 3;
      break;
    case 7:
      c.point = in.point();
      c.sub = in.u8() & 1;
      break;
    case 13:
      c.sub = in.u8() & 1;
      break;
    default:
      break;
  }
  return c;
}

// Applies a call; returns what a host could observe of it besides the
// published arrays (an Initialize status, a hit), so twins compare on it.
std::int64_t apply(const Slot& s, CLiveShape& shape, const Call& c) {
  switch (c.code) {
    case 1: {
      CRect r = c.rect;
      return shape.Initialize(c.null ? nullptr : &r);
    }
    case 2: {
      CRect r = c.rect;
      shape.AdjustShape(c.null ? nullptr : &r);
      return 0;
    }
    case 3:
      switch (c.sub) {
        case 0:
          shape.SetWPercent(c.value);
          break;
        case 1:
          shape.SetXPercent(c.value);
          break;
        case 2:
          shape.SetYPercent(c.value);
          break;
        default:
          shape.SetZPercent(c.value);
      }
      return 0;
    case 4:
      shape.SetGlyphPercent(c.glyph, c.axis, c.value);
      return 0;
    case 5: {
      const float v = shape.GetGlyphPercent(c.glyph, c.axis) + shape.GetGlyphPercentMin(c.glyph, c.axis) +
                      shape.GetGlyphPercentMax(c.glyph, c.axis) + static_cast<float>(shape.GetGlyphDof(c.glyph));
      std::uint32_t bits = 0;
      if (!std::isnan(v)) std::memcpy(&bits, &v, sizeof bits);
      return bits;
    }
    case 6: {
      CPoint p = c.point;
      switch (c.sub) {
        case 0:
          shape.DragGlyph(c.uglyph, &p);
          break;
        case 1: {
          tagPOINT tp = p;
          shape.DragGlyph(c.uglyph, &tp);
          break;
        }
        default:
          shape.DragGlyph(c.uglyph, static_cast<CPoint*>(nullptr));
      }
      return 0;
    }
    case 7: {
      CPoint p = c.point;
      unsigned int hit = UINT_MAX;
      const GlyphType t = c.sub != 0 ? shape.PtInGlyph(&p, &hit) : shape.PtInGlyph(static_cast<tagPOINT*>(&p), &hit);
      if (t != kGlyphNone && hit >= shape.GetGlyphCnt()) fail(s, "PtInGlyph hit a glyph the shape does not have");
      if (t == kGlyphNone && hit != UINT_MAX) fail(s, "PtInGlyph missed but wrote the index");
      return static_cast<std::int64_t>(t) << 32 | hit;
    }
    case 12:
      s.entry->assign(shape, shape);
      return 0;
    case 13:
      shape.SetFlipHonour(c.sub != 0);
      return 0;
    default:
      return 0;
  }
}

// The envelope check reads the glyph points through the accessor that
// refreshes them, so the twin takes the same read.
void check_envelope(const Slot& s) {
  check_envelope(*s.entry, *s.shape, s.history);
  if (s.twin) check_envelope(*s.entry, *s.twin, s.history);
}

// Follows a call in what the history keeps, and runs the checks that belong
// right after a render.
void record(Slot& s, const Call& c, std::int64_t result, const std::vector<float>& before) {
  History& h = s.history;
  switch (c.code) {
    case 1:
      if (c.null || !rect_in_range(c.rect)) break;
      h.last = c.rect;
      h.fresh = result == 1;
      h.sizes_follow = true;  // the rectangle was taken, so the sizes were recomputed
      if (result == 1) {
        h.initialized = true;
        h.first = c.rect;
        check_envelope(s);
      }
      break;
    case 2:
      // A rectangle that is not taken leaves the sizes as they were, however
      // stale: the render then shows them.
      if (!c.null && rect_in_range(c.rect)) {
        h.last = c.rect;
        h.fresh = true;
        h.sizes_follow = true;
      }
      check_envelope(s);
      break;
    case 3:
      h.fresh = false;
      break;
    case 4:
    case 13:
      h.fresh = false;
      h.sizes_follow = false;
      break;
    case 6:
      if (c.sub != 2 && c.point.x >= -kShapeCoordMax && c.point.x <= kShapeCoordMax && c.point.y >= -kShapeCoordMax &&
          c.point.y <= kShapeCoordMax) {
        h.fresh = false;
        h.dragged = true;
        check_drag(*s.entry, *s.shape, before);
        check_envelope(s);
      }
      break;
    default:
      break;
  }
}

}  // namespace

Hasher* fuzz_published = nullptr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  large_checks_left = 1;
  large_renders_left = 2;
  mid_checks_left = 3;
  huge_conversions_left = 1;
  conversions_left = kConversions;
  huge_flattenings_left = 1;
  converted.clear();
  Slot slots[2];
  construct(slots[0], in.shape());

  // Longer inputs reach hardly a state that a couple of dozen calls do not
  // (the corpus replayed with 64 calls reaches 0.2% more edges, and fewer
  // features), and every call costs time on every run of the input.
  int steps = 0;
  while (!in.empty() && ++steps < 24) {
    const std::uint8_t op = in.u8();
    Slot& s = slots[op & 1];
    Slot& other = slots[(op & 1) ^ 1];
    const int code = (op >> 1) % 16;
    if (!s.shape && code != 0 && code != 15) construct(s, in.shape());
    if (tracing()) std::fprintf(stderr, "slot %d op %d\n", op & 1, code);
    switch (code) {
      case 0:
        construct(s, in.shape());
        break;
      case 8:
      case 9:
        // Checks in the middle of an input, past the first few, find what
        // the checks at the end (and at every replacement) find.
        if (mid_checks_left-- > 0) check(s);
        break;
      case 10: {
        // The source lives on as the twin of its copy.
        retire(s);
        retire(other);
        std::unique_ptr<CLiveShape> source = std::move(s.shape);
        s.shape.reset(s.entry->copy(*source));
        s.twin = std::move(source);
        other.shape.reset(s.entry->copy(*s.shape));
        other.entry = s.entry;
        other.history = s.history;
        s.checked = false;
        other.checked = false;
        break;
      }
      case 11:
        // The target is compared with a copy made by the copy constructor.
        if (!other.shape || other.entry != s.entry) construct(other, *s.entry);
        retire(other);
        s.entry->assign(*other.shape, *s.shape);
        other.history = s.history;
        other.twin.reset(s.entry->copy(*s.shape));
        other.checked = false;
        break;
      case 14:
        free_functions(in);
        break;
      case 15:
        retire(s);
        s.shape.reset();
        s.entry = nullptr;
        break;
      default: {
        const Call c = decode(in, code);
        if (tracing())
          std::fprintf(stderr,
                       "slot %d %s: call %d rect (%d %d %d %d)%s sub %d value %.9g glyph %d axis %d ug %u pt (%d %d)\n",
                       op & 1, s.entry->name, c.code, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom,
                       c.null ? " null" : "", c.sub, static_cast<double>(c.value), c.glyph, c.axis, c.uglyph, c.point.x,
                       c.point.y);
        // Renders of a shape past 2^22 units take the slow flattening; past
        // a few per input they are left out.
        const bool renders = c.code == 1 || c.code == 2 || c.code == 6;
        if (renders && large_shape(*s.shape) && large_renders_left-- <= 0) break;
        const std::vector<float> before = c.code == 6 ? percents(*s.shape) : std::vector<float>();
        const std::int64_t result = apply(s, *s.shape, c);
        if (c.code != 5 && c.code != 7) s.checked = false;
        publish(static_cast<std::uint64_t>(result));
        if (s.twin && apply(s, *s.twin, c) != result)
          oracle_failure(*s.entry, "a copy and its source answer a call differently");
        record(s, c, result, before);
      }
    }
  }
  retire(slots[0]);
  retire(slots[1]);
  return 0;
}
