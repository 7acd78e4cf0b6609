// Circular arcs as cubic Bezier triplets, one piece per quadrant.
//
// The arithmetic is deliberately mixed: anchors are turned in double
// precision, while the controls of a partial piece are formed and turned in
// single precision. Shapes compare their outlines to the last unit, so the
// precision of each step is part of the result and must not be "improved".
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/numeric_p.h"
#include "core/trig_p.h"
#include "kernel/arc_p.h"

using pavlshape::detail::det_cos;
using pavlshape::detail::det_sin;
using pavlshape::detail::det_sincos;

namespace {

using std::int64_t;

// The planning, generation and writing steps are one body in each of the two
// entries; as calls they would pass the plan and the points through memory.
#define PAVLSHAPE_ARC_INLINE inline __attribute__((always_inline))

constexpr double kDegToRad = 0.017453292519944444;
constexpr double kQuarterHandle = 0.552141;  // Bezier handle of a quarter circle per unit radius

// The arc never has more than 5 pieces: start < end <= start + 360 with the
// start in [0, 360) touches at most five quadrants.
constexpr int kMaxPieces = 5;
static_assert(pavlshape::detail::kArcMaxPoints == 3 * kMaxPieces + 1 + 2 + 6, "room for the longest arc");

// Arc points are kept in 64 bits until the centre is added: radii are
// unsigned and may exceed the 32-bit range, and so may the centre offset.
struct Point64 {
  int64_t x;
  int64_t y;
};

// Truncation into 64 bits. The magnitudes here stay below 2^34 (a radius
// below 2^32 turned by any angle), far from the saturation bound, which only
// guards against a NaN or infinity sneaking through. With SSE2 the guard
// takes no branches: min and max return their second operand for a NaN, so
// a NaN passes both clamps and the ordered mask turns it into +0.
int64_t trunc_i64(double v) {
  constexpr double kBound = 4.0e18;
#if PAVLSHAPE_ISA_SSE2
  const __m128d x = _mm_set_sd(v);
  const __m128d clamped = _mm_max_sd(_mm_set_sd(-kBound), _mm_min_sd(_mm_set_sd(kBound), x));
  return _mm_cvttsd_si64(_mm_and_pd(clamped, _mm_cmpord_sd(x, x)));
#else
  if (std::isnan(v)) return 0;
  if (v >= kBound) return static_cast<int64_t>(kBound);
  if (v <= -kBound) return -static_cast<int64_t>(kBound);
  return static_cast<int64_t>(v);
#endif
}

// Round half away from zero, with the half added in double precision. The
// half takes the sign of v instead of a branch on it; that differs only for
// -0 and NaN, where the truncation gives the same 0.
int64_t round_i64(double v) { return trunc_i64(v + std::copysign(0.5, v)); }

// The same rule with the half added in single precision.
int64_t round_i64f(float v) { return trunc_i64(static_cast<double>(v + std::copysign(0.5f, v))); }

// Angles are brought into [0, 360) by repeated single-precision steps of 360;
// that float arithmetic defines the results. Below 2^24 the steps are taken
// literally (at most about 47,000 of them). From 2^24 on the angle is first
// reduced exactly in double: there a float is an even integer, fmod is exact
// and gives the same value as the loop, which stays exact up to 2^27 (every
// step is representable); beyond that the loop would only accumulate
// rounding, and above 2^33 it would never end because a - 360 == a.
float normalise_angle(float a) {
  if (std::fabs(a) >= 16777216.0f) {
    a = static_cast<float>(std::fmod(static_cast<double>(a), 360.0));
    if (a == 0.0f) a = 0.0f;  // the loop ends on +0, never on -0
  }
  while (a < 0.0f) a += 360.0f;
  while (a >= 360.0f) a -= 360.0f;
  return a;
}

// Sine and cosine of an angle in degrees, in double precision. A partial
// piece turns its start anchor and both controls by the same angle, so it
// asks for them once.
struct Angle {
  double s;
  double c;
};

Angle angle_of(float degrees) {
  Angle a{0.0, 0.0};
  det_sincos(static_cast<double>(degrees) * kDegToRad, &a.s, &a.c);
  return a;
}

// Every piece after the first starts on a whole quarter turn, 90 m degrees
// for m up to 7; angle_of of those is worked out once.
constexpr int kQuarterTurns = 8;

struct QuarterAngles {
  Angle at[kQuarterTurns];
};

const Angle& quarter_angle(int m) {
  static const QuarterAngles table = [] {
    QuarterAngles t{};
    for (int i = 0; i < kQuarterTurns; ++i) t.at[i] = angle_of(static_cast<float>(90 * i));
    return t;
  }();
  return table.at[m];
}

// (x, y) turned in double precision, then rounded.
Point64 turn(double x, double y, const Angle& a) {
  return {round_i64(x * a.c - y * a.s), round_i64(y * a.c + x * a.s)};
}

// (x, y) turned entirely in single precision (sine and cosine rounded to
// floats first), then rounded.
Point64 turn_f(float x, float y, const Angle& a) {
  const float s = static_cast<float>(a.s);
  const float c = static_cast<float>(a.c);
  return {round_i64f(x * c - y * s), round_i64f(y * c + x * s)};
}

// The two controls of a piece that is not a whole quarter: the first handle
// grows linearly with the sweep, the second follows a corrected factor above
// 5 degrees, so the two differ in length.
void partial_controls(float rho, float sweep, const Angle& start, Point64* c1, Point64* c2) {
  const float g0 = sweep * 0.0061349f;
  float g = g0;
  const Angle t = angle_of(sweep);
  const float sin_t = static_cast<float>(t.s);
  const float cos_t = static_cast<float>(t.c);
  if (sweep > 5.0f) {
    const float m = (90.0f - sweep) * 0.011111111f;
    const float k = 0.552141f + m * (-0.208564f - m * 0.343577f);
    g = g0 * k / (0.552141f * sin_t);
  }
  *c1 = turn_f(rho, g0 * rho, start);
  *c2 = turn_f(rho * (cos_t + g * sin_t), rho * (sin_t - g * cos_t), start);
}

// One quarter turn of (x, y) q times: q = 1 maps (x, y) to (-y, x).
Point64 quarter_turn(Point64 p, int q) {
  switch (q) {
    case 1:
      return {-p.y, p.x};
    case 2:
      return {-p.x, -p.y};
    case 3:
      return {p.y, -p.x};
    default:
      return p;
  }
}

CPoint to_point(Point64 p) { return pavlshape::detail::sat_point(p.x, p.y); }

// Computes the 3n + 1 arc points around the origin into arc[0 .. 3n].
// Returns false when the pieces do not come out as n; it never writes past
// the n pieces it was given room for.
PAVLSHAPE_ARC_INLINE bool generate_arc(unsigned int rx, unsigned int ry, float start, float end, int n, Point64* arc) {
  const unsigned int rho_u = rx > ry ? rx : ry;
  const double rho = static_cast<double>(rho_u);
  const float rho_f = static_cast<float>(rho_u);
  const int64_t rho_i = static_cast<int64_t>(rho_u);
  const int64_t k = round_i64(rho * kQuarterHandle);

  const int first_quadrant = static_cast<int>(start) / 90;
  float boundary = static_cast<float>(90 * (first_quadrant + 1));
  int q = first_quadrant;  // boundary / 90 - 1
  float s = start;
  for (int piece = 0;; ++piece) {
    if (piece == n) return false;  // more pieces than were counted
    bool last = false;
    if (end <= boundary) {
      boundary = end;
      last = true;
    }
    const float sweep = boundary - s;
    Point64* p = arc + 3 * piece;
    if (rx == 0) {
      p[0] = {0, round_i64(static_cast<double>(ry) * det_sin(static_cast<double>(s) * kDegToRad))};
      p[3] = {0, round_i64(static_cast<double>(ry) * det_sin(static_cast<double>(boundary) * kDegToRad))};
      p[1] = p[0];
      p[2] = p[3];
    } else if (ry == 0) {
      p[0] = {round_i64(static_cast<double>(rx) * det_cos(static_cast<double>(s) * kDegToRad)), 0};
      p[3] = {round_i64(static_cast<double>(rx) * det_cos(static_cast<double>(boundary) * kDegToRad)), 0};
      p[1] = p[0];
      p[2] = p[3];
    } else if (std::fabs(sweep - 90.0f) < 1e-6f) {
      p[0] = quarter_turn({rho_i, 0}, q);
      p[1] = quarter_turn({rho_i, k}, q);
      p[2] = quarter_turn({k, rho_i}, q);
      p[3] = quarter_turn({0, rho_i}, q);
    } else {
      // s is 90 (first_quadrant + piece) after the first piece.
      const Angle at_start = piece == 0 ? angle_of(s) : quarter_angle(first_quadrant + piece);
      p[0] = turn(rho, 0.0, at_start);
      const bool tiny = sweep < 0.015625f;
      // A piece that is neither last nor tiny leaves its end anchor to the
      // next piece, whose start anchor lands in the same place.
      if (last || tiny) p[3] = turn(rho, 0.0, angle_of(boundary));
      if (tiny) {
        p[1] = p[0];
        p[2] = p[3];
      } else {
        partial_controls(rho_f, sweep, at_start, &p[1], &p[2]);
      }
    }
    if (last) return piece + 1 == n;
    s = boundary;
    boundary = boundary + 90.0f;
    q = (q + 1) & 3;
  }
}

// What the arguments settle before any point is made: the normalised
// angles, the closure that applies, the number of pieces and of points.
struct Plan {
  float start;
  float end;
  int closure;
  int pieces;
  int total;
  bool point;  // both radii 0: six copies of the centre
};

PAVLSHAPE_ARC_INLINE bool plan_arc(unsigned int rx, unsigned int ry, float startAngle, float endAngle, int closure,
                                   Plan* plan) {
  // Anything but a pie or a chord is an open arc.
  if (closure < 0 || closure > 2) closure = 0;
  if (rx == 0 && ry == 0) {
    *plan = {0.0f, 0.0f, closure, 0, 6, true};
    return true;
  }

  // The normalisation below could not end for these.
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return false;
  float start = normalise_angle(startAngle);
  float end = normalise_angle(endAngle);
  if (start >= end) {
    if (start == end) closure = 0;  // a full circle is never closed by a pie or chord
    end = end + 360.0f;
  }

  const int end_quadrants = static_cast<int>(end) / 90;
  int n = end_quadrants - static_cast<int>(start) / 90;
  if (static_cast<float>(90 * end_quadrants) != end) ++n;
  if (n < 1 || n > kMaxPieces) return false;
  const int extra = closure == 1 ? 6 : (closure == 2 ? 3 : 0);
  *plan = {start, end, closure, n, 3 * n + 1 + 2 + extra, false};
  return true;
}

// Every arc point lies within 1.15 rho of the centre in each coordinate: the
// controls reach furthest, and a handle is never longer than 0.5522 of the
// radius (the quarter's), so a control lies within sqrt(1 + 0.5522^2) =
// 1.1424 rho. Below these bounds no point moved to the centre can leave the
// 32-bit range (1.15 * 2^29 + 2^30 < 2^31), so its clamp can be skipped.
bool stays_in_range(unsigned int rho, int cx, int cy) {
  constexpr int kCentreBound = 1 << 30;
  return rho <= (1u << 29) && cx >= -kCentreBound && cx <= kCentreBound && cy >= -kCentreBound && cy <= kCentreBound;
}

// Writes the plan's points: the arc's, reversed when asked, moved to the
// centre and clamped, between copies of the first and last points; then a
// pie's centre and a closing copy of the first point.
PAVLSHAPE_ARC_INLINE void write_arc(const Plan& plan, const Point64* arc, unsigned int rho, int cx, int cy, int forward,
                                    CPoint* out) {
  if (plan.point) {
    for (int i = 0; i < 6; ++i) out[i] = CPoint(cx, cy);
    return;
  }
  const int arc_count = 3 * plan.pieces + 1;
  const int last_index = arc_count - 1;
  if (stays_in_range(rho, cx, cy)) {
    for (int i = 0; i < arc_count; ++i) {
      const Point64& p = arc[forward == 0 ? last_index - i : i];
      out[i + 1] = CPoint(static_cast<std::int32_t>(p.x + cx), static_cast<std::int32_t>(p.y + cy));
    }
  } else {
    for (int i = 0; i < arc_count; ++i) {
      const Point64& p = arc[forward == 0 ? last_index - i : i];
      out[i + 1] = to_point({p.x + cx, p.y + cy});
    }
  }
  const CPoint first = out[1];
  out[0] = first;
  out[arc_count + 1] = out[arc_count];
  int w = arc_count + 2;
  if (plan.closure == 1) {
    for (int i = 0; i < 3; ++i) out[w++] = CPoint(cx, cy);
  }
  if (plan.closure != 0) {
    for (int i = 0; i < 3; ++i) out[w++] = first;
  }
}

}  // namespace

namespace pavlshape {
namespace detail {

unsigned int arc_to_bezier_into(int cx, int cy, unsigned int rx, unsigned int ry, float startAngle, float endAngle,
                                int closure, int forward, CPoint* out) {
  Plan plan{};
  if (!plan_arc(rx, ry, startAngle, endAngle, closure, &plan)) return 0;
  Point64 arc[3 * kMaxPieces + 1];
  if (!plan.point && !generate_arc(rx, ry, plan.start, plan.end, plan.pieces, arc)) return 0;
  write_arc(plan, arc, rx > ry ? rx : ry, cx, cy, forward, out);
  return static_cast<unsigned int>(plan.total);
}

}  // namespace detail
}  // namespace pavlshape
