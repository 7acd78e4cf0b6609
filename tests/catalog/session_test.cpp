// The checked host session every front end goes through: its messages, its
// record of calls and the independence of its copies.
#include "pavlshape/catalog/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace pavlshape::catalog {
namespace {

// Runs f and turns its outcome into text: the message of a thrown Error, or "(no error)" when f
// returns normally, so a call that wrongly succeeds fails the comparison and the mismatch shows
// why.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Session, FindsByNameOrTypeAndExplainsMisses) {
  EXPECT_STREQ(FindShape("arrow-right").name, "arrow-right");
  // A string of digits is looked up as a type value, so "15" reaches the same entry as the name
  // above.
  EXPECT_STREQ(FindShape("15").name, "arrow-right");
  EXPECT_EQ(MessageOf([] { FindShape("arow-right"); }),
            "unknown shape 'arow-right'; closest names: arrow-right, arrow-left, arrow-up");
  EXPECT_EQ(MessageOf([] { FindShape(9999); }), "no shape has type value 9999");
  EXPECT_EQ(MessageOf([] { FindShape(""); }), "no shape name given");
  // The echoed name has to be cut: 100000 characters go in and the whole message must stay under
  // 200, while still stating the original length.
  const std::string long_name(100000, 'q');
  const std::string m = MessageOf([&] { FindShape(long_name); });
  EXPECT_LT(m.size(), 200u) << m;
  EXPECT_NE(m.find("(100000 characters)"), std::string::npos) << m;
  // Nothing in the catalogue resembles it, so nothing is suggested.
  EXPECT_NE(m.find("...' (100000 characters)"), std::string::npos) << m;
  // Eleven digits do not fit in 32 bits. The message must repeat them as typed, not a wrapped
  // value.
  EXPECT_EQ(MessageOf([] { FindShape("99999999999"); }), "no shape has type value 99999999999");
}

TEST(Session, ChecksNumbers) {
  struct Case {
    double value;
    const char* message;
  };
  // NaN fails the integer check, so it gets the same wording as 1.5. 1e9 is whole and would fit an
  // int, so only the range check, whose limit is 2^26 = 67108864, can stop it.
  const Case coordinates[] = {
      {1.5, "x 1.5 is not an integer"},
      {std::nan(""), "x NaN is not an integer"},
      {1e9, "x 1000000000: every coordinate must lie within -67108864..67108864"},
  };
  for (const Case& c : coordinates) EXPECT_EQ(MessageOf([&] { CheckCoordinate(c.value, "x"); }), c.message);
  // The limits are inclusive: the lowest permitted coordinate comes back unchanged.
  EXPECT_EQ(CheckCoordinate(-67108864.0, "x"), -67108864);

  // The range check works in both directions. 1e99 is above the largest float (about 3.4e38), and
  // 1e-320 is a nonzero double that would become 0 as a float. A true 0.0 is accepted below.
  const Case percents[] = {
      {std::numeric_limits<double>::infinity(), "X Infinity is not a finite number"},
      {1e99, "X 1e+99 is out of the range of a single-precision value"},
      {1e-320, "X 1e-320 is out of the range of a single-precision value"},
  };
  for (const Case& c : percents) EXPECT_EQ(MessageOf([&] { CheckPercent(c.value, "X"); }), c.message);
  EXPECT_EQ(CheckPercent(0.0, "X"), 0.0f);
  EXPECT_EQ(CheckPercent(-0.3, "X"), -0.3f);
}

