// Orthogonal routes in diagrams: their geometry against the shapes, the
// incremental re-routing of a drag against a routing from scratch, undo, the
// file, and degenerate scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/route_scene.h"
#include "pavlshape/diagram/diagram.h"

namespace {

using namespace pavlshape::diagram;

using test::Ortho;
using test::Scene;

ShapeState Shape(const std::string& id, const std::string& cls, const CRect& r, double rotation = 0) {
  return test::MakeShape(id, cls, r, rotation);
}

// A free end is its own point. A glued end is looked up by site name in the shape's computed
// geometry. An unknown name records a failure and yields the origin, so the caller still gets a
// point and carries on.
CPoint SitePoint(const Diagram& d, const End& e) {
  if (!e.glued()) return e.point;
  for (const auto& s : d.geometry(e.shape).sites) {
    if (s.name == e.site) return s.point;
  }
  ADD_FAILURE() << "no site " << e.site << " on " << e.shape;
  return CPoint(0, 0);
}

// The way a side site's route must leave, worked out from the angle alone:
// the side's outward normal turned by the rotation, to the nearest axis.
// 0 right, 1 down, 2 left, 3 up (y grows downward); -1 for no side.
int ExpectedLeaving(const std::string& site, double rotation) {
  double base;
  if (site == "right") {
    base = 0;
  } else if (site == "bottom") {
    base = 90;
  } else if (site == "left") {
    base = 180;
  } else if (site == "top") {
    base = 270;
  } else {
    // A site that is not one of the four sides, such as "perimeter", has no fixed direction;
    // CheckRoutes skips the heading test on a negative result.
    return -1;
  }
  // Adding 720 keeps the argument of fmod from going negative for rotations down to -720, since
  // fmod keeps the sign of its first argument. For "right" at -30 the sum is 690, which leaves
  // 330.
  double a = std::fmod(base + rotation + 720, 360);
  // Adding 45 centres each quarter on its axis. "top" turned by 35 gives 305, and 350 / 90 floors
  // to 3, still up. Turned by 45 it gives 315, and 360 / 90 = 4 wraps to 0, so a tie goes to the
  // next direction clockwise.
  return static_cast<int>(std::floor((a + 45) / 90)) % 4;
}

// Uses the same 0..3 codes as ExpectedLeaving so that the two can be compared. It expects an
// axis-aligned step: x is tested first, so a slanted step would count as horizontal, and two equal
// points fall through to 3.
int Heading(const CPoint& a, const CPoint& b) {
  if (b.x > a.x) return 0;
  if (b.y > a.y) return 1;
  if (b.x < a.x) return 2;
  return 3;
}

// Whether the segment enters the open box.
bool Enters(const CPoint& a, const CPoint& b, double l, double t, double r, double bt) {
  const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  // The comparisons are strict, so a segment running exactly along the box's edge does not enter
  // it. The segment is tested through its own bounding box, which is exact for axis-aligned
  // segments; a diagonal one may be reported for a box it merely passes near.
  return x1 > l && x0 < r && y1 > t && y0 < bt;
}

// Every property a true orthogonal route has; returns how many were routed.
int CheckRoutes(const Diagram& d) {
  int routed = 0;
  for (const std::string& id : d.ConnectorIds()) {
    const ConnectorState& c = d.connector(id);
    if (c.route != RouteKind::kOrthogonal) continue;
    SCOPED_TRACE("connector " + id);
    const std::vector<CPoint>& p = c.points;
    EXPECT_GE(p.size(), 2u);
    if (p.size() < 2) continue;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      // Exactly one coordinate may stay equal, so both slanted and zero-length segments fail. A
      // two-point list is exempt because its points may coincide, as when both ends sit on one
      // site, and then both equalities hold.
      EXPECT_TRUE((p[i].x == p[i + 1].x) != (p[i].y == p[i + 1].y) || p.size() == 2) << "segment " << i;
    }
    for (const End* e : {&c.from, &c.to}) {
      if (e->site == "perimeter") continue;  // placed toward the other end
      const CPoint s = SitePoint(d, *e);
      // The address tells which end this is: the from end must match the first point of the route
      // and the to end the last.
      const CPoint& at = e == &c.from ? p.front() : p.back();
      EXPECT_EQ(at.x, s.x);
      EXPECT_EQ(at.y, s.y);
    }
    // The checks above apply to a fallback path too. Heading and clearance are asked only of
    // connectors that report a real route, and those alone are counted in the result.
    if (d.route_status(id) != RouteStatus::kRouted) continue;
    ++routed;
    // With both ends at one point there is no meaningful first step to test, so such a route is
    // counted but not examined further.
    if (p.front() == p.back()) continue;
    if (c.from.glued()) {
      const int want = ExpectedLeaving(c.from.site, d.shape(c.from.shape).rotation);
      if (want >= 0) {
        EXPECT_EQ(Heading(p[0], p[1]), want) << "leaving " << c.from.shape;
      }
    }
    if (c.to.glued()) {
      const int want = ExpectedLeaving(c.to.site, d.shape(c.to.shape).rotation);
      if (want >= 0) {
        // The last segment is read backwards, from the end point to the one before it. That gives
        // the outward direction of the entered side, so the same ExpectedLeaving applies to both
        // ends.
        EXPECT_EQ(Heading(p[p.size() - 1], p[p.size() - 2]), want) << "entering " << c.to.shape;
      }
    }
    const double m = c.style.margin;
    // Index of the last segment, not of the last point: four points make segments 0, 1 and 2, and
    // last is 2. The size check above keeps the subtraction from wrapping round.
    const std::size_t last = p.size() - 2;
    for (const std::string& sid : d.ShapeIds()) {
      const CRect& b = d.geometry(sid).bounds;
      for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // Only the stubs may cross the connector's own end shapes.
        if ((i == 0 && c.from.shape == sid) || (i == last && c.to.shape == sid)) continue;
        // Each shape's bounds are grown by this connector's own margin. Because Enters treats the
        // box as open, a route lying exactly one margin away passes.
        EXPECT_FALSE(Enters(p[i], p[i + 1], b.left - m, b.top - m, b.right + m, b.bottom + m))
            << "segment " << i << " passes " << sid;
      }
    }
  }
  return routed;
}

