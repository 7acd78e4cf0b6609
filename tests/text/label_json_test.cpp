/*
 * Reads labels from JSON text and writes them back, checking that the canonical form survives byte
 * for byte and that bad input throws an Error whose message starts with the place of the fault.
 * LabelToJson leaves out fields that hold their defaults and writes the rest in a fixed order, so
 * the round trip works only for text already in that form.
 */
#include <gtest/gtest.h>

#include <string>

#include "pavlshape/text/style.h"

namespace pavlshape::text {
namespace {

// A new case must list its fields in the writer's order and leave out the defaults, or it fails
// though it was read correctly.
TEST(LabelJson, CanonicalFormReadsBackToTheSameBytes) {
  const char* cases[] = {
      R"({"text":"plain"})",
      R"({"text":"Two\nlines","size":18.5,"align":"left","valign":"bottom"})",
      R"({"text":"x","font":"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf","min_size":3,"padding":0,)"
      R"("line_spacing":1.25,"direction":"rtl","overflow":"ellipsis","fit":"shrink","anchor":"top-left",)"
      R"("wrap":false,"language":"he"})",
      R"({"text":"small","size":4})",  // the floor follows a size below it
      R"({"text":"grow","fit":"grow","anchor":"bottom-right"})",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    const Label l = LabelFromJson(c);
    EXPECT_EQ(LabelToJson(l), c);
  }
  // Field order and defaults spelled out do not matter.
  const Label l = LabelFromJson(R"({"wrap":true,"size":12,"text":"t","align":"center"})");
  // Size 12, centre alignment and wrapping are the defaults, so only the text is left.
  EXPECT_EQ(LabelToJson(l), R"({"text":"t"})");
  // A reader and writer wrong in the same way would still round-trip, so some parsed fields are
  // checked directly.
  const Label full = LabelFromJson(cases[2]);
  EXPECT_EQ(full.style.direction, Direction::kRtl);
  EXPECT_EQ(full.style.anchor, Anchor::kTopLeft);
  EXPECT_EQ(full.style.line_spacing, 1.25);
  EXPECT_FALSE(full.style.wrap);
}

// The second argument of LabelFromJson is the path put before each message. A fault in the label
// as a whole is reported at that path, a fault in a field with the field's name added. The
// min_size of 20 is refused because size is not given and stays at 12.
TEST(LabelJson, BadLabelsAreRefusedWithThePlace) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"text":"a")", "/shapes/0/label: not JSON"},
      {R"(["text"])", "/shapes/0/label: expected a label object"},
      {R"({"size":3})", "/shapes/0/label/text: missing"},
      {R"({"text":5})", "/shapes/0/label/text: expected a string"},
      {R"({"text":"a","colour":"red"})", "/shapes/0/label/colour: unknown label field"},
      {R"({"text":"a","size":"big"})", "/shapes/0/label/size: expected a number"},
      {R"({"text":"a","size":0})", "/shapes/0/label/size: label size must be a number in (0, 4096]"},
      {R"({"text":"a","size":5000})", "/shapes/0/label/size: label size must be"},
      {R"({"text":"a","min_size":20})", "/shapes/0/label/min_size: label min_size must not exceed size"},
      {R"({"text":"a","padding":-1})", "/shapes/0/label/padding: label padding must be"},
      {R"({"text":"a","line_spacing":0})", "/shapes/0/label/line_spacing: label line_spacing must be"},
      {R"({"text":"a","align":"middle"})", R"(/shapes/0/label/align: expected one of "left", "center", "right")"},
      {R"({"text":"a","fit":"stretch"})", "/shapes/0/label/fit: expected one of"},
      {R"({"text":"a","wrap":1})", "/shapes/0/label/wrap: expected true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      LabelFromJson(c.json, "/shapes/0/label");
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      // rfind with position 0 matches only at the start, so a case may give just the beginning of
      // a long message.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace pavlshape::text
