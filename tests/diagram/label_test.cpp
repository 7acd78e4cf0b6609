// Labels of a diagram's shapes: the file's label fields, grow as one undo
// step, the layout in diagram coordinates (upright with +y up, turned and
// moved with the shape) and the tool's SVG text.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

#include "cli/diagram_cmd.h"
#include "pavlshape/diagram/diagram.h"
#ifdef PAVLSHAPE_LABEL_TEST_C_API
#include "pavlshape/pavlshape_diagram_c.h"
#endif

namespace {

using pavlshape::catalog::Session;
using namespace pavlshape::diagram;
namespace text = pavlshape::text;

// The line breaks and indents are those ToJson writes, so results can be compared with this byte
// for byte. Several shapes go in as one string, which must carry its own comma, line break and
// four spaces between them.
std::string Doc(const std::string& shapes) {
  return "{\n  \"format\": \"pavlshape-diagram\",\n  \"version\": 1,\n  \"shapes\": [\n    " + shapes +
         "\n  ],\n  \"connectors\": []\n}\n";
}

// Sets only the text of the label and leaves its style at the defaults. Tests that need a style
// call SetLabel afterwards.
ShapeState Box(const std::string& id, const std::string& shape, const CRect& rect, const std::string& label,
               double rotation = 0) {
  ShapeState s;
  s.id = id;
  s.shape = shape;
  s.rect = rect;
  s.rotation = rotation;
  s.label = Label(label);
  return s;
}

// Layout positions are whole 64ths of a diagram unit: 6400 is 100 units. The division is exact in
// a double for values of this size.
double U(text::Fixed v) { return static_cast<double>(v) / 64; }

TEST(LabelFile, EveryFieldLoadsAndSavesToTheSameBytes) {
  // The fields stand in the order in which they are saved, and the numbers in the form in which
  // they are saved. Moving one breaks the comparison without any fault in loading.
  const std::string doc = Doc(
      R"({"id": "a", "shape": "rectangle", "rect": [0, 0, 100, 60], "label": {"text": "Ship\nnow", "font": )"
      R"("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "size": 14.5, "min_size": 8, "align": "left", )"
      R"("valign": "top", "padding": 2, "line_spacing": 1.25, "direction": "rtl", "overflow": "ellipsis", )"
      R"("fit": "shrink", "wrap": false, "language": "de"}},)"
      "\n    "
      R"({"id": "b", "shape": "diamond", "rect": [0, 100, 100, 160], "label": {"text": "", "anchor": "top-left"}})");
  const Diagram d = Diagram::FromJson(doc);
  EXPECT_EQ(d.ToJson(), doc);
  const text::LabelStyle& s = d.shape("a").label.style;
  EXPECT_EQ(d.shape("a").label.text, "Ship\nnow");
  EXPECT_EQ(s.size, 14.5);
  EXPECT_EQ(s.min_size, 8);
  EXPECT_EQ(s.align, text::HAlign::kLeft);
  EXPECT_EQ(s.valign, text::VAlign::kTop);
  EXPECT_EQ(s.padding, 2);
  EXPECT_EQ(s.line_spacing, 1.25);
  EXPECT_EQ(s.direction, text::Direction::kRtl);
  EXPECT_EQ(s.overflow, text::Overflow::kEllipsis);
  EXPECT_EQ(s.fit, text::Fit::kShrink);
  EXPECT_FALSE(s.wrap);
  EXPECT_EQ(s.language, "de");
  // A label with no text but a style is kept; one at every default is not.
  EXPECT_EQ(d.shape("b").label.style.anchor, text::Anchor::kTopLeft);
  // The text is empty and 12 is the default size, so nothing is left to save and the whole label
  // field goes.
  const std::string plain =
      Doc(R"({"id": "a", "shape": "rectangle", "rect": [0, 0, 100, 60], "label": {"text": "", "size": 12}})");
  EXPECT_EQ(Diagram::FromJson(plain).ToJson(), Doc(R"({"id": "a", "shape": "rectangle", "rect": [0, 0, 100, 60]})"));
}

