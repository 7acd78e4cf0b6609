#include "pavlshape/catalog/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "catalog/capture_p.h"
#include "pavlshape/callouts.h"

namespace pavlshape::catalog {
namespace {

// Curves are subdivided until each piece stays this close to its chord (and
// the chord to the piece), which bounds every answer's error by it.
constexpr double kFlatness = 1.0 / 32;
// Crossings are rounded to integers and need only stay within a unit of the
// outline: 1/8 plus the rounding's 0.71 does.
constexpr double kCrossingFlatness = 1.0 / 8;
// Subdivision cuts a piece's deviation from its chord fourfold per level, so 2^27
// units reach kFlatness in under 20 levels; the cap only guards the loops.
constexpr int kMaxDepth = 48;

struct Piece {
  double x[4];
  double y[4];
  int depth;
};

// de Casteljau at t = 1/2.
void Split(const Piece& p, Piece& a, Piece& b) {
  const double x01 = (p.x[0] + p.x[1]) / 2, y01 = (p.y[0] + p.y[1]) / 2;
  const double x12 = (p.x[1] + p.x[2]) / 2, y12 = (p.y[1] + p.y[2]) / 2;
  const double x23 = (p.x[2] + p.x[3]) / 2, y23 = (p.y[2] + p.y[3]) / 2;
  const double xa = (x01 + x12) / 2, ya = (y01 + y12) / 2;
  const double xb = (x12 + x23) / 2, yb = (y12 + y23) / 2;
  const double xm = (xa + xb) / 2, ym = (ya + yb) / 2;
  a = Piece{{p.x[0], x01, xa, xm}, {p.y[0], y01, ya, ym}, p.depth + 1};
  b = Piece{{xm, xb, x23, p.x[3]}, {ym, yb, y23, p.y[3]}, p.depth + 1};
}

double PointSegmentDistance2(double px, double py, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
  return ex * ex + ey * ey;
}

// Flat when the curve stays within kFlatness of the chord traversed at
// uniform speed: max |B(t) - L(t)|^2 <= (max(ux^2, vx^2) + max(uy^2, vy^2)) / 16
// with u = 3 c1 - 2 p0 - p3 and v = 3 c2 - p0 - 2 p3. No divisions, and
// exact zero for a line whose controls sit at its thirds.
bool Flat(const Piece& p, double flatness) {
  if (p.depth >= kMaxDepth) return true;
  const double ux = 3 * p.x[1] - 2 * p.x[0] - p.x[3], uy = 3 * p.y[1] - 2 * p.y[0] - p.y[3];
  const double vx = 3 * p.x[2] - p.x[0] - 2 * p.x[3], vy = 3 * p.y[2] - p.y[0] - 2 * p.y[3];
  return std::max(ux * ux, vx * vx) + std::max(uy * uy, vy * vy) <= 16 * flatness * flatness;
}

// Squared distance from a point to the box of a piece's controls, which
// holds the piece.
double BoxDistance2(const Piece& p, double px, double py) {
  const auto [xlo, xhi] = std::minmax({p.x[0], p.x[1], p.x[2], p.x[3]});
  const auto [ylo, yhi] = std::minmax({p.y[0], p.y[1], p.y[2], p.y[3]});
  const double dx = std::max({xlo - px, 0.0, px - xhi});
  const double dy = std::max({ylo - py, 0.0, py - yhi});
  return dx * dx + dy * dy;
}

// Calls `leaf` with every flat piece of the curve that `keep` does not rule
// out; `keep` sees each piece before it is split.
template <typename Keep, typename Leaf>
void Subdivide(const Piece& whole, Keep keep, Leaf leaf, double flatness = kFlatness) {
  Piece stack[kMaxDepth + 2];
  int top = 0;
  stack[top++] = whole;
  while (top > 0) {
    const Piece p = stack[--top];
    if (!keep(p)) continue;
    if (Flat(p, flatness)) {
      leaf(p);
      continue;
    }
    Split(p, stack[top + 1], stack[top]);  // first half on top, visited first
    top += 2;
  }
}

// Crossing of the rightward horizontal ray from (px, py) with a line, with the
// half-open rule that makes shared vertices count once.
bool LineCrossesRay(double px, double py, double x0, double y0, double x1, double y1) {
  if ((y0 > py) == (y1 > py)) return false;
  const double x = x0 + (py - y0) * (x1 - x0) / (y1 - y0);
  return x > px;
}

// Rounds half away from zero into the 32-bit range.
std::int32_t RoundCoord(double v) {
  const double r = std::round(v);
  return static_cast<std::int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// Outward rounding that does not grow a box by a whole unit for a value a
// rounding error away from an integer.
std::int32_t Floor(double v) {
  const double r = std::round(v);
  return RoundCoord(std::fabs(v - r) < 1e-7 ? r : std::floor(v));
}
std::int32_t Ceil(double v) {
  const double r = std::round(v);
  return RoundCoord(std::fabs(v - r) < 1e-7 ? r : std::ceil(v));
}

double CubicAt(const double (&c)[4], double t) {
  const double s = 1 - t;
  return s * s * s * c[0] + 3 * s * s * t * c[1] + 3 * s * t * t * c[2] + t * t * t * c[3];
}

}  // namespace

// Extremes of one coordinate of a cubic: its ends and the roots of its
// derivative inside (0, 1).
void CubicRange(const double (&c)[4], double& lo, double& hi) {
  lo = std::min(c[0], c[3]);
  hi = std::max(c[0], c[3]);
  const double a = c[1] - c[0], b = c[2] - c[1], d = c[3] - c[2];
  const double qa = a - 2 * b + d, qb = 2 * (b - a), qc = a;
  double roots[2];
  int n = 0;
  if (std::fabs(qa) < 1e-12) {
    if (qb != 0) roots[n++] = -qc / qb;
  } else {
    const double disc = qb * qb - 4 * qa * qc;
    if (disc >= 0) {
      const double sq = std::sqrt(disc);
      // The stable pair of quadratic roots.
      const double q = -0.5 * (qb + (qb < 0 ? -sq : sq));
      roots[n++] = q / qa;
      if (q != 0) roots[n++] = qc / q;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (!(roots[i] > 0 && roots[i] < 1)) continue;
    const double v = CubicAt(c, roots[i]);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
}

namespace {}  // namespace

Outline Outline::Of(CLiveShape& shape, const CRect& rect) {
  Snapshot snap{};
  detail::CaptureOutline(shape, snap, false);
  Outline o;
  o.segments_.reserve(snap.midpoints_start);
  o.rect_ = rect;
  o.cx_ = (static_cast<double>(rect.left) + rect.right) / 2;
  o.cy_ = (static_cast<double>(rect.top) + rect.bottom) / 2;
  int run = -1;
  for (std::size_t s = 0; s < snap.subpaths.size(); ++s) {
    const SubpathRecord& sp = snap.subpaths[s];
    // The gallery's runs: consecutive subpaths alike in closed bit and attribute.
    if (s == 0 || sp.closed != snap.subpaths[s - 1].closed || sp.attribute != snap.subpaths[s - 1].attribute) ++run;
    if (sp.node_count == 0) continue;
    const int seg_run = sp.closed ? run : -1;
    const NodeRecord* prev = &snap.nodes[sp.first_node];
    const NodeRecord* controls[2] = {nullptr, nullptr};
    int n_controls = 0;
    bool any = false;
    auto add_line = [&](const NodeRecord& a, const NodeRecord& b) {
      const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
      o.segments_.push_back(Segment{{ax, ax, bx, bx}, {ay, ay, by, by}, false, seg_run});
      any = true;
    };
    for (unsigned int i = sp.first_node + 1; i < sp.first_node + sp.node_count; ++i) {
      const NodeRecord& node = snap.nodes[i];
      if (node.kind == 3) {
        controls[0] = controls[1];
        controls[1] = &node;
        ++n_controls;
        continue;
      }
      // Read as the SVG path is written: a curve node with two controls ends
      // a cubic, a move starts afresh, anything else is a line.
      if (node.kind == 2 && n_controls >= 2) {
        const NodeRecord& c1 = *controls[0];
        const NodeRecord& c2 = *controls[1];
        o.segments_.push_back(Segment{{static_cast<double>(prev->x), static_cast<double>(c1.x),
                                       static_cast<double>(c2.x), static_cast<double>(node.x)},
                                      {static_cast<double>(prev->y), static_cast<double>(c1.y),
                                       static_cast<double>(c2.y), static_cast<double>(node.y)},
                                      true,
                                      seg_run});
        any = true;
      } else if (node.kind != 0) {
        add_line(*prev, node);
      }
      prev = &node;
      n_controls = 0;
    }
    const NodeRecord& first = snap.nodes[sp.first_node];
    // A lone point still has a place for distances; a closed subpath whose
    // ends drifted apart gets the edge the fill would close it with.
    if (!any) add_line(first, first);
    if (sp.closed && (prev->x != first.x || prev->y != first.y)) add_line(*prev, first);
  }
  if (o.segments_.empty()) {
    throw Error("the shape has no outline: it has not been rendered, or its last render produced no nodes");
  }
  CPoint* glyphs = nullptr;
  const unsigned int g = shape.GetGlyphPts(&glyphs);
  if (glyphs != nullptr) o.glyphs_.assign(glyphs, glyphs + g);
  if (dynamic_cast<CShapeCallout*>(&shape) != nullptr && !o.glyphs_.empty()) o.tip_ = o.glyphs_.back();
  return o;
}

Outline Outline::Of(Session& session) { return session.Geometry(); }

CRect Outline::Bounds() const {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
  double x1 = -x0, y1 = -x0;
  for (const Segment& s : segments_) {
    double lo, hi;
    CubicRange(s.x, lo, hi);
    x0 = std::min(x0, lo);
    x1 = std::max(x1, hi);
    CubicRange(s.y, lo, hi);
    y0 = std::min(y0, lo);
    y1 = std::max(y1, hi);
  }
  return CRect(Floor(x0), Floor(y0), Ceil(x1), Ceil(y1));
}

CRect Outline::RepaintBounds() const {
  CRect b = Bounds();
  for (const CPoint& g : glyphs_) {
    // A glyph percent far past its bounds puts a glyph at INT32_MAX.
    const detail::HitSquare h = detail::HitSquareOf(g.x, g.y);
    b.left = std::min(b.left, h.left);
    b.top = std::min(b.top, h.top);
    b.right = std::max(b.right, h.right);
    b.bottom = std::max(b.bottom, h.bottom);
  }
  return b;
}

bool Outline::Contains(const CPoint& point) const {
  const double px = point.x, py = point.y;
  // Crossing parity per run; segments come run by run, so a run that ends
  // with odd parity holds the point.
  int run = -1;
  bool odd = false;
  auto flip = [&] { odd = !odd; };
  for (const Segment& s : segments_) {
    if (s.run < 0) continue;
    if (s.run != run) {
      if (odd) return true;
      run = s.run;
    }
    if (!s.curve) {
      if (LineCrossesRay(px, py, s.x[0], s.y[0], s.x[3], s.y[3])) flip();
      continue;
    }
    Subdivide(
        Piece{{s.x[0], s.x[1], s.x[2], s.x[3]}, {s.y[0], s.y[1], s.y[2], s.y[3]}, 0},
        [&](const Piece& p) {
          const auto [ylo, yhi] = std::minmax({p.y[0], p.y[1], p.y[2], p.y[3]});
          if (ylo > py || yhi <= py) return false;  // wholly on one side of the ray's line
          const auto [xlo, xhi] = std::minmax({p.x[0], p.x[1], p.x[2], p.x[3]});
          if (xhi <= px) return false;
          if (xlo > px) {
            // Wholly right of the point: it crosses an odd number of times
            // exactly when its ends lie on either side.
            if ((p.y[0] > py) != (p.y[3] > py)) flip();
            return false;
          }
          return true;
        },
        [&](const Piece& p) {
          if (LineCrossesRay(px, py, p.x[0], p.y[0], p.x[3], p.y[3])) flip();
        });
  }
  return odd;
}

double Outline::DistanceTo(const CPoint& point) const {
  const double px = point.x, py = point.y;
  // Squared throughout. Lines and curve ends first, then the curves nearest
  // by their boxes first, so that most curves are ruled out by their box.
  double best = std::numeric_limits<double>::infinity();
  std::vector<std::pair<double, const Segment*>> curves;
  for (const Segment& s : segments_) {
    if (s.curve) {
      const double ax = px - s.x[0], ay = py - s.y[0], bx = px - s.x[3], by = py - s.y[3];
      best = std::min({best, ax * ax + ay * ay, bx * bx + by * by});
      curves.emplace_back(
          BoxDistance2(Piece{{s.x[0], s.x[1], s.x[2], s.x[3]}, {s.y[0], s.y[1], s.y[2], s.y[3]}, 0}, px, py), &s);
    } else {
      best = std::min(best, PointSegmentDistance2(px, py, s.x[0], s.y[0], s.x[3], s.y[3]));
    }
  }
  std::sort(curves.begin(), curves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [lower, seg] : curves) {
    if (lower >= best) break;
    const Segment& s = *seg;
    Subdivide(
        Piece{{s.x[0], s.x[1], s.x[2], s.x[3]}, {s.y[0], s.y[1], s.y[2], s.y[3]}, 0},
        [&](const Piece& p) { return BoxDistance2(p, px, py) < best; },
        [&](const Piece& p) { best = std::min(best, PointSegmentDistance2(px, py, p.x[0], p.y[0], p.x[3], p.y[3])); });
  }
  return std::sqrt(best);
}

std::optional<CPoint> Outline::Outermost(double dx, double dy) const {
  const double len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0)) return std::nullopt;
  const double ux = dx / len, uy = dy / len;
  // Everything in the ray's frame: x along it from the centre, y across it.
  // A rotation keeps distances, so flatness means the same there.
  auto frame = [&](const Segment& s) {
    Piece p{{}, {}, 0};
    for (int i = 0; i < 4; ++i) {
      const double rx = s.x[i] - cx_, ry = s.y[i] - cy_;
      p.x[i] = rx * ux + ry * uy;
      p.y[i] = ry * ux - rx * uy;
    }
    return p;
  };
  double best = -1;
  auto meet_chord = [&](const Piece& p) {
    const double a0 = p.x[0], a1 = p.x[3], e0 = p.y[0], e1 = p.y[3];
    if ((e0 > 0 && e1 > 0) || (e0 < 0 && e1 < 0)) return;
    if (e0 == e1) {  // on the ray's line: both ends are meeting points
      best = std::max({best, a0, a1});
      return;
    }
    best = std::max(best, a0 + (a1 - a0) * (e0 / (e0 - e1)));
  };
  for (const Segment& s : segments_) {
    const Piece whole = frame(s);
    if (!s.curve) {
      meet_chord(whole);
      continue;
    }
    Subdivide(
        whole,
        [&](const Piece& p) {
          const auto [elo, ehi] = std::minmax({p.y[0], p.y[1], p.y[2], p.y[3]});
          const double ahi = std::max({p.x[0], p.x[1], p.x[2], p.x[3]});
          // Only pieces that may reach the ray beyond the best so far.
          return elo <= 0 && ehi >= 0 && ahi >= 0 && ahi > best;
        },
        meet_chord, kCrossingFlatness);
  }
  // Meeting points behind the centre leave `best` below 0.
  if (best < 0) return std::nullopt;
  return CPoint(RoundCoord(cx_ + best * ux), RoundCoord(cy_ + best * uy));
}

std::optional<CPoint> Outline::PerimeterPoint(const CPoint& toward) const {
  return Outermost(toward.x - cx_, toward.y - cy_);
}

std::vector<Site> Outline::Sites() const {
  std::vector<Site> out;
  // Toward each field of the rectangle as passed, so mirrored rectangles
  // keep their names on the mirrored outline.
  const struct {
    const char* name;
    double dx, dy;
  } rays[] = {{"top", 0, rect_.top - cy_},
              {"right", rect_.right - cx_, 0},
              {"bottom", 0, rect_.bottom - cy_},
              {"left", rect_.left - cx_, 0}};
  for (const auto& r : rays) {
    if (const std::optional<CPoint> p = Outermost(r.dx, r.dy)) out.push_back(Site{r.name, *p});
  }
  if (tip_) out.push_back(Site{"tip", *tip_});
  return out;
}

CRect OutlineBounds(CLiveShape& shape) { return Outline::Of(shape, CRect()).Bounds(); }
CRect RepaintBounds(CLiveShape& shape) { return Outline::Of(shape, CRect()).RepaintBounds(); }
bool Contains(CLiveShape& shape, const CPoint& point) { return Outline::Of(shape, CRect()).Contains(point); }
double DistanceToOutline(CLiveShape& shape, const CPoint& point) {
  return Outline::Of(shape, CRect()).DistanceTo(point);
}
std::vector<Site> Sites(CLiveShape& shape, const CRect& rect) { return Outline::Of(shape, rect).Sites(); }
std::optional<CPoint> PerimeterPoint(CLiveShape& shape, const CRect& rect, const CPoint& toward) {
  return Outline::Of(shape, rect).PerimeterPoint(toward);
}

}  // namespace pavlshape::catalog
