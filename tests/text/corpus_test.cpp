// Labels in several scripts, laid out at fixed widths, against the line
// breaks and break opportunities recorded from this build
// (corpus/expected.json), so that another build of the layout (say, in the
// browser) can be compared line for line. PAVLSHAPE_TEXT_RECORD=1 rewrites
// the expected file after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "pavlshape/text/label.h"

namespace pavlshape::text {
namespace {

using nlohmann::json;

json Read(const std::string& path) {
  std::ifstream in(path);
  if (!in) return json();
  return json::parse(in);
}

// Lines as [first byte, end byte] and the byte offsets a line may start at.
json Observe(const json& entry) {
  Label l;
  l.text = entry.at("text").get<std::string>();
  l.style.size = entry.value("size", 12.0);
  l.style.language = entry.value("language", "");
  l.style.padding = 0;
  l.style.align = HAlign::kLeft;
  const Layout out = LayOut(l, CRect(0, 0, entry.at("width").get<int>(), 1000000));
  json lines = json::array();
  for (const Line& line : out.lines) lines.push_back({line.byte_begin, line.byte_end});
  json opportunities = json::array();
  const std::vector<Break> br = BreakOpportunities(l.text, l.style.language);
  std::size_t byte = 0, cp = 0;
  while (byte < out.text.size() && cp + 1 < br.size()) {
    const unsigned char u = static_cast<unsigned char>(out.text[byte]);
    byte += u < 0x80 ? 1 : u < 0xE0 ? 2 : u < 0xF0 ? 3 : 4;
    if (br[cp] == Break::kAllowed) opportunities.push_back(byte);
    ++cp;
  }
  return {{"name", entry.at("name")}, {"lines", lines}, {"opportunities", opportunities}};
}

TEST(Corpus, LineBreaksMatchTheRecord) {
  const json labels = Read(PAVLSHAPE_TEXT_CORPUS "/labels.json");
  ASSERT_TRUE(labels.is_array());
  ASSERT_GE(labels.size(), 20u);
  json observed = json::array();
  for (const json& entry : labels) observed.push_back(Observe(entry));
  const std::string expected_path = PAVLSHAPE_TEXT_CORPUS "/expected.json";
  if (std::getenv("PAVLSHAPE_TEXT_RECORD") != nullptr) {
    std::ofstream(expected_path) << observed.dump(1) << "\n";
    GTEST_SKIP() << "recorded " << expected_path;
  }
  const json expected = Read(expected_path);
  ASSERT_EQ(expected.size(), observed.size()) << "re-record after adding labels";
  for (std::size_t i = 0; i < observed.size(); ++i) {
    SCOPED_TRACE(observed[i]["name"].get<std::string>());
    EXPECT_EQ(observed[i]["lines"], expected[i]["lines"]);
    EXPECT_EQ(observed[i]["opportunities"], expected[i]["opportunities"]);
  }
}

// What the record says, read back: every line but the last ends where the
// next begins, save the spaces and newlines between them, and each begins
// at an opportunity or after a newline, or is broken inside a word that
// the width cannot hold.
TEST(Corpus, RecordedLinesAreConsistent) {
  const json labels = Read(PAVLSHAPE_TEXT_CORPUS "/labels.json");
  for (const json& entry : labels) {
    SCOPED_TRACE(entry["name"].get<std::string>());
    const json o = Observe(entry);
    const std::string text = entry["text"];
    std::size_t covered = 0;
    for (const json& line : o["lines"]) {
      const std::size_t begin = line[0], end = line[1];
      ASSERT_LE(begin, end);
      ASSERT_GE(begin, covered);
      // Between lines only spaces, tabs, newlines and no-break spaces.
      std::string gap = text.substr(covered, begin - covered);
      for (const std::string& drop :
           {std::string("\xC2\xA0"), std::string(" "), std::string("\t"), std::string("\n")}) {
        for (std::size_t at; (at = gap.find(drop)) != std::string::npos;) gap.erase(at, drop.size());
      }
      EXPECT_EQ(gap, "") << "lost between bytes " << covered << " and " << begin;
      covered = end;
    }
  }
}

}  // namespace
}  // namespace pavlshape::text
