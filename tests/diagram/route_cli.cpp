// pavlshape route, and draw on routed diagrams, run as a user runs them.
#include <gtest/gtest.h>

#include "tools/run_p.h"

namespace {

using namespace pavlshape::cli::test;

// Both the input and the expected output of these tests, so it has to stay in the exact form the
// tool writes. The macro must expand to a string literal, since it is joined to the path at
// compile time.
const std::string kRouted = PAVLSHAPE_SOURCE_DIR "/examples/diagrams/routed.json";

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Stepping on by one character, not by the length of the match, counts overlapping matches too:
  // "aa" is found twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(RouteTool, RoutesAreWrittenAndACanonicalFileComesBackByteForByte) {
  const std::string example = ReadFile(kRouted);
  // Without -o the document goes to standard output, where it can be compared byte for byte.
  const Result same = RunCli({"route", kRouted});
  ASSERT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, example);
  EXPECT_EQ(same.err, "");

  const auto dir = TempDir("diagram-route");
  const auto straight = dir / "straight.json", back = dir / "back.json";
  ASSERT_EQ(RunCli({"route", kRouted, "--kind", "straight", "-o", straight.string()}).status, 0);
  const std::string s = ReadFile(straight);
  EXPECT_EQ(Count(s, "\"route\": \"orthogonal\""), 0u);
  // Holds only while the example has no route already written as straight, which would raise the
  // left count alone.
  EXPECT_EQ(Count(s, "\"route\": \"straight\""), Count(example, "\"route\": \"orthogonal\""));
  // Switched back, every route is made again as it was.
  ASSERT_EQ(RunCli({"route", straight.string(), "--kind", "orthogonal", "-o", back.string()}).status, 0);
  EXPECT_EQ(ReadFile(back), example);

  // An unknown kind must leave standard output empty, so a caller piping it gets no partial
  // document.
  const Result bad = RunCli({"route", kRouted, "--kind", "curved"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  std::filesystem::remove_all(dir);
}

TEST(RouteTool, AConnectorWithNoRouteIsNamedAndItsFallbackWritten) {
  const auto dir = TempDir("diagram-route-fallback");
  // The wall stands inside the margin of a's right side; the fallback runs straight through it.
  std::ofstream(dir / "walled.json")
      << R"({"format": "pavlshape-diagram", "version": 1, "shapes": [)"
         R"({"id": "a", "shape": "rectangle", "rect": [0, 0, 40, 40]},)"
         R"({"id": "wall", "shape": "rectangle", "rect": [45, -100, 55, 140]},)"
         R"({"id": "b", "shape": "rectangle", "rect": [300, 0, 340, 40]}], "connectors": [)"
         R"({"id": "c", "from": {"shape": "a", "site": "right"}, "to": {"shape": "b", )"
         R"("site": "left"}, "route": "orthogonal"}]})";
  const auto out = dir / "out.json";
  const Result r = RunCli({"route", (dir / "walled.json").string(), "-o", out.string()});
  // A missing route is a warning, not a failure: the status stays 0 and the file is still written.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "pavlshape: " + (dir / "walled.json").string() +
                       ": connector 'c': no route around the shapes; the fallback route is written\n");
  // The middle of a's right side is (40, 20) and of b's left side (300, 20). Both have y 20, so
  // the fallback is one level segment, crossing the wall between x 45 and 55.
  EXPECT_NE(ReadFile(out).find("\"points\": [[40, 20], [300, 20]]"), std::string::npos) << ReadFile(out);
  std::filesystem::remove_all(dir);
}

TEST(RouteTool, DrawShowsTheRoutesMadeOnLoad) {
  const Result r = RunCli({"draw", kRouted});
  ASSERT_EQ(r.status, 0) << r.err;
  // The searched tag is left unclosed so that further attributes may follow the class.
  EXPECT_EQ(Count(r.out, "<g class=\"connector\""), Count(ReadFile(kRouted), "\"route\": \"orthogonal\""));
  // Pack's right side to the turned hexagon's left: around, not through.
  EXPECT_NE(r.out.find("M180 180 L292 180 L292 79 L313 79"), std::string::npos);
}

}  // namespace