// The expected 40 equals the number of connectors asked of Scene, so a single connector that falls
// back to kNoRoute fails the seed.
TEST(OrthogonalRoute, EveryRouteIsAxisAlignedAtItsSitesPerpendicularAndClearOfTheShapes) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Diagram d = Scene(seed, 6, 5, 40);
    EXPECT_EQ(CheckRoutes(d), 40);
  }
}

TEST(OrthogonalRoute, EachConnectorKeepsItsOwnMargin) {
  Diagram d;
  d.AddShape(Shape("a", "rectangle", CRect(0, 0, 100, 60)));
  d.AddShape(Shape("b", "rectangle", CRect(400, 0, 500, 60)));
  d.AddShape(Shape("wall", "rectangle", CRect(200, -100, 260, 160)));
  d.AddConnector(Ortho("thin", End::Glued("a", "right"), End::Glued("b", "left"), 4));
  d.AddConnector(Ortho("wide", End::Glued("a", "right"), End::Glued("b", "left"), 40));
  CheckRoutes(d);
  // Around the wall: the wide one's detour lies 40 beyond it, the thin one's 4.
  auto reach = [&](const std::string& id) {
    // Measures how far the route goes above y = -100 or below y = 160, the wall's edges. A point
    // at the sites' height, y = 30, gives -130 for both terms and leaves 0; a detour at y = -104
    // gives 4, one at y = 200 gives 40.
    std::int32_t far = 0;
    for (const CPoint& p : d.connector(id).points) far = std::max({far, -p.y - 100, p.y - 160});
    return far;
  };
  EXPECT_EQ(reach("thin"), 4);
  EXPECT_EQ(reach("wide"), 40);
}

// The ids whose points differ between two snapshots of the connectors.
std::vector<std::string> Differing(const Diagram& d, const std::vector<std::vector<CPoint>>& before) {
  std::vector<std::string> out;
  const std::vector<std::string> ids = d.ConnectorIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Snapshots are matched to connectors by position, so `before` must come from Points() on the
    // same set of connectors, with none added or removed since.
    if (d.connector(ids[i]).points != before[i]) out.push_back(ids[i]);
  }
  return out;
}

// Copies the point lists, in ConnectorIds() order, so that later edits to the diagram leave the
// snapshot as it was.
std::vector<std::vector<CPoint>> Points(const Diagram& d) {
  std::vector<std::vector<CPoint>> out;
  for (const std::string& id : d.ConnectorIds()) out.push_back(d.connector(id).points);
  return out;
}