TEST(LabelFile, ASmallSizeWithTheDefaultFloorSavesAFileThatLoads) {
  // The default floor (6) lies above a size of 4; it binds only shrink.
  Diagram d;
  d.AddShape(Box("a", "rectangle", CRect(0, 0, 100, 60), ""));
  Label small("tiny");
  small.style.size = 4;
  d.SetLabel("a", small);
  const std::string saved = d.ToJson();
  // FromJson throws if it refuses the saved text, so this line is already part of the test.
  const Diagram again = Diagram::FromJson(saved);
  EXPECT_EQ(again.ToJson(), saved);
  EXPECT_EQ(again.shape("a").label.style.size, 4);
  // The size in the layout is in 64ths as well: 4 units are 256. It also shows that the floor of 6
  // did not raise the size.
  EXPECT_EQ(again.LabelLayout("a").size, 4 * 64);
}

TEST(LabelFile, MalformedFieldsNameTheirPlace) {
  struct Bad {
    std::string label;
    std::string message;
  };
  // The places begin with /shapes/0/label because each label is put into the only shape of a
  // document. A min_size written in the file above the size is refused, while the default floor
  // above a small size, in the test before this, is not.
  const Bad cases[] = {
      {R"({"text": "x", "size": "big"})", "/shapes/0/label/size: expected a number"},
      {R"({"text": "x", "size": 0})", "/shapes/0/label/size: label size must be a number in (0, 4096]"},
      {R"({"text": "x", "size": 5000})", "/shapes/0/label/size: label size must be a number in (0, 4096]"},
      {R"({"text": "x", "size": 10, "min_size": 11})", "/shapes/0/label/min_size: label min_size must not exceed size"},
      {R"({"text": "x", "padding": -1})",
       "/shapes/0/label/padding: label padding must be a number in [0, 1.67772e+07]"},
      {R"({"text": "x", "line_spacing": 0})",
       "/shapes/0/label/line_spacing: label line_spacing must be a number in (0, 10]"},
      {R"({"text": "x", "align": "middle"})", R"(/shapes/0/label/align: expected one of "left", "center", "right")"},
      {R"({"text": "x", "fit": "stretch"})",
       R"(/shapes/0/label/fit: expected one of "none", "shrink", "grow", "interior")"},
      {R"({"text": "x", "wrap": "yes"})", "/shapes/0/label/wrap: expected true or false"},
      {R"({"text": "x", "font": 3})", "/shapes/0/label/font: expected a string"},
      {R"({"text": "x", "colour": "red"})",
       "/shapes/0/label/colour: unknown field; expected one of text, font, size, min_size, align, valign, padding, "
       "line_spacing, direction, overflow, fit, anchor, wrap, language"},
      {R"({"size": 12})", "/shapes/0/label/text: missing; expected the label's text"},
      {R"({"text": 1})", "/shapes/0/label/text: expected the label's text"},
      {R"({"text": "x", "size": 12, "size": 13})",
       "/shapes/0/label/size: a repeated field; each field may appear once"},
  };
  for (const Bad& c : cases) {
    const std::string doc =
        Doc(R"({"id": "a", "shape": "rectangle", "rect": [0, 0, 100, 60], "label": )" + c.label + "}");
    try {
      (void)Diagram::FromJson(doc);
      // Non-fatal, so the remaining labels are still tried.
      ADD_FAILURE() << "accepted: " << c.label;
    } catch (const DiagramError& e) {
      EXPECT_EQ(e.what(), c.message) << c.label;
    }
  }
}

TEST(LabelEdit, BadStyleIsRefusedAndChangesNothing) {
  Diagram d;
  d.AddShape(Box("a", "rectangle", CRect(0, 0, 100, 60), "old"));
  Label bad("new");
  bad.style.size = -3;
  try {
    d.SetLabel("a", bad);
    ADD_FAILURE() << "accepted a negative size";
  } catch (const DiagramError& e) {
    // There is no file here to point into, so the place names the shape by its id and then the
    // field.
    EXPECT_EQ(e.pointer(), "shape 'a' label/size");
  }
  EXPECT_EQ(d.shape("a").label.text, "old");
  // The one step is the AddShape above. A refused SetLabel must not leave a step behind that
  // undoes nothing.
  EXPECT_EQ(d.undo_depth(), 1u);
}

