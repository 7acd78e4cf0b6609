/*
 * Drives one catalogue shape through its engine calls, keeps a log of those calls, and serves
 * reads of the resulting nodes, glyphs and outline. Setters change the shape at once but only mark
 * a layout as owed in pending_; snapshot and outline reads settle that debt first, then capture
 * once and reuse the result until the next change drops it. The session remembers the rectangle
 * and whether Initialize has ever succeeded, and layout calls are refused before that. Entry
 * points taking doubles check that a number is finite, whole where needed and in range before
 * narrowing it, then forward to the typed methods. Helpers at the top look up shapes and word the
 * error messages.
 */
#include "pavlshape/catalog/session.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "catalog/capture_p.h"
#include "catalog/text_p.h"
#include "pavlshape/catalog/geometry.h"

namespace pavlshape::catalog {
namespace {

// Texts longer than this many characters get their length added to the error message, and only
// this much of them is used to look for similar names.
constexpr std::size_t kNameShown = 64;

// Without iostreams: a resize records one at every step of a drag.
std::string RectText(const CRect& r) {
  return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.right) + ',' +
         std::to_string(r.bottom);
}

// Shortest text of a double that reads back the same, for messages.
std::string NumberText(double v) {
  // NaN and the infinities are named here because an infinity equals its own floor and NaN
  // compares unequal to everything, so the integer test below cannot sort them out.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Below 1e15 a whole double is exact and fits long long, so 3.0 prints as "3". Larger values and
  // fractions go to ShortestText.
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

// Zero is handled first because glyphs - 1 would wrap round in unsigned arithmetic. Three glyphs
// give "3 glyphs (0 to 2)".
std::string GlyphRange(unsigned int glyphs) {
  if (glyphs == 0) return "no glyphs";
  if (glyphs == 1) return "1 glyph (0)";
  return std::to_string(glyphs) + " glyphs (0 to " + std::to_string(glyphs - 1) + ")";
}

// The type value appears in the text only when the class is constructed with one; otherwise the
// parentheses stay empty.
std::string ConstructCall(const Entry& entry, bool straight) {
  return std::string("construct ") + entry.class_name +
         (entry.construct == Construct::kWithType ? "(" + std::to_string(entry.type) + ")" : "()") +
         (straight ? ", curve mode cleared" : "");
}

}  // namespace

// The switch has no default, so a compiler can warn when a new kind lacks a name. A value outside
// the enumeration also ends up as "invalid".
const char* KindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kUnknownShape:
      return "unknown-shape";
    case ErrorKind::kNotANumber:
      return "not-a-number";
    case ErrorKind::kOutOfRange:
      return "out-of-range";
    case ErrorKind::kRefusedRect:
      return "refused-rect";
    case ErrorKind::kNoSuchGlyph:
      return "no-such-glyph";
    case ErrorKind::kNoSuchAdjustment:
      return "no-such-adjustment";
    case ErrorKind::kNotInitialized:
      return "not-initialized";
    case ErrorKind::kInvalid:
      break;
  }
  return "invalid";
}

// The bounds are spelled out here while InCoordinateRange compares with kShapeCoordMax, so a
// change to that constant needs this text changed as well.
const char kCoordinateRangeMessage[] = "every coordinate must lie within -67108864..67108864";

// Both ends are inclusive.
bool InCoordinateRange(std::int32_t value) { return value >= -kShapeCoordMax && value <= kShapeCoordMax; }