TEST(OrthogonalRoute, ADragReroutesOnlyWhatItTouchesAndEqualsARoutingFromScratch) {
  Diagram d = Scene(7, 7, 6, 60);
  const std::string dragged = "s17";
  std::size_t glued = 0;
  for (const std::string& id : d.ConnectorIds()) {
    const ConnectorState& c = d.connector(id);
    // A connector glued to the dragged shape at both ends adds one, not two, since the whole
    // condition is a single bool.
    glued += c.from.shape == dragged || c.to.shape == dragged;
  }
  // With nothing glued to the dragged shape, the drag would prove little about re-routing, so the
  // test stops here.
  ASSERT_GT(glued, 0u);
  std::size_t rerouted = 0, settled = 0, steps = 0;
  for (int step = 0; step < 30; ++step, ++steps) {
    SCOPED_TRACE("step " + std::to_string(step));
    const auto before = Points(d);
    // Fifteen steps go down and right, fifteen up and right, so the shape ends 210 to the right
    // and 15 lower and passes its neighbours on the way.
    d.Move({dragged}, 7, step < 15 ? 5 : -4);
    // Rerouted() names exactly the connectors whose points changed.
    EXPECT_EQ(d.Rerouted(), Differing(d, before));
    rerouted += d.Rerouted().size();
    EXPECT_LT(d.Rerouted().size(), d.connector_count() / 2);
    CheckRoutes(d);
    // Saving settles the routes to a routing from scratch of the same document.
    const std::string now = d.ToJson();
    // Read after ToJson(), Rerouted() tells what the settling changed, so these routes are counted
    // apart from those the move itself changed.
    settled += d.Rerouted().size();
    // Loading makes the points again from the shapes, so equal text means the settled routes match
    // a routing from scratch.
    EXPECT_EQ(Diagram::FromJson(now).ToJson(), now);
    CheckRoutes(d);
  }
  // Far fewer than every connector on every step.
  EXPECT_LT(rerouted, steps * d.connector_count() / 4);
  // The figures are there for whoever reads the log. The limit checked above is a quarter of all
  // possible changes: 450 of 1800 for 60 connectors over 30 steps.
  std::printf(
      "drag: %zu connector routes changed over %zu steps of %zu connectors (%zu glued to the shape); settling "
      "changed %zu more\n",
      rerouted, steps, d.connector_count(), glued, settled);
}

