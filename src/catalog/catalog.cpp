/*
 * The macros below turn catalog/shape_list_p.h into one sorted table of shape classes, and the
 * rest of the code answers questions about it. Each row carries two function pointers, one that
 * builds the shape in its normal or straight form and one that copies it, so callers need only a
 * CLiveShape. Lookups by name and type scan that table, and SuggestNames ranks near misses by edit
 * distance. Describe builds a throwaway shape to read its default percentages through the letter
 * accessors, and AdjustmentSummary puts the result into words.
 */
#include "pavlshape/catalog/catalog.h"

#include <algorithm>
#include <numeric>

#include "pavlshape/pavlshape.h"

namespace pavlshape::catalog {
namespace {

// The same class with the curve-mode bit cleared after construction, so the
// engine's own render builds the straight node list from the straight
// converter. It adds no state and overrides nothing.
template <class T>
class StraightShape final : public T {
 public:
  template <class... A>
  explicit StraightShape(A... args) : T(args...) {
    // The base depends on T, so the member is found only through this->.
    this->set_curve_mode(false);
  }
};

// One instantiation per row; its address goes into Entry::make. V reaches the constructor only for
// kWithType rows, while a kDefault class is built without it.
template <class T, Construct C, std::int32_t V>
std::unique_ptr<CLiveShape> Make(bool straight) {
  // The branch not taken is discarded at compile time, so a class needs only the constructor its
  // row names.
  if constexpr (C == Construct::kDefault) {
    if (straight) return std::make_unique<StraightShape<T>>();
    return std::make_unique<T>();
  } else {
    const auto type = CLiveShape::SHAPETYPE(V);
    if (straight) return std::make_unique<StraightShape<T>>(type);
    return std::make_unique<T>(type);
  }
}

// A copy through the class's own copy constructor, straight form kept.
template <class T>
std::unique_ptr<CLiveShape> Copy(const CLiveShape& from) {
  // Without this test a straight shape would be copied as a plain T and lose its type, so a copy
  // of that copy could not be recognised as straight either.
  if (const auto* straight = dynamic_cast<const StraightShape<T>*>(&from)) {
    return std::make_unique<StraightShape<T>>(*straight);
  }
  // Unchecked cast: `from` must be a shape of this row's class.
  return std::make_unique<T>(static_cast<const T&>(from));
}

std::vector<Entry> Rows() {
  // Each list line expands to one Entry. PAVLSHAPE_TESTED expands to nothing, so those lines add
  // no row.
  std::vector<Entry> rows = {
#define PAVLSHAPE_SHAPE(cls, construct, type, name, family, note) \
  Entry{type, #cls, name, family, Construct::construct, note, &Make<cls, Construct::construct, type>, &Copy<cls>},
#define PAVLSHAPE_OFFERED PAVLSHAPE_SHAPE
#define PAVLSHAPE_TESTED(cls, construct, type)
#include "catalog/shape_list_p.h"
  };
  // Stable, so rows with the same type keep their list order and FindByType returns the earliest.
  std::stable_sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) { return a.type < b.type; });
  return rows;
}

// Levenshtein distance; names are short, so the quadratic table is fine.
std::size_t Distance(std::string_view a, std::string_view b) {
  // One row stands in for the whole table: row[j] is the distance from the first i characters of a
  // to the first j of b, and diag saves the value up and to the left before it is overwritten. For
  // "cub" and "cube" the row goes 0 1 2 3 4, then 1 0 1 2 3, 2 1 0 1 2, 3 2 1 0 1, giving 1.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diag = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0u : 1u)});
      diag = up;
    }
  }
  return row[b.size()];
}

}  // namespace

const std::vector<Entry>& Catalog() {
  // Built on the first call and never changed, so the Entry pointers handed out by the finders
  // stay valid while the program runs.
  static const std::vector<Entry> entries = Rows();
  return entries;
}