TEST(LabelEdit, GrowResizesTheShapeInTheSameUndoStep) {
  // The shapes differ in how much of their rectangle is left for text, so the growth cannot be
  // right for all of them by taking the text's size alone.
  for (const char* shape : {"rectangle", "diamond", "star-5-point", "callout-oval"}) {
    SCOPED_TRACE(shape);
    Diagram d;
    const CRect small(0, 0, 40, 30);
    d.AddShape(Box("a", shape, small, ""));
    Label label("A label that needs far more room\nthan the shape has");
    label.style.fit = text::Fit::kGrow;
    d.SetLabel("a", label);
    const CRect grown = d.shape("a").rect;
    // Adding the shape is the first step, and the label with its growth is the second. A depth of
    // 3 would mean that one edit takes two undos.
    EXPECT_EQ(d.undo_depth(), 2u);
    // Its container holds the text, and one unit narrower does not.
    Session probe(*pavlshape::catalog::FindByName(shape), false, false);
    // The probe starts from the same small rectangle as the shape in the diagram, since for some
    // classes the container depends on the first rectangle.
    probe.Initialize(small);
    text::Engine engine;
    const text::Extent need = text::NaturalExtent(engine, label);
    EXPECT_TRUE(text::ContainerHolds(probe, grown, need));
    // The grown width is the least that works: with the right side one unit further in, the text
    // no longer fits.
    EXPECT_FALSE(text::ContainerHolds(probe, CRect(grown.left, grown.top, grown.right - 1, grown.bottom), need));
    // The laid-out lines are the ones the text has, none cut.
    const text::Layout& layout = d.LabelLayout("a");
    // The text has a single line break, so two lines mean that nothing had to wrap.
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_FALSE(layout.overflowed);

    ASSERT_TRUE(d.Undo());
    // One undo must bring back the rectangle and the label together.
    EXPECT_EQ(d.shape("a").rect.right, small.right);
    EXPECT_EQ(d.shape("a").rect.bottom, small.bottom);
    EXPECT_EQ(d.shape("a").label.text, "");
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(d.shape("a").rect.right, grown.right);
    EXPECT_EQ(d.shape("a").label.style.fit, text::Fit::kGrow);
    // Saved and loaded, the shape keeps the grown rectangle.
    const Diagram again = Diagram::FromJson(d.ToJson());
    // Loading a label with fit set to grow must not resize the shape again, or each save and load
    // could change the document.
    EXPECT_EQ(again.shape("a").rect.right, grown.right);
    EXPECT_EQ(again.ToJson(), d.ToJson());
  }
}

#ifdef PAVLSHAPE_LABEL_TEST_C_API
TEST(LabelEdit, TheCInterfaceSetsTheTextAndKeepsTheStyle) {
  const std::string doc = Doc(
      R"({"id": "a", "shape": "rectangle", "rect": [0, 0, 100, 60], "label": {"text": "old", "size": 20, "align": "left"}})");
  pavlshape_diagram* d = nullptr;
  ASSERT_EQ(pavlshape_diagram_from_json(doc.data(), doc.size(), &d), PAVLSHAPE_OK);
  // The call passes only a text, so the size and alignment found below can come only from the
  // label that was there.
  ASSERT_EQ(pavlshape_diagram_set_label(d, "a", "new"), PAVLSHAPE_OK);
  const char* text = nullptr;
  std::size_t length = 0;
  ASSERT_EQ(pavlshape_diagram_to_json(d, &text, &length), PAVLSHAPE_OK);
  EXPECT_NE(std::string(text, length).find(R"("label": {"text": "new", "size": 20, "align": "left"})"),
            std::string::npos)
      << text;
  pavlshape_diagram_free(d);
}
#endif