// Makes arbitrary bytes printable for a message: well-formed UTF-8 is copied, control characters
// and malformed bytes are escaped, and the output stops after limit characters. An escape counts
// as one character, whatever its printed width. With a limit of 3, "abcd" becomes "abc...".
std::string ShownText(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t characters = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The length of a well-formed UTF-8 sequence starting here, or 0.
    std::size_t length = byte < 0x80                    ? 1
                         : byte >= 0xC2 && byte <= 0xDF ? 2
                         : byte >= 0xE0 && byte <= 0xEF ? 3
                         : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                        : 0;
    // Checks the continuation bytes. The tighter limits on the second byte reject overlong forms
    // (E0, F0), surrogates (ED) and code points above U+10FFFF (F4). A sequence cut off by the end
    // of the text reads as 0, which is no continuation byte. Setting length to 0 also ends this
    // loop.
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
      const bool bad =
          (next & 0xC0) != 0x80 || (k == 1 && ((byte == 0xE0 && next < 0xA0) || (byte == 0xED && next > 0x9F) ||
                                               (byte == 0xF0 && next < 0x90) || (byte == 0xF4 && next > 0x8F)));
      if (bad) length = 0;
    }
    // Past the limit the loop only counts, so that the end can tell whether something was left
    // out.
    if (characters < limit) {
      // ASCII control characters are well formed with length 1, yet they are escaped too, which
      // keeps a message on one line.
      if (length == 0 || byte < 0x20 || byte == 0x7F) {
        static const char kHex[] = "0123456789abcdef";
        switch (byte) {
          case '\n':
            out += "\\n";
            break;
          case '\r':
            out += "\\r";
            break;
          case '\t':
            out += "\\t";
            break;
          case '\0':
            out += "\\0";
            break;
          default:
            out += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        }
      } else {
        out.append(text.substr(i, length));
      }
    }
    ++characters;
    // A malformed sequence gives up only its first byte, so what follows is examined afresh: C3 28
    // comes out as "\xc3(".
    i += length == 0 ? 1 : length;
  }
  // A text of exactly limit characters is complete and gets no dots.
  if (characters > limit) out += "...";
  return out;
}

// Counts the bytes that are not UTF-8 continuation bytes, so C3 A9 is one character. The text is
// not validated.
std::size_t TextLength(std::string_view text) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return characters;
}

// Tries the text as a name first and as a decimal type value second, so a name wins if it happens
// to look like a number. The returned reference is never null in disguise: failure always throws
// UnknownShape.
const Entry& FindShape(const std::string& text) {
  if (text.empty()) throw UnknownShape("no shape name given");
  if (const Entry* e = FindByName(text)) return *e;
  std::int32_t type = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, type);
  // The whole text has to be consumed; "12abc" parses as 12 but stops early and is treated as an
  // unknown name.
  if (r.ec == std::errc() && r.ptr == end) return FindShape(type);
  // All digits but too large for 32 bits: reported as an absent type value, since name suggestions
  // would not help.
  if (r.ec == std::errc::result_out_of_range && r.ptr == end) {
    const std::size_t length = TextLength(text);
    throw UnknownShape("no shape has type value " + ShownText(text) +
                       (length > kNameShown ? " (" + std::to_string(length) + " digits)" : ""));
  }
  // The suggestions come from the part a message shows.
  std::string_view head(text);
  // Cuts at the first byte of the 65th character, never inside a UTF-8 sequence. The counter is
  // compared before it is incremented, so it equals 64 exactly there.
  for (std::size_t at = 0, characters = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters++ == kNameShown) {
      head = head.substr(0, at);
      break;
    }
  }
  std::vector<std::string> names = SuggestNames(head);
  std::string hint;
  // The hint copies the names, so the vector itself can be moved into the exception afterwards for
  // callers that want the list.
  for (const std::string& n : names) hint += (hint.empty() ? "" : ", ") + n;
  const std::size_t length = TextLength(text);
  throw UnknownShape("unknown shape '" + ShownText(text) + "'" +
                         (length > kNameShown ? " (" + std::to_string(length) + " characters)" : "") +
                         (hint.empty() ? "" : "; closest names: " + hint),
                     std::move(names));
}

const Entry& FindShape(std::int32_t type) {
  if (const Entry* e = FindByType(type)) return *e;
  throw UnknownShape("no shape has type value " + std::to_string(type));
}

const Entry& FindShapeByNumber(double type) {
  if (!std::isfinite(type) || type != std::floor(type)) {
    throw Error("type value " + NumberText(type) + " is not an integer", ErrorKind::kNotANumber);
  }
  // Tested before the cast, because converting a double outside the 32-bit range is undefined.
  if (std::fabs(type) > 2147483647.0) throw UnknownShape("no shape has type value " + NumberText(type));
  return FindShape(static_cast<std::int32_t>(type));
}

// The integer test comes first, so NaN and infinities never reach the range comparison or the
// cast. The prefix what names the value in the message.
std::int32_t CheckCoordinate(double value, const std::string& what) {
  if (!std::isfinite(value) || value != std::floor(value)) {
    throw Error(what + " " + NumberText(value) + " is not an integer", ErrorKind::kNotANumber);
  }
  if (value < -kShapeCoordMax || value > kShapeCoordMax)
    throw Error(what + " " + NumberText(value) + ": " + kRange, ErrorKind::kOutOfRange);
  return static_cast<std::int32_t>(value);
}

