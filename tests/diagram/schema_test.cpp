// docs/diagram.schema.json describes what the library writes: the example
// diagram and saved documents of every class validate against it. The
// checker covers the keywords the schema uses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/diagram/diagram.h"

namespace {

using json = nlohmann::json;
using namespace pavlshape;

// A file that cannot be opened gives an empty text, which json::parse refuses with an exception,
// so a wrong path cannot pass as an empty document.
json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// Walks the schema and the value together, carrying in `at` the JSON pointer of the value being
// looked at. Keywords it does not handle are ignored, so a new one in the schema needs a branch
// here before it has any effect.
class Checker {
 public:
  explicit Checker(json schema) : root_(std::move(schema)) {}

  // The first fault found, or "" when `v` is valid.
  std::string Check(const json& v) const { return Check(root_, v, ""); }

 private:
  std::string Check(const json& s, const json& v, const std::string& at) const {
    if (s.contains("$ref")) {
      const std::string ref = s["$ref"];
      // Dropping the leading '#' leaves a JSON pointer, which is resolved from the root schema
      // whatever the depth of the call. Other keywords beside $ref are not looked at.
      return Check(root_.at(json::json_pointer(ref.substr(1))), v, at);
    }
    if (s.contains("oneOf")) {
      int matches = 0;
      // Exactly one alternative may accept the value. The faults of the alternatives are dropped,
      // since none of them is known to be the intended one, and the message gives the number of
      // matches instead.
      for (const json& alt : s["oneOf"]) matches += Check(alt, v, at).empty() ? 1 : 0;
      if (matches != 1) return at + ": matches " + std::to_string(matches) + " of oneOf";
    }
    if (s.contains("const") && v != s["const"]) return at + ": not the constant";
    if (s.contains("enum") && std::find(s["enum"].begin(), s["enum"].end(), v) == s["enum"].end()) {
      return at + ": not in the enum";
    }
    if (s.contains("type")) {
      const std::string t = s["type"];
      // The parser's own number kinds decide: 1.5 and also 1.0 are read as floating point and are
      // refused as "integer". A type name not listed here fails for any value.
      const bool ok = (t == "object" && v.is_object()) || (t == "array" && v.is_array()) ||
                      (t == "string" && v.is_string()) || (t == "boolean" && v.is_boolean()) ||
                      (t == "number" && v.is_number()) ||
                      (t == "integer" && (v.is_number_integer() || v.is_number_unsigned()));
      if (!ok) return at + ": not of type " + t;
    }
    if (v.is_number()) {
      // Both limits are inclusive: a value equal to the minimum or maximum passes.
      if (s.contains("minimum") && v.get<double>() < s["minimum"].get<double>()) return at + ": below the minimum";
      if (s.contains("maximum") && v.get<double>() > s["maximum"].get<double>()) return at + ": above the maximum";
    }
    if (v.is_string()) {
      const std::string text = v;
      if (s.contains("minLength") && text.size() < s["minLength"].get<std::size_t>()) return at + ": too short";
      // regex_search accepts a match anywhere in the text, so a pattern meant for the whole string
      // must carry its own ^ and $.
      if (s.contains("pattern") && !std::regex_search(text, std::regex(s["pattern"].get<std::string>()))) {
        return at + ": does not match the pattern";
      }
    }
    if (v.is_array()) {
      if (s.contains("minItems") && v.size() < s["minItems"].get<std::size_t>()) return at + ": too few items";
      if (s.contains("maxItems") && v.size() > s["maxItems"].get<std::size_t>()) return at + ": too many items";
      if (s.contains("items")) {
        for (std::size_t i = 0; i < v.size(); ++i) {
          const std::string fault = Check(s["items"], v[i], at + "/" + std::to_string(i));
          if (!fault.empty()) return fault;
        }
      }
    }
    if (v.is_object()) {
      if (s.contains("required")) {
        for (const json& k : s["required"]) {
          if (!v.contains(k.get<std::string>())) return at + ": missing " + k.get<std::string>();
        }
      }
      // Without "properties" this is an empty object, so all the members of the value are handled
      // as additional ones.
      const json props = s.value("properties", json::object());
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (props.contains(it.key())) {
          const std::string fault = Check(props[it.key()], it.value(), at + "/" + it.key());
          if (!fault.empty()) return fault;
        } else if (s.contains("additionalProperties") && s["additionalProperties"] == false) {
          // Unknown members are refused only where additionalProperties is literally false;
          // otherwise they pass unchecked.
          return at + "/" + it.key() + ": not allowed";
        }
      }
    }
    return "";
  }

