// Where the tool's results go: every write that fails is a failure with the
// system's reason, the SVG holds only rectangles of non-negative size, and
// the gallery links to a playground only where one is.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/gallery.h"
#include "cli/render.h"
#include "cli/svg.h"
#include "run_p.h"

namespace pavlshape::cli {
namespace {

namespace fs = std::filesystem;

// The tool with its standard output sent to `stdout_to` (a shell redirection
// target such as /dev/full), standard error collected.
test::Result RunTo(const std::vector<std::string>& args, const std::string& stdout_to) {
  const fs::path err = fs::temp_directory_path() / ("pavlshape-output-" + std::to_string(::getpid()) + ".err");
  std::string cmd = test::Quote(PAVLSHAPE_CLI_PATH);
  for (const std::string& a : args) cmd += " " + test::Quote(a);
  cmd += " >" + test::Quote(stdout_to) + " 2>" + test::Quote(err.string()) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  test::Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = test::ReadFile(err);
  fs::remove(err);
  return r;
}

struct FailedWrite {
  std::vector<std::string> args;
  std::string stdout_to;
  std::string message;  // the whole of stderr
};

TEST(Output, AFailedWriteIsStatusOneWithTheReason) {
  const fs::path dir = test::TempDir("output");
  const std::string full = "pavlshape: cannot write to standard output: No space left on device\n";
  const std::vector<FailedWrite> cases = {
      {{"--version"}, "/dev/full", full},
      {{"--help"}, "/dev/full", full},
      {{"list"}, "/dev/full", full},
      {{"list", "--json"}, "/dev/full", full},
      {{"render", "arrow-right"}, "/dev/full", full},
      {{"render", "arrow-right", "-o", "-"}, "/dev/full", full},
      {{"hit", "arrow-right", "--at", "1,1"}, "/dev/full", full},
      {{"render", "arrow-right", "--format", "json", "-o", "/dev/full"},
       "/dev/null",
       "pavlshape: cannot write /dev/full: No space left on device\n"},
      {{"render", "arrow-right", "-o", (dir / "missing" / "x.svg").string()},
       "/dev/null",
       "pavlshape: cannot write " + (dir / "missing" / "x.svg").string() + ": No such file or directory\n"},
      {{"render", "arrow-right", "-o", dir.string()},
       "/dev/null",
       "pavlshape: cannot write " + dir.string() + ": Is a directory\n"},
  };
  for (const FailedWrite& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "") + " > " + c.stdout_to);
    const test::Result r = RunTo(c.args, c.stdout_to);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
  }
  fs::remove_all(dir);
}

TEST(Output, AnEmptyOutputNameIsBadInputAndWritesNothing) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"render", "arrow-right", "-o", ""}, {"gallery", "-o", ""}}) {
    SCOPED_TRACE(args.front());
    const test::Result r = test::RunCli(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("-o: the "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" name is empty"), std::string::npos) << r.err;
  }
}