// Fields are checked in the order left, top, right, bottom, and the first bad one is reported.
// Neither the size nor the order of the edges is examined here.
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

// Guards only the conversion to float; the adjustment's own minimum and maximum are not consulted.
// Zero passes, but 1e-40 is refused because it lies below the smallest normal float, and 1e39
// because it exceeds the largest.
float CheckPercent(double value, const std::string& what) {
  if (!std::isfinite(value))
    throw Error(what + " " + NumberText(value) + " is not a finite number", ErrorKind::kNotANumber);
  const double magnitude = std::fabs(value);
  if (magnitude > FLT_MAX || (magnitude != 0.0 && magnitude < FLT_MIN)) {
    throw Error(what + " " + NumberText(value) + " is out of the range of a single-precision value",
                ErrorKind::kOutOfRange);
  }
  return static_cast<float>(value);
}

// Initialize only reports success or failure, so the reason is worked out from the rectangle, in
// order: range, size, then the body as the remaining cause. Differences are taken in 64 bits
// because two 32-bit edges can be too far apart for 32. Reversed edges give a negative size, so a
// width of -1 is too small while -2 is not.
std::string RefusedRectMessage(const CRect& rect) {
  const std::int64_t width = static_cast<std::int64_t>(rect.right) - rect.left;
  const std::int64_t height = static_cast<std::int64_t>(rect.bottom) - rect.top;
  const char* reason = !InRange(rect)            ? kRange
                       : width < 2 && width > -2 ? "width and height must be at least 2"
                       : height < 2 && height > -2
                           ? "width and height must be at least 2"
                           : "the body this shape lays out in it would be under 2 units wide or high";
  return RectText(rect) + ": Initialize refused the rectangle (" + reason + ")";
}

Session::Session(const Entry& entry, bool straight, bool flip_honour)
    : shape_(entry.make(straight)), description_(Describe(entry)) {
  // Only the address is kept, so the entry must outlive this session and its copies, which use it
  // to clone the shape.
  context_.entry = &entry;
  context_.straight = straight;
  context_.flip_honour = flip_honour;
  context_.rect = DefaultRect();
  // Recorded first, so the log begins with the construction and SetFlipHonour follows in the order
  // it was called.
  Record(ConstructCall(entry, straight));
  if (flip_honour) {
    shape_->SetFlipHonour(true);
    Record("SetFlipHonour(true)");
  }
}

// The captured reads are not copied: the copy captures its own on demand.
Session::Session(const Session& other)
    : shape_(other.context_.entry->copy(*other.shape_)),
      context_(other.context_),
      description_(other.description_),
      initialized_(other.initialized_),
      pending_(other.pending_),
      call_limit_(other.call_limit_) {}

Session& Session::operator=(const Session& other) {
  // The copy is complete before anything here is replaced, so a throw while cloning leaves this
  // session as it was.
  if (this != &other) *this = Session(other);
  return *this;
}

Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;
Session::~Session() = default;

// Keeps the earliest calls and counts the rest: with a limit of 3, five calls leave three texts
// and calls_omitted at 2.
void Session::Record(std::string call) {
  if (context_.calls.size() < call_limit_) {
    context_.calls.push_back(std::move(call));
  } else {
    ++context_.calls_omitted;
  }
}

void Session::set_call_limit(std::size_t limit) {
  call_limit_ = limit;
  // Lowering the limit drops the latest texts and adds them to the omitted count. Raising it again
  // does not bring them back.
  if (context_.calls.size() > limit) {
    context_.calls_omitted += context_.calls.size() - limit;
    context_.calls.resize(limit);
  }
}

// Has to run with each change to the shape's state, or later reads would return old captures.
// References handed out by Snap, Flat and Geometry end here.
void Session::Invalidate() {
  snap_.reset();
  flat_.reset();
  outline_.reset();
}