TEST(Session, RecordsTheCallsAndRefusesWhatTheShapeLacks) {
  Session s(FindShape("arrow-right"), false, true);
  EXPECT_EQ(MessageOf([&] { s.Drag(0, CPoint(1, 1)); }),
            "drag: the shape has not been initialized with a rectangle yet");
  // A 1 by 1 rectangle is refused by returning false, not by throwing, and the attempt still
  // enters the call log.
  EXPECT_FALSE(s.Initialize(CRect(0, 0, 1, 1)));
  EXPECT_TRUE(s.Initialize(CRect(0, 0, 240, 160)));
  EXPECT_EQ(MessageOf([&] { s.Drag(2, CPoint(1, 1)); }), "arrow-right has 1 glyph (0)");
  EXPECT_EQ(MessageOf([&] { s.Drag(-1, CPoint(1, 1)); }), "arrow-right has 1 glyph (0)");
  // W is a valid letter that this shape lacks, while Q is no adjustment letter at all, so the two
  // get different messages.
  EXPECT_EQ(MessageOf([&] { s.SetPercent('W', 0.1f); }), "arrow-right has no W adjustment (it has X, Y)");
  EXPECT_EQ(MessageOf([&] { s.SetPercent('Q', 0.1f); }), "'Q' is not an adjustment letter (W, X, Y or Z)");
  EXPECT_EQ(MessageOf([&] { s.SetGlyphPercent(0, 2, 0.1f); }), "glyph 0 of arrow-right has 2 axes (0 and 1)");
  // 1 << 27 is 134217728, twice the coordinate limit. Unlike Initialize above, Resize throws here.
  EXPECT_EQ(MessageOf([&] { s.Resize(CRect(0, 0, 1 << 27, 10)); }),
            "every coordinate must lie within -67108864..67108864");
  // Lower case is accepted and logged as SetXPercent. The setter stays pending until
  // FinishSetters, which adds the closing AdjustShape(null) to the log.
  s.SetPercent('x', 0.3f);
  EXPECT_EQ(s.PendingSetter(), 1);
  s.FinishSetters();
  // The log holds the refused Initialize but none of the calls that threw, so a rejected argument
  // leaves no trace in it.
  const std::vector<std::string> expected = {
      "construct CShapeArrowRight()", "SetFlipHonour(true)", "Initialize(0,0,1,1)",
      "Initialize(0,0,240,160)",      "SetXPercent(0.3)",    "AdjustShape(null)"};
  EXPECT_EQ(s.context().calls, expected);
}

TEST(Session, CopiesAreIndependent) {
  for (const char* name : {"arrow-right", "star-5-point", "callout-cloud"}) {
    for (bool straight : {false, true}) {
      SCOPED_TRACE(std::string(name) + (straight ? " straight" : ""));
      Session a(FindShape(name), straight, false);
      ASSERT_TRUE(a.Initialize(CRect(0, 0, 240, 160)));
      Session b(a);
      // Taken before a changes: if the copy shared engine state with its source, the drag and
      // resize below would alter this text.
      const std::string before = b.Json();
      a.Drag(0, CPoint(10, 150));
      a.Resize(CRect(-50, 0, 300, 90));
      EXPECT_EQ(b.Json(), before);
      // Guards the check above, which would prove nothing if the drag and resize had left a as it
      // was.
      EXPECT_NE(a.Json(), before);
      // Assignment replaces a live session whose state now differs, a separate path from the copy
      // constructor used above.
      b = a;
      EXPECT_EQ(b.Json(), a.Json());
      // Asks the engine object itself, so the copied shape is compared beyond what the JSON
      // reports.
      EXPECT_EQ(b.shape().HasCurve(), a.shape().HasCurve());
    }
  }
}

