// The session as hosts use it: raw host values and their messages, reads
// that see pending setters and are kept until the next change, handles
// found where they are drawn, the bounded call log, and glyphs placed at the
// edge of the 32-bit range.
#include <gtest/gtest.h>
#include <malloc.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "pavlshape/catalog/geometry.h"
#include "pavlshape/catalog/session.h"

namespace pavlshape::catalog {
namespace {

struct Failure {
  std::string message;
  ErrorKind kind;
};

Failure FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return Failure{e.what(), e.kind()};
  }
  return Failure{"(no error)", ErrorKind::kInvalid};
}

Session Started(const char* name) {
  Session s(FindShape(name), false, false);
  s.HostInitialize(0, 0, 240, 160);
  return s;
}

TEST(SessionHost, EchoedTextIsOneLineAndCutAtCharacters) {
  const std::string euro = "\xE2\x82\xAC";
  std::string euros;
  for (int i = 0; i < 100; ++i) euros += euro;
  std::string euros64;
  for (int i = 0; i < 64; ++i) euros64 += euro;
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"arrow-right", "arrow-right"},
      {std::string("a\0b", 3), "a\\0b"},
      {"two\nlines\r\t\x1b[31m\x7f", "two\\nlines\\r\\t\\x1b[31m\\x7f"},
      {"\xff\xc3", "\\xff\\xc3"},           // not UTF-8: shown as bytes
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // an encoded surrogate is not UTF-8 either
      {euros, euros64 + "..."},             // cut after 64 characters, not bytes
      {std::string(1000, '7'), std::string(64, '7') + "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.text), c.shown);
  EXPECT_EQ(TextLength(euros), 100u);

  // Names: all digits are cut too, and a cut name says how long it was.
  EXPECT_EQ(FailureOf([&] { FindShape(euros); }).message, "unknown shape '" + euros64 + "...' (100 characters)");
  const Failure digits = FailureOf([] { FindShape(std::string(16 << 20, '9')); });
  EXPECT_EQ(digits.message, "no shape has type value " + std::string(64, '9') + "... (16777216 digits)");
  EXPECT_EQ(digits.kind, ErrorKind::kUnknownShape);
  EXPECT_EQ(FailureOf([] { FindShape("arrow-right\nsecond line"); }).message.find('\n'), std::string::npos);
}

TEST(SessionHost, RawValuesGetOneMessageAndKindEach) {
  Session s = Started("arrow-right");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::function<void()> call;
    const char* message;
    ErrorKind kind;
  } cases[] = {
      {"NUL letter", [&] { s.HostSetPercent(std::string_view("\0", 1), 0.3); },
       "'\\0' is not an adjustment letter (W, X, Y or Z)", ErrorKind::kNoSuchAdjustment},
      {"empty letter", [&] { s.HostSetPercent("", 0.3); }, "'' is not an adjustment letter (W, X, Y or Z)",
       ErrorKind::kNoSuchAdjustment},
      {"two letters", [&] { s.HostSetPercent("XY", 0.3); }, "'XY' is not an adjustment letter (W, X, Y or Z)",
       ErrorKind::kNoSuchAdjustment},
      {"letter the class lacks", [&] { s.HostSetPercent("w", 0.3); }, "arrow-right has no W adjustment (it has X, Y)",
       ErrorKind::kNoSuchAdjustment},
      {"infinite percent", [&] { s.HostSetPercent("X", INFINITY); }, "X Infinity is not a finite number",
       ErrorKind::kNotANumber},
      {"glyph percent label", [&] { s.HostSetGlyphPercent(0, 1, nan); }, "glyph 0 axis 1 NaN is not a finite number",
       ErrorKind::kNotANumber},
      {"fractional glyph", [&] { s.HostDrag(0.5, 1, 1); }, "glyph 0.5 is not an integer", ErrorKind::kNotANumber},
      {"glyph far past the end", [&] { s.HostDrag(1e300, 1, 1); }, "arrow-right has 1 glyph (0)",
       ErrorKind::kNoSuchGlyph},
      {"coordinate", [&] { s.HostDrag(0, 1e9, 1); },
       "x 1000000000: every coordinate must lie within -67108864..67108864", ErrorKind::kOutOfRange},
      {"fractional rect", [&] { s.HostResize(0, 0, 240.5, 160); }, "rect right 240.5 is not an integer",
       ErrorKind::kNotANumber},
      {"refused rect", [&] { s.HostInitialize(0, 0, 1, 160); },
       "0,0,1,160: Initialize refused the rectangle (width and height must be at least 2)", ErrorKind::kRefusedRect},
      {"fractional type", [] { FindShapeByNumber(15.5); }, "type value 15.5 is not an integer", ErrorKind::kNotANumber},
      {"type past 32 bits", [] { FindShapeByNumber(2147483648.0); }, "no shape has type value 2147483648",
       ErrorKind::kUnknownShape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Failure f = FailureOf(c.call);
    EXPECT_EQ(f.message, c.message);
    EXPECT_EQ(static_cast<int>(f.kind), static_cast<int>(c.kind));
  }
  EXPECT_STREQ(FindShapeByNumber(15).name, "arrow-right");
}

