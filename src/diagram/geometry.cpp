// Shapes turned out of their own frame, and the geometry the diagram reads.
#include <algorithm>
#include <cmath>
#include <limits>

#include "diagram/model_p.h"
// The library's own sine and cosine: src/core/trig.cpp is compiled into this
// library (see its CMakeLists.txt), so rotations give the same bits natively
// and in WebAssembly without reaching into the engine's build.
#include "core/trig_p.h"

namespace pavlshape::diagram::detail {
namespace {

constexpr double kPi = 3.14159265358979323846;

using catalog::CubicRange;

// Outward rounding that does not grow a box by a unit for a value a rounding
// error away from an integer.
std::int32_t FloorOut(double v) {
  const double r = std::round(v);
  return Round(std::fabs(v - r) < 1e-7 ? r : std::floor(v));
}
std::int32_t CeilOut(double v) {
  const double r = std::round(v);
  return Round(std::fabs(v - r) < 1e-7 ? r : std::ceil(v));
}

bool LineTouches(double ax, double ay, double bx, double by, double x0, double y0, double x1, double y1) {
  // Liang-Barsky clipping of the segment against the box.
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

std::int32_t Round(double v) {
  const double r = std::round(v);
  return static_cast<std::int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

CPoint RoundPoint(const Point& p) { return CPoint(Round(p.x), Round(p.y)); }

Frame::Frame(const CRect& rect, double degrees)
    : cx_((static_cast<double>(rect.left) + rect.right) / 2),
      cy_((static_cast<double>(rect.top) + rect.bottom) / 2),
      sin_(0),
      cos_(1),
      turned_(degrees != 0) {
  // Quarter turns are exact; other angles take the deterministic pair.
  const double q = degrees / 90;
  if (q == std::floor(q)) {
    const long long k = ((static_cast<long long>(q) % 4) + 4) % 4;
    const double s[4] = {0, 1, 0, -1};
    sin_ = s[k];
    cos_ = s[(k + 1) % 4];
  } else {
    pavlshape::detail::det_sincos(degrees * (kPi / 180), &sin_, &cos_);
  }
  turned_ = !(sin_ == 0 && cos_ == 1);
}

Frame::Frame(double cx, double cy, double degrees) : Frame(CRect(0, 0, 0, 0), degrees) {
  cx_ = cx;
  cy_ = cy;
}

Point Frame::Out(double x, double y) const {
  if (!turned_) return Point{x, y};
  const double dx = x - cx_, dy = y - cy_;
  return Point{cx_ + dx * cos_ - dy * sin_, cy_ + dx * sin_ + dy * cos_};
}

Point Frame::In(double x, double y) const {
  if (!turned_) return Point{x, y};
  const double dx = x - cx_, dy = y - cy_;
  return Point{cx_ + dx * cos_ + dy * sin_, cy_ - dx * sin_ + dy * cos_};
}

ShapeGeometry BuildGeometry(const catalog::Snapshot& snap, const Frame& frame) {
  ShapeGeometry g;
  auto out = [&](const catalog::NodeRecord& n) { return frame.Out(n.x, n.y); };
  // Read as the gallery's SVG path is written: a curve node after two
  // controls ends a cubic, a move starts afresh, anything else is a line.
  for (std::size_t s = 0; s < snap.subpaths.size(); ++s) {
    const catalog::SubpathRecord& sp = snap.subpaths[s];
    if (s == 0 || sp.closed != snap.subpaths[s - 1].closed || sp.attribute != snap.subpaths[s - 1].attribute) {
      g.runs.push_back(PathRun{sp.closed, sp.attribute, {}});
    }
    if (sp.node_count == 0) continue;
    std::vector<Segment> segs;
    segs.reserve(sp.node_count + 1);  // at most one segment per node, and a closing edge
    const catalog::NodeRecord* prev = &snap.nodes[sp.first_node];
    const catalog::NodeRecord* controls[2] = {nullptr, nullptr};
    int n_controls = 0;
    for (unsigned int i = sp.first_node + 1; i < sp.first_node + sp.node_count; ++i) {
      const catalog::NodeRecord& node = snap.nodes[i];
      if (node.kind == 3) {
        controls[0] = controls[1];
        controls[1] = &node;
        ++n_controls;
        continue;
      }
      if (node.kind == 2 && n_controls >= 2) {
        segs.push_back(Segment{{out(*prev), out(*controls[0]), out(*controls[1]), out(node)}, true});
      } else if (node.kind != 0) {
        const Point a = out(*prev), b = out(node);
        segs.push_back(Segment{{a, a, b, b}, false});
      } else {
        // A move inside a subpath: keep the pieces apart.
        if (!segs.empty()) g.runs.back().subpaths.push_back(std::move(segs));
        segs.clear();
      }
      prev = &node;
      n_controls = 0;
    }
    const catalog::NodeRecord& first = snap.nodes[sp.first_node];
    if (segs.empty() && prev == &first) {
      const Point a = out(first);
      segs.push_back(Segment{{a, a, a, a}, false});
    }
    if (sp.closed && (prev->x != first.x || prev->y != first.y)) {
      const Point a = out(*prev), b = out(first);
      segs.push_back(Segment{{a, a, b, b}, false});
    }
    if (!segs.empty()) g.runs.back().subpaths.push_back(std::move(segs));
  }
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const PathRun& run : g.runs) {
    for (const auto& sp : run.subpaths) {
      for (const Segment& s : sp) {
        const double xs[4] = {s.p[0].x, s.p[1].x, s.p[2].x, s.p[3].x};
        const double ys[4] = {s.p[0].y, s.p[1].y, s.p[2].y, s.p[3].y};
        double lo, hi;
        CubicRange(xs, lo, hi);
        x0 = std::min(x0, lo);
        x1 = std::max(x1, hi);
        CubicRange(ys, lo, hi);
        y0 = std::min(y0, lo);
        y1 = std::max(y1, hi);
      }
    }
  }
  if (!(x0 <= x1)) x0 = x1 = y0 = y1 = 0;
  g.bounds = CRect(FloorOut(x0), FloorOut(y0), CeilOut(x1), CeilOut(y1));
  g.glyphs.reserve(snap.glyphs.size());
  for (const catalog::GlyphRecord& gl : snap.glyphs) g.glyphs.push_back(RoundPoint(frame.Out(gl.x, gl.y)));
  const CRect& c = snap.container;
  g.container_rect = c;
  g.container = {RoundPoint(frame.Out(c.left, c.top)), RoundPoint(frame.Out(c.right, c.top)),
                 RoundPoint(frame.Out(c.right, c.bottom)), RoundPoint(frame.Out(c.left, c.bottom))};
  return g;
}

std::vector<catalog::Site> SitesOf(const catalog::Outline& outline, const Frame& frame) {
  std::vector<catalog::Site> sites = outline.Sites();
  for (catalog::Site& site : sites) site.point = RoundPoint(frame.Out(site.point.x, site.point.y));
  return sites;
}

bool SegmentTouches(const Segment& s, double x0, double y0, double x1, double y1) {
  if (!s.curve) return LineTouches(s.p[0].x, s.p[0].y, s.p[3].x, s.p[3].y, x0, y0, x1, y1);
  // Subdivide: a piece whose control box misses the box misses it; one whose
  // control box lies inside touches it; small pieces are taken as lines.
  struct Piece {
    Point p[4];
    int depth;
  };
  std::vector<Piece> stack{Piece{{s.p[0], s.p[1], s.p[2], s.p[3]}, 0}};
  while (!stack.empty()) {
    const Piece c = stack.back();
    stack.pop_back();
    double bx0 = c.p[0].x, bx1 = bx0, by0 = c.p[0].y, by1 = by0;
    for (const Point& p : c.p) {
      bx0 = std::min(bx0, p.x);
      bx1 = std::max(bx1, p.x);
      by0 = std::min(by0, p.y);
      by1 = std::max(by1, p.y);
    }
    if (bx1 < x0 || bx0 > x1 || by1 < y0 || by0 > y1) continue;
    if (bx0 >= x0 && bx1 <= x1 && by0 >= y0 && by1 <= y1) return true;
    if (c.depth >= 24 || (bx1 - bx0) + (by1 - by0) < 0.25) {
      if (LineTouches(c.p[0].x, c.p[0].y, c.p[3].x, c.p[3].y, x0, y0, x1, y1)) return true;
      continue;
    }
    auto mid = [](const Point& a, const Point& b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const Point p01 = mid(c.p[0], c.p[1]), p12 = mid(c.p[1], c.p[2]), p23 = mid(c.p[2], c.p[3]);
    const Point a = mid(p01, p12), b = mid(p12, p23), m = mid(a, b);
    stack.push_back(Piece{{m, b, p23, c.p[3]}, c.depth + 1});
    stack.push_back(Piece{{c.p[0], p01, a, m}, c.depth + 1});
  }
  return false;
}

}  // namespace pavlshape::diagram::detail
