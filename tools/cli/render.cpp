#include "cli/render.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace pavlshape::tools {
namespace {

constexpr char kRange[] = "every coordinate must lie within -67108864..67108864";

bool ParseInt(std::string_view s, std::int32_t& out) {
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && !s.empty();
}

// Comma-separated integers, exactly `count` of them.
bool ParseInts(std::string_view s, std::size_t count, std::int32_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t comma = s.find(',');
    const bool last = i + 1 == count;
    if (last != (comma == std::string_view::npos)) return false;
    if (!ParseInt(last ? s : s.substr(0, comma), out[i])) return false;
    if (!last) s.remove_prefix(comma + 1);
  }
  return true;
}

bool InRange(std::int32_t v) { return v >= -kShapeCoordMax && v <= kShapeCoordMax; }

std::string RectText(const CRect& r) {
  std::ostringstream s;
  s << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
  return s.str();
}

std::string Letters(const Description& d) {
  std::string out;
  for (const Adjustment& a : d.adjustments) {
    if (!a.present) continue;
    if (!out.empty()) out += ", ";
    out += a.letter;
  }
  return out.empty() ? "none" : out;
}

}  // namespace

CRect ParseRect(const std::string& text, const std::string& option) {
  std::int32_t v[4];
  if (!ParseInts(text, 4, v)) {
    throw UsageError(option + " " + text + ": expected L,T,R,B, four integers separated by commas");
  }
  return CRect(v[0], v[1], v[2], v[3]);
}

Step ParseSet(const std::string& text) {
  Step step;
  step.kind = Step::Kind::kSet;
  step.text = text;
  const std::string usage =
      "--set " + text + ": expected LETTER=NUMBER (LETTER one of W, X, Y, Z) or GGLYPH.AXIS=NUMBER (e.g. G0.0=0.3)";
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) throw UsageError(usage);
  const std::string_view key = std::string_view(text).substr(0, eq);
  const char letter = static_cast<char>(key[0] >= 'a' && key[0] <= 'z' ? key[0] - 'a' + 'A' : key[0]);
  if (letter == 'G') {
    const std::size_t dot = key.find('.');
    std::int32_t glyph = -1;
    std::int32_t axis = -1;
    if (dot == std::string_view::npos || !ParseInt(key.substr(1, dot - 1), glyph) ||
        !ParseInt(key.substr(dot + 1), axis) || glyph < 0 || axis < 0) {
      throw UsageError(usage);
    }
    step.kind = Step::Kind::kGlyphSet;
    step.glyph = static_cast<unsigned int>(glyph);
    step.axis = axis;
  } else if (key.size() != 1 || (letter != 'W' && letter != 'X' && letter != 'Y' && letter != 'Z')) {
    throw UsageError(usage);
  }
  const char* begin = text.c_str() + eq + 1;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(begin, &end);
  if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
    throw UsageError("--set " + text + ": " + std::string(begin) + " is not a finite number");
  }
  step.letter = letter;
  step.value = value;
  return step;
}

Step ParseDrag(const std::string& text) {
  Step step;
  step.kind = Step::Kind::kDrag;
  step.text = text;
  const std::size_t eq = text.find('=');
  std::int32_t glyph = -1;
  std::int32_t xy[2];
  if (eq == std::string::npos || !ParseInt(std::string_view(text).substr(0, eq), glyph) || glyph < 0 ||
      !ParseInts(std::string_view(text).substr(eq + 1), 2, xy)) {
    throw UsageError("--drag " + text + ": expected GLYPH=X,Y, a glyph index and two integers");
  }
  if (!InRange(xy[0]) || !InRange(xy[1])) throw UsageError("--drag " + text + ": " + kRange);
  step.glyph = static_cast<unsigned int>(glyph);
  step.point = CPoint(xy[0], xy[1]);
  return step;
}

Step ParseResize(const std::string& text) {
  Step step;
  step.kind = Step::Kind::kResize;
  step.text = text;
  step.rect = ParseRect(text, "--resize");
  const CRect& r = step.rect;
  if (!InRange(r.left) || !InRange(r.top) || !InRange(r.right) || !InRange(r.bottom)) {
    throw UsageError("--resize " + text + ": " + kRange);
  }
  return step;
}