TEST(LabelLayout, ReadsUprightWithUpAsLargerY) {
  Diagram d;
  d.AddShape(Box("a", "rectangle", CRect(0, 0, 200, 100), "first\nsecond"));
  Label top("first\nsecond");
  top.style.valign = text::VAlign::kTop;
  // With any padding the first line would sit lower, and the exact comparison with the rectangle's
  // edge below would not hold.
  top.style.padding = 0;
  d.AddShape(Box("t", "rectangle", CRect(0, 0, 200, 100), ""));
  d.SetLabel("t", top);
  const text::Layout& mid = d.LabelLayout("a");
  ASSERT_EQ(mid.lines.size(), 2u);
  // The first line is above the second in a picture with +y up.
  EXPECT_GT(mid.lines[0].baseline, mid.lines[1].baseline);
  // Glyph origins sit on their line's baseline.
  for (const text::Line& line : mid.lines) {
    // at(0) throws for a line without runs, which fails the test where plain indexing would be
    // undefined.
    for (const text::Glyph& g : line.runs.at(0).glyphs) EXPECT_EQ(g.y, line.baseline);
  }
  // "top" is the side toward +y: the first line's ascender meets the
  // rectangle's larger y.
  const text::Layout& t = d.LabelLayout("t");
  // The rectangle's larger y is 100 units, which is 6400 in 64ths.
  EXPECT_EQ(t.lines[0].baseline + t.ascender, 100 * 64);
  // Outlines rise from the baseline toward +y: the 'f' reaches its ascender.
  text::Fixed highest = INT64_MIN;
  for (const text::PathCommand& c : d.LabelOutlines("t")) {
    // 'Z' closes a contour and brings no new point, so it is left out of the maximum.
    if (c.op != 'Z') highest = std::max(highest, c.pt[1]);
  }
  // Outlines drawn upside down would stay near or below the baseline and not rise past half the
  // ascender. The next check keeps them from leaving the rectangle.
  EXPECT_GT(highest, t.lines[0].baseline + t.ascender / 2);
  EXPECT_LE(highest, 100 * 64);
}

TEST(LabelLayout, FollowsMovesAndTurnsWithTheShape) {
  // The rectangle is one of the classes whose engine container stays at its
  // first rectangle; the label must follow the shape all the same.
  Diagram d;
  d.AddShape(Box("a", "rectangle", CRect(0, 0, 200, 100), "Reorder stock"));
  // A copy and not a reference, because the layout of the same shape is asked for again after the
  // move and the old numbers are still needed.
  const text::Layout before = d.LabelLayout("a");
  ASSERT_EQ(before.lines.size(), 1u);
  d.Move({"a"}, 1000, -500);
  const text::Layout& moved = d.LabelLayout("a");
  ASSERT_EQ(moved.lines.size(), 1u);
  // The move is given in diagram units and the layout is in 64ths, hence the factor: 1000 units
  // are 64000.
  EXPECT_EQ(moved.lines[0].x, before.lines[0].x + 1000 * 64);
  EXPECT_EQ(moved.lines[0].baseline, before.lines[0].baseline - 500 * 64);

  // Turned a quarter about the rectangle's centre: same lines in the
  // shape's frame, and each start turned +x toward +y.
  for (double degrees : {90.0, -30.0}) {
    Diagram r;
    r.AddShape(Box("a", "rectangle", CRect(0, 0, 200, 100), "Reorder stock", degrees));
    const text::Layout& turned = r.LabelLayout("a");
    ASSERT_EQ(turned.lines.size(), 1u);
    // The lines are kept in the unturned frame of the shape, and the angle is stored beside them.
    // Code that draws must apply the rotation itself, or use LabelPoint.
    EXPECT_EQ(turned.lines[0].x, before.lines[0].x);
    EXPECT_EQ(turned.rotation, degrees);
    const Point p = Diagram::LabelPoint(turned, turned.lines[0].x, turned.lines[0].baseline);
    // The centre of the rectangle is (100, 50), and dx and dy are the distances of the line's
    // start from it. At 90 degrees the expected point becomes (100 - dy, 50 + dx).
    const double rad = degrees * M_PI / 180, dx = U(turned.lines[0].x) - 100, dy = U(turned.lines[0].baseline) - 50;
    EXPECT_NEAR(p.x, 100 + dx * std::cos(rad) - dy * std::sin(rad), 1e-9);
    EXPECT_NEAR(p.y, 50 + dx * std::sin(rad) + dy * std::cos(rad), 1e-9);
  }
}

