#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "pavlshape/text/style.h"

namespace pavlshape::text {

namespace {

using nlohmann::json;

template <typename E>
struct Names {
  E value;
  const char* name;
};

const Names<HAlign> kAligns[] = {{HAlign::kLeft, "left"}, {HAlign::kCenter, "center"}, {HAlign::kRight, "right"}};
const Names<VAlign> kVAligns[] = {{VAlign::kTop, "top"}, {VAlign::kMiddle, "middle"}, {VAlign::kBottom, "bottom"}};
const Names<Direction> kDirections[] = {{Direction::kAuto, "auto"}, {Direction::kLtr, "ltr"}, {Direction::kRtl, "rtl"}};
const Names<Overflow> kOverflows[] = {{Overflow::kClip, "clip"}, {Overflow::kEllipsis, "ellipsis"}};
const Names<Fit> kFits[] = {
    {Fit::kNone, "none"}, {Fit::kShrink, "shrink"}, {Fit::kGrow, "grow"}, {Fit::kInterior, "interior"}};
const Names<Anchor> kAnchors[] = {{Anchor::kCenter, "center"},
                                  {Anchor::kTopLeft, "top-left"},
                                  {Anchor::kTopRight, "top-right"},
                                  {Anchor::kBottomLeft, "bottom-left"},
                                  {Anchor::kBottomRight, "bottom-right"}};

// A value missing from the table gets the first entry's name, so the order of a table's entries
// matters.
template <typename E, std::size_t N>
const char* NameOf(const Names<E> (&names)[N], E v) {
  for (const auto& n : names) {
    if (n.value == v) return n.name;
  }
  return names[0].name;
}

// Typed access to the fields of one object. An absent key leaves `out` untouched, which is how
// defaults survive; a key set to null counts as present and fails the type check. The object is
// held by reference and must outlive the Reader.
class Reader {
 public:
  Reader(const json& j, std::string where) : j_(j), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    throw Error(where_ + "/" + key + ": " + what);
  }
  const json* Find(const char* key) const {
    const auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  void String(const char* key, std::string& out) const {
    if (const json* v = Find(key)) {
      if (!v->is_string()) Fail(key, "expected a string");
      out = v->get<std::string>();
    }
  }
  void Number(const char* key, double& out) const {
    if (const json* v = Find(key)) {
      if (!v->is_number()) Fail(key, "expected a number");
      out = v->get<double>();
    }
  }
  void Bool(const char* key, bool& out) const {
    if (const json* v = Find(key)) {
      if (!v->is_boolean()) Fail(key, "expected true or false");
      out = v->get<bool>();
    }
  }
  template <typename E, std::size_t N>
  void Enum(const char* key, const Names<E> (&names)[N], E& out) const {
    const json* v = Find(key);
    if (v == nullptr) return;
    // Names are gathered while searching, so the list is complete exactly when nothing matched. A
    // value that is not a string matches nothing and gets the same message: 3 for "align" gives:
    // expected one of "left", "center", "right".
    std::string list;
    for (const auto& n : names) {
      if (v->is_string() && v->get<std::string>() == n.name) {
        out = n.value;
        return;
      }
      list += std::string(list.empty() ? "" : ", ") + "\"" + n.name + "\"";
    }
    Fail(key, "expected one of " + list);
  }

 private:
  const json& j_;
  std::string where_;
};

// Whole numbers as integers ("4", not "4.0"), the rest in the shortest form
// that reads back the same.
nlohmann::ordered_json Num(double v) {
  // Below 2^53 a double holds whole numbers exactly and the cast cannot overflow: 12.0 becomes 12,
  // while 12.5 stays a double. NaN and infinity fail the test and are passed on as they are.
  if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0) return static_cast<std::int64_t>(v);
  return v;
}

// A new style field has to be listed here too, or reading refuses it as unknown.
const char* const kKeys[] = {"text",         "font",      "size",     "min_size", "align",  "valign", "padding",
                             "line_spacing", "direction", "overflow", "fit",      "anchor", "wrap",   "language"};

}  // namespace

