// The catalogue against the table of constructible classes: every type
// value and class name, the variants chosen by type, and lookups.
#include "pavlshape/catalog/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace pavlshape::catalog {
namespace {

// One expected pairing of type value and class name. The type is the key, since a class name may
// repeat: 74 and 75 are both CShapeCalloutRect, and 79, 80 and 81 are all CShapeCalloutRectLine.
struct Row {
  std::int32_t type;
  const char* class_name;
};

// Copied by hand from the table of constructible classes and their values,
// plus the host-chosen values (74, 114) and the variants (75, 79, 80, 81).
const Row kRows[] = {
    {0, "CLiveShape"},
    {1, "CShapeParallelogram"},
    {2, "CShapeTrapezoid"},
    {3, "CShapeTriangle"},
    {4, "CShapeCross"},
    {5, "CShapeCan"},
    {6, "CShapeCube"},
    {7, "CShapeBevel"},
    {8, "CShapeFoldedCorner"},
    {9, "CShapeSmileyFace"},
    {10, "CShapeDonut"},
    {11, "CShapeNoSymbol"},
    {12, "CShapeHeart"},
    {13, "CShapeDrop"},
    {14, "CShapePlaque"},
    {15, "CShapeArrowRight"},
    {16, "CShapeArrowLeft"},
    {17, "CShapeArrowUp"},
    {18, "CShapeArrowDown"},
    {19, "CShapeArrowLeftRight"},
    {20, "CShapeArrowUpDown"},
    {21, "CShapeArrowQuad"},
    {22, "CShapeArrowLeftRightUp"},
    {23, "CShapeArrowLeftUp"},
    {24, "CShapeArrowBentUp"},
    {25, "CShapeArrowStripedRight"},
    {26, "CShapeArrowNotchedRight"},
    {27, "CShapeArrowPentagon"},
    {28, "CShapeArrowChevron"},
    {29, "CShapeArrowCalloutRight"},
    {30, "CShapeArrowCalloutLeft"},
    {31, "CShapeArrowCalloutUp"},
    {32, "CShapeArrowCalloutDown"},
    {33, "CShapeArrowCalloutLeftRight"},
    {34, "CShapeArrowCalloutUpDown"},
    {35, "CShapeArrowCalloutQuad"},
    {36, "CShapeFlowProcess"},
    {37, "CShapeFlowAlternateProcess"},
    {39, "CShapeFlowData"},
    {40, "CShapeFlowPredefinedProcess"},
    {41, "CShapeFlowInternalStorage"},
    {42, "CShapeFlowDocument"},
    {43, "CShapeFlowMultiDocument"},
    {44, "CShapeFlowTerminator"},
    {45, "CShapeFlowPreparation"},
    {46, "CShapeFlowManualInput"},
    {47, "CShapeFlowManualOperation"},
    {48, "CShapeFlowConnector"},
    {49, "CShapeFlowOffPageConnector"},
    {50, "CShapeFlowCard"},
    {51, "CShapeFlowPunchedTape"},
    {52, "CShapeFlowSummingJunction"},
    {53, "CShapeFlowOR"},
    {54, "CShapeFlowCollate"},
    {55, "CShapeFlowSort"},
    {56, "CShapeFlowExtract"},
    {57, "CShapeFlowMerge"},
    {58, "CShapeFlowStoredData"},
    {59, "CShapeFlowDelay"},
    {60, "CShapeFlowSequentialAccessStorage"},
    {61, "CShapeFlowMagneticDisk"},
    {62, "CShapeFlowDirectAccessStorage"},
    {63, "CShapeFlowDisplay"},
    {64, "CShapeStar4Point"},
    {65, "CShapeStar5Point"},
    {66, "CShapeStar6Point"},
    {67, "CShapeStar8Point"},
    {68, "CShapeStar16Point"},
    {69, "CShapeStar24Point"},
    {70, "CShapeStar32Point"},
    {71, "CShapeRibbonUp"},
    {72, "CShapeRibbonDown"},
    {73, "CShapeWave"},
    {74, "CShapeCalloutRect"},
    {75, "CShapeCalloutRect"},
    {76, "CShapeCalloutOval"},
    {77, "CShapeCalloutCloud"},
    {79, "CShapeCalloutRectLine"},
    {80, "CShapeCalloutRectLine"},
    {81, "CShapeCalloutRectLine"},
    {104, "CShapeDiamond"},
    {105, "CShapeOctagon"},
    {106, "CShapeRightTriangle"},
    {107, "CShapeHexagon"},
    {108, "CShapePentagon"},
    {109, "CShapeLightning"},
    {110, "CShapeExplosion1"},
    {111, "CShapeExplosion2"},
    {112, "CShapeBlockArc"},
    {113, "CRoundedRectangle"},
    {114, "CShapeAction"},
};

// Goes from the table to the catalogue: each row is looked up by type, then its entry builds an
// object both ways and each object is asked for its own type. A new catalogue entry therefore
// needs a row in kRows as well.
TEST(Catalog, EveryBuiltClassHasItsTypeValue) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.class_name);
    const Entry* e = FindByType(row.type);
    // Fatal, because the lines below dereference e; a missing type ends the test at that row.
    ASSERT_NE(e, nullptr) << row.type;
    EXPECT_STREQ(e->class_name, row.class_name);
    // The object carries the value, in both forms the factory builds.
    EXPECT_EQ(static_cast<std::int32_t>(e->make(false)->GetShapeType()), row.type);
    EXPECT_EQ(static_cast<std::int32_t>(e->make(true)->GetShapeType()), row.type);
  }
  // Closes the other direction. The rows hold distinct types and each was matched to an entry
  // above, so equal counts leave no room for an entry that has no row.
  EXPECT_EQ(Catalog().size(), std::size(kRows));
}