bool Session::Initialize(const CRect& rect) {
  Invalidate();
  // The engine takes a non-const pointer, so it gets a copy and the caller's rectangle stays
  // untouched.
  CRect r = rect;
  Record("Initialize(" + RectText(rect) + ")");
  const bool ok = shape_->Initialize(&r) == 1;
  // Beyond the coordinate range the engine refuses and changes nothing, so
  // the shape stays on its last rectangle; a rectangle too small is stored
  // by the engine even though it refuses it.
  if (ok || InRange(rect)) context_.rect = rect;
  // Once set, this stays set: a later refused rectangle returns false but does not make the
  // session uninitialized.
  initialized_ = initialized_ || ok;
  pending_ = 0;
  return ok;
}

void Session::RequireInitialized(const char* call) const {
  if (!initialized_)
    throw Error(std::string(call) + ": the shape has not been initialized with a rectangle yet",
                ErrorKind::kNotInitialized);
}

// Both checks precede Invalidate, so a refused call leaves the shape, the log and the captures
// unchanged.
void Session::Resize(const CRect& rect) {
  RequireInitialized("resize");
  if (!InRange(rect)) throw Error(kRange, ErrorKind::kOutOfRange);
  Invalidate();
  CRect r = rect;
  shape_->AdjustShape(&r);
  Record("AdjustShape(" + RectText(rect) + ")");
  context_.rect = rect;
  // Laying out with an explicit rectangle settles either kind of pending setter.
  pending_ = 0;
}

void Session::Render() {
  RequireInitialized("render");
  Invalidate();
  shape_->AdjustShape(nullptr);
  Record("AdjustShape(null)");
  pending_ = 0;
}

// The glyph is checked before the point, and both before any change. CheckGlyph also rules out
// negatives, which makes the unsigned cast below exact.
void Session::Drag(long long glyph, const CPoint& point) {
  RequireInitialized("drag");
  CheckGlyph(glyph);
  if (!InRange(point.x) || !InRange(point.y)) throw Error(kRange, ErrorKind::kOutOfRange);
  Invalidate();
  CPoint pt = point;
  shape_->DragGlyph(static_cast<unsigned int>(glyph), &pt);
  Record("DragGlyph(" + std::to_string(glyph) + ", (" + std::to_string(point.x) + "," + std::to_string(point.y) + "))");
  pending_ = 0;
}

// Takes long long so that a huge index is refused with the valid range rather than narrowed into a
// valid one.
void Session::CheckGlyph(long long glyph) const {
  const unsigned int glyphs = shape_->GetGlyphCnt();
  if (glyph < 0 || static_cast<unsigned long long>(glyph) >= glyphs) {
    throw Error(std::string(entry().name) + " has " + GlyphRange(glyphs), ErrorKind::kNoSuchGlyph);
  }
}

// Returns the letter in upper case. Text that is not exactly one byte becomes a null character and
// fails the test below, with the original text in the message.
char Session::CheckLetter(std::string_view text) const {
  char letter = text.size() == 1 ? text[0] : '\0';
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter != 'W' && letter != 'X' && letter != 'Y' && letter != 'Z') {
    throw Error("'" + ShownText(text) + "' is not an adjustment letter (W, X, Y or Z)", ErrorKind::kNoSuchAdjustment);
  }
  // The adjustments are indexed in the order W, X, Y, Z, so 'Y' reads element 2.
  if (!description_.adjustments[letter - 'W'].present) {
    throw Error(std::string(entry().name) + " has no " + letter + " adjustment (it has " + Letters(description_) + ")",
                ErrorKind::kNoSuchAdjustment);
  }
  return letter;
}

// Returns the glyph as an int, which is exact once CheckGlyph has passed. The number of axes is
// asked of the engine for each glyph, and zero means that no axis is accepted.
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
  letter = CheckLetter(std::string_view(&letter, 1));
  Invalidate();
  catalog::SetPercent(*shape_, letter, value);
  Record(std::string("Set") + letter + "Percent(" + FloatText(value) + ")");
  // The maximum keeps a 2 left by SetGlyphPercent, which needs the stronger layout; a plain 1
  // would lose it.
  pending_ = std::max(pending_, 1);
}

// Reads straight from the shape without settling pending setters, so it adds nothing to the log.
Adjustment Session::Percent(char letter) {
  letter = CheckLetter(std::string_view(&letter, 1));
  return Adjustment{letter, true, GetPercent(*shape_, letter), GetPercentMin(*shape_, letter),
                    GetPercentMax(*shape_, letter)};
}

