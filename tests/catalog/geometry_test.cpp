// Host geometry: bounds, hit-testing, distance, sites and perimeter points,
// on shapes with hand-checked answers, on every catalogue class against an
// independent flattening, and on input a host may get wrong.
#include "pavlshape/catalog/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

#include "support.h"

namespace pavlshape::catalog {
namespace {

struct Rendered {
  std::unique_ptr<CLiveShape> shape;
  CRect rect;
};

Rendered Make(const char* name, CRect rect, bool straight = false, bool flip_honour = false) {
  const Entry& e = FindShape(name);
  Rendered r{e.make(straight), rect};
  if (flip_honour) r.shape->SetFlipHonour(true);
  CRect arg = rect;
  EXPECT_EQ(r.shape->Initialize(&arg), 1) << name;
  return r;
}

Outline Of(Rendered& r) { return Outline::Of(*r.shape, r.rect); }

std::optional<Site> FindSite(const std::vector<Site>& sites, const char* name) {
  for (const Site& s : sites) {
    if (s.name == name) return s;
  }
  return std::nullopt;
}

double Dist(const CPoint& a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

// --- An independent reading of the outline, for the generated checks ------

struct Poly {
  std::vector<std::pair<double, double>> pts;
  bool closed;
  bool attribute;
};

// Every subpath flattened by uniform steps in t (fine enough that the chord
// error stays far below the tolerances checked), with its closed bit and
// attribute; curves taken from anchor, control, control, anchor as the node
// list lists them.
std::vector<Poly> Flatten(const Snapshot& snap, int steps) {
  std::vector<Poly> out;
  for (const SubpathRecord& sp : snap.subpaths) {
    Poly poly{{}, sp.closed, sp.attribute};
    for (unsigned int i = sp.first_node; i < sp.first_node + sp.node_count; ++i) {
      const NodeRecord& n = snap.nodes[i];
      if (n.kind == 3) continue;
      if (n.kind == 2 && i >= sp.first_node + 3 && snap.nodes[i - 1].kind == 3 && snap.nodes[i - 2].kind == 3) {
        const NodeRecord& a = snap.nodes[i - 3];
        const NodeRecord& b = snap.nodes[i - 2];
        const NodeRecord& c = snap.nodes[i - 1];
        for (int k = 1; k <= steps; ++k) {
          const double t = static_cast<double>(k) / steps, s = 1 - t;
          poly.pts.emplace_back(s * s * s * a.x + 3 * s * s * t * b.x + 3 * s * t * t * c.x + t * t * t * n.x,
                                s * s * s * a.y + 3 * s * s * t * b.y + 3 * s * t * t * c.y + t * t * t * n.y);
        }
      } else {
        poly.pts.emplace_back(n.x, n.y);
      }
    }
    out.push_back(std::move(poly));
  }
  return out;
}

double PolyDistance(const std::vector<Poly>& polys, double px, double py) {
  double best = std::numeric_limits<double>::infinity();
  for (const Poly& p : polys) {
    for (std::size_t i = 0; i < p.pts.size(); ++i) {
      const auto [x0, y0] = p.pts[i];
      const auto [x1, y1] = p.pts[i + 1 < p.pts.size() ? i + 1 : i];
      const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(px - x0 - t * dx, py - y0 - t * dy));
    }
  }
  return best;
}

// Winding number of a closed polyline around (px, py).
int Winding(const Poly& p, double px, double py) {
  int w = 0;
  for (std::size_t i = 0; i + 1 < p.pts.size(); ++i) {
    const auto [x0, y0] = p.pts[i];
    const auto [x1, y1] = p.pts[i + 1];
    const double side = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
    if (y0 <= py && y1 > py && side > 0) ++w;
    if (y0 > py && y1 <= py && side < 0) --w;
  }
  return w;
}

// Inside by the documented rule: odd winding in some run of consecutive
// closed subpaths sharing an attribute bit.
bool ReferenceInside(const std::vector<Poly>& polys, double px, double py) {
  int parity = 0;
  for (std::size_t i = 0; i < polys.size(); ++i) {
    const bool new_run =
        i == 0 || polys[i].closed != polys[i - 1].closed || polys[i].attribute != polys[i - 1].attribute;
    if (new_run) {
      if (parity != 0) return true;
      parity = 0;
    }
    if (polys[i].closed) parity ^= Winding(polys[i], px, py) & 1;
  }
  return parity != 0;
}

// --- Known answers ---------------------------------------------------------

TEST(Geometry, Rectangle) {
  // The plain base class: the rectangle itself, no glyphs.
  Rendered r = Make("rectangle", CRect(0, 0, 100, 50));
  const Outline o = Of(r);
  EXPECT_EQ(o.Bounds(), CRect(0, 0, 100, 50));
  EXPECT_EQ(o.RepaintBounds(), CRect(0, 0, 100, 50));
  EXPECT_TRUE(o.Contains(CPoint(50, 25)));
  EXPECT_TRUE(o.Contains(CPoint(1, 1)));
  EXPECT_FALSE(o.Contains(CPoint(150, 25)));
  EXPECT_FALSE(o.Contains(CPoint(-1, 25)));
  EXPECT_DOUBLE_EQ(o.DistanceTo(CPoint(50, 25)), 25.0);
  EXPECT_DOUBLE_EQ(o.DistanceTo(CPoint(150, 25)), 50.0);
  EXPECT_DOUBLE_EQ(o.DistanceTo(CPoint(103, 54)), 5.0);  // 3-4-5 from the corner
  const std::vector<Site> sites = o.Sites();
  ASSERT_EQ(sites.size(), 4u);
  EXPECT_EQ(sites[0].name, "top");
  EXPECT_EQ(sites[0].point, CPoint(50, 0));
  EXPECT_EQ(sites[1].point, CPoint(100, 25));
  EXPECT_EQ(sites[2].point, CPoint(50, 50));
  EXPECT_EQ(sites[3].point, CPoint(0, 25));
  // From (50, 25) toward (200, 75): x = 100 after 50 units, y = 25 + 50/3.
  EXPECT_EQ(o.PerimeterPoint(CPoint(200, 75)), CPoint(100, 42));
  // A point inside gives the same direction's crossing.
  EXPECT_EQ(o.PerimeterPoint(CPoint(53, 26)), CPoint(100, 42));
  EXPECT_EQ(o.PerimeterPoint(CPoint(50, 25)), std::nullopt);  // the centre has no direction
}

TEST(Geometry, SiteNamesFollowTheRectangleAsPassed) {
  // Mirrored in y: "top" is the ray toward the top field, y = 50.
  Rendered r = Make("rectangle", CRect(0, 50, 100, 0));
  const std::vector<Site> sites = Of(r).Sites();
  ASSERT_EQ(sites.size(), 4u);
  EXPECT_EQ(sites[0].point, CPoint(50, 50));
  EXPECT_EQ(sites[2].point, CPoint(50, 0));
}

TEST(Geometry, CircleConnectorReachesBeyondItsRectangle) {
  // A circle of radius max(w, h) / 2 = 120 about the centre (120, 80).
  Rendered r = Make("flow-connector", CRect(0, 0, 240, 160));
  const Outline o = Of(r);
  EXPECT_EQ(o.Bounds(), CRect(0, -40, 240, 200));
  for (int deg = 0; deg < 360; deg += 7) {
    const double a = deg * 3.14159265358979323846 / 180;
    const CPoint toward(120 + static_cast<int>(std::lround(300 * std::cos(a))),
                        80 + static_cast<int>(std::lround(300 * std::sin(a))));
    const std::optional<CPoint> p = o.PerimeterPoint(toward);
    ASSERT_TRUE(p.has_value()) << deg;
    const double len = std::hypot(toward.x - 120.0, toward.y - 80.0);
    EXPECT_LE(Dist(*p, 120 + 120 * (toward.x - 120) / len, 80 + 120 * (toward.y - 80) / len), 1.0) << deg;
  }
  const std::optional<Site> top = FindSite(o.Sites(), "top");
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->point, CPoint(120, -40));
}

TEST(Geometry, DonutHoleIsOutside) {
  // Square rect: outer radius 100, inner radius 0.3 x 200 = 60, about (100, 100).
  Rendered r = Make("donut", CRect(0, 0, 200, 200));
  const Outline o = Of(r);
  EXPECT_FALSE(o.Contains(CPoint(100, 100)));
  EXPECT_FALSE(o.Contains(CPoint(100, 145)));  // radius 45
  EXPECT_TRUE(o.Contains(CPoint(100, 180)));   // radius 80
  EXPECT_TRUE(o.Contains(CPoint(157, 157)));   // radius 80.6
  EXPECT_FALSE(o.Contains(CPoint(175, 175)));  // radius 106
  EXPECT_NEAR(o.DistanceTo(CPoint(100, 100)), 60.0, 0.5);
  // The outermost crossing: the outer circle, not the hole's edge.
  EXPECT_LE(Dist(*o.PerimeterPoint(CPoint(100, 130)), 100, 200), 1.0);
}

TEST(Geometry, StarNotchIsOutsideAndIsThePerimeter) {
  // Square rect: tips at radius 100, inner corners at 0.190983 x 200 = 38.2.
  Rendered r = Make("star-5-point", CRect(0, 0, 200, 200));
  const Outline o = Of(r);
  const Snapshot snap = Capture(*r.shape);
  int notches = 0;
  for (unsigned int i = 0; i < snap.midpoints_start; ++i) {
    const double dx = snap.nodes[i].x - 100.0, dy = snap.nodes[i].y - 100.0, radius = std::hypot(dx, dy);
    if (radius > 50) continue;
    ++notches;
    SCOPED_TRACE(testing::Message() << "notch at " << snap.nodes[i].x << "," << snap.nodes[i].y);
    EXPECT_NEAR(radius, 38.2, 1.0);
    const auto at = [&](double k) {
      return CPoint(static_cast<int>(std::lround(100 + dx * k / radius)),
                    static_cast<int>(std::lround(100 + dy * k / radius)));
    };
    EXPECT_TRUE(o.Contains(at(30)));
    EXPECT_FALSE(o.Contains(at(60)));  // between two arms, inside their hull
    EXPECT_FALSE(o.Contains(at(80)));
    const std::optional<CPoint> p = o.PerimeterPoint(at(90));
    ASSERT_TRUE(p.has_value());
    EXPECT_LE(Dist(*p, snap.nodes[i].x, snap.nodes[i].y), 1.0);
  }
  EXPECT_EQ(notches, 5);
}

TEST(Geometry, NotchedArrowTailNotchIsOutside) {
  // Tail from y = 40 to 120 (ys = 160 / 4); the notch is a V from the tail's
  // corners to (60, 80), 60 = (H - 2 ys)(W - xs) / H with xs = 120.
  Rendered r = Make("arrow-notched-right", CRect(0, 0, 240, 160));
  const Outline o = Of(r);
  EXPECT_FALSE(o.Contains(CPoint(2, 80)));
  EXPECT_FALSE(o.Contains(CPoint(50, 80)));
  EXPECT_FALSE(o.Contains(CPoint(2, 42)));  // the V's edge is at y = 41.3 there
  EXPECT_TRUE(o.Contains(CPoint(20, 45)));
  EXPECT_TRUE(o.Contains(CPoint(20, 115)));
  EXPECT_TRUE(o.Contains(CPoint(70, 80)));
  const std::optional<Site> left = FindSite(o.Sites(), "left");
  ASSERT_TRUE(left.has_value());
  // The left ray ends at the notch's vertex, inside the rectangle.
  EXPECT_NEAR(left->point.x, 60, 1);
  EXPECT_EQ(left->point.y, 80);
}

TEST(Geometry, CalloutTailOutsideTheBody) {
  Rendered r = Make("callout-rect", CRect(0, 0, 240, 160));
  CPoint tip(400, 300);
  r.shape->DragGlyph(0, &tip);
  const Outline o = Of(r);
  const CRect b = o.Bounds();
  EXPECT_EQ(b.right, 400);
  EXPECT_EQ(b.bottom, 300);
  const std::optional<Site> site = FindSite(o.Sites(), "tip");
  ASSERT_TRUE(site.has_value());
  EXPECT_EQ(site->point, tip);
  EXPECT_EQ(o.PerimeterPoint(tip), tip);
  EXPECT_DOUBLE_EQ(o.DistanceTo(tip), 0.0);
  // The wedge's triangle: its base points are the tip's neighbours in the outline.
  const Snapshot snap = Capture(*r.shape);
  const std::vector<NodeRecord>& n = snap.nodes;
  std::size_t at = 0;
  while (at < snap.midpoints_start && (n[at].x != tip.x || n[at].y != tip.y)) ++at;
  ASSERT_TRUE(at > 0 && at + 1 < snap.midpoints_start);
  const CPoint centroid((n[at - 1].x + n[at].x + n[at + 1].x) / 3, (n[at - 1].y + n[at].y + n[at + 1].y) / 3);
  EXPECT_GT(centroid.x, 240);  // beyond the body
  EXPECT_TRUE(o.Contains(centroid));
  EXPECT_FALSE(o.Contains(CPoint(400, 0)));
}

TEST(Geometry, RaysThatMissGiveNoSiteAndNoPerimeterPoint) {
  // The block arc on (0, 0, 240, 160) is a half ring on the bottom field's
  // side of the centre (120, 80): nothing lies toward the top field.
  Rendered r = Make("block-arc", CRect(0, 0, 240, 160));
  const Outline o = Of(r);
  const std::vector<Site> sites = o.Sites();
  ASSERT_EQ(sites.size(), 3u);
  EXPECT_EQ(sites[0].name, "right");
  EXPECT_FALSE(FindSite(sites, "top").has_value());
  EXPECT_EQ(o.PerimeterPoint(CPoint(120, 0)), std::nullopt);
  EXPECT_EQ(o.PerimeterPoint(CPoint(130, -500)), std::nullopt);
  EXPECT_EQ(o.PerimeterPoint(CPoint(120, 200)), CPoint(120, 160));  // the outer arc's apex on b
}

TEST(Geometry, CurveExtremaAreTighterThanTheControlHull) {
  // The wave on (0, 0, 240, 160): Ys = 40, bottom edge from (0, 120) with
  // controls (80, 240), (160, 40) to (240, 160). y'(t) = 0 at t = 1/4 and 3/4,
  // where y = 160 and 120, so the band stays within the rectangle while its
  // controls reach y = 240 (and -80 on the top edge).
  Rendered r = Make("wave", CRect(0, 0, 240, 160));
  const Snapshot snap = Capture(*r.shape);
  int hull_lo = 0, hull_hi = 0;
  for (unsigned int i = 0; i < snap.midpoints_start; ++i) {
    hull_lo = std::min(hull_lo, snap.nodes[i].y);
    hull_hi = std::max(hull_hi, snap.nodes[i].y);
  }
  EXPECT_EQ(hull_lo, -80);
  EXPECT_EQ(hull_hi, 240);
  EXPECT_EQ(Of(r).Bounds(), CRect(0, 0, 240, 160));
}

TEST(Geometry, RepaintBoundsTakeInTheHitSquares) {
  // The line callout's tip stays at (0, 0) until dragged: its square reaches -5.
  Rendered r = Make("callout-line", CRect(100, 100, 340, 260));
  const Outline o = Of(r);
  EXPECT_EQ(o.Bounds().left, 0);
  EXPECT_EQ(o.RepaintBounds().left, -5);
  EXPECT_EQ(o.RepaintBounds().top, -5);
  const std::optional<Site> tip = FindSite(o.Sites(), "tip");
  ASSERT_TRUE(tip.has_value());
  EXPECT_EQ(tip->point, CPoint(0, 0));
}

TEST(Geometry, FillRuns) {
  // The smiley's eyes are another attribute over the face: inside, as painted.
  Rendered smiley = Make("smiley-face", CRect(0, 0, 240, 240));
  EXPECT_TRUE(Of(smiley).Contains(CPoint(80, 120)));
  // The no-symbol's holes share the ring's run: outside.
  // On a square the bar runs along x + y = 200 between x + y = 172 and 228.
  Rendered no = Make("no-symbol", CRect(0, 0, 200, 200));
  const Outline o = Of(no);
  EXPECT_FALSE(o.Contains(CPoint(135, 135)));
  EXPECT_FALSE(o.Contains(CPoint(65, 65)));
  EXPECT_TRUE(o.Contains(CPoint(100, 100)));
  EXPECT_TRUE(o.Contains(CPoint(100, 5)));
  // Open subpaths never enclose: the can's open body alone holds nothing
  // above the lid.
  Rendered can = Make("can", CRect(0, 0, 240, 160));
  const Outline c = Of(can);
  bool any_inside = false;
  for (int y = 1; y < 160; y += 2) any_inside = any_inside || c.Contains(CPoint(120, y));
  EXPECT_TRUE(any_inside);  // the closed lid
}

// --- Every class, many rectangles ------------------------------------------

TEST(Geometry, EveryClassAgreesWithAnIndependentFlattening) {
  // clang-format off
  const struct { CRect rect; bool flip; } kRects[] = {
      {CRect(0, 0, 240, 160), false}, {CRect(0, 0, 160, 240), false}, {CRect(-300, 100, 500, 140), false},
      {CRect(7, 9, 11, 13), false},   {CRect(240, 160, 0, 0), true},  {CRect(500, -20, -100, 400), true},
  };
  // clang-format on
  std::mt19937 rng(16);
  for (const Entry& e : Catalog()) {
    for (bool straight : {false, true}) {
      for (const auto& rc : kRects) {
        SCOPED_TRACE(testing::Message() << e.name << (straight ? " straight" : "") << " on " << rc.rect.left << ","
                                        << rc.rect.top << "," << rc.rect.right << "," << rc.rect.bottom);
        std::unique_ptr<CLiveShape> shape = e.make(straight);
        if (rc.flip) shape->SetFlipHonour(true);
        CRect arg = rc.rect;
        ASSERT_EQ(shape->Initialize(&arg), 1);
        const Snapshot snap = Capture(*shape);
        const Outline o = Outline::Of(*shape, rc.rect);
        const std::vector<Poly> polys = Flatten(snap, 256);
        const CRect b = o.Bounds();

        // Bounds hold the outline and no more than the nodes' box.
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const Poly& p : polys) {
          for (const auto& [x, y] : p.pts) {
            EXPECT_TRUE(x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) << x << "," << y;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
          }
        }
        int hx0 = INT32_MAX, hy0 = INT32_MAX, hx1 = INT32_MIN, hy1 = INT32_MIN;
        for (unsigned int i = 0; i < snap.midpoints_start; ++i) {
          hx0 = std::min(hx0, snap.nodes[i].x), hy0 = std::min(hy0, snap.nodes[i].y);
          hx1 = std::max(hx1, snap.nodes[i].x), hy1 = std::max(hy1, snap.nodes[i].y);
        }
        EXPECT_TRUE(b.left >= hx0 && b.top >= hy0 && b.right <= hx1 && b.bottom <= hy1);
        // Tight: each side within a unit of the sampled outline.
        EXPECT_LE(x0 - b.left, 1.0);
        EXPECT_LE(b.right - x1, 1.0);
        EXPECT_LE(y0 - b.top, 1.0);
        EXPECT_LE(b.bottom - y1, 1.0);

        // Sites and perimeter points lie on the outline.
        for (const Site& s : o.Sites()) {
          if (s.name == "tip") continue;  // the callout's glyph (checked below)
          EXPECT_LE(o.DistanceTo(s.point), 1.0) << s.name;
        }
        if (const std::optional<Site> tip = FindSite(o.Sites(), "tip")) {
          // On the outline, or (the cloud) the centre of its last, smallest bubble.
          const SubpathRecord& last = snap.subpaths.back();
          int bx0 = INT32_MAX, by0 = INT32_MAX, bx1 = INT32_MIN, by1 = INT32_MIN;
          for (unsigned int i = last.first_node; i < last.first_node + last.node_count; ++i) {
            bx0 = std::min(bx0, snap.nodes[i].x), by0 = std::min(by0, snap.nodes[i].y);
            bx1 = std::max(bx1, snap.nodes[i].x), by1 = std::max(by1, snap.nodes[i].y);
          }
          EXPECT_TRUE(o.DistanceTo(tip->point) <= 1.0 || Dist(tip->point, (bx0 + bx1) / 2.0, (by0 + by1) / 2.0) <= 1.0);
        }

        std::uniform_int_distribution<int> ux(b.left - 20, b.right + 20), uy(b.top - 20, b.bottom + 20);
        for (int k = 0; k < 40; ++k) {
          const CPoint q(ux(rng), uy(rng));
          const double d = o.DistanceTo(q);
          const double ref = PolyDistance(polys, q.x, q.y);
          EXPECT_NEAR(d, ref, 1.0 / 16) << "distance at " << q.x << "," << q.y;
          if (const std::optional<CPoint> p = o.PerimeterPoint(q)) {
            EXPECT_LE(o.DistanceTo(*p), 1.0) << "perimeter toward " << q.x << "," << q.y;
          }
          if (ref > 0.5) {
            EXPECT_EQ(o.Contains(q), ReferenceInside(polys, q.x, q.y)) << "contains at " << q.x << "," << q.y;
          }
        }
      }
    }
  }
}

