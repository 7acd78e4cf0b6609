// Reading a rendered shape back (node layout, subpaths) and turning it into
// SVG path data and numbers.
#include <gtest/gtest.h>

#include <regex>

#include "cli/svg.h"
#include "pavlshape/catalog/catalog.h"

namespace pavlshape::cli {
namespace {

// The rectangle through the smart render in curve mode: the base converter's
// triplets, whose controls the render moves to the thirds of each side.
class CurvedRectangle : public CShapeSmart {
 public:
  CurvedRectangle() : CShapeSmart(CLiveShape::SHAPETYPE(0)) { set_curve_mode(true); }
};

TEST(Convert, CurveNodesBecomeCubicSegments) {
  CurvedRectangle shape;
  CRect r(0, 0, 90, 30);
  ASSERT_EQ(shape.Initialize(&r), 1);
  const Snapshot s = Capture(shape);
  EXPECT_TRUE(s.curve);
  ASSERT_EQ(s.subpaths.size(), 1u);
  // 5 anchors: 13 nodes, then 4 midpoints.
  EXPECT_EQ(s.subpaths[0].node_count, 13u);
  EXPECT_EQ(s.midpoints_start, 13u);
  EXPECT_EQ(s.nodes.size(), 17u);
  EXPECT_TRUE(s.subpaths[0].closed);
  // hand-computed: controls a third of the way along each side of 90 x 30.
  EXPECT_EQ(SvgPathData(s), "M0 0 C30 0 60 0 90 0 C90 10 90 20 90 30 C60 30 30 30 0 30 C0 20 0 10 0 0 Z");
}

TEST(Convert, PlainRectangleKeepsItsStraightNodes) {
  // The bare base class publishes its 15 triplet points as straight nodes.
  std::unique_ptr<CLiveShape> shape = FindByName("rectangle")->make(false);
  CRect r(0, 0, 100, 50);
  ASSERT_EQ(shape->Initialize(&r), 1);
  const Snapshot s = Capture(*shape);
  EXPECT_FALSE(s.curve);
  ASSERT_EQ(s.subpaths.size(), 1u);
  EXPECT_EQ(s.subpaths[0].node_count, 15u);
  EXPECT_EQ(s.midpoints_start, 15u);
  EXPECT_EQ(SvgPathData(s),
            "M0 0 L0 0 L0 0 L100 0 L100 0 L100 0 L100 50 L100 50 L100 50 L0 50 L0 50 L0 50 L0 0 L0 0 L0 0 Z");
}

TEST(Convert, SubpathsAreSplitAndSelectedByAttribute) {
  const Entry* cube = FindByName("cube");
  if (cube == nullptr) GTEST_SKIP() << "cube not built in";
  std::unique_ptr<CLiveShape> shape = cube->make(false);
  CRect r(0, 0, 200, 100);
  ASSERT_EQ(shape->Initialize(&r), 1);
  const Snapshot s = Capture(*shape);
  // Three closed faces of 5 points: 15 nodes, then 12 midpoints.
  ASSERT_EQ(s.subpaths.size(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_EQ(s.subpaths[i].first_node, 5 * i);
    EXPECT_EQ(s.subpaths[i].node_count, 5u);
    EXPECT_TRUE(s.subpaths[i].closed);
  }
  EXPECT_EQ(s.midpoints_start, 15u);
  EXPECT_EQ(s.nodes.size(), 27u);
  // One M per subpath; selecting by attribute splits them without loss.
  const std::string all = SvgPathData(s);
  EXPECT_EQ(std::count(all.begin(), all.end(), 'M'), 3);
  const std::string a0 = SvgPathData(s, 0);
  const std::string a1 = SvgPathData(s, 1);
  EXPECT_EQ(std::count(a0.begin(), a0.end(), 'M') + std::count(a1.begin(), a1.end(), 'M'), 3);
}

TEST(Convert, SvgPointsUpWhatPointsTowardBottomField) {
  const Entry* up = FindByName("arrow-up");
  if (up == nullptr) GTEST_SKIP() << "arrows not built in";
  std::unique_ptr<CLiveShape> shape = up->make(false);
  CRect r(0, 0, 100, 200);
  ASSERT_EQ(shape->Initialize(&r), 1);
  const Snapshot s = Capture(*shape);
  // The up arrow's tip is its node of largest y (toward b).
  std::int32_t tip_y = INT32_MIN;
  std::int32_t tail_y = INT32_MAX;
  for (unsigned i = 0; i < s.midpoints_start; ++i) {
    tip_y = std::max(tip_y, s.nodes[i].y);
    tail_y = std::min(tail_y, s.nodes[i].y);
  }
  View view;
  view.snap = &s;
  view.host_rect = r;
  const std::string svg = ViewSvg(view, true);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("matrix\\(1 0 0 -1 0 (-?[0-9]+)\\)")));
  const long offset = std::stol(m[1]);
  // On the page (y down) the tip must sit above the tail.
  EXPECT_LT(offset - tip_y, offset - tail_y);
}

TEST(Convert, StraightFormOfACurveIsItsPolyline) {
  const Entry* e = FindByName("flow-connector");
  if (e == nullptr) GTEST_SKIP() << "connectors not built in";
  std::unique_ptr<CLiveShape> shape = e->make(false);
  CRect r(0, 0, 200, 200);
  ASSERT_EQ(shape->Initialize(&r), 1);
  const auto straight = StraightForm(*shape);
  ASSERT_EQ(straight.size(), 1u);
  ASSERT_GT(straight[0].size(), 8u);
  // Flattened, closed, and within the rectangle.
  EXPECT_EQ(straight[0].front(), straight[0].back());
  for (const CPoint& p : straight[0]) {
    EXPECT_TRUE(p.x >= 0 && p.x <= 200 && p.y >= 0 && p.y <= 200) << p.x << "," << p.y;
  }
}

TEST(Convert, FloatTextIsShortestRoundTrip) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.3f, "0.3"}, {0.25f, "0.25"}, {0.0f, "0"}, {0.95f, "0.95"}, {1e-7f, "1e-07"}, {-0.5f, "-0.5"}};
  for (const auto& c : cases) EXPECT_EQ(FloatText(c.value), c.text);
}

TEST(Convert, XmlEscapeCoversMarkup) { EXPECT_EQ(XmlEscape("a<b>&\"c"), "a&lt;b&gt;&amp;&quot;c"); }

}  // namespace
}  // namespace pavlshape::cli