void Session::SetGlyphPercent(long long glyph, long long axis, float value) {
  const int gi = CheckGlyphAxis(glyph, axis);
  Invalidate();
  shape_->SetGlyphPercent(gi, static_cast<int>(axis), value);
  Record("SetGlyphPercent(" + std::to_string(gi) + ", " + std::to_string(axis) + ", " + FloatText(value) + ")");
  // Level 2 asks for a layout on the stored rectangle instead of the null one that letter setters
  // need.
  pending_ = 2;
}

GlyphAxis Session::GlyphPercent(long long glyph, long long axis) {
  const int gi = CheckGlyphAxis(glyph, axis);
  const int a = static_cast<int>(axis);
  return GlyphAxis{shape_->GetGlyphPercent(gi, a), shape_->GetGlyphPercentMin(gi, a),
                   shape_->GetGlyphPercentMax(gi, a)};
}

// Squares include their left and top edges but not their right and bottom ones. Where squares
// overlap, the lowest glyph index wins; -1 means no hit or no initialized shape. Snap may first
// run an owed layout, which is then logged.
int Session::HitGlyph(const CPoint& point) {
  if (!initialized_) return -1;
  const std::vector<GlyphRecord>& glyphs = Snap().glyphs;
  for (std::size_t g = 0; g < glyphs.size(); ++g) {
    const detail::HitSquare h = detail::HitSquareOf(glyphs[g].x, glyphs[g].y);
    if (point.x >= h.left && point.x < h.right && point.y >= h.top && point.y < h.bottom) return static_cast<int>(g);
  }
  return -1;
}

void Session::EndDrag() {
  // Returns quietly where Resize and Drag would throw, so ending a drag needs no check by the
  // caller.
  if (!initialized_) return;
  FinishSetters();
  CRect r = context_.rect;
  shape_->AdjustShape(&r);
}

// Both branches reset pending_, so a second call does nothing. Both also require an initialized
// shape, so a read after setters but before Initialize throws kNotInitialized.
void Session::FinishSetters() {
  if (pending_ == 1) {
    Render();
  } else if (pending_ == 2) {
    Resize(context_.rect);
  }
}

const Snapshot& Session::Snap() {
  FinishSetters();
  if (!snap_) snap_ = catalog::Capture(*shape_);
  return *snap_;
}

const FlatArrays& Session::Flat() {
  // Taken first so that owed layouts are done before the engine is asked for its subpaths below.
  const Snapshot& s = Snap();
  if (!flat_) {
    FlatArrays f;
    f.node_points.reserve(s.nodes.size());
    f.node_flags.reserve(s.nodes.size());
    for (const NodeRecord& n : s.nodes) {
      f.node_points.emplace_back(n.x, n.y);
      f.node_flags.push_back(n.flags);
    }
    unsigned int* sizes = nullptr;
    const unsigned int count = shape_->GetSubpathNum(&sizes);
    // The engine's sizes are used only for two or more subpaths. Otherwise all raw points form a
    // single one, so 12 of them give {12}, and an empty shape gives no sizes at all.
    if (count >= 2 && sizes != nullptr) {
      f.subpath_sizes.assign(sizes, sizes + count);
    } else if (!s.raw.empty()) {
      f.subpath_sizes.push_back(static_cast<std::uint32_t>(s.raw.size()));
    }
    for (const GlyphRecord& g : s.glyphs) f.glyph_points.emplace_back(g.x, g.y);
    // Stored only when complete, so a throw while filling the arrays leaves nothing half built.
    flat_ = std::move(f);
  }
  return *flat_;
}

const Outline& Session::Geometry() {
  if (!initialized_) {
    throw Error("the shape has not been initialized with a rectangle yet", ErrorKind::kNotInitialized);
  }
  FinishSetters();
  // Built from both the shape and the stored rectangle, which is why pending setters are settled
  // first.
  if (!outline_) outline_ = std::make_unique<Outline>(Outline::Of(*shape_, context_.rect));
  return *outline_;
}

std::vector<Adjustment> Session::Adjustments() { return CurrentAdjustments(*shape_, description_); }