// --- Bad input -------------------------------------------------------------

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// A shape whose converter hands out the outline it is given.
class FixedOutline : public CShapeSmart {
 public:
  explicit FixedOutline(std::vector<CPoint> points) : CShapeSmart(CLiveShape::SHAPETYPE{1}), points_(points) {}
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override {
    *points = static_cast<CPoint*>(ShapeAlloc(points_.size() * sizeof(CPoint)));
    *sizes = static_cast<unsigned int*>(ShapeAlloc(sizeof(unsigned int)));
    std::copy(points_.begin(), points_.end(), *points);
    (*sizes)[0] = static_cast<unsigned int>(points_.size());
    *subpaths = 1;
    return 1;
  }

 private:
  std::vector<CPoint> points_;
};

TEST(Geometry, NeverRenderedShapeIsAnError) {
  std::unique_ptr<CLiveShape> fresh = FindShape("arrow-right").make(false);
  EXPECT_EQ(MessageOf([&] { Outline::Of(*fresh, CRect(0, 0, 10, 10)); }),
            "the shape has no outline: it has not been rendered, or its last render produced no nodes");
  EXPECT_THROW(Contains(*fresh, CPoint(0, 0)), Error);
  Session session(FindShape("arrow-right"), false, false);
  EXPECT_EQ(MessageOf([&] { Outline::Of(session); }), "the shape has not been initialized with a rectangle yet");
  EXPECT_FALSE(session.Initialize(CRect(0, 0, 1, 1)));
  EXPECT_THROW(Outline::Of(session), Error);
  ASSERT_TRUE(session.Initialize(CRect(0, 0, 100, 50)));
  EXPECT_EQ(Outline::Of(session).Bounds(), CRect(0, 0, 100, 50));
}