// Starts from the catalogue instead of the table, so names are checked on the entries themselves.
TEST(Catalog, NamesAreUniqueKebabCaseAndFound) {
  std::set<std::string> names;
  std::set<std::int32_t> types;
  for (const Entry& e : Catalog()) {
    const std::string name = e.name;
    // insert reports false in second when the value is already in the set, which is how a
    // duplicate shows up.
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_TRUE(types.insert(e.type).second) << e.type;
    // empty() has to come first: front() and back() are undefined on an empty string.
    EXPECT_FALSE(name.empty() || name.front() == '-' || name.back() == '-' || name.find("--") != std::string::npos)
        << name;
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    })) << name;
    // Compares addresses, so the lookup must return the catalogue's own element and not an equal
    // copy. This is also why the loop binds e by reference.
    EXPECT_EQ(FindByName(name), &e);
  }
  EXPECT_EQ(FindByName("no-such-shape"), nullptr);
  // 38 falls in a gap of the table, between 37 and 39, so a lookup that settled for a neighbouring
  // type would be caught.
  EXPECT_EQ(FindByType(38), nullptr);
}

TEST(Catalog, TypeChoosesTheVariant) {
  // Only 75 gives the rounded (curve-mode) rectangle callout.
  EXPECT_TRUE(Describe(*FindByType(75)).curve);
  EXPECT_FALSE(Describe(*FindByType(74)).curve);
  // Two-segment leaders have a bend glyph: 3 glyphs against 2.
  EXPECT_EQ(Describe(*FindByType(79)).glyphs, 3u);
  // 80 sits between two three-glyph variants, so the glyph count can't be derived from the order
  // of the type values.
  EXPECT_EQ(Describe(*FindByType(80)).glyphs, 2u);
  EXPECT_EQ(Describe(*FindByType(81)).glyphs, 3u);
}

// Covers entries that are curved by default too, such as type 75, whose curve flag the previous
// test expects to be set.
TEST(Catalog, StraightFactoryClearsCurveMode) {
  for (const Entry& e : Catalog()) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.make(true)->HasCurve(), 0);
  }
}

// The inputs differ in kind: "arow-right" lacks a letter, "arrow-rihgt" swaps two neighbours, and
// "star-5" is a prefix that is six characters short of its target.
TEST(Catalog, SuggestionsPutTheClosestNameFirst) {
  const struct {
    const char* typed;
    const char* first;
  } cases[] = {{"arow-right", "arrow-right"}, {"arrow-rihgt", "arrow-right"}, {"star-5", "star-5-point"}};
  for (const auto& c : cases) {
    // A case applies only while its expected name is in the catalogue; otherwise it is skipped
    // without failing.
    if (FindByName(c.first) == nullptr) continue;
    const std::vector<std::string> s = SuggestNames(c.typed);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(s.empty());
    // Only the first place is fixed; the order and number of the other suggestions are left open.
    EXPECT_EQ(s.front(), c.first) << c.typed;
  }
}

// The adjustments array is indexed in the order W, X, Y, Z, so X is 1 and Y is 2.
TEST(Catalog, DescribeReadsTheAdjustments) {
  // Right arrow: X 0.5 in [0, 0.95], Y 0.25 in [0, 0.45], no W or Z.
  const Description d = Describe(*FindByName("arrow-right"));
  EXPECT_FALSE(d.adjustments[0].present);
  EXPECT_TRUE(d.adjustments[1].present);
  EXPECT_EQ(d.adjustments[1].value, 0.5f);
  // Exact comparison works because the expected value is a float literal too; 0.95 as a double
  // would not equal the stored float.
  EXPECT_EQ(d.adjustments[1].max, 0.95f);
  EXPECT_TRUE(d.adjustments[2].present);
  EXPECT_EQ(d.adjustments[2].max, 0.45f);
  EXPECT_FALSE(d.adjustments[3].present);
  // The summary skips absent adjustments and separates the rest with a comma. The lower limits of
  // 0 are checked only through this text.
  EXPECT_EQ(AdjustmentSummary(d), "X 0.5 [0, 0.95], Y 0.25 [0, 0.45]");
  // With no adjustment present the summary is a fixed phrase, not an empty string.
  EXPECT_EQ(AdjustmentSummary(Describe(*FindByName("rectangle"))), "no adjustments");
}

}  // namespace
}  // namespace pavlshape::catalog
