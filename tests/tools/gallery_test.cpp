// The gallery: one card per entry, every SVG well-formed, one rendered by a
// real SVG renderer, and the time it takes.
#include "cli/gallery.h"

#include <gtest/gtest.h>

#include <chrono>

#include "pavlshape/catalog/catalog.h"
#include "run_p.h"

namespace pavlshape::cli {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class Gallery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::filesystem::path(test::TempDir("gallery"));
    result_ = new GalleryResult(WriteGallery(dir_->string()));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir_);
    delete result_;
    delete dir_;
  }
  static std::filesystem::path* dir_;
  static GalleryResult* result_;
};
std::filesystem::path* Gallery::dir_ = nullptr;
GalleryResult* Gallery::result_ = nullptr;

TEST_F(Gallery, HasACardPerEntry) {
  const std::string page = test::ReadFile(result_->page);
  EXPECT_EQ(result_->cards, Catalog().size());
  EXPECT_EQ(Count(page, "<section class=\"card\""), Catalog().size());
  for (const Entry& e : Catalog()) {
    SCOPED_TRACE(e.name);
    EXPECT_NE(page.find("id=\"" + std::string(e.name) + "\""), std::string::npos);
    EXPECT_NE(page.find(std::string(e.class_name) + " · type " + std::to_string(e.type)), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(*dir_ / "cards" / (std::string(e.name) + ".svg")));
  }
  // Every card shows the mirrored view, behind the flip-honour toggle; those
  // with adjustments also min and max; all the tall view, dragged when they can be.
  EXPECT_EQ(Count(page, "<figcaption>mirrored, flip-honour on</figcaption>"), Catalog().size());
  EXPECT_EQ(Count(page, "<figure class=\"flip\">"), Catalog().size());
  std::size_t with_glyphs = 0;
  for (const Entry& e : Catalog()) with_glyphs += Describe(e).glyphs > 0;
  EXPECT_EQ(Count(page, "<figcaption>tall, glyph 0 dragged</figcaption>"), with_glyphs);
  EXPECT_EQ(Count(page, "<figcaption>tall rectangle</figcaption>"), Catalog().size() - with_glyphs);
  EXPECT_EQ(Count(page, "<figcaption>minimum</figcaption>"), Count(page, "<figcaption>maximum</figcaption>"));
}

// The mirrored views are hidden until the user asks, and the page says what
// the bit does next to the switch.
TEST_F(Gallery, FlipHonourIsALabelledToggle) {
  const std::string page = test::ReadFile(result_->page);
  EXPECT_NE(page.find(".flip{display:none}"), std::string::npos);
  EXPECT_NE(page.find("#flip:checked ~ main .flip{display:block}"), std::string::npos);
  const std::size_t toggle = page.find("<input type=\"checkbox\" id=\"flip\"/><label for=\"flip\">");
  ASSERT_NE(toggle, std::string::npos);
  EXPECT_LT(toggle, page.find("<main>"));  // the selector needs it before the cards
  const std::size_t note = page.find("What the bit does:", toggle);
  ASSERT_NE(note, std::string::npos);
  EXPECT_NE(page.find("keeps the signed width and height", note), std::string::npos);
}

// The playground sits beside the gallery (../web/playground/) when staged by
// the gallery target; each card opens its shape there, the mirrored picture
// with its rectangle and the flip-honour bit.
TEST_F(Gallery, EveryCardOpensItsShapeInThePlayground) {
  const std::string page = test::ReadFile(result_->page);
  for (const Entry& e : Catalog()) {
    SCOPED_TRACE(e.name);
    const std::string link = "href=\"../web/playground/index.html#shape=" + std::string(e.name);
    EXPECT_NE(page.find(link + "\""), std::string::npos);
    EXPECT_NE(page.find(link + "&amp;rect=240,160,0,0&amp;flip=1\""), std::string::npos);
  }
}

TEST_F(Gallery, EverySvgIsWellFormedXml) {
  if (!test::Found(PAVLSHAPE_XMLLINT)) GTEST_SKIP() << "xmllint not installed (package libxml2-utils)";
  // The page is written as XHTML, so its inline card SVGs are checked with it.
  std::vector<std::string> args = {"--noout", result_->page, result_->overview};
  for (const auto& f : std::filesystem::directory_iterator(*dir_ / "cards")) args.push_back(f.path().string());
  const test::Result r = test::RunCommand(PAVLSHAPE_XMLLINT, args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST_F(Gallery, ACardRendersWithARealRenderer) {
  if (!test::Found(PAVLSHAPE_RSVG_CONVERT)) GTEST_SKIP() << "rsvg-convert not installed (package librsvg2-bin)";
  const Entry& e = Catalog().back();
  const auto png = *dir_ / "card.png";
  const test::Result r = test::RunCommand(
      PAVLSHAPE_RSVG_CONVERT, {"-o", png.string(), (*dir_ / "cards" / (std::string(e.name) + ".svg")).string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = test::ReadFile(png);
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(Gallery, TakesWellUnderASecond) {
  const auto start = std::chrono::steady_clock::now();
  const GalleryResult again = WriteGallery((*dir_ / "again").string());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "gallery of " << again.cards << " shapes: " << seconds * 1000.0 << " ms\n";
  if (PAVLSHAPE_SANITIZED) GTEST_SKIP() << "not timed under the sanitizers";
  EXPECT_LT(seconds, 1.0);
}

TEST(GalleryCommand, PrintsWhereThePageIs) {
  const auto dir = test::TempDir("gallery-cmd");
  const test::Result r = test::RunCli({"gallery", "-o", (dir / "out").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find((dir / "out" / "index.html").string()), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pavlshape::cli