TEST(Geometry, PointsAtTheCoordinateBounds) {
  constexpr int M = kShapeCoordMax;
  Rendered r = Make("rectangle", CRect(-M, -M, M, M));
  const Outline o = Of(r);
  EXPECT_EQ(o.Bounds(), CRect(-M, -M, M, M));
  EXPECT_TRUE(o.Contains(CPoint(0, 0)));
  EXPECT_TRUE(o.Contains(CPoint(-M + 1, M - 1)));
  for (const CPoint& far : {CPoint(INT32_MAX, 0), CPoint(INT32_MIN, INT32_MIN), CPoint(0, INT32_MAX)}) {
    EXPECT_FALSE(o.Contains(far));
  }
  EXPECT_DOUBLE_EQ(o.DistanceTo(CPoint(INT32_MAX, 0)), static_cast<double>(INT32_MAX) - M);
  EXPECT_EQ(o.PerimeterPoint(CPoint(INT32_MAX, INT32_MAX)), CPoint(M, M));
  EXPECT_EQ(o.PerimeterPoint(CPoint(INT32_MIN, 0)), CPoint(-M, 0));
  // A curved shape at the range: the circle connector's circle leaves it.
  Rendered c = Make("flow-connector", CRect(-M, -M / 2, M, M / 2));
  const Outline oc = Of(c);
  EXPECT_EQ(oc.Bounds().top, -M);
  EXPECT_TRUE(oc.Contains(CPoint(0, -M + 10)));
  EXPECT_FALSE(oc.Contains(CPoint(-M + 10, -M + 10)));
  // Against a fine flattening (4096 steps a curve: chord error under 4 units here).
  const std::vector<Poly> polys = Flatten(Capture(*c.shape), 4096);
  EXPECT_NEAR(oc.DistanceTo(CPoint(0, 0)), PolyDistance(polys, 0, 0), 4.0);
  EXPECT_LE(oc.DistanceTo(*oc.PerimeterPoint(CPoint(INT32_MAX, INT32_MAX))), 1.0);
}

