/*
 * Lays one sentence out in catalog shapes through LayOutInShape with Fit::kInterior and checks the
 * result against the geometry of the same session. The first test takes the line boxes back to
 * whole units and asks the outline whether their corners lie inside. The others compare interior
 * layout with the container box and look at what happens when the outline may be open. A session
 * must be initialized with its rectangle before a label is laid out in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"
#include "pavlshape/text/label.h"

namespace pavlshape::text {
namespace {

const char kText[] =
    "Lines laid out in the shape's own interior take the width the outline has at their height, so "
    "more words fit";

// Division in C++ truncates towards zero, which is already the ceiling for a negative value, so
// only the positive branch adds kOne - 1. With kOne at 64, 65 gives 2 and -65 gives -1.
Fixed CeilDiv(Fixed v) { return v >= 0 ? (v + kOne - 1) / kOne : -((-v) / kOne); }
// The mirror of CeilDiv: here the negative branch needs the correction, so -1 gives -1 and not 0.
Fixed FloorDiv(Fixed v) { return v >= 0 ? v / kOne : -((-v + kOne - 1) / kOne); }

TEST(Interior, EveryLineBoxLiesInsideTheOutline) {
  for (const char* name :
       {"diamond", "flow-connector", "star-5-point", "arrow-right", "hexagon", "explosion-1", "callout-oval"}) {
    SCOPED_TRACE(name);
    catalog::Session s(*catalog::FindByName(name), false, false);
    ASSERT_TRUE(s.Initialize(CRect(0, 0, 300, 200)));
    Label l;
    l.text = kText;
    l.style.size = 11;
    l.style.fit = Fit::kInterior;
    l.style.padding = 3;
    const Layout out = LayOutInShape(l, s);
    EXPECT_FALSE(out.overflowed);
    // Three lines at least, so that boxes at different heights, and so different outline widths,
    // are tested.
    ASSERT_GE(out.lines.size(), 3u);
    const catalog::Outline outline = catalog::Outline::Of(s);
    for (const Line& line : out.lines) {
      // The line's box, padding included, taken inward to whole units.
      const Fixed top = CeilDiv(line.baseline - out.ascender), bottom = FloorDiv(line.baseline - out.descender);
      // The 3 is the padding set above; the two must change together.
      const Fixed left = CeilDiv(line.x - 3 * kOne), right = FloorDiv(line.x + line.width + 3 * kOne);
      for (const Fixed x : {left, right}) {
        for (const Fixed y : {top, bottom}) {
          const CPoint p(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
          // A corner on the edge itself may count as outside, so half a unit of distance is let
          // through.
          EXPECT_TRUE(outline.Contains(p) || outline.DistanceTo(p) < 0.5)
              << out.text.substr(line.byte_begin, line.byte_end - line.byte_begin) << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(Interior, HoldsWhatTheContainerCannot) {
  catalog::Session s(*catalog::FindByName("diamond"), false, false);
  ASSERT_TRUE(s.Initialize(CRect(0, 0, 300, 200)));
  Label l;
  l.text = kText;
  l.style.size = 14;
  l.style.overflow = Overflow::kEllipsis;
  // The same text and size are first laid out without interior fit, to show that the container is
  // too small for them.
  const Layout boxed = LayOutInShape(l, s);
  EXPECT_TRUE(boxed.overflowed);
  l.style.fit = Fit::kInterior;
  const Layout inside = LayOutInShape(l, s);
  EXPECT_FALSE(inside.overflowed);
  Fixed widest = 0;
  for (const Line& line : inside.lines) widest = std::max(widest, line.width);
  // A line wider than the whole container box can only come from the outline's own width.
  EXPECT_GT(widest, boxed.box.right - boxed.box.left);

  // Lines are centred on the outline's span, not on the box: the arrow's
  // head narrows to the right, so lines near its tip sit left of centre.
  catalog::Session a(*catalog::FindByName("arrow-right"), false, false);
  ASSERT_TRUE(a.Initialize(CRect(0, 0, 300, 200)));
  const Layout arrow = LayOutInShape(l, a);
  ASSERT_GE(arrow.lines.size(), 2u);
  const Line& first = arrow.lines.front();
  const Line& middle = arrow.lines[arrow.lines.size() / 2];
  // Midpoints are compared because the lines differ in width: x alone would not show where a line
  // is centred.
  EXPECT_LT(first.x + first.width / 2, middle.x + middle.width / 2);
}

TEST(Interior, OpenOutlinesFallBackToTheContainer) {
  catalog::Session s(*catalog::FindByName("callout-line"), false, false);
  ASSERT_TRUE(s.Initialize(CRect(0, 0, 300, 200)));
  Label l;
  l.text = "label";
  l.style.fit = Fit::kInterior;
  const Layout out = LayOutInShape(l, s);
  bool warned = false;
  for (const Warning& w : out.warnings) warned = warned || w.code == WarningCode::kNoContainer;
  // Either the class has a closed outline (then no warning) or it says so.
  const catalog::Snapshot snap = s.Capture();
  bool closed = false;
  for (const catalog::SubpathRecord& sp : snap.subpaths) closed = closed || sp.closed;
  // The warning must match the geometry in both directions: given when no subpath is closed,
  // absent when one is.
  EXPECT_EQ(warned, !closed);
  EXPECT_EQ(out.lines.size(), 1u);
}

}  // namespace
}  // namespace pavlshape::text
