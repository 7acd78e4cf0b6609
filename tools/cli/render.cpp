/*
 * Turns option text into rectangles, points and steps, replays the steps on a catalog session and
 * answers hit queries on the result. The parsers settle syntax, while most range checks are left
 * to the session. Run catches the session's errors and puts the user's option text in front, which
 * is why each step keeps its text. HitText and HitJson need a Rendered that Run has filled, since
 * they build their Outline from its shape and rectangle.
 */
#include "cli/render.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "pavlshape/catalog/geometry.h"

namespace pavlshape::cli {
namespace {

// std::from_chars takes no leading blank or plus sign, and the end check refuses trailing text:
// "-12" passes, while "+12", " 12", "12x" and a value past 32 bits fail.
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
    // A comma must be found exactly when more numbers are due. With a count of 2, "1" fails on the
    // first pass for lack of one and "1,2,3" on the second for having one.
    if (last != (comma == std::string_view::npos)) return false;
    if (!ParseInt(last ? s : s.substr(0, comma), out[i])) return false;
    // For "5," this leaves an empty view, which ParseInt then refuses.
    if (!last) s.remove_prefix(comma + 1);
  }
  return true;
}

// A glyph index: any run of decimal digits. One past 64 bits is as missing
// as one past the glyph count, so it is clamped and refused by the session
// with the shape's glyph range rather than as a syntax error.
bool ParseIndex(std::string_view s, long long& out) {
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, out);
  // On overflow from_chars still moves past all the digits, so this end check tells a huge index
  // from one with trailing text. The minus sign needs its own test because from_chars accepts it.
  if (s.empty() || s[0] == '-' || r.ptr != end) return false;
  if (r.ec == std::errc::result_out_of_range) out = LLONG_MAX;
  return r.ec == std::errc() || r.ec == std::errc::result_out_of_range;
}

