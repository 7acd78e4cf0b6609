// pavlshape check and draw on diagram files, run as a user runs them.
#include <gtest/gtest.h>

#include "tools/run_p.h"

namespace {

using namespace pavlshape::cli::test;

const std::string kExample = PAVLSHAPE_SOURCE_DIR "/examples/diagrams/flow.json";

TEST(DiagramTool, CheckAcceptsAGoodFileAndNamesTheFaultOfABadOne) {
  EXPECT_EQ(RunCli({"check", kExample}).status, 0);
  const auto dir = TempDir("diagram-check");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the tool reads it.
  std::ofstream(dir / "bad.json") << R"({"format": "pavlshape-diagram", "version": 1, "shapes": [{"id": "a"}]})";
  const Result bad = RunCli({"check", (dir / "bad.json").string()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err,
            "pavlshape: " + (dir / "bad.json").string() + ": /shapes/0/shape: missing; expected a catalogue name\n");
  const Result missing = RunCli({"check", (dir / "none.json").string()});
  // A file that cannot be opened ends with the same status 2 as one with a fault in it.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(DiagramTool, DrawWritesEveryShapeConnectorAndLabel) {
  const auto dir = TempDir("diagram-draw");
  const auto out = dir / "flow.svg";
  const Result r = RunCli({"draw", kExample, "-o", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = ReadFile(out);
  // Counts occurrences by searching again from one character past the last hit, until find returns
  // npos.
  auto count = [&svg](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  // Opening tags are counted instead of comparing the whole picture, so the numbers must follow
  // flow.json if shapes or connectors are added to it.
  EXPECT_EQ(count("<g class=\"shape\""), 7u);
  EXPECT_EQ(count("<g class=\"connector\""), 5u);
  EXPECT_NE(svg.find(">In stock?</text>"), std::string::npos);
  EXPECT_NE(svg.find("rotate(30 360 170)"), std::string::npos);
  EXPECT_NE(svg.find("fill-rule=\"evenodd\""), std::string::npos);
  // A failed draw leaves no picture behind and says so.
  const Result bad = RunCli({"draw", kExample, "-o", (dir / "no-such-dir" / "x.svg").string()});
  // A failure to write gives status 1, unlike the 2 of unreadable input.
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("cannot save"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
