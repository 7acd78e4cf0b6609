// The Unicode line-breaking test cases run against the break opportunities
// the library gives. The libunibreak packaged here predates the Unicode
// version of the test file, so some cases fail: the count that passes is
// pinned, so that any regression shows while the known gap does not fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pavlshape/text/label.h"

namespace pavlshape::text {
namespace {

// Cases of the file's 7,654 that pass with Debian 12's libunibreak 1.1.
constexpr int kPinnedPasses = 7063;

void AppendUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

struct Case {
  std::string text;
  std::vector<bool> expected;  // break allowed after each code point
  std::string line;
};

std::vector<Case> ReadCases(const char* path) {
  std::ifstream in(path);
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    const std::string body = line.substr(0, line.find('#'));
    std::istringstream ss(body);
    std::string tok;
    Case c;
    c.line = line;
    bool first = true;
    while (ss >> tok) {
      if (tok == "\xC3\x97" || tok == "\xC3\xB7") {  // × no break, ÷ break
        if (!first) c.expected.push_back(tok == "\xC3\xB7");
        first = false;
      } else {
        AppendUtf8(c.text, static_cast<char32_t>(std::stoul(tok, nullptr, 16)));
      }
    }
    if (!c.expected.empty()) cases.push_back(std::move(c));
  }
  return cases;
}

TEST(LineBreakConformance, PassCountDoesNotRegress) {
  std::ifstream probe(PAVLSHAPE_LINEBREAK_TEST);
  if (!probe) GTEST_SKIP() << PAVLSHAPE_LINEBREAK_TEST << " missing (Debian: unicode-data)";
  const std::vector<Case> cases = ReadCases(PAVLSHAPE_LINEBREAK_TEST);
  ASSERT_EQ(cases.size(), 7654u) << "a different LineBreakTest.txt: re-pin the count";
  int passed = 0;
  std::vector<std::string> failures;
  for (const Case& c : cases) {
    const std::vector<Break> got = BreakOpportunities(c.text);
    ASSERT_EQ(got.size(), c.expected.size()) << c.line;
    bool ok = true;
    for (std::size_t i = 0; i < got.size(); ++i) ok = ok && ((got[i] != Break::kNone) == c.expected[i]);
    if (ok)
      ++passed;
    else
      failures.push_back(c.line);
  }
  std::printf("LineBreakTest.txt: %d of %zu cases pass (%.2f%%)\n", passed, cases.size(),
              100.0 * passed / static_cast<double>(cases.size()));
  // PAVLSHAPE_LINEBREAK_FAILURES=1 lists every failing case.
  const bool all = std::getenv("PAVLSHAPE_LINEBREAK_FAILURES") != nullptr;
  for (std::size_t i = 0; i < failures.size() && (all || i < 5); ++i) std::printf("  fails: %s\n", failures[i].c_str());
  RecordProperty("passed", passed);
  EXPECT_GE(passed, kPinnedPasses);
}

}  // namespace
}  // namespace pavlshape::text