// Front ends map the kind to a status code or an exception type.
TEST(Session, ErrorsSayWhatKindOfMistakeTheyAre) {
  auto kind_of = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.kind();
    }
    // Reached when nothing was thrown. No case below expects kInvalid, so a call that wrongly
    // succeeds fails its check.
    return ErrorKind::kInvalid;
  };
  // Must stay uninitialized for the "drag too early" case; the other session cases use s, which
  // has its rectangle.
  Session fresh(FindShape("arrow-right"), false, false);
  Session s(FindShape("arrow-right"), false, false);
  ASSERT_TRUE(s.Initialize(CRect(0, 0, 240, 160)));
  struct Case {
    const char* name;
    std::function<void()> call;
    ErrorKind kind;
  };
  // clang-format off
  const Case cases[] = {
      {"unknown name",     [] { FindShape("arow-right"); },                  ErrorKind::kUnknownShape},
      {"unused type",      [] { FindShape(9999); },                          ErrorKind::kUnknownShape},
      {"fraction",         [] { CheckCoordinate(0.5, "x"); },                ErrorKind::kNotANumber},
      {"coordinate range", [] { CheckCoordinate(1e9, "x"); },                ErrorKind::kOutOfRange},
      {"rect fraction",    [] { CheckRect({0, 0, 0.5, 1}, "rect"); },        ErrorKind::kNotANumber},
      {"NaN percent",      [] { CheckPercent(std::nan(""), "X"); },          ErrorKind::kNotANumber},
      {"huge percent",     [] { CheckPercent(1e99, "X"); },                  ErrorKind::kOutOfRange},
      {"drag too early",   [&] { fresh.Drag(0, CPoint(1, 1)); },             ErrorKind::kNotInitialized},
      {"no glyph 5",       [&] { s.Drag(5, CPoint(1, 1)); },                 ErrorKind::kNoSuchGlyph},
      {"drag range",       [&] { s.Drag(0, CPoint(1 << 27, 1)); },           ErrorKind::kOutOfRange},
      {"no W",             [&] { s.SetPercent('W', 0.1f); },                 ErrorKind::kNoSuchAdjustment},
      {"letter Q",         [&] { s.SetPercent('Q', 0.1f); },                 ErrorKind::kNoSuchAdjustment},
      {"glyph axis 2",     [&] { s.SetGlyphPercent(0, 2, 0.1f); },           ErrorKind::kNoSuchAdjustment},
      {"glyph 7 percent",  [&] { s.SetGlyphPercent(7, 0, 0.1f); },           ErrorKind::kNoSuchGlyph},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(kind_of(c.call)), static_cast<int>(c.kind));
  }
  // The getters refuse what the setters refuse, with the same message.
  EXPECT_EQ(MessageOf([&] { s.Percent('W'); }), "arrow-right has no W adjustment (it has X, Y)");
  EXPECT_EQ(MessageOf([&] { s.GlyphPercent(0, 2); }), "glyph 0 of arrow-right has 2 axes (0 and 1)");
  // The value is read back without calling FinishSetters first, and the lower-case query returns
  // the letter in upper case.
  s.SetPercent('X', 0.3f);
  const Adjustment x = s.Percent('x');
  EXPECT_EQ(x.letter, 'X');
  EXPECT_EQ(x.value, 0.3f);
  EXPECT_EQ(x.max, 0.95f);  // the class's documented limits, as `pavlshape list` shows them
  // Axis 0 of glyph 0 reads back the 0.3 set through X: on this shape both reach the same
  // adjustment.
  EXPECT_EQ(s.GlyphPercent(0, 0).percent, 0.3f);
  // The reason is the one that holds.
  EXPECT_EQ(RefusedRectMessage(CRect(10, 0, 11, 50)),
            "10,0,11,50: Initialize refused the rectangle (width and height must be at least 2)");
  EXPECT_EQ(RefusedRectMessage(CRect(0, 0, 100000000, 50)),
            "0,0,100000000,50: Initialize refused the rectangle (every coordinate must lie within "
            "-67108864..67108864)");
  // A height of exactly 2 meets the minimum and every coordinate is in range, so only the body
  // size is left as the reason.
  EXPECT_EQ(RefusedRectMessage(CRect(0, 0, 100, 2)),
            "0,0,100,2: Initialize refused the rectangle (the body this shape lays out in it would be under 2 units "
            "wide or high)");
}

}  // namespace
}  // namespace pavlshape::catalog
