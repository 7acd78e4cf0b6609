// Whole JSON renders compared with files kept in tests/tools/golden, plus the
// numbers in them that can be checked by hand. Set PAVLSHAPE_UPDATE_GOLDEN=1
// to rewrite the files after an intended change, and review the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "pavlshape/catalog/catalog.h"
#include "run_p.h"

namespace pavlshape::cli {
using namespace ::pavlshape::catalog;
namespace {

using nlohmann::json;

struct Golden {
  const char* file;
  std::vector<std::string> args;
};

const Golden kGolden[] = {
    {"rectangle.json", {"render", "rectangle", "--rect", "0,0,100,50", "--format", "json"}},
    {"arrow-right.json", {"render", "arrow-right", "--rect", "100,200,700,500", "--format", "json"}},
    {"arrow-right-drag.json",
     {"render", "arrow-right", "--rect", "100,200,700,500", "--drag", "0=160,470", "--format", "json"}},
    {"callout-line-bent.json", {"render", "callout-line-bent", "--rect", "100,200,700,500", "--format", "json"}},
    {"callout-rect-rounded.json", {"render", "callout-rect-rounded", "--rect", "100,200,700,500", "--format", "json"}},
};

json Render(const Golden& g) {
  const test::Result r = test::RunCli(g.args);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string path = std::string(PAVLSHAPE_GOLDEN_DIR) + "/" + g.file;
  if (std::getenv("PAVLSHAPE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << r.out;
  }
  EXPECT_EQ(r.out, test::ReadFile(path)) << g.file << " differs; rerun with PAVLSHAPE_UPDATE_GOLDEN=1 if intended";
  return json::parse(r.out);
}

std::vector<std::pair<int, int>> SubpathPoints(const json& j, std::size_t subpath) {
  std::vector<std::pair<int, int>> out;
  const json& sp = j["subpaths"][subpath];
  for (unsigned i = 0; i < sp["node_count"].get<unsigned>(); ++i) {
    const json& n = j["nodes"][sp["first_node"].get<unsigned>() + i];
    out.emplace_back(n["x"].get<int>(), n["y"].get<int>());
  }
  return out;
}

bool Built(const char* name) { return FindByName(name) != nullptr; }

TEST(Golden, Rectangle) {
  const json j = Render(kGolden[0]);
  // The bare base class in curve mode: 15 nodes, each corner three times,
  // move then lines, closed on the first and the last.
  ASSERT_EQ(j["nodes"].size(), 15u);
  EXPECT_EQ(j["nodes"][0]["kind"], "move");
  EXPECT_EQ(j["nodes"][0]["closed"], true);
  EXPECT_EQ(j["nodes"][14]["closed"], true);
  EXPECT_EQ(j["nodes"][3]["x"], 100);
  EXPECT_EQ(j["nodes"][6]["y"], 50);
  for (std::size_t i = 1; i < 15; ++i) EXPECT_EQ(j["nodes"][i]["kind"], "line");
}

TEST(Golden, ArrowRight) {
  if (!Built("arrow-right")) GTEST_SKIP() << "arrows not built in";
  const json j = Render(kGolden[1]);
  // hand-computed: xs = trunc(600 * 0.5) = 300, ys = trunc(300 * 0.25) = 75.
  const std::vector<std::pair<int, int>> outline = {{100, 275}, {400, 275}, {400, 200}, {700, 350},
                                                    {400, 500}, {400, 425}, {100, 425}, {100, 275}};
  EXPECT_EQ(SubpathPoints(j, 0), outline);
  EXPECT_EQ(j["midpoints_start"], 8);
  EXPECT_EQ(j["nodes"].size(), 15u);  // 8 points and 7 midpoints
  EXPECT_EQ(j["glyphs"][0]["x"], 400);
  EXPECT_EQ(j["glyphs"][0]["y"], 425);
  EXPECT_EQ(j["container"], (json{{"left", 100}, {"top", 275}, {"right", 400}, {"bottom", 425}}));
}

TEST(Golden, ArrowRightDrag) {
  if (!Built("arrow-right")) GTEST_SKIP() << "arrows not built in";
  const json j = Render(kGolden[2]);
  // worked example: this drag sets both percents to 0.1, so xs = 60 and ys = 30.
  EXPECT_EQ(j["adjustments"]["X"]["value"], 0.1);
  EXPECT_EQ(j["adjustments"]["Y"]["value"], 0.1);
  // hand-computed: the shaft's top edge at t + ys = 230 runs from l to l + xs = 160.
  EXPECT_EQ(SubpathPoints(j, 0)[0], std::make_pair(100, 230));
  EXPECT_EQ(SubpathPoints(j, 0)[1], std::make_pair(160, 230));
}

TEST(Golden, CalloutLineBent) {
  if (!Built("callout-line-bent")) GTEST_SKIP() << "callouts not built in";
  const json j = Render(kGolden[3]);
  // The body cut from the host rectangle, then a two-segment leader.
  const std::vector<std::pair<int, int>> body = {{220, 290}, {700, 290}, {700, 500}, {220, 500}, {220, 290}};
  EXPECT_EQ(SubpathPoints(j, 0), body);
  const std::vector<std::pair<int, int>> leader = {{220, 395}, {160, 395}, {0, 0}};
  std::vector<std::pair<int, int>> got;
  for (std::size_t i = 1; i < j["subpaths"].size(); ++i) {
    for (const auto& p : SubpathPoints(j, i)) {
      if (got.empty() || got.back() != p) got.push_back(p);
    }
  }
  EXPECT_EQ(got, leader);
  EXPECT_EQ(j["glyphs"].size(), 3u);
  EXPECT_EQ(j["glyphs"][1]["x"], 160);
  EXPECT_EQ(j["glyphs"][1]["y"], 395);
}

TEST(Golden, CalloutRectRounded) {
  if (!Built("callout-rect-rounded")) GTEST_SKIP() << "callouts not built in";
  const json j = Render(kGolden[4]);
  EXPECT_EQ(j["curve"], true);
  // hand-computed: c = round(0.2 * 210) = 42 and k = round(42 * 0.552141) = 23;
  // the outline starts at (220, 290 + 42) three times.
  const json& raw = j["raw_points"];
  ASSERT_GE(raw.size(), 36u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(raw[i], json::array({220, 332}));
  bool corner = false;
  for (std::size_t i = 0; i + 4 < raw.size(); ++i) {
    // (220, 458) with outgoing control (220, 481), then (239, 500) into (262, 500).
    if (raw[i] == json::array({220, 458}) && raw[i + 1] == json::array({220, 481}) &&
        raw[i + 2] == json::array({239, 500}) && raw[i + 3] == json::array({262, 500})) {
      corner = true;
    }
  }
  EXPECT_TRUE(corner);
}

}  // namespace
}  // namespace pavlshape::cli
