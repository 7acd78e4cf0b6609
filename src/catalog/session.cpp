/*
 * Finds shapes by name or type number, turns caller-supplied doubles into checked engine values,
 * and drives one live shape while logging each state-changing call as text. The Session methods
 * that change the shape follow one path: check the arguments, call the shape, add the call to
 * context_.calls, then update pending_. Percent setters leave the outline work outstanding in
 * pending_, and FinishSetters later settles it with one render or resize. Resize, Render and Drag
 * throw until an Initialize has succeeded.
 */
#include "pavlshape/catalog/session.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "catalog/text_p.h"

namespace pavlshape::catalog {
namespace {

constexpr std::size_t kNameShown = 64;

// Without iostreams: a resize records one at every step of a drag.
std::string RectText(const CRect& r) {
  return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.right) + ',' +
         std::to_string(r.bottom);
}

// Shortest text of a double that reads back the same, for messages.
std::string NumberText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Whole values print without a fraction, so 5.0 gives "5". The 1e15 bound keeps the cast well
  // inside long long, where an oversized double would be undefined behaviour.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return detail::ShortestText(v);
}

constexpr const char* kRange = kCoordinateRangeMessage;

bool InRange(std::int32_t v) { return InCoordinateRange(v); }
bool InRange(const CRect& r) { return InRange(r.left) && InRange(r.top) && InRange(r.right) && InRange(r.bottom); }

std::string Letters(const Description& d) {
  std::string out;
  for (const Adjustment& a : d.adjustments) {
    if (!a.present) continue;
    if (!out.empty()) out += ", ";
    out += a.letter;
  }
  return out.empty() ? "none" : out;
}

// Zero has its own text because glyphs - 1 is unsigned and would wrap to a huge index. Three
// glyphs give "3 glyphs (0 to 2)".
std::string GlyphRange(unsigned int glyphs) {
  if (glyphs == 0) return "no glyphs";
  if (glyphs == 1) return "1 glyph (0)";
  return std::to_string(glyphs) + " glyphs (0 to " + std::to_string(glyphs - 1) + ")";
}

std::string ConstructCall(const Entry& entry, bool straight) {
  return std::string("construct ") + entry.class_name +
         (entry.construct == Construct::kWithType ? "(" + std::to_string(entry.type) + ")" : "()") +
         (straight ? ", curve mode cleared" : "");
}

}  // namespace

// The limit is written out in the text, so it has to be changed together with kShapeCoordMax.
const char kCoordinateRangeMessage[] = "every coordinate must lie within -67108864..67108864";

bool InCoordinateRange(std::int32_t value) { return value >= -kShapeCoordMax && value <= kShapeCoordMax; }

// Names are tried before numbers. The text counts as a number only if from_chars consumes all of
// it: "36" is looked up as a type, while "36x" stops early and ends in the unknown-name message
// with suggestions.
const Entry& FindShape(const std::string& text) {
  if (text.empty()) throw UnknownShape("no shape name given; 'pavlshape list' shows them all");
  if (const Entry* e = FindByName(text)) return *e;
  std::int32_t type = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, type);
  if (r.ec == std::errc() && r.ptr == end) return FindShape(type);
  // On overflow from_chars still moves its pointer past the digits, so "99999999999" is reported
  // as an unknown type value and not as a misspelt name.
  if (r.ec == std::errc::result_out_of_range && r.ptr == end) {
    throw UnknownShape("no shape has type value " + text + "; 'pavlshape list' shows them all");
  }
  // A long name is cut: the message stays one readable line and the
  // suggestions come from the part shown.
  const bool cut = text.size() > kNameShown;
  const std::string shown = cut ? text.substr(0, kNameShown) : text;
  std::string hint;
  for (const std::string& s : SuggestNames(shown)) hint += (hint.empty() ? "" : ", ") + s;
  throw UnknownShape("unknown shape '" + shown + (cut ? "...' (" + std::to_string(text.size()) + " characters)" : "'") +
                     (hint.empty() ? "; 'pavlshape list' shows them all" : "; closest names: " + hint));
}

const Entry& FindShape(std::int32_t type) {
  if (const Entry* e = FindByType(type)) return *e;
  throw UnknownShape("no shape has type value " + std::to_string(type) + "; 'pavlshape list' shows them all");
}

// Accepts whole numbers within the coordinate range, both ends included. The finite test comes
// first because NaN would pass both range comparisons and reach the cast. So 1.5 fails as
// kNotANumber, and a whole number beyond the limit as kOutOfRange.
std::int32_t CheckCoordinate(double value, const std::string& what) {
  if (!std::isfinite(value) || value != std::floor(value)) {
    throw Error(what + " " + NumberText(value) + " is not an integer", ErrorKind::kNotANumber);
  }
  if (value < -kShapeCoordMax || value > kShapeCoordMax)
    throw Error(what + " " + NumberText(value) + ": " + kRange, ErrorKind::kOutOfRange);
  return static_cast<std::int32_t>(value);
}