Label LabelFromJson(std::string_view text, const std::string& where) {
  json j;
  try {
    j = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    throw Error(where + ": not JSON (" + e.what() + ")");
  }
  if (!j.is_object()) throw Error(where + ": expected a label object with \"text\"");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) throw Error(where + "/" + it.key() + ": unknown label field");
  }
  const Reader r(j, where);
  Label l;
  // Only absence is refused here; an empty string passes.
  if (r.Find("text") == nullptr) r.Fail("text", "missing: a label needs its text");
  r.String("text", l.text);
  LabelStyle& s = l.style;
  r.String("font", s.font);
  r.Number("size", s.size);
  // A larger size alone may leave the default floor below it; a floor given
  // alone above the default size is refused by the check below.
  r.Number("min_size", s.min_size);
  // With a default floor of 8, for example, a size of 5 given alone brings the floor down to 5.
  if (r.Find("min_size") == nullptr) s.min_size = std::min(s.min_size, s.size);
  r.Enum("align", kAligns, s.align);
  r.Enum("valign", kVAligns, s.valign);
  r.Number("padding", s.padding);
  r.Number("line_spacing", s.line_spacing);
  r.Enum("direction", kDirections, s.direction);
  r.Enum("overflow", kOverflows, s.overflow);
  r.Enum("fit", kFits, s.fit);
  r.Enum("anchor", kAnchors, s.anchor);
  r.Bool("wrap", s.wrap);
  r.String("language", s.language);
  if (r.Find("min_size") != nullptr && s.min_size > s.size) {
    r.Fail("min_size", "label min_size must not exceed size");
  }
  try {
    CheckStyle(s);
  } catch (const Error& e) {
    // "label size must be ..." names the field after "label ".
    std::string m = e.what();
    const std::string prefix = "label ";
    std::string field = "size";
    // For "label size must be ..." the name starts at 6 and the next space is at 10, so four
    // characters, "size", are taken. A message without the prefix is reported under "size".
    if (m.rfind(prefix, 0) == 0) field = m.substr(prefix.size(), m.find(' ', prefix.size()) - prefix.size());
    throw Error(where + "/" + field + ": " + m);
  }
  return l;
}

std::string LabelToJson(const Label& label) {
  const LabelStyle d;
  const LabelStyle& s = label.style;
  // An ordered object: the fields in the order of LabelStyle.
  nlohmann::ordered_json o;
  // Written even when empty, because reading requires the key.
  o["text"] = label.text;
  if (s.font != d.font) o["font"] = s.font;
  if (s.size != d.size) o["size"] = Num(s.size);
  // Mirrors the lowering done on reading: a floor that reading would derive from the size by
  // itself is left out.
  if (s.min_size != std::min(d.min_size, s.size)) o["min_size"] = Num(s.min_size);
  if (s.align != d.align) o["align"] = NameOf(kAligns, s.align);
  if (s.valign != d.valign) o["valign"] = NameOf(kVAligns, s.valign);
  if (s.padding != d.padding) o["padding"] = Num(s.padding);
  if (s.line_spacing != d.line_spacing) o["line_spacing"] = Num(s.line_spacing);
  if (s.direction != d.direction) o["direction"] = NameOf(kDirections, s.direction);
  if (s.overflow != d.overflow) o["overflow"] = NameOf(kOverflows, s.overflow);
  if (s.fit != d.fit) o["fit"] = NameOf(kFits, s.fit);
  if (s.anchor != d.anchor) o["anchor"] = NameOf(kAnchors, s.anchor);
  if (s.wrap != d.wrap) o["wrap"] = s.wrap;
  if (s.language != d.language) o["language"] = s.language;
  // Gives compact text on one line; a string that is not valid UTF-8 makes the library throw its
  // own exception type, not Error.
  return o.dump();
}

}  // namespace pavlshape::text