TEST(OrthogonalRoute, UndoAndRedoRestoreEveryRouteByteForByte) {
  // The edits are plain function pointers, which works because none of the lambdas captures
  // anything.
  struct Case {
    const char* name;
    void (*edit)(Diagram&);
  };
  const Case cases[] = {
      {"move", [](Diagram& d) { d.Move({"s8"}, 90, 40); }},
      {"move many",
       [](Diagram& d) {
         d.Move({"s1", "s2", "s9"}, -30, 60);
       }},
      {"rotate", [](Diagram& d) { d.Rotate({"s8"}, 35, 500, 300); }},
      {"resize",
       [](Diagram& d) {
         d.Resize({"s3", "s4"}, CRect(0, 0, 800, 600), CRect(0, 0, 900, 700));
       }},
      {"remove a shape", [](Diagram& d) { d.Remove({"s8"}); }},
      {"remove a connector", [](Diagram& d) { d.Remove({"c3"}); }},
      {"re-glue", [](Diagram& d) { d.SetEnd("c5", 1, End::Glued("s0", "left")); }},
      {"margin",
       [](Diagram& d) {
         ConnectorStyle s = d.connector("c2").style;
         s.margin = 20;
         d.SetConnectorStyle("c2", s);
       }},
      {"to straight", [](Diagram& d) { d.SetRoute("c1", RouteKind::kStraight); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case keeps one edit's undo history and routes out of the next.
    Diagram d = Scene(11, 5, 4, 30);
    const std::string before = d.ToJson();
    c.edit(d);
    const std::string after = d.ToJson();
    // An edit that changed nothing would make the undo comparison below pass without testing
    // anything.
    EXPECT_NE(after, before);
    CheckRoutes(d);
    // One Undo() must take back the whole edit, the moves of several shapes and the routes that
    // followed from them included.
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.ToJson(), before);
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(d.ToJson(), after);
    EXPECT_EQ(Diagram::FromJson(after).ToJson(), after);
  }
}

TEST(OrthogonalRoute, AFileKeepsItsRoutesAndItsMargin) {
  Diagram d = Scene(5, 3, 3, 8);
  // Starting from a copy of the current style changes the margin alone; SetConnectorStyle takes a
  // whole style.
  ConnectorStyle s = d.connector("c0").style;
  s.margin = 0;
  d.SetConnectorStyle("c0", s);
  const std::string text = d.ToJson();
  EXPECT_NE(text.find("\"route\": \"orthogonal\""), std::string::npos);
  EXPECT_NE(text.find("\"margin\": 0"), std::string::npos);
  EXPECT_EQ(text.find("\"margin\": 8"), std::string::npos);  // the default is left out
  EXPECT_EQ(Diagram::FromJson(text).ToJson(), text);
  // Points are made again on load: stale ones are replaced.
  std::string stale = text;
  const std::size_t at = stale.find("\"points\": [[");
  // The 12 characters searched for are replaced by the same opening plus an extra point [1, 2], so
  // the JSON stays well formed and the first list found gains a wrong first point.
  stale.replace(at, 12, "\"points\": [[1, 2], [");
  EXPECT_EQ(Diagram::FromJson(stale).ToJson(), text);
}

TEST(OrthogonalRoute, TheRoutedExampleIsCanonicalAndEveryRouteTrue) {
  // Binary mode keeps the file's line ends as they are, since the text is compared with ToJson()
  // byte for byte.
  std::ifstream in(PAVLSHAPE_SOURCE_DIR "/examples/diagrams/routed.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  Diagram d = Diagram::FromJson(text.str());
  EXPECT_EQ(CheckRoutes(d), static_cast<int>(d.connector_count()));
  EXPECT_EQ(d.ToJson(), text.str());
}

TEST(OrthogonalRoute, ABadRouteOrMarginIsRefusedWithItsPlace) {
  const std::string head =
      R"({"format": "pavlshape-diagram", "version": 1, "shapes": [{"id": "a", "shape": "rectangle", "rect": [0, 0, 10, 10]}], "connectors": [{"id": "c", "from": {"shape": "a", "site": "top"}, "to": {"point": [50, 50]}, )";
  // Each tail completes the connector that `head` leaves open. The margins lie just outside both
  // limits, between two integers, and at the largest unsigned 64-bit value, which must not wrap
  // into the range when converted.
  const struct {
    const char* tail;
    const char* message;
  } cases[] = {
      {R"("route": "curved"}]})", "/connectors/0/route: expected a route kind: straight or orthogonal"},
      {R"("style": {"margin": -1}}]})", "/connectors/0/style/margin: expected a margin, an integer within 0..10000"},
      {R"("style": {"margin": 10001}}]})", "/connectors/0/style/margin: expected a margin, an integer within 0..10000"},
      {R"("style": {"margin": 2.5}}]})", "/connectors/0/style/margin: expected a margin, an integer within 0..10000"},
      {R"("style": {"margin": 18446744073709551615}}]})",
       "/connectors/0/style/margin: expected a margin, an integer within 0..10000"},
  };
  for (const auto& c : cases) {
    try {
      (void)Diagram::FromJson(head + c.tail);
      // Reached only if the load did not throw, so a silently accepted value is a failure too.
      ADD_FAILURE() << c.tail << " loaded";
    } catch (const DiagramError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  Diagram d = Diagram::FromJson(head + R"("route": "orthogonal"}]})");
  ConnectorStyle s;
  s.margin = kMaxRouteMargin + 1;
  EXPECT_THROW(d.SetConnectorStyle("c", s), Error);
  // A refused style must leave the connector as it was, with the default margin of 8.
  EXPECT_EQ(d.connector("c").style.margin, 8);
}

TEST(OrthogonalRoute, DegenerateScenes) {
  const std::int32_t lim = 1 << 26;
  struct Case {
    const char* name;
    std::vector<ShapeState> shapes;
    ConnectorState conn;
    RouteStatus status;
  };
  const std::vector<ShapeState> one{Shape("a", "rectangle", CRect(0, 0, 100, 60))};
  // A small shape walled in on every side closer than the margin.
  const std::vector<ShapeState> walled{
      Shape("in", "rectangle", CRect(0, 0, 40, 40)),   Shape("n", "rectangle", CRect(-40, -30, 80, -20)),
      Shape("s", "rectangle", CRect(-40, 60, 80, 70)), Shape("w", "rectangle", CRect(-30, -30, -20, 70)),
      Shape("e", "rectangle", CRect(60, -30, 70, 70)), Shape("out", "rectangle", CRect(300, 0, 340, 40))};
  const Case cases[] = {
      {"both ends on one shape", one, Ortho("c", End::Glued("a", "top"), End::Glued("a", "bottom")),
       RouteStatus::kRouted},
      {"one side to the next", one, Ortho("c", End::Glued("a", "left"), End::Glued("a", "top")), RouteStatus::kRouted},
      {"one site both ends", one, Ortho("c", End::Glued("a", "right"), End::Glued("a", "right")), RouteStatus::kRouted},
      {"free ends", one, Ortho("c", End::At(CPoint(-50, 30)), End::At(CPoint(150, 30))), RouteStatus::kRouted},
      {"enclosed end", walled, Ortho("c", End::Glued("in", "right"), End::Glued("out", "left")), RouteStatus::kNoRoute},
      {"overlapping shapes",
       {Shape("a", "rectangle", CRect(0, 0, 100, 100)), Shape("b", "rectangle", CRect(50, 50, 150, 150))},
       Ortho("c", End::Glued("a", "left"), End::Glued("b", "right")),
       RouteStatus::kRouted},
      {"at the coordinate limits",
       {Shape("a", "rectangle", CRect(lim - 100, lim - 100, lim, lim)),
        Shape("b", "rectangle", CRect(-lim, -lim, -lim + 100, -lim + 100), 45)},
       Ortho("c", End::Glued("a", "right"), End::Glued("b", "top")),
       RouteStatus::kRouted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Diagram d;
    for (const ShapeState& s : c.shapes) d.AddShape(s);
    d.AddConnector(c.conn);
    EXPECT_EQ(d.route_status("c"), c.status);
    const std::vector<CPoint>& p = d.connector("c").points;
    ASSERT_GE(p.size(), 2u);
    // Asked of the fallback as well: even without a real route the path stays axis-aligned.
    // Zero-length segments pass here, whereas CheckRoutes refuses them in routes of more than two
    // points.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) EXPECT_TRUE(p[i].x == p[i + 1].x || p[i].y == p[i + 1].y);
    if (c.status == RouteStatus::kRouted) CheckRoutes(d);
    const std::string text = d.ToJson();
    EXPECT_EQ(Diagram::FromJson(text).ToJson(), text);
  }
}

TEST(OrthogonalRoute, TheFallbackIsReportedAndGoesWhenAWayOpens) {
  Diagram d;
  d.AddShape(Shape("in", "rectangle", CRect(0, 0, 40, 40)));
  d.AddShape(Shape("out", "rectangle", CRect(300, 0, 340, 40)));
  d.AddShape(Shape("wall", "rectangle", CRect(45, -100, 55, 140)));
  d.AddConnector(Ortho("c", End::Glued("in", "right"), End::Glued("out", "left")));
  EXPECT_EQ(d.route_status("c"), RouteStatus::kNoRoute);  // the stub ends inside the wall's margin
  // The wall moves from x 45..55 to 145..155. With a margin of 8 its grown box then begins at 137,
  // clear of the end at x = 40.
  d.Move({"wall"}, 100, 0);
  EXPECT_EQ(d.route_status("c"), RouteStatus::kRouted);
  // The connector is listed although neither of its ends is glued to the moved shape; being
  // affected by the wall is enough.
  EXPECT_EQ(d.Rerouted(), std::vector<std::string>{"c"});
  CheckRoutes(d);
  d.Undo();
  // Undo brings back the status along with the geometry.
  EXPECT_EQ(d.route_status("c"), RouteStatus::kNoRoute);
}

TEST(OrthogonalRoute, SwitchingKindsAndRemovingShapesKeepsTheRest) {
  Diagram d = Scene(3, 4, 3, 12);
  const std::string start = d.ToJson();
  for (const std::string& id : d.ConnectorIds()) d.SetRoute(id, RouteKind::kStraight);
  for (const std::string& id : d.ConnectorIds()) EXPECT_EQ(d.connector(id).points.size(), 2u);
  for (const std::string& id : d.ConnectorIds()) d.SetRoute(id, RouteKind::kOrthogonal);
  // Going to straight and back must leave no trace in the document, so the routes depend on the
  // shapes and ends and not on the edits made before.
  EXPECT_EQ(d.ToJson(), start);
  // Ends glued to removed shapes become free points; the routes stay clear.
  d.Remove({"s0", "s5"});
  CheckRoutes(d);
  const std::string now = d.ToJson();
  EXPECT_EQ(Diagram::FromJson(now).ToJson(), now);
}

}  // namespace