TEST(LabelLayout, CachedUntilTheLabelOrShapeChanges) {
  Diagram d;
  d.AddShape(Box("a", "diamond", CRect(0, 0, 200, 100), "one"));
  const text::Layout* first = &d.LabelLayout("a");
  // The same address means that the second call handed out the stored layout and not a new one.
  EXPECT_EQ(&d.LabelLayout("a"), first);
  d.SetLabel("a", Label("one two three four five six seven eight nine ten"));
  // The shape keeps its rectangle, so more than one line can only come from the new text.
  EXPECT_GT(d.LabelLayout("a").lines.size(), 1u);
  d.Undo();
  // Undo has to drop the stored layout too. If it did not, the long text would still be returned
  // here.
  EXPECT_EQ(d.LabelLayout("a").lines.size(), 1u);
  EXPECT_EQ(d.LabelLayout("a").text, "one");
}

TEST(LabelLayout, InteriorLinesLieInsideTheOutlineWhereTheyAreDrawn) {
  // Narrow at both ends: lines measured away from where they are drawn
  // would stick out.
  for (const char* shape : {"diamond", "hexagon", "arrow-right"}) {
    SCOPED_TRACE(shape);
    Diagram d;
    d.AddShape(Box("a", shape, CRect(0, 0, 300, 240), ""));
    Label label("Lines laid out inside the outline of the shape itself, many words long");
    label.style.fit = text::Fit::kInterior;
    // Without padding the lines may reach the outline itself, which leaves no margin to hide a
    // wrong position.
    label.style.padding = 0;
    d.SetLabel("a", label);
    const text::Layout& layout = d.LabelLayout("a");
    ASSERT_GE(layout.lines.size(), 2u);
    for (const text::Line& line : layout.lines) {
      // The two heights and the two x positions below give the four corners of the line's box.
      for (text::Fixed y : {line.baseline + layout.descender, line.baseline + layout.ascender}) {
        // 32 is half a unit. Each end is moved inward by that much because the hit test takes
        // whole units, and the division by 64 cuts off the fraction.
        for (text::Fixed x : {line.x + 32, line.x + line.width - 32}) {
          const Hit h = d.HitTest(CPoint(static_cast<std::int32_t>(x / 64), static_cast<std::int32_t>(y / 64)), 0);
          EXPECT_EQ(h.id, "a") << "line at " << U(line.baseline) << ", x " << U(x) << ", y " << U(y);
        }
      }
    }
  }
}

TEST(LabelLayout, MissingFontFallsBackWithAWarning) {
  Diagram d;
  d.AddShape(Box("a", "rectangle", CRect(0, 0, 200, 100), ""));
  d.AddShape(Box("b", "rectangle", CRect(0, 200, 200, 300), ""));
  Label label("Still drawn");
  // Both shapes use the same missing font, so that the check on the picture below can tell one
  // warning from two.
  label.style.font = "/nonexistent/font.ttf";
  d.SetLabel("a", label);
  d.SetLabel("b", label);
  const text::Layout& layout = d.LabelLayout("a");
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_FALSE(layout.warnings.empty());
  EXPECT_EQ(layout.warnings[0].code, text::WarningCode::kFontUnreadable);
  // A run holds an index into the fonts of its own layout, so the name has to be looked up there.
  EXPECT_EQ(layout.fonts.at(layout.lines[0].runs[0].font), text::kDefaultFont);
  // The picture names the font used, and gives the warning once.
  std::set<std::string> warnings;
  const std::string svg = pavlshape::cli::DiagramSvg(d, 1, std::nullopt, &warnings);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_NE(svg.find("font-family=\"DejaVu Sans, sans-serif\""), std::string::npos);
}