TEST(SessionHost, ReadsFinishPendingSettersAndAreKeptUntilTheNextChange) {
  Session s = Started("arrow-right");
  const Snapshot& first = s.Snap();
  EXPECT_EQ(&first, &s.Snap());
  EXPECT_EQ(&s.Geometry(), &s.Geometry());
  const CPoint before(first.glyphs[0].x, first.glyphs[0].y);

  s.HostSetPercent("X", 0.9);
  EXPECT_EQ(s.PendingSetter(), 1);
  // The hit test is a read: it sees the setter's handle.
  const Snapshot& after = s.Snap();
  EXPECT_EQ(s.PendingSetter(), 0);
  EXPECT_NE(CPoint(after.glyphs[0].x, after.glyphs[0].y), before);
  EXPECT_EQ(s.HitGlyph(CPoint(after.glyphs[0].x, after.glyphs[0].y)), 0);

  // The same answers as a fresh capture of the engine object.
  const Snapshot fresh = catalog::Capture(s.shape());
  EXPECT_EQ(fresh.nodes.size(), after.nodes.size());
  EXPECT_EQ(fresh.glyphs[0].x, after.glyphs[0].x);
  EXPECT_EQ(s.Geometry().Bounds(), Outline::Of(s.shape(), s.context().rect).Bounds());
  EXPECT_EQ(s.Flat().node_points.size(), after.nodes.size());
}

// A rectangle beyond the coordinate range is refused and leaves the shape on
// its last one: later reads re-render there, as if the refused call had not
// been made.
TEST(SessionHost, ARefusedOutOfRangeRectangleLeavesTheShapeWhereItWas) {
  for (const char* name : {"arrow-right", "star-5-point", "donut", "block-arc"}) {
    Session with = Started(name);
    Session without = Started(name);
    EXPECT_FALSE(with.Initialize(CRect(0, 0, kShapeCoordMax + 1, 100))) << name;
    EXPECT_EQ(with.context().rect, without.context().rect) << name;
    for (Session* s : {&with, &without}) s->SetGlyphPercent(0, 0, s->GlyphPercent(0, 0).min);
    ASSERT_NO_THROW(with.Snap()) << name;
    EXPECT_EQ(SvgPathData(with.Snap()), SvgPathData(without.Snap())) << name;
    EXPECT_EQ(with.Geometry().Bounds(), without.Geometry().Bounds()) << name;
  }
}