TEST(Geometry, DegenerateOutlines) {
  struct Case {
    const char* name;
    std::vector<CPoint> points;
  };
  const Case cases[] = {
      {"one point", {CPoint(10, 10)}},
      {"closed, all one point", {CPoint(10, 10), CPoint(10, 10), CPoint(10, 10)}},
      {"closed, no area", {CPoint(0, 10), CPoint(100, 10), CPoint(0, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedOutline shape(c.points);
    CRect rect(0, 0, 20, 20);
    ASSERT_EQ(shape.Initialize(&rect), 1);
    const Outline o = Outline::Of(shape, rect);
    for (const CPoint& q : {CPoint(10, 10), CPoint(50, 10), CPoint(50, 11), CPoint(10, 9)}) {
      EXPECT_FALSE(o.Contains(q)) << q.x << "," << q.y;
    }
    EXPECT_DOUBLE_EQ(o.DistanceTo(CPoint(10, 13)), 3.0);
    const CRect b = o.Bounds();
    EXPECT_TRUE(b.left <= 10 && b.right >= 10 && b.top == 10 && b.bottom == 10);
    // The centre (10, 10) lies on the outline: every ray meets it there or further.
    for (const Site& s : o.Sites()) EXPECT_LE(o.DistanceTo(s.point), 1.0) << s.name;
  }
  // Nothing at all: the converter hands out no points.
  FixedOutline empty({});
  CRect rect(0, 0, 20, 20);
  ASSERT_EQ(empty.Initialize(&rect), 1);
  EXPECT_THROW(Outline::Of(empty, rect), Error);
}

TEST(Geometry, OutlineOutlivesTheShape) {
  Outline o = [] {
    Rendered r = Make("arrow-right", CRect(0, 0, 240, 160));
    return Of(r);
  }();
  EXPECT_TRUE(o.Contains(CPoint(200, 80)));
  EXPECT_EQ(o.rect(), CRect(0, 0, 240, 160));
}

}  // namespace
}  // namespace pavlshape::catalog