TEST(LabelSvg, OneTspanPerLineAtTheLayoutsPositions) {
  Diagram d;
  d.AddShape(Box("a", "diamond", CRect(0, 0, 160, 120), "Check the order before it ships\nto the customer"));
  // The text holds the three characters that XML needs escaped, a control character and a tab. The
  // escape \x01 ends before the t, which is no hex digit.
  d.AddShape(Box("b", "arrow-right", CRect(300, 0, 700, 120), "Turned <&> \x01tab\there", 30));
  Label cut("Far too much text for this small box, cut with an ellipsis at its end");
  cut.style.overflow = text::Overflow::kEllipsis;
  d.AddShape(Box("c", "rectangle", CRect(0, 300, 60, 330), ""));
  d.SetLabel("c", cut);
  // A right-to-left paragraph, and a left-to-right one after it.
  d.AddShape(Box("r", "rectangle", CRect(0, 400, 400, 500), "\u05e2\u05d1\u05e8\u05d9\u05ea and English\nEnglish"));
  const std::string svg = pavlshape::cli::DiagramSvg(d);
  EXPECT_EQ(svg.find('\x01'), std::string::npos);
  // The markup characters are escaped, the control character is gone and the tab has become a
  // space.
  EXPECT_NE(svg.find("Turned &lt;&amp;&gt; tab here"), std::string::npos);
  // Takes the id, the offset of the flipped y axis and the body of the label. In this syntax a dot
  // does not match a line break, so the group of a shape has to be written on one line to be
  // found.
  const std::regex group(
      R"re(<g class="shape" id="([^"]+)"[^>]*>.*?<g class="label" transform="matrix\(1 0 0 -1 0 ([-0-9.]+)\)">(.*?)</text></g>)re");
  const std::regex tspan(
      R"re(<tspan x="([-0-9.]+)" y="([-0-9.]+)"( direction="rtl" unicode-bidi="embed")?>([^<]*)</tspan>)re");
  std::set<std::string> seen;
  for (auto g = std::sregex_iterator(svg.begin(), svg.end(), group); g != std::sregex_iterator(); ++g) {
    const std::string id = (*g)[1];
    const double axis = std::stod((*g)[2]);
    const std::string body = (*g)[3];
    const text::Layout& layout = d.LabelLayout(id);
    std::size_t i = 0;
    for (auto t = std::sregex_iterator(body.begin(), body.end(), tspan); t != std::sregex_iterator(); ++t, ++i) {
      // Fatal, because the checks below index the layout's lines with i.
      ASSERT_LT(i, layout.lines.size()) << id;
      // The group maps the written y back to the diagram's: y' = axis - y.
      // A right-to-left line starts at its right end.
      const bool rtl = (*t)[3].matched;
      EXPECT_EQ(rtl, id == "r" && i == 0) << id << " line " << i;
      // Compared without a tolerance: a 64th has at most six decimals (1/64 is 0.015625), so the
      // picture has to write positions in full and not round them.
      EXPECT_EQ(std::stod((*t)[1]), U(layout.lines[i].x + (rtl ? layout.lines[i].width : 0))) << id;
      EXPECT_EQ(axis - std::stod((*t)[2]), U(layout.lines[i].baseline)) << id;
    }
    // The loop catches a tspan too many, and this catches a line that was not written.
    EXPECT_EQ(i, layout.lines.size()) << id;
    seen.insert(id);
  }
  // If the pattern matched nothing, the loop would run no check at all and pass. This makes sure
  // that all four labels were seen.
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c", "r"}));
  // The cut label ends with the ellipsis and is clipped to its box.
  EXPECT_NE(svg.find("\u2026</tspan>"), std::string::npos);
  EXPECT_NE(svg.find("clip-path=\"url(#label-clip-1)\""), std::string::npos);
  // The text has two paragraphs, so a third line shows that wrapping was covered as well.
  EXPECT_GE(d.LabelLayout("a").lines.size(), 3u);
}

}  // namespace
