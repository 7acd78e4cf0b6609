// Edits, undo, connectors that follow their shapes, rotation and queries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "pavlshape/diagram/diagram.h"

namespace {

using namespace pavlshape::diagram;

ShapeState Box(const std::string& id, const CRect& r, double rotation = 0, const std::string& shape = "rectangle") {
  ShapeState s;
  s.id = id;
  s.shape = shape;
  s.rect = r;
  s.rotation = rotation;
  return s;
}

Diagram TwoBoxes() {
  Diagram d;
  d.AddShape(Box("a", CRect(0, 0, 100, 60)));
  d.AddShape(Box("b", CRect(300, 0, 400, 60)));
  ConnectorState c;
  c.id = "c";
  c.from = End::Glued("a", "right");
  c.to = End::Glued("b", "perimeter");
  d.AddConnector(c);
  return d;
}

TEST(Model, GluedEndsFollowTheirShapeAndUndoRestoresEveryByte) {
  Diagram d = TwoBoxes();
  const std::string first = d.ToJson();
  EXPECT_EQ(d.connector("c").points.front().x, 100);
  EXPECT_EQ(d.connector("c").points.back().x, 300);  // the perimeter toward the other end
  d.Move({"a"}, 10, 20);
  EXPECT_EQ(d.connector("c").points.front().x, 110);
  EXPECT_EQ(d.connector("c").points.front().y, 50);
  d.Rotate({"b"}, 90, 350, 30);
  d.Resize({"a", "b"}, CRect(0, 0, 400, 100), CRect(0, 0, 800, 200));
  d.SetLabel("a", Label{"hello"});
  d.Reorder("b", 0);
  EXPECT_EQ(d.ShapeIds(), (std::vector<std::string>{"b", "a"}));
  d.Remove({"b"});
  // The end glued to the removed shape stays where it was, as a free point.
  EXPECT_FALSE(d.connector("c").to.glued());
  const std::string last = d.ToJson();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(d.Undo());
  EXPECT_EQ(d.ToJson(), first);
  while (d.Redo()) {
  }
  EXPECT_EQ(d.ToJson(), last);
}

TEST(Model, ARefusedEditChangesNothing) {
  Diagram d = TwoBoxes();
  const std::string before = d.ToJson();
  const std::size_t depth = d.undo_depth();
  // The second shape cannot move that far; the first must not move either.
  d.Place("b", CRect(300, 0, 400, 67108800), 0);
  EXPECT_THROW(d.Move({"a", "b"}, 0, 100), Error);
  EXPECT_THROW(d.Place("a", CRect(0, 0, 1, 60), 0), Error);  // Initialize would refuse it on load
  EXPECT_THROW(d.SetAdjustment("a", 'X', 0.5f), Error);      // a rectangle has no X
  EXPECT_THROW(d.SetEnd("c", 1, End::Glued("nobody", "top")), Error);
  EXPECT_THROW(d.AddShape(Box("a", CRect(0, 0, 10, 10))), Error);
  // What the file would refuse, an edit refuses too: nothing saved is unloadable.
  ShapeStyle style;
  style.fill = "red\" onclick=\"";
  EXPECT_THROW(d.SetStyle("a", style), Error);
  EXPECT_THROW(d.SetLabel("a", Label{"\xff\xfe"}), Error);
  ShapeState bad_id = Box("\xc3", CRect(0, 0, 10, 10));
  EXPECT_THROW(d.AddShape(bad_id), Error);
  d.Undo();
  EXPECT_EQ(d.ToJson(), before);
  EXPECT_EQ(d.undo_depth(), depth);
}

// Glyph percents are stored unclamped, so an outline, and the connectors
// glued to it, may reach far past the coordinate range: saved, such a
// document still loads.
TEST(Model, ConnectorsOfAFarReachingOutlineSaveAndReload) {
  Diagram d;
  d.AddShape(Box("ring", CRect(0, 0, 400, 400), 45, "donut"));
  d.AddShape(Box("box", CRect(1000, 0, 1100, 100)));
  ConnectorState c;
  c.id = "c";
  c.from = End::Glued("ring", "right");
  c.to = End::Glued("box", "top");
  d.AddConnector(c);
  d.SetGlyphPercent("ring", 0, 0, 5.9e10f);
  EXPECT_GT(std::abs(d.connector("c").points.front().x), kShapeCoordMax);
  const std::string saved = d.ToJson();
  EXPECT_EQ(Diagram::FromJson(saved).ToJson(), saved);
  // Removed, the ring leaves the end as a free point that a file can hold.
  d.Remove({"ring"});
  EXPECT_EQ(d.connector("c").from.point.x, kShapeCoordMax);
  const std::string without = d.ToJson();
  EXPECT_EQ(Diagram::FromJson(without).ToJson(), without);
}

// Every kind of edit of one shape in a row, some undone and redone midway:
// each undo gives back the document as it was before that edit, and each
// redo the one after it, to the byte.
TEST(Model, MixedEditsOfOneShapeUndoAndRedoToEveryByte) {
  Diagram d = TwoBoxes();
  d.AddShape(Box("k", CRect(0, 200, 160, 300), 0, "callout-rect"));
  d.AddShape(Box("r", CRect(400, 200, 500, 260), 0, "arrow-right"));
  ShapeStyle style;
  style.fill = "#abc";
  const std::vector<std::function<void()>> edits = {
      [&] {
        d.Move({"a", "k"}, 7, -3);
      },
      [&] { d.SetAdjustment("r", 'X', 0.25f); },
      [&] {
        d.Move({"k", "r"}, 1, 0);
      },
      [&] { d.DragHandle("k", 0, CPoint(260, 380)); },
      [&] { d.SetLabel("a", Label("two words")); },
      [&] { d.Move({"a"}, 0, 5); },
      [&] { d.SetStyle("a", style); },
      [&] {
        d.Rotate({"a", "k"}, 30, 50, 250);
      },
      [&] { d.Place("a", CRect(10, 10, 90, 70), 0); },
      [&] {
        d.Move({"a", "k"}, -2, 2);
      },
  };
  std::vector<std::string> texts{d.ToJson()};
  for (std::size_t i = 0; i < edits.size(); ++i) {
    edits[i]();
    texts.push_back(d.ToJson());
    if (i == 4) {
      // An undo and redo in the middle re-installs the kept states.
      ASSERT_TRUE(d.Undo());
      ASSERT_EQ(d.ToJson(), texts[i]);
      ASSERT_TRUE(d.Redo());
      ASSERT_EQ(d.ToJson(), texts[i + 1]);
    }
  }
  for (std::size_t i = edits.size(); i-- > 0;) {
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.ToJson(), texts[i]) << "after undoing edit " << i;
  }
  for (std::size_t i = 0; i < edits.size(); ++i) {
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(d.ToJson(), texts[i + 1]) << "after redoing edit " << i;
  }
  // A new edit after undos keeps the states of the steps before it.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Undo());
  d.Move({"k"}, 4, 4);
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(d.ToJson(), texts[edits.size() - 3]);
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(d.ToJson(), texts[edits.size() - 4]);
}