// For every shape: after a drag, each handle is found where it is drawn, the
// JSON's hit square is the one searched, and EndDrag changes no output while
// bringing the engine's own squares to the same answer.
TEST(SessionHost, HandlesAreGrabbedWhereTheyAreDrawn) {
  for (const Entry& e : Catalog()) {
    SCOPED_TRACE(e.name);
    Session s(e, false, false);
    s.HostInitialize(0, 0, 240, 160);
    if (s.Snap().glyphs.empty()) continue;
    s.HostDrag(0, 170, 130);
    const std::string dragged = s.Json();
    const nlohmann::json j = nlohmann::json::parse(dragged);
    const Snapshot snap = s.Snap();
    for (std::size_t g = 0; g < snap.glyphs.size(); ++g) {
      const CPoint at(snap.glyphs[g].x, snap.glyphs[g].y);
      const int hit = s.HitGlyph(at);
      ASSERT_GE(hit, 0);
      EXPECT_LE(hit, static_cast<int>(g));  // an earlier handle may overlap it
      const auto& square = j["glyphs"][g]["hit"];
      EXPECT_EQ(square[0].get<int>(), at.x - 5);
      EXPECT_EQ(square[3].get<int>(), at.y + 5);
    }
    s.EndDrag();
    EXPECT_EQ(s.Json(), dragged);
    for (std::size_t g = 0; g < snap.glyphs.size(); ++g) {
      CPoint at(snap.glyphs[g].x, snap.glyphs[g].y);
      unsigned int engine = 0;
      ASSERT_NE(s.shape().PtInGlyph(&at, &engine), 0);
      EXPECT_EQ(static_cast<int>(engine), s.HitGlyph(CPoint(snap.glyphs[g].x, snap.glyphs[g].y)));
    }
  }
  // The README's example.
  Session s = Started("arrow-right");
  s.HostDrag(0, 160, 140);
  EXPECT_EQ(s.HostHitGlyph(160, 140), 0);
}

TEST(SessionHost, TheCallLogIsBounded) {
  Session s = Started("arrow-right");
  const std::size_t drags = 3 * kDefaultCallLimit;
  for (std::size_t i = 0; i < drags; ++i) s.HostDrag(0, static_cast<double>(100 + i % 50), 80);
  EXPECT_EQ(s.context().calls.size(), kDefaultCallLimit);
  EXPECT_EQ(s.context().calls_omitted, drags + 2 - kDefaultCallLimit);
  EXPECT_EQ(s.context().calls[0], "construct CShapeArrowRight()");
  const nlohmann::json j = nlohmann::json::parse(s.Json());
  EXPECT_EQ(j["calls"].size(), kDefaultCallLimit);
  EXPECT_EQ(j["calls_omitted"].get<std::size_t>(), drags + 2 - kDefaultCallLimit);

  s.set_call_limit(1);
  EXPECT_EQ(s.context().calls.size(), 1u);
  EXPECT_EQ(s.context().calls_omitted, drags + 1);
  Session quiet(FindShape("arrow-right"), false, false);
  quiet.set_call_limit(0);
  quiet.HostInitialize(0, 0, 240, 160);
  EXPECT_TRUE(quiet.context().calls.empty());
  EXPECT_EQ(nlohmann::json::parse(Started("arrow-right").Json()).count("calls_omitted"), 0u);
}

// The heap in use after 100,000 drags equals that after 1,000, within a
// margin: nothing grows with the length of a drag.
TEST(SessionHost, ALongDragHoldsConstantMemory) {
  Session s = Started("arrow-right");
  const auto drag = [&](int n) {
    for (int i = 0; i < n; ++i) {
      s.HostDrag(0, 100 + i % 50, 80);
      if (i % 100 == 0) (void)s.Json();
    }
  };
  drag(1000);
  const std::size_t small = mallinfo2().uordblks;
  drag(100000);
  const std::size_t large = mallinfo2().uordblks;
  EXPECT_LT(large, small + 64 * 1024) << small << " then " << large << " bytes";
}

// A finite glyph percent far past its bounds puts a glyph at INT32_MAX: the
// squares saturate instead of overflowing (UBSan checks this in its build).
TEST(SessionHost, GlyphsAtTheEdgeOfTheRangeKeepTheirSquaresRightSideOut) {
  for (const double percent : {3e38, -3e38}) {
    SCOPED_TRACE(percent);
    Session s = Started("parallelogram");
    s.HostSetGlyphPercent(0, 0, percent);
    const CRect repaint = s.Geometry().RepaintBounds();
    EXPECT_LE(repaint.left, repaint.right);
    EXPECT_LE(repaint.top, repaint.bottom);
    const nlohmann::json j = nlohmann::json::parse(s.Json());
    for (const auto& g : j["glyphs"]) {
      EXPECT_LE(g["hit"][0].get<std::int64_t>(), g["hit"][2].get<std::int64_t>());
      EXPECT_LE(g["hit"][2].get<std::int64_t>(), INT32_MAX);
      EXPECT_GE(g["hit"][0].get<std::int64_t>(), INT32_MIN);
    }
  }
}

}  // namespace
}  // namespace pavlshape::catalog