// Reports the first bad field in the order left, top, right, bottom. The range is wider than in
// CheckCoordinate: a right edge of 100000000 passes here.
CRect CheckRect(const double (&ltrb)[4], const std::string& what) {
  static const char* const kFields[] = {"left", "top", "right", "bottom"};
  std::int32_t v[4];
  for (int i = 0; i < 4; ++i) {
    const double d = ltrb[i];
    if (!std::isfinite(d) || d != std::floor(d)) {
      throw Error(what + " " + kFields[i] + " " + NumberText(d) + " is not an integer", ErrorKind::kNotANumber);
    }
    // Outside the 32-bit range the engine could not even be asked; within
    // it, Initialize decides (and refuses beyond the coordinate range).
    if (d < INT32_MIN || d > INT32_MAX)
      throw Error(what + " " + kFields[i] + " " + NumberText(d) + ": " + kRange, ErrorKind::kOutOfRange);
    v[i] = static_cast<std::int32_t>(d);
  }
  return CRect(v[0], v[1], v[2], v[3]);
}

float CheckPercent(double value, const std::string& what) {
  if (!std::isfinite(value))
    throw Error(what + " " + NumberText(value) + " is not a finite number", ErrorKind::kNotANumber);
  const double magnitude = std::fabs(value);
  // Refuses what a float cannot hold at full precision: 1e39 exceeds FLT_MAX, and 1e-40 lies below
  // FLT_MIN, the smallest normal value. Zero is let through explicitly. The shape's own minimum
  // and maximum percent are not looked at.
  if (magnitude > FLT_MAX || (magnitude != 0.0 && magnitude < FLT_MIN)) {
    throw Error(what + " " + NumberText(value) + " is out of the range of a single-precision value",
                ErrorKind::kOutOfRange);
  }
  return static_cast<float>(value);
}

std::string RefusedRectMessage(const CRect& rect) {
  return RectText(rect) + ": Initialize refused the rectangle (width and height must be at least 2, " + kRange + ")";
}

// The default rectangle is only noted in the context; the shape itself is not initialized here.
// SetFlipHonour is called and logged only when asked for.
Session::Session(const Entry& entry, bool straight, bool flip_honour)
    : shape_(entry.make(straight)), description_(Describe(entry)) {
  context_.entry = &entry;
  context_.straight = straight;
  context_.flip_honour = flip_honour;
  context_.rect = DefaultRect();
  context_.calls.push_back(ConstructCall(entry, straight));
  if (flip_honour) {
    shape_->SetFlipHonour(true);
    context_.calls.push_back("SetFlipHonour(true)");
  }
}

// The entry's copy function duplicates the shape, so the two sessions do not share one. The entry
// is read from other, which keeps this independent of the order in which the members are
// initialized.
Session::Session(const Session& other)
    : shape_(other.context_.entry->copy(*other.shape_)),
      context_(other.context_),
      description_(other.description_),
      initialized_(other.initialized_),
      pending_(other.pending_) {}

Session& Session::operator=(const Session& other) {
  // The copy is built first, so an exception while copying leaves this session unchanged. The
  // temporary has to bind to a move assignment; without one this line would call itself forever.
  if (this != &other) *this = Session(other);
  return *this;
}

// A refused rectangle is still logged and stored in the context, and pending_ is cleared either
// way. initialized_ never goes back to false here, so a refusal after an earlier success leaves
// the session usable. The shape gets a pointer to a local copy, which keeps the caller's rectangle
// constant.
bool Session::Initialize(const CRect& rect) {
  CRect r = rect;
  context_.calls.push_back("Initialize(" + RectText(rect) + ")");
  context_.rect = rect;
  const bool ok = shape_->Initialize(&r) == 1;
  initialized_ = initialized_ || ok;
  pending_ = 0;
  return ok;
}

void Session::RequireInitialized(const char* call) const {
  if (!initialized_)
    throw Error(std::string(call) + ": the shape has not been initialized with a rectangle yet",
                ErrorKind::kNotInitialized);
}

void Session::Resize(const CRect& rect) {
  RequireInitialized("resize");
  // Checked before the shape is touched, so a rejected rectangle changes neither the log nor the
  // stored one.
  if (!InRange(rect)) throw Error(kRange, ErrorKind::kOutOfRange);
  CRect r = rect;
  shape_->AdjustShape(&r);
  context_.calls.push_back("AdjustShape(" + RectText(rect) + ")");
  context_.rect = rect;
  pending_ = 0;
}

void Session::Render() {
  RequireInitialized("render");
  shape_->AdjustShape(nullptr);
  context_.calls.push_back("AdjustShape(null)");
  pending_ = 0;
}