// Distances are good to 1/16 unit; three decimals keep the output the same
// on every build.
double Millis(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

// Checks syntax only: "10,0,0,10" gives a rectangle whose left is greater than its right, and
// accepting it is up to the session.
CRect ParseRect(const std::string& text, const std::string& option) {
  std::int32_t v[4];
  if (!ParseInts(text, 4, v)) {
    throw UsageError(option + " " + (text.empty() ? "\"\"" : ShownText(text)) +
                     ": expected L,T,R,B, four integers separated by commas");
  }
  return CRect(v[0], v[1], v[2], v[3]);
}

// "w=0.5" becomes a kSet step with letter W and value 0.5; "G0.1=0.3" becomes a kGlyphSet step
// with glyph 0, axis 1 and value 0.3.
Step ParseSet(const std::string& text) {
  Step step;
  step.kind = Step::Kind::kSet;
  step.text = text;
  const std::string usage = "--set " + ShownText(text) +
                            ": expected LETTER=NUMBER (LETTER one of W, X, Y, Z) or GGLYPH.AXIS=NUMBER (e.g. G0.0=0.3)";
  const std::size_t eq = text.find('=');
  // Refusing an empty key here is what allows key[0] to be read below.
  if (eq == std::string::npos || eq == 0) throw UsageError(usage);
  const std::string_view key = std::string_view(text).substr(0, eq);
  const char letter = static_cast<char>(key[0] >= 'a' && key[0] <= 'z' ? key[0] - 'a' + 'A' : key[0]);
  if (letter == 'G') {
    const std::size_t dot = key.find('.');
    long long glyph = -1;
    std::int32_t axis = -1;
    // The missing dot is tested first because the substr arithmetic depends on it. ParseInt
    // accepts a minus sign, so a negative axis is refused separately.
    if (dot == std::string_view::npos || !ParseIndex(key.substr(1, dot - 1), glyph) ||
        !ParseInt(key.substr(dot + 1), axis) || axis < 0) {
      throw UsageError(usage);
    }
    step.kind = Step::Kind::kGlyphSet;
    step.glyph = glyph;
    step.axis = axis;
  } else if (key.size() != 1 || (letter != 'W' && letter != 'X' && letter != 'Y' && letter != 'Z')) {
    throw UsageError(usage);
  }
  const char* begin = text.c_str() + eq + 1;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // otherwise be taken for this number's.
  errno = 0;
  const double value = std::strtod(begin, &end);
  // strtod skips leading blanks by itself, so "W= 1" has to be refused explicitly. "inf" and "nan"
  // do parse and go on to the session.
  if (end == begin || *end != '\0' || std::isspace(static_cast<unsigned char>(*begin))) {
    throw UsageError("--set " + ShownText(text) + ": " + ShownText(begin) + " is not a finite number");
  }
  // Text past even a double's range is a finite number out of range, not
  // infinite; only the text can name it.
  if (errno == ERANGE && std::isinf(value)) {
    const std::string what = letter == 'G'
                                 ? "glyph " + std::to_string(step.glyph) + " axis " + std::to_string(step.axis)
                                 : std::string(1, letter);
    throw UsageError("--set " + ShownText(text) + ": " + what + " " + ShownText(begin) +
                         " is out of the range of a single-precision value",
                     ErrorKind::kOutOfRange);
  }
  step.value = value;
  // Glyph steps carry 'G' here; Run reads the letter for kSet steps alone.
  step.letter = letter;
  return step;
}

// "0=100,-20" drags glyph 0 to (100, -20). Unlike ParsePoint, this makes no coordinate range
// check.
Step ParseDrag(const std::string& text) {
  Step step;
  step.kind = Step::Kind::kDrag;
  step.text = text;
  const std::size_t eq = text.find('=');
  long long glyph = -1;
  std::int32_t xy[2];
  if (eq == std::string::npos || !ParseIndex(std::string_view(text).substr(0, eq), glyph) ||
      !ParseInts(std::string_view(text).substr(eq + 1), 2, xy)) {
    throw UsageError("--drag " + ShownText(text) + ": expected GLYPH=X,Y, a glyph index and two integers");
  }
  step.glyph = glyph;
  step.point = CPoint(xy[0], xy[1]);
  return step;
}

Step ParseResize(const std::string& text) {
  Step step;
  step.kind = Step::Kind::kResize;
  step.text = text;
  step.rect = ParseRect(text, "--resize");
  return step;
}

Rendered Run(const RenderRequest& request) {
  Session session(*request.entry, request.straight, request.flip_honour);
  const std::string name = request.entry->name;
  // A refused rectangle comes back as false, not as an exception, so it is turned into a
  // UsageError here, before any step runs.
  if (!session.Initialize(request.rect)) {
    throw UsageError("--rect " + RefusedRectMessage(request.rect), ErrorKind::kRefusedRect);
  }
  for (const Step& step : request.steps) {
    // The library's message, prefixed with the option as the user wrote it.
    try {
      switch (step.kind) {
        case Step::Kind::kDrag:
          // An index clamped to LLONG_MAX becomes 2^63 as a double, so it stays far past any glyph
          // count.
          session.HostDrag(static_cast<double>(step.glyph), step.point.x, step.point.y);
          session.EndDrag();
          break;
        case Step::Kind::kSet:
          session.HostSetPercent(std::string_view(&step.letter, 1), step.value);
          break;
        case Step::Kind::kGlyphSet:
          session.HostSetGlyphPercent(static_cast<double>(step.glyph), step.axis, step.value);
          break;
        case Step::Kind::kResize:
          session.Resize(step.rect);
          break;
      }
    } catch (const catalog::Error& e) {
      const char* option = step.kind == Step::Kind::kDrag     ? "--drag "
                           : step.kind == Step::Kind::kResize ? "--resize "
                                                              : "--set ";
      // The kind is passed on unchanged, so callers can still tell the sort of error after the
      // message is rewritten.
      throw UsageError(option + ShownText(step.text) + ": " + e.what(), e.kind());
    }
  }
  // Has to come before Capture, or the snapshot would miss what trailing setters change.
  session.FinishSetters();
  Rendered out;
  out.snap = session.Capture();
  out.context = session.context();
  // Release consumes the session, so the snapshot and context are taken first.
  out.shape = std::move(session).Release();
  return out;
}

CPoint ParsePoint(const std::string& text, const std::string& option) {
  std::int32_t xy[2];
  if (!ParseInts(text, 2, xy)) throw UsageError(option + " " + ShownText(text) + ": expected X,Y, two integers");
  if (!catalog::InCoordinateRange(xy[0]) || !catalog::InCoordinateRange(xy[1])) {
    throw UsageError(option + " " + ShownText(text) + ": " + catalog::kCoordinateRangeMessage, ErrorKind::kOutOfRange);
  }
  return CPoint(xy[0], xy[1]);
}

std::string HitText(const Rendered& r, const CPoint& at) {
  const Outline outline = Outline::Of(*r.shape, r.context.rect);
  const std::optional<CPoint> p = outline.PerimeterPoint(at);
  char line[160];
  // snprintf cuts the text at the buffer's size instead of writing past it.
  std::snprintf(line, sizeof line, "contains: %s\ndistance: %.3f\n", outline.Contains(at) ? "true" : "false",
                Millis(outline.DistanceTo(at)));
  std::string out = line;
  if (p) {
    std::snprintf(line, sizeof line, "perimeter: %d,%d\n", p->x, p->y);
    out += line;
  } else {
    out += "perimeter: none\n";
  }
  return out;
}

std::string HitJson(const Rendered& r, const CPoint& at) {
  using json = nlohmann::ordered_json;
  const Outline outline = Outline::Of(*r.shape, r.context.rect);
  const std::optional<CPoint> p = outline.PerimeterPoint(at);
  const CRect& rect = r.context.rect;
  // ordered_json keeps the keys in the order written here. A missing perimeter point becomes null,
  // where HitText prints "none".
  const json out{{"name", r.context.entry->name},
                 {"calls", r.context.calls},
                 {"rect", {{"left", rect.left}, {"top", rect.top}, {"right", rect.right}, {"bottom", rect.bottom}}},
                 {"at", {{"x", at.x}, {"y", at.y}}},
                 {"contains", outline.Contains(at)},
                 {"distance", Millis(outline.DistanceTo(at))},
                 {"perimeter", p ? json{{"x", p->x}, {"y", p->y}} : json(nullptr)}};
  return out.dump(2) + "\n";
}

}  // namespace pavlshape::cli