TEST(Model, HistoryIsBounded) {
  Diagram d = TwoBoxes();
  for (std::size_t i = 0; i < kHistoryLimit + 20; ++i) d.Move({"a"}, 1, 0);
  EXPECT_EQ(d.undo_depth(), kHistoryLimit);
}

TEST(Model, RotatedBoundsAreTheRotatedOutlinesNotTheRotatedBox) {
  Diagram d;
  d.AddShape(Box("r", CRect(0, 0, 200, 100), 90));
  EXPECT_EQ(d.geometry("r").bounds.left, 50);
  EXPECT_EQ(d.geometry("r").bounds.top, -50);
  EXPECT_EQ(d.geometry("r").bounds.right, 150);
  EXPECT_EQ(d.geometry("r").bounds.bottom, 150);
  // A circle turned any way keeps (about) its own box, where the rotated
  // square around it would grow by up to sqrt 2.
  d.AddShape(Box("o", CRect(1000, 0, 1200, 200), 45, "flow-connector"));
  const CRect b = d.geometry("o").bounds;
  EXPECT_LE(b.right - b.left, 204);
  EXPECT_GE(b.right - b.left, 196);
}

TEST(Model, HandlesOfARotatedShapeAreHitAndDraggedInItsFrame) {
  Diagram d;
  d.AddShape(Box("arrow", CRect(0, 0, 200, 100), 90, "arrow-right"));
  const CPoint handle = d.geometry("arrow").glyphs.at(0);
  const Hit h = d.HitTest(handle);
  EXPECT_EQ(h.kind, Hit::Kind::kHandle);
  EXPECT_EQ(h.id, "arrow");
  const float before = *d.shape("arrow").adjustments.percents[1];
  // Turned a quarter, the arrow's length runs along y: a drag along y moves
  // its X adjustment, where a drag along x would not.
  d.DragHandle("arrow", 0, CPoint(handle.x, handle.y - 30));
  EXPECT_NE(*d.shape("arrow").adjustments.percents[1], before);
}

TEST(Model, QueriesFindTheTopmostAndEverythingTouched) {
  Diagram d = TwoBoxes();
  d.AddShape(Box("top", CRect(50, 30, 150, 90)));
  EXPECT_EQ(d.HitTest(CPoint(60, 40)).id, "top");
  EXPECT_EQ(d.HitTest(CPoint(20, 20)).id, "a");
  EXPECT_EQ(d.HitTest(CPoint(200, 31)).kind, Hit::Kind::kConnector);
  EXPECT_EQ(d.HitTest(CPoint(200, 45)).kind, Hit::Kind::kNone);
  // Inside, crossing an edge, wholly inside a body, and the connector.
  EXPECT_EQ(d.Marquee(CRect(-10, -10, 500, 100)), (std::vector<std::string>{"a", "b", "top", "c"}));
  EXPECT_EQ(d.Marquee(CRect(390, 50, 420, 70)), (std::vector<std::string>{"b"}));
  EXPECT_EQ(d.Marquee(CRect(320, 10, 330, 20)), (std::vector<std::string>{"b"}));
  EXPECT_EQ(d.Marquee(CRect(190, 25, 210, 35)), (std::vector<std::string>{"c"}));
  EXPECT_TRUE(d.Marquee(CRect(190, 40, 210, 50)).empty());
  // The index follows edits.
  d.Move({"b"}, 1000, 0);
  EXPECT_EQ(d.HitTest(CPoint(1350, 30)).id, "b");
  EXPECT_EQ(d.HitTest(CPoint(350, 10)).kind, Hit::Kind::kNone);
}

}  // namespace
