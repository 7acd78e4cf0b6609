// The command line as a user meets it: exit statuses, the one-line messages
// for bad input, and the order in which the render applies its steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "pavlshape/catalog/catalog.h"
#include "run_p.h"

namespace pavlshape::cli {
using namespace ::pavlshape::catalog;
namespace {

using test::RunCli;

// The arguments leave out the program name, so an empty list stands for the bare command.
struct BadInput {
  std::vector<std::string> args;
  std::string message;  // expected part of the one line on stderr
};

TEST(Cli, BadInputGivesOneLineAndStatusTwo) {
  // Numbers too large for their type must be reported, not wrapped: glyph 4294967295 and a
  // 20-digit glyph both get the ordinary "has 1 glyph" answer. 1e99 parses as a double and is
  // printed back as 1e+99, while -1e999 exceeds even a double and is quoted as typed. 1e-320 is
  // too small for single precision and is refused rather than turned into 0. A coordinate of
  // 67108865, which is 2^26 + 1, is refused by Initialize for --rect, but with a range message for
  // --drag, --resize and --at.
  const std::vector<BadInput> cases = {
      {{"render", "arow-right"}, "unknown shape 'arow-right'; closest names: arrow-right"},
      {{"render", "star-5"}, "closest names: star-5-point"},
      {{"render", "999"}, "no shape has type value 999"},
      {{"render", "99999999999"}, "no shape has type value 99999999999"},
      {{"render", ""}, "no shape name given; 'pavlshape list' shows them all"},
      {{"render", "arrow-right", "--rect", ""}, "--rect \"\": expected L,T,R,B"},
      {{"render", "arrow-right", "--rect", "1,2,x,4"}, "--rect 1,2,x,4: expected L,T,R,B"},
      {{"render", "arrow-right", "--rect", "1,2,3"}, "--rect 1,2,3: expected L,T,R,B"},
      {{"render", "arrow-right", "--rect", "1,2,3,4,5"}, "--rect 1,2,3,4,5: expected L,T,R,B"},
      {{"render", "arrow-right", "--rect", "0,0,99999999999,5"}, "expected L,T,R,B"},
      // Width 1 after normalising, and a coordinate past 2^26: the engine refuses both.
      {{"render", "arrow-right", "--rect", "10,0,11,50"}, "Initialize refused the rectangle"},
      {{"render", "arrow-right", "--rect", "0,0,67108865,50"}, "Initialize refused the rectangle"},
      {{"render", "arrow-right", "--set", "X=abc"}, "--set X=abc: abc is not a finite number"},
      {{"render", "arrow-right", "--set", "X=nan"}, "is not a finite number"},
      {{"render", "arrow-right", "--set", "X=1e99"},
       "--set X=1e99: X 1e+99 is out of the range of a single-precision value"},
      {{"render", "arrow-right", "--set", "X=1e-320"}, "X 1e-320 is out of the range of a single-precision value"},
      {{"render", "arrow-right", "--set", "X=-1e999"}, "X -1e999 is out of the range of a single-precision value"},
      {{"render", "star-5-point", "--set", "G0.0=1e99"}, "glyph 0 axis 0 1e+99 is out of the range"},
      {{"render", "arrow-right", "--set", "X="}, "is not a finite number"},
      {{"render", "arrow-right", "--set", "Q=0.3"}, "--set Q=0.3: expected LETTER=NUMBER"},
      {{"render", "arrow-right", "--set", "0.3"}, "expected LETTER=NUMBER"},
      {{"render", "trapezoid", "--set", "Y=0.3"}, "trapezoid has no Y adjustment (it has X)"},
      {{"render", "diamond", "--set", "X=0.3"}, "diamond has no X adjustment (it has none)"},
      {{"render", "star-5-point", "--set", "G0.1=0.3"}, "glyph 0 of star-5-point has 1 axis (0)"},
      {{"render", "star-5-point", "--set", "G3.0=0.3"}, "--set G3.0=0.3: star-5-point has 1 glyph (0)"},
      {{"render", "star-5-point", "--set", "G4294967295.0=0.3"}, "star-5-point has 1 glyph (0)"},
      {{"render", "arrow-right", "--drag", "1=10,10"}, "--drag 1=10,10: arrow-right has 1 glyph (0)"},
      {{"render", "arrow-quad", "--drag", "2=10,10"}, "arrow-quad has 2 glyphs (0 to 1)"},
      {{"render", "diamond", "--drag", "0=10,10"}, "diamond has no glyphs"},
      {{"render", "arrow-right", "--drag", "4294967295=1,1"}, "--drag 4294967295=1,1: arrow-right has 1 glyph (0)"},
      {{"render", "arrow-right", "--drag", "99999999999999999999=1,1"}, "arrow-right has 1 glyph (0)"},
      {{"render", "arrow-right", "--drag", "0=10"}, "--drag 0=10: expected GLYPH=X,Y"},
      {{"render", "arrow-right", "--drag", "-1=10,10"}, "expected GLYPH=X,Y"},
      {{"render", "arrow-right", "--drag", "0=67108865,0"}, "every coordinate must lie within"},
      {{"render", "arrow-right", "--resize", "0,0,10"}, "--resize 0,0,10: expected L,T,R,B"},
      {{"render", "arrow-right", "--resize", "0,0,-67108865,10"}, "every coordinate must lie within"},
      {{"render", "arrow-right", "--format", "png"}, "--format"},
      {{"render", "arrow-right", "--frobnicate"}, "--frobnicate"},
      {{"render"}, "SHAPE"},
      {{"hit", "arrow-right"}, "--at is required"},
      {{"hit", "arrow-right", "--at", "1,2,3"}, "--at 1,2,3: expected X,Y"},
      {{"hit", "arrow-right", "--at", "67108865,0"}, "--at 67108865,0: every coordinate must lie within"},
      {{"hit", "arow-right", "--at", "1,2"}, "closest names: arrow-right"},
      {{"hit", "arrow-right", "--at", "1,2", "--format", "svg"}, "--format"},
      {{"hit", "arrow-right", "--at", "1,2", "--drag", "1=10,10"}, "--drag 1=10,10: arrow-right has 1 glyph (0)"},
      {{"paint"}, "paint"},
      {{}, "subcommand"},
  };
  for (const BadInput& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    // The joined command line names the failing case, since the checks below are the same for all
    // of them.
    SCOPED_TRACE(joined);
    const test::Result r = RunCli(c.args);
    EXPECT_EQ(r.status, 2);
    // Nothing may reach stdout on bad input, so a script that pipes the output never receives half
    // a result.
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(r.err.rfind("pavlshape: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Exactly one line.
    ASSERT_FALSE(r.err.empty());
    // The first newline must also be the last character. An empty string would pass this check,
    // because npos equals 0 - 1 in size_t, hence the assertion before it.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// Names no one could mean: the message stays short and suggests nothing.
TEST(Cli, HopelessNamesGetNoSuggestions) {
  // The two extremes: nothing to compare with, and a name far longer than a real one, which must
  // not be echoed in full.
  for (const std::string& name : {std::string(), std::string(100000, 'q')}) {
    SCOPED_TRACE(name.size());
    const test::Result r = RunCli({"render", name});
    EXPECT_EQ(r.status, 2);
    // The failure text is cut to 300 characters so that a broken limit does not flood the log with
    // the long name.
    EXPECT_LT(r.err.size(), 200u) << r.err.substr(0, 300);
    EXPECT_EQ(r.err.find("closest names"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'pavlshape list' shows them all"), std::string::npos) << r.err;
  }
  // The shortened name ends in "..." and is followed by the full length, so the user can still
  // tell what was passed.
  EXPECT_NE(RunCli({"render", std::string(100000, 'q')}).err.find("...' (100000 characters)"), std::string::npos);
}

// Status 1 means the command was understood but its output could not be written; status 2 is kept
// for bad input.
TEST(Cli, GalleryIntoAFileIsOneLineAndStatusOne) {
  const auto dir = test::TempDir("gallery-file");
  const std::string file = (dir / "taken").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command runs.
  std::ofstream(file) << "x";
  const test::Result r = RunCli({"gallery", "-o", file});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "pavlshape: cannot write the gallery into " + file + ": it is a file, not a directory\n");
  std::filesystem::remove_all(dir);
}

TEST(Cli, VersionIsTheLibrarys) {
  const test::Result r = RunCli({"--version"});
  EXPECT_EQ(r.status, 0);
  // The expected line is joined from literals at compile time, so the command must report the
  // version of the header this test was built with.
  EXPECT_EQ(r.out, "pavlshape " PAVLSHAPE_VERSION_STRING "\n");
}

TEST(Cli, UnwritableOutputIsStatusOne) {
  // The shape and the options are valid; the missing parent directory is the sole obstacle, and it
  // must not be created silently.
  const test::Result r = RunCli({"render", "arrow-right", "-o", "/nonexistent-dir/x.svg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write /nonexistent-dir/x.svg"), std::string::npos) << r.err;
}

TEST(Cli, HelpIsStatusZero) {
  const test::Result r = RunCli({"--help"});
  EXPECT_EQ(r.status, 0);
  // Help that was asked for goes to stdout, unlike the error messages above.
  EXPECT_NE(r.out.find("render"), std::string::npos);
}

TEST(Cli, ListHasALineAndAJsonObjectPerEntry) {
  const test::Result text = RunCli({"list"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::size_t lines = 0;
  // The comparison adds 1 for a newline and 0 for other characters.
  for (char ch : text.out) lines += ch == '\n';
  EXPECT_EQ(lines, Catalog().size() + 1);  // a header line, then one per entry
  // The spaces are part of the check: the type value is padded on the left, and the blank after
  // the name keeps a longer name from matching.
  EXPECT_NE(text.out.find("   15  arrow-right "), std::string::npos);

  const test::Result js = RunCli({"list", "--json"});
  ASSERT_EQ(js.status, 0) << js.err;
  const nlohmann::json list = nlohmann::json::parse(js.out);
  // An assertion rather than an expectation, because the loop below indexes both lists with the
  // same i and relies on equal lengths.
  ASSERT_EQ(list.size(), Catalog().size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]["type"], Catalog()[i].type);
    EXPECT_EQ(list[i]["name"], Catalog()[i].name);
  }
}

TEST(Cli, RenderAppliesStepsInTheOrderGiven) {
  // X is set before the resize and again after the drag, so a version that grouped the setters, or
  // kept just the last value, would give a different call list.
  const test::Result r = RunCli({"render", "arrow-right", "--set", "X=0.2", "--resize", "0,0,300,200", "--set", "Y=0.4",
                                 "--drag", "0=150,180", "--set", "X=0.3", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // With no --rect the shape starts at 240 by 160. The closing AdjustShape(null) is not among the
  // options given: the render adds it after the trailing setter.
  const std::vector<std::string> expected = {"construct CShapeArrowRight()",
                                             "Initialize(0,0,240,160)",
                                             "SetXPercent(0.2)",
                                             "AdjustShape(0,0,300,200)",
                                             "SetYPercent(0.4)",
                                             "DragGlyph(0, (150,180))",
                                             "SetXPercent(0.3)",
                                             "AdjustShape(null)"};
  EXPECT_EQ(j["calls"].get<std::vector<std::string>>(), expected);
  // The trailing setter took effect: 0.3 of the width 300 puts the glyph at x = 90.
  EXPECT_EQ(j["glyphs"][0]["x"], 90);
  // The final resize with null keeps the rectangle from --resize; falling back to the initial
  // width of 240 would put the glyph at 72 instead of 90.
  EXPECT_EQ(j["rect"]["right"], 300);
}

TEST(Cli, GlyphPercentSetterEndsWithAResize) {
  const test::Result r =
      RunCli({"render", "star-5-point", "--rect", "0,0,200,200", "--set", "G0.0=0.5", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // Here the added call carries the rectangle explicitly, not null as after SetXPercent in the
  // test above.
  EXPECT_EQ(j["calls"].back(), "AdjustShape(0,0,200,200)");
  // 0.5 is exact in single and double precision, so plain equality holds; a value such as 0.3
  // would change on its way through a float.
  EXPECT_EQ(j["glyphs"][0]["axes"][0]["percent"], 0.5);
}

TEST(Cli, RenderWritesSvgToAFile) {
  const auto dir = test::TempDir("svg-file");
  const std::string file = (dir / "arrow.svg").string();
  const test::Result r = RunCli({"render", "arrow-up", "-o", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // With -o the picture goes to the file alone and stdout stays empty.
  EXPECT_EQ(r.out, "");
  const std::string svg = test::ReadFile(file);
  // The XML declaration has to be the very first text in the file, so the match is tied to
  // position 0.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<path class=\"outline\""), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(Cli, StraightAndFlipHonourReachTheShape) {
  const test::Result curved = RunCli({"render", "callout-rect-rounded", "--format", "json"});
  // The same shape and default rectangle as the curved run, so --straight is the one difference
  // between them.
  const test::Result straight = RunCli({"render", "callout-rect-rounded", "--straight", "--format", "json"});
  ASSERT_EQ(curved.status, 0);
  ASSERT_EQ(straight.status, 0);
  EXPECT_EQ(nlohmann::json::parse(curved.out)["curve"], true);
  const nlohmann::json s = nlohmann::json::parse(straight.out);
  EXPECT_EQ(s["curve"], false);
  // Straight output is made of line ends, so a control point here would mean that the option
  // changed the flag but not the geometry.
  for (const auto& n : s["nodes"]) EXPECT_NE(n["kind"], "control");

  // The left edge, 240, lies right of the right edge, 0, which makes this a horizontally flipped
  // rectangle.
  const test::Result flipped =
      RunCli({"render", "arrow-right", "--rect", "240,0,0,160", "--flip-honour", "--format", "json"});
  ASSERT_EQ(flipped.status, 0) << flipped.err;
  const nlohmann::json f = nlohmann::json::parse(flipped.out);
  EXPECT_EQ(f["flip_honour"], true);
  // The call comes straight after the constructor, where a render without the option has
  // Initialize, so the flag is already set when the flipped rectangle arrives.
  EXPECT_EQ(f["calls"][1], "SetFlipHonour(true)");
}

TEST(Cli, HitPrintsContainsDistanceAndPerimeter) {
  // The rectangle (0, 0, 100, 50): (200, 75) is outside, 100 right of the
  // corner's column and 25 below; the ray from (50, 25) leaves at x = 100,
  // y = 25 + 50/3.
  const test::Result text = RunCli({"hit", "rectangle", "--rect", "0,0,100,50", "--at", "200,75"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The distance is sqrt(100 * 100 + 25 * 25) = 103.078, and the crossing at y = 41.67 is rounded
  // to 42.
  EXPECT_EQ(text.out, "contains: false\ndistance: 103.078\nperimeter: 100,42\n");
  // The resize must take effect before the point is tested: it moves the centre from (50, 25) to
  // (50, 30), and the ray starts there.
  const test::Result js = RunCli(
      {"hit", "rectangle", "--rect", "0,0,100,50", "--at", "50,20", "--resize", "0,0,100,60", "--format", "json"});
  ASSERT_EQ(js.status, 0) << js.err;
  const nlohmann::json j = nlohmann::json::parse(js.out);
  EXPECT_EQ(j["name"], "rectangle");
  EXPECT_EQ(j["calls"].back(), "AdjustShape(0,0,100,60)");
  EXPECT_EQ(j["at"], (nlohmann::json{{"x", 50}, {"y", 20}}));
  // The point lies inside, and its distance is still measured to the nearest edge instead of being
  // reported as 0.
  EXPECT_EQ(j["contains"], true);
  EXPECT_EQ(j["distance"], 20.0);                                    // to the top edge
  EXPECT_EQ(j["perimeter"], (nlohmann::json{{"x", 50}, {"y", 0}}));  // straight up from (50, 30)
  // A ray that meets nothing: the block arc has nothing toward its top field.
  const test::Result miss = RunCli({"hit", "block-arc", "--at", "120,0", "--format", "json"});
  // A ray without a crossing is a valid answer, not an error, so the status stays 0.
  ASSERT_EQ(miss.status, 0) << miss.err;
  EXPECT_TRUE(nlohmann::json::parse(miss.out)["perimeter"].is_null());
  // The text form spells out the same miss as "none", where JSON has null.
  EXPECT_NE(RunCli({"hit", "block-arc", "--at", "120,0"}).out.find("perimeter: none\n"), std::string::npos);
}

}  // namespace
}  // namespace pavlshape::cli