  // The whole schema, kept by value, because references are resolved from the root even in nested
  // calls.
  json root_;
};

// Read and parsed on first use, then shared by the tests.
const Checker& Schema() {
  static const Checker checker(ReadJson(PAVLSHAPE_SOURCE_DIR "/docs/diagram.schema.json"));
  return checker;
}

TEST(Schema, TheExampleAndSavedDocumentsOfEveryClassValidate) {
  const json example = ReadJson(PAVLSHAPE_SOURCE_DIR "/examples/diagrams/flow.json");
  EXPECT_EQ(Schema().Check(example), "");
  // The example is also loaded and written again, so the library's own output is checked and not
  // just the hand-kept file.
  EXPECT_EQ(Schema().Check(json::parse(diagram::Diagram::FromJson(example.dump()).ToJson())), "");

  diagram::Diagram d;
  int i = 0;
  for (const catalog::Entry& e : catalog::Catalog()) {
    diagram::ShapeState s;
    s.id = "s" + std::to_string(i);
    s.shape = e.name;
    s.rect = CRect(i * 300, 0, i * 300 + 200, 120);
    // Gives angles from -180 up to but not including 180: i = 1 gives -164.5, and i = 25 gives
    // 387.5 - 360 - 180 = -152.5. Multiples of three stay unrotated.
    s.rotation = i % 3 == 0 ? 0 : std::fmod(15.5 * i, 360.0) - 180;
    s.straight = i % 4 == 1;
    s.flip_honour = i % 5 == 2;
    s.label.text = "label " + std::to_string(i);
    s.style.fill = i % 2 ? "#fff" : "white";
    d.AddShape(s);
    d.Move({s.id}, 3, 4);  // classes that keep their first rectangle write it
    ++i;
  }
  diagram::ConnectorState c;
  c.id = "c";
  c.from = diagram::End::Glued("s0", "perimeter");
  c.to = diagram::End::At(CPoint(-50, -50));
  c.style.start = diagram::Arrowhead::kTriangle;
  c.style.stroke = "none";
  d.AddConnector(c);
  const std::string saved = d.ToJson();
  EXPECT_EQ(Schema().Check(json::parse(saved)), "");
  // These searches make sure the optional members really occur in the saved text; otherwise it
  // could validate without exercising their part of the schema.
  EXPECT_NE(saved.find("\"initial_rect\""), std::string::npos);
  EXPECT_NE(saved.find("\"handles\""), std::string::npos);
  EXPECT_NE(saved.find("\"angle\""), std::string::npos);
}

TEST(Schema, TheCheckerRefusesWhatTheLoaderRefuses) {
  json doc = ReadJson(PAVLSHAPE_SOURCE_DIR "/examples/diagrams/flow.json");
  doc["shapes"][0]["colour"] = "red";
  EXPECT_EQ(Schema().Check(doc), "/shapes/0/colour: not allowed");
  doc = ReadJson(PAVLSHAPE_SOURCE_DIR "/examples/diagrams/flow.json");
  // An end that names both a shape and a point fits neither form, hence 0 matches. The document is
  // read afresh before each change so that it holds a single fault.
  doc["connectors"][0]["from"] = {{"shape", "start"}, {"site", "top"}, {"point", {1, 2}}};
  EXPECT_EQ(Schema().Check(doc), "/connectors/0/from: matches 0 of oneOf");
  doc = ReadJson(PAVLSHAPE_SOURCE_DIR "/examples/diagrams/flow.json");
  doc["shapes"][1]["rect"][2] = 1.5;
  EXPECT_EQ(Schema().Check(doc), "/shapes/1/rect/2: not of type integer");
}

}  // namespace