// Exact, case-sensitive match; null when no row has the name.
const Entry* FindByName(std::string_view name) {
  for (const Entry& e : Catalog()) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

const Entry* FindByType(std::int32_t type) {
  for (const Entry& e : Catalog()) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

// An empty query yields nothing, because every character of a candidate would have to change. With
// a longest length of 4, distance 2 stays (10 against 12) and 3 is dropped (15).
std::vector<std::string> SuggestNames(std::string_view name, std::size_t count) {
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (const Entry& e : Catalog()) {
    const std::string_view candidate = e.name;
    std::size_t d = Distance(name, candidate);
    // A name that contains the query (or the reverse) is a strong hint.
    if (!name.empty() &&
        (candidate.find(name) != std::string_view::npos || name.find(candidate) != std::string_view::npos)) {
      d = std::min<std::size_t>(d, 1);
    }
    // More than three in five characters to change is no hint, just noise.
    if (d * 5 > std::max(name.size(), candidate.size()) * 3) continue;
    scored.emplace_back(d, e.name);
  }
  // Nearest first; equal distances stay in catalogue order.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (const auto& s : scored) {
    if (out.size() == count) break;
    out.push_back(s.second);
  }
  return out;
}

// Letters are upper case only; any other leaves the shape alone and returns false.
bool SetPercent(CLiveShape& shape, char letter, float value) {
  switch (letter) {
    case 'W':
      shape.SetWPercent(value);
      return true;
    case 'X':
      shape.SetXPercent(value);
      return true;
    case 'Y':
      shape.SetYPercent(value);
      return true;
    case 'Z':
      shape.SetZPercent(value);
      return true;
    default:
      return false;
  }
}

// An unknown letter reads 0, just as an adjustment the class lacks does.
float GetPercent(CLiveShape& shape, char letter) {
  switch (letter) {
    case 'W':
      return shape.GetWPercent();
    case 'X':
      return shape.GetXPercent();
    case 'Y':
      return shape.GetYPercent();
    case 'Z':
      return shape.GetZPercent();
    default:
      return 0.0f;
  }
}

float GetPercentMin(CLiveShape& shape, char letter) {
  switch (letter) {
    case 'W':
      return shape.GetWPercentMin();
    case 'X':
      return shape.GetXPercentMin();
    case 'Y':
      return shape.GetYPercentMin();
    case 'Z':
      return shape.GetZPercentMin();
    default:
      return 0.0f;
  }
}

float GetPercentMax(CLiveShape& shape, char letter) {
  switch (letter) {
    case 'W':
      return shape.GetWPercentMax();
    case 'X':
      return shape.GetXPercentMax();
    case 'Y':
      return shape.GetYPercentMax();
    case 'Z':
      return shape.GetZPercentMax();
    default:
      return 0.0f;
  }
}

Description Describe(const Entry& entry) {
  std::unique_ptr<CLiveShape> shape = entry.make(false);
  Description d{};
  d.glyphs = shape->GetGlyphCnt();
  d.curve = shape->HasCurve() != 0;
  const char letters[4] = {'W', 'X', 'Y', 'Z'};
  for (int i = 0; i < 4; ++i) {
    Adjustment& a = d.adjustments[i];
    a.letter = letters[i];
    a.value = GetPercent(*shape, a.letter);
    a.min = GetPercentMin(*shape, a.letter);
    a.max = GetPercentMax(*shape, a.letter);
    // The base getters all read 0, so an adjustment exists where anything differs.
    a.present = a.value != 0.0f || a.min != 0.0f || a.max != 0.0f;
  }
  // Flattened to one record per glyph and axis; a glyph with no degrees of freedom adds none.
  for (unsigned int g = 0; g < d.glyphs; ++g) {
    const int gi = static_cast<int>(g);
    const int dof = shape->GetGlyphDof(gi);
    for (int axis = 0; axis < dof; ++axis) {
      d.glyph_axes.push_back(GlyphAdjustment{gi, axis, shape->GetGlyphPercent(gi, axis),
                                             shape->GetGlyphPercentMin(gi, axis), shape->GetGlyphPercentMax(gi, axis)});
    }
  }
  return d;
}

std::string AdjustmentSummary(const Description& d) {
  std::string out;
  for (const Adjustment& a : d.adjustments) {
    if (!a.present) continue;
    if (!out.empty()) out += ", ";
    out +=
        std::string(1, a.letter) + " " + FloatText(a.value) + " [" + FloatText(a.min) + ", " + FloatText(a.max) + "]";
  }
  // Glyph axes are listed only when no lettered adjustment is present.
  if (out.empty()) {
    for (const GlyphAdjustment& g : d.glyph_axes) {
      if (!out.empty()) out += ", ";
      out += "glyph " + std::to_string(g.glyph) + " axis " + std::to_string(g.axis) + " " + FloatText(g.value) + " [" +
             FloatText(g.min) + ", " + FloatText(g.max) + "]";
    }
  }
  return out.empty() ? "no adjustments" : out;
}

bool Description::HasAdjustments() const {
  for (const Adjustment& a : adjustments) {
    if (a.present) return true;
  }
  return !glyph_axes.empty();
}

}  // namespace pavlshape::catalog