std::string Session::Json() {
  // Comes before the context is read, so a layout triggered here already appears in the logged
  // calls.
  const Snapshot& s = Snap();
  const bool drawn =
      std::any_of(s.subpaths.begin(), s.subpaths.end(), [](const SubpathRecord& sp) { return sp.node_count > 0; });
  // A shape without nodes passes null instead of calling Geometry, which would throw on an
  // uninitialized session.
  return detail::ShapeJson(context_, s, Adjustments(), drawn ? &Geometry() : nullptr);
}

// Raw host values.

namespace {

// An index given as a double: an integer, clamped far past any count so
// that the session names the valid range.
long long HostIndex(double value, const char* what) {
  if (!std::isfinite(value) || value != std::floor(value)) {
    throw Error(std::string(what) + " " + NumberText(value) + " is not an integer", ErrorKind::kNotANumber);
  }
  // The clamp keeps the cast within long long: 1e30 becomes 10^18, which CheckGlyph then refuses
  // with the real range.
  return static_cast<long long>(std::clamp(value, -1e18, 1e18));
}

std::string GlyphAxisText(long long glyph, long long axis) {
  return "glyph " + std::to_string(glyph) + " axis " + std::to_string(axis);
}

}  // namespace

CPoint Session::HostPoint(double x, double y) { return CPoint(CheckCoordinate(x, "x"), CheckCoordinate(y, "y")); }

// Accepts the whole 32-bit range, wider than what HostPoint allows, and tests it before the cast.
CPoint Session::HostQueryPoint(double x, double y) {
  const auto coordinate = [](double v, const char* what) {
    if (!std::isfinite(v) || v != std::floor(v)) {
      throw Error(std::string(what) + " " + NumberText(v) + " is not an integer", ErrorKind::kNotANumber);
    }
    if (v < INT32_MIN || v > INT32_MAX) {
      throw Error(std::string(what) + " " + NumberText(v) + " is outside the 32-bit range", ErrorKind::kOutOfRange);
    }
    return static_cast<std::int32_t>(v);
  };
  return CPoint(coordinate(x, "x"), coordinate(y, "y"));
}

void Session::HostInitialize(double left, double top, double right, double bottom) {
  const double ltrb[4] = {left, top, right, bottom};
  const CRect rect = CheckRect(ltrb, "rect");
  // By the time this throws, the call is logged and a rectangle that was merely too small is
  // already stored.
  if (!Initialize(rect)) throw Error(RefusedRectMessage(rect), ErrorKind::kRefusedRect);
}

void Session::HostResize(double left, double top, double right, double bottom) {
  const double ltrb[4] = {left, top, right, bottom};
  // CheckRect lets through any 32-bit value; Resize then refuses those beyond the coordinate
  // range.
  Resize(CheckRect(ltrb, "rect"));
}

void Session::HostDrag(double glyph, double x, double y) {
  const long long g = HostIndex(glyph, "glyph");
  Drag(g, HostPoint(x, y));
}

void Session::HostSetPercent(std::string_view letter, double value) {
  // Checked before the value, so the value's error can name the letter: "y" with NaN reports "Y
  // NaN is not a finite number".
  const char l = CheckLetter(letter);
  SetPercent(l, CheckPercent(value, std::string(1, l)));
}

void Session::HostSetGlyphPercent(double glyph, double axis, double value) {
  const long long g = HostIndex(glyph, "glyph");
  const long long a = HostIndex(axis, "axis");
  // SetGlyphPercent repeats this check; doing it here reports a wrong glyph or axis ahead of a
  // wrong value.
  CheckGlyphAxis(g, a);
  SetGlyphPercent(g, a, CheckPercent(value, GlyphAxisText(g, a)));
}

Adjustment Session::HostPercent(std::string_view letter) { return Percent(CheckLetter(letter)); }

GlyphAxis Session::HostGlyphPercent(double glyph, double axis) {
  return GlyphPercent(HostIndex(glyph, "glyph"), HostIndex(axis, "axis"));
}

int Session::HostGlyphDof(double glyph) {
  const long long g = HostIndex(glyph, "glyph");
  // The engine is asked about an index only after it is known to be in range.
  CheckGlyph(g);
  return shape_->GetGlyphDof(static_cast<int>(g));
}

int Session::HostHitGlyph(double x, double y) { return HitGlyph(HostPoint(x, y)); }

}  // namespace pavlshape::catalog