void Session::Drag(long long glyph, const CPoint& point) {
  RequireInitialized("drag");
  // Must precede the narrowing to unsigned int below, where 4294967296 would turn into glyph 0.
  CheckGlyph(glyph);
  if (!InRange(point.x) || !InRange(point.y)) throw Error(kRange, ErrorKind::kOutOfRange);
  CPoint pt = point;
  shape_->DragGlyph(static_cast<unsigned int>(glyph), &pt);
  context_.calls.push_back("DragGlyph(" + std::to_string(glyph) + ", (" + std::to_string(point.x) + "," +
                           std::to_string(point.y) + "))");
  pending_ = 0;
}

void Session::CheckGlyph(long long glyph) const {
  const unsigned int glyphs = shape_->GetGlyphCnt();
  if (glyph < 0 || static_cast<unsigned long long>(glyph) >= glyphs) {
    throw Error(std::string(entry().name) + " has " + GlyphRange(glyphs), ErrorKind::kNoSuchGlyph);
  }
}

// Returns the letter in upper case, and callers must go on with that result. For 'y' it becomes
// 'Y', whose index 'Y' - 'W' is 2 in the adjustments array.
char Session::CheckLetter(char letter) const {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter != 'W' && letter != 'X' && letter != 'Y' && letter != 'Z') {
    throw Error(std::string("'") + letter + "' is not an adjustment letter (W, X, Y or Z)",
                ErrorKind::kNoSuchAdjustment);
  }
  if (!description_.adjustments[letter - 'W'].present) {
    throw Error(std::string(entry().name) + " has no " + letter + " adjustment (it has " + Letters(description_) + ")",
                ErrorKind::kNoSuchAdjustment);
  }
  return letter;
}

int Session::CheckGlyphAxis(long long glyph, long long axis) const {
  CheckGlyph(glyph);
  const int gi = static_cast<int>(glyph);
  const int dof = shape_->GetGlyphDof(gi);
  if (axis < 0 || axis >= dof) {
    throw Error("glyph " + std::to_string(glyph) + " of " + entry().name +
                    (dof <= 0 ? std::string(" has no adjustable axis")
                              : " has " + std::to_string(dof) + (dof == 1 ? " axis (0)" : " axes (0 and 1)")),
                ErrorKind::kNoSuchAdjustment);
  }
  return gi;
}

void Session::SetPercent(char letter, float value) {
  letter = CheckLetter(letter);
  // The qualifier is needed because the member of the same name hides the namespace function.
  catalog::SetPercent(*shape_, letter, value);
  context_.calls.push_back(std::string("Set") + letter + "Percent(" + FloatText(value) + ")");
  // Raises 0 to 1 but keeps a 2 left by SetGlyphPercent, so the outstanding resize is not reduced
  // to a render.
  pending_ = std::max(pending_, 1);
}

Adjustment Session::Percent(char letter) {
  letter = CheckLetter(letter);
  return Adjustment{letter, true, GetPercent(*shape_, letter), GetPercentMin(*shape_, letter),
                    GetPercentMax(*shape_, letter)};
}

void Session::SetGlyphPercent(long long glyph, long long axis, float value) {
  const int gi = CheckGlyphAxis(glyph, axis);
  shape_->SetGlyphPercent(gi, static_cast<int>(axis), value);
  context_.calls.push_back("SetGlyphPercent(" + std::to_string(gi) + ", " + std::to_string(axis) + ", " +
                           FloatText(value) + ")");
  // Level 2 outranks a plain percent change: FinishSetters answers it by passing the stored
  // rectangle again instead of null.
  pending_ = 2;
}

GlyphAxis Session::GlyphPercent(long long glyph, long long axis) {
  const int gi = CheckGlyphAxis(glyph, axis);
  const int a = static_cast<int>(axis);
  return GlyphAxis{shape_->GetGlyphPercent(gi, a), shape_->GetGlyphPercentMin(gi, a),
                   shape_->GetGlyphPercentMax(gi, a)};
}

// Returns -1 for a miss, since 0 is a valid glyph index.
int Session::HitGlyph(const CPoint& point) {
  CPoint pt = point;
  unsigned int glyph = 0;
  if (shape_->PtInGlyph(&pt, &glyph) == 0) return -1;
  return static_cast<int>(glyph);
}

// Settles any number of setter calls at once: SetPercent followed by SetGlyphPercent leaves 2 and
// costs one resize. Both branches reset pending_, so a second call does nothing. With setters
// outstanding on a shape that was never initialized, it throws kNotInitialized.
void Session::FinishSetters() {
  if (pending_ == 1) {
    Render();
  } else if (pending_ == 2) {
    Resize(context_.rect);
  }
}

std::string Session::Json() {
  const Snapshot snap = Capture();
  return ShapeJson(context_, snap, *shape_);
}

}  // namespace pavlshape::catalog