// The number of rect elements whose width or height is negative, by xmllint.
int NegativeRects(const fs::path& svg) {
  const test::Result r = test::RunCommand(
      PAVLSHAPE_XMLLINT,
      {"--xpath", "count(//*[local-name()='rect'][number(@width) < 0 or number(@height) < 0])", svg.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  return std::atoi(r.out.c_str());
}

// Inside-out rectangles come from mirrored host rectangles and from the
// containers of many shapes (arrow-quad's as constructed); the picture must
// draw them all the same.
TEST(Output, NoShapeHasARectangleOfNegativeSize) {
  if (!test::Found(PAVLSHAPE_XMLLINT)) GTEST_SKIP() << "xmllint not installed (package libxml2-utils)";
  const fs::path dir = test::TempDir("svg-sizes");
  int inside_out_containers = 0;
  for (const Entry& e : Catalog()) {
    SCOPED_TRACE(e.name);
    for (const bool mirrored : {false, true}) {
      RenderRequest request;
      request.entry = &e;
      if (mirrored) {
        request.rect = CRect(240, 160, 0, 0);
        request.flip_honour = true;
      }
      const Rendered r = cli::Run(request);
      const CRect& c = r.snap.container;
      if (c.left > c.right || c.top > c.bottom) ++inside_out_containers;
      View view;
      view.snap = &r.snap;
      view.host_rect = r.context.rect;
      const fs::path file = dir / (std::string(e.name) + (mirrored ? "-mirrored" : "") + ".svg");
      std::ofstream(file, std::ios::binary) << SvgDocument(view);
      EXPECT_EQ(NegativeRects(file), 0) << "mirrored: " << mirrored;
    }
  }
  // The check above saw the case it exists for.
  EXPECT_GT(inside_out_containers, 0);
  fs::remove_all(dir);
}

// A glyph percent far past its bounds puts the container more than 2^31
// across; its size must come out as the distance, not a wrapped 32-bit one.
TEST(Output, RectangleSizesAreExactPastThirtyTwoBits) {
  RenderRequest request;
  request.entry = &FindShape("arrow-right");
  request.steps.push_back(ParseSet("G0.1=9223372036854775807"));
  const Rendered r = cli::Run(request);
  const CRect& c = r.snap.container;
  View view;
  view.snap = &r.snap;
  view.host_rect = r.context.rect;
  const std::string svg = SvgDocument(view);
  const std::size_t at = svg.find("<rect class=\"container\"");
  ASSERT_NE(at, std::string::npos);
  const std::string rect = svg.substr(at, svg.find("/>", at) - at);
  const long long height = std::llabs(static_cast<long long>(c.bottom) - c.top);
  ASSERT_GT(height, 2147483647LL) << "the setter no longer reaches past 32 bits; pick a case that does";
  EXPECT_NE(rect.find(" height=\"" + std::to_string(height) + "\""), std::string::npos) << rect;
  EXPECT_NE(rect.find(" y=\"" + std::to_string(std::min(c.top, c.bottom)) + "\""), std::string::npos) << rect;
}

class Playground : public ::testing::Test {
 protected:
  void SetUp() override { root_ = test::TempDir("playground"); }
  void TearDown() override { fs::remove_all(root_); }
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }
  fs::path root_;
};

TEST_F(Playground, StagedBesideTheGalleryIsLinkedWhereItIs) {
  Touch(root_ / "web" / "playground" / "index.html");
  Touch(root_ / "installed" / "playground" / "index.html");
  EXPECT_EQ(PlacePlayground((root_ / "gallery").string(), root_ / "installed"), kStagedPlayground);
  EXPECT_FALSE(fs::exists(root_ / "gallery" / "web"));
}

TEST_F(Playground, InstalledOneIsCopiedIntoTheGallery) {
  Touch(root_ / "installed" / "playground" / "index.html");
  Touch(root_ / "installed" / "dist" / "pavlshape-module.mjs");
  Touch(root_ / "installed" / "pavlshape.js");
  const std::string link = PlacePlayground((root_ / "gallery").string(), root_ / "installed");
  EXPECT_EQ(link, "web/playground/index.html");
  EXPECT_TRUE(fs::is_regular_file(root_ / "gallery" / link));
  EXPECT_TRUE(fs::is_regular_file(root_ / "gallery" / "web" / "dist" / "pavlshape-module.mjs"));
  EXPECT_TRUE(fs::is_regular_file(root_ / "gallery" / "web" / "pavlshape.js"));
}

// An unknown install location is no location, not the working directory.
TEST_F(Playground, AnEmptyInstallLocationIsNotTheWorkingDirectory) {
  Touch(root_ / "playground" / "index.html");
  const fs::path before = fs::current_path();
  fs::current_path(root_);
  const std::string link = PlacePlayground((root_ / "gallery").string(), fs::path());
  fs::current_path(before);
  EXPECT_EQ(link, "");
}

TEST_F(Playground, WithoutOneTheCardsLinkNowhere) {
  const fs::path gallery = root_ / "gallery";
  ASSERT_EQ(PlacePlayground(gallery.string(), root_ / "installed"), "");
  const GalleryResult g = WriteGallery(gallery.string(), "");
  EXPECT_EQ(g.playground, "");
  const std::string page = test::ReadFile(g.page);
  EXPECT_EQ(page.find("playground/index.html"), std::string::npos);
  EXPECT_EQ(page.find("title=\"open in the playground\""), std::string::npos);
  // Every card is still there, named.
  for (const Entry& e : Catalog()) EXPECT_NE(page.find("<h2>" + std::string(e.name) + "</h2>"), std::string::npos);
}

}  // namespace
}  // namespace pavlshape::cli