const Entry& FindShape(const std::string& text) {
  if (const Entry* e = FindByName(text)) return *e;
  std::int32_t type = 0;
  if (ParseInt(text, type)) {
    if (const Entry* e = FindByType(type)) return *e;
    throw UsageError("no shape has type value " + text + "; 'pavlshape list' shows them all");
  }
  std::string hint;
  for (const std::string& s : SuggestNames(text)) hint += (hint.empty() ? "" : ", ") + s;
  throw UsageError("unknown shape '" + text + "'; closest names: " + hint);
}

Rendered Run(const RenderRequest& request) {
  const Entry& entry = *request.entry;
  Rendered out;
  out.context.entry = &entry;
  out.context.straight = request.straight;
  out.context.flip_honour = request.flip_honour;
  out.context.rect = request.rect;
  out.shape = entry.make(request.straight);
  CLiveShape& shape = *out.shape;
  std::vector<std::string>& calls = out.context.calls;
  calls.push_back(std::string("construct ") + entry.class_name +
                  (entry.construct == Construct::kWithType ? "(" + std::to_string(entry.type) + ")" : "()") +
                  (request.straight ? ", curve mode cleared" : ""));
  if (request.flip_honour) {
    shape.SetFlipHonour(true);
    calls.push_back("SetFlipHonour(true)");
  }

  CRect rect = request.rect;
  calls.push_back("Initialize(" + RectText(rect) + ")");
  if (shape.Initialize(&rect) != 1) {
    throw UsageError("--rect " + RectText(request.rect) +
                     ": Initialize refused the rectangle (width and height must be at least 2, " + kRange + ")");
  }

  const Description d = Describe(entry);
  const unsigned int glyphs = shape.GetGlyphCnt();
  // A setter ran since the last render: 1 a W, X, Y, Z setter, 2 a glyph one.
  int pending = 0;
  for (const Step& step : request.steps) {
    switch (step.kind) {
      case Step::Kind::kDrag: {
        if (step.glyph >= glyphs) {
          throw UsageError(
              "--drag " + step.text + ": " + entry.name + " has " +
              (glyphs == 0 ? std::string("no glyphs")
                           : std::to_string(glyphs) +
                                 (glyphs == 1 ? " glyph (0)" : " glyphs (0 to " + std::to_string(glyphs - 1) + ")")));
        }
        CPoint pt = step.point;
        shape.DragGlyph(step.glyph, &pt);
        calls.push_back("DragGlyph(" + std::to_string(step.glyph) + ", (" + std::to_string(pt.x) + "," +
                        std::to_string(pt.y) + "))");
        pending = 0;
        break;
      }
      case Step::Kind::kSet: {
        const Adjustment& a = d.adjustments[step.letter == 'W' ? 0 : step.letter - 'W'];
        if (!a.present) {
          throw UsageError("--set " + step.text + ": " + entry.name + " has no " + step.letter +
                           " adjustment (it has " + Letters(d) + ")");
        }
        SetPercent(shape, step.letter, step.value);
        calls.push_back(std::string("Set") + step.letter + "Percent(" + FloatText(step.value) + ")");
        pending = std::max(pending, 1);
        break;
      }
      case Step::Kind::kGlyphSet: {
        const int gi = static_cast<int>(step.glyph);
        const int dof = step.glyph < glyphs ? shape.GetGlyphDof(gi) : 0;
        if (step.axis >= dof) {
          throw UsageError("--set " + step.text + ": glyph " + std::to_string(step.glyph) + " of " + entry.name +
                           (dof == 0 ? std::string(" has no adjustable axis")
                                     : " has " + std::to_string(dof) + (dof == 1 ? " axis (0)" : " axes (0 and 1)")));
        }
        shape.SetGlyphPercent(gi, step.axis, step.value);
        calls.push_back("SetGlyphPercent(" + std::to_string(gi) + ", " + std::to_string(step.axis) + ", " +
                        FloatText(step.value) + ")");
        pending = 2;
        break;
      }
      case Step::Kind::kResize: {
        CRect r = step.rect;
        shape.AdjustShape(&r);
        calls.push_back("AdjustShape(" + RectText(step.rect) + ")");
        out.context.rect = step.rect;
        pending = 0;
        break;
      }
    }
  }
  if (pending == 1) {
    shape.AdjustShape(nullptr);
    calls.push_back("AdjustShape(null)");
  } else if (pending == 2) {
    CRect again = out.context.rect;
    shape.AdjustShape(&again);
    calls.push_back("AdjustShape(" + RectText(out.context.rect) + ")");
  }
  out.snap = Capture(shape);
  return out;
}

}  // namespace pavlshape::tools
