// One catalogue shape driven through the calls a host makes, with every
// argument checked and the calls recorded. The command-line tool, the C
// interface and the language bindings all go through it and only convert
// their host's types: they pass raw host values (doubles, text) to the
// Host* entry points, so every check, message and error kind lives here.
//
// Rules every front end inherits from the session:
// - Pending setters: a percent setter does not render. Every read (arrays,
//   JSON, geometry, hit test) first finishes pending setters as the tool
//   does (FinishSetters), so a read always sees every setter made.
// - Reads are captured once per change: the arrays (Snap) and the outline
//   (Geometry) are kept until the next call that changes the shape.
// - Handles: HitGlyph finds a handle where it is drawn, in the hit square
//   (x - 5, y - 5)..(x + 5, y + 5), half-open, of the glyph positions of the
//   last render; the first glyph wins where squares overlap. EndDrag ends a
//   drag gesture and refreshes the engine's own squares (PtInGlyph).
// - The call log holds at most call_limit() calls (kDefaultCallLimit unless
//   set); later calls are counted in context().calls_omitted, so a long drag
//   holds constant memory.
#ifndef PAVLSHAPE_CATALOG_SESSION_H
#define PAVLSHAPE_CATALOG_SESSION_H

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pavlshape/catalog/catalog.h"

namespace pavlshape::catalog {

// What kind of mistake an Error reports, for front ends that map it to a
// status code or an exception type of their own.
enum class ErrorKind {
  kInvalid,           // anything else
  kUnknownShape,      // no entry of that name or type value
  kNotANumber,        // not an integer, or not a finite number
  kOutOfRange,        // a coordinate or a percent outside its range
  kRefusedRect,       // Initialize refused the rectangle
  kNoSuchGlyph,       // a glyph index the shape does not have
  kNoSuchAdjustment,  // an adjustment letter or glyph axis the shape does not have
  kNotInitialized,    // a call that needs a rectangle before Initialize succeeded
};

// The kind's name every front end shows: "invalid", "unknown-shape",
// "not-a-number", "out-of-range", "refused-rect", "no-such-glyph",
// "no-such-adjustment", "not-initialized".
const char* KindName(ErrorKind kind);

// Bad input: an unknown shape, a number that is not an integer or not a
// finite single-precision value, a coordinate out of range, a glyph, axis
// or adjustment the shape does not have. The message is one line without a
// trailing period, e.g. "arrow-right has 2 glyphs (0 to 1)".
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, ErrorKind kind = ErrorKind::kInvalid)
      : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const noexcept { return kind_; }

 private:
  ErrorKind kind_;
};

// Error for an unknown shape name; `suggestions` are the closest names
// (empty when none is close), which the message lists too.
class UnknownShape : public Error {
 public:
  explicit UnknownShape(const std::string& message, std::vector<std::string> suggestions = {})
      : Error(message, ErrorKind::kUnknownShape), suggestions_(std::move(suggestions)) {}
  const std::vector<std::string>& suggestions() const noexcept { return suggestions_; }

 private:
  std::vector<std::string> suggestions_;
};

// A catalogue name or a type value given as text ("arrow-right", "33").
// Throws UnknownShape with the closest names, or for an unused type value.
// Text echoed in a message goes through ShownText.
const Entry& FindShape(const std::string& text);
const Entry& FindShape(std::int32_t type);
// A type value as a host number (JavaScript): Error kNotANumber when it is
// not an integer, UnknownShape for an unused one.
const Entry& FindShapeByNumber(double type);

// Host text as a message shows it, always one line: cut after `limit`
// characters (UTF-8 code points, never inside one) with "..." appended;
// control characters, DEL and bytes that are not UTF-8 written as \n, \t,
// \r, \0 or \xHH. TextLength counts the characters as ShownText does
// (lead bytes).
std::string ShownText(std::string_view text, std::size_t limit = 64);
std::size_t TextLength(std::string_view text);

// Checks a host number. Coordinates must be integers within
// +-kShapeCoordMax; percents must be finite and representable as a normal
// single-precision value (or zero). `what` names the number in the message.
// The message for a coordinate beyond +-kShapeCoordMax, and the test for one.
extern const char kCoordinateRangeMessage[];
bool InCoordinateRange(std::int32_t value);
std::int32_t CheckCoordinate(double value, const std::string& what);
CRect CheckRect(const double (&ltrb)[4], const std::string& what);
float CheckPercent(double value, const std::string& what);

// The rectangle every render and gallery card starts from unless told otherwise.
inline CRect DefaultRect() { return CRect(0, 0, 240, 160); }

// The message for a rectangle Initialize refused, with the reason:
// "10,0,11,50: Initialize refused the rectangle (width and height must be
// at least 2)", or the coordinate range, or, for a rectangle of a good size,
// that the body the shape lays out in it is too small.
std::string RefusedRectMessage(const CRect& rect);

// The longest call log a session keeps unless told otherwise.
constexpr std::size_t kDefaultCallLimit = 1000;

// Arrays of the last render in flat layouts a host can hand out as they
// are: node points, one flag byte per node, the converter's size of each
// subpath as the engine lists them (one for a single subpath), glyph
// positions. Points are two 32-bit integers, x then y.
struct FlatArrays {
  std::vector<CPoint> node_points;
  std::vector<std::uint8_t> node_flags;
  std::vector<std::uint32_t> subpath_sizes;
  std::vector<CPoint> glyph_points;
};

class Outline;

class Session {
 public:
  // Constructs the entry's class (curve-mode bit cleared when `straight`)
  // and sets the flip-honour bit when asked; nothing is rendered yet.
  Session(const Entry& entry, bool straight, bool flip_honour);
  Session(const Session& other);
  Session& operator=(const Session& other);
  Session(Session&&) noexcept;
  Session& operator=(Session&&) noexcept;
  ~Session();

  // Raw host values. Coordinates are doubles that must hold integers within
  // +-kShapeCoordMax (a rectangle's, within 32 bits; Initialize decides the
  // rest); indices are doubles that must hold integers; percents are
  // doubles within single precision; letters are text of one character.
  // Each throws Error with the kind and message of the mistake.
  // HostInitialize throws kRefusedRect (RefusedRectMessage) when the engine
  // refuses the rectangle; the call is still recorded.
  void HostInitialize(double left, double top, double right, double bottom);
  void HostResize(double left, double top, double right, double bottom);
  void HostDrag(double glyph, double x, double y);
  void HostSetPercent(std::string_view letter, double value);
  void HostSetGlyphPercent(double glyph, double axis, double value);
  Adjustment HostPercent(std::string_view letter);
  GlyphAxis HostGlyphPercent(double glyph, double axis);
  int HostGlyphDof(double glyph);
  int HostHitGlyph(double x, double y);
  // A drag's point: integers within +-kShapeCoordMax.
  static CPoint HostPoint(double x, double y);
  // A geometry query's point: any integers within 32 bits (the geometry
  // answers every such point).
  static CPoint HostQueryPoint(double x, double y);

  // Initialize: false when the engine refuses the rectangle (too small,
  // or a coordinate outside +-kShapeCoordMax); the call is still recorded.
  bool Initialize(const CRect& rect);
  // AdjustShape to a new rectangle; throws Error for a coordinate out of range.
  void Resize(const CRect& rect);
  // AdjustShape(null): re-renders at the current rectangle after setters.
  void Render();
  // DragGlyph; throws Error for a glyph the shape lacks or a point out of range.
  void Drag(long long glyph, const CPoint& point);
  // Set<L>Percent for L in W, X, Y, Z; throws Error for another letter or
  // one the class lacks. Setters do not render.
  void SetPercent(char letter, float value);
  // SetGlyphPercent; throws Error for a glyph or axis the shape lacks.
  void SetGlyphPercent(long long glyph, long long axis, float value);
  // The current value and limits of a W/X/Y/Z percent or of a glyph axis;
  // they throw as the setters do for what the shape lacks.
  Adjustment Percent(char letter);
  GlyphAxis GlyphPercent(long long glyph, long long axis);
  // Throws Error for a glyph index the shape does not have.
  void CheckGlyph(long long glyph) const;
  // The glyph whose hit square of the last render holds `point`, or -1
  // (also before Initialize succeeded). Finishes pending setters first.
  int HitGlyph(const CPoint& point);
  // Ends a drag gesture: AdjustShape on the current rectangle, so that the
  // engine's PtInGlyph squares follow the handles. It changes no output of
  // the session (tested on every shape) and is not recorded. Does nothing
  // before Initialize succeeded.
  void EndDrag();

  // Whether a setter ran since the last render: 0 none, 1 a W/X/Y/Z
  // setter, 2 a glyph percent setter.
  int PendingSetter() const { return pending_; }
  // Renders as the tool does after a trailing setter: AdjustShape(null)
  // after W/X/Y/Z, AdjustShape on the same rectangle after a glyph percent.
  void FinishSetters();

  bool initialized() const { return initialized_; }
  const Entry& entry() const { return *context_.entry; }
  const RenderContext& context() const { return context_; }
  // The engine object. A host that changes it through this reference must
  // call Invalidate(), or the session's captured reads stay those of before.
  CLiveShape& shape() { return *shape_; }
  void Invalidate();
  // Hands the object over; the session is empty afterwards.
  std::unique_ptr<CLiveShape> Release() && { return std::move(shape_); }
  const Description& description() const { return description_; }

  // Reads of the shape as it stands, after pending setters; Json() is the
  // tool's render JSON. Snap, Flat and Geometry are kept until the next
  // change; the references stay valid until then. Geometry throws Error
  // kNotInitialized before Initialize succeeded, or when the shape has no
  // outline.
  Snapshot Capture() { return Snap(); }
  const Snapshot& Snap();
  const FlatArrays& Flat();
  const Outline& Geometry();
  std::string Json();
  // The W, X, Y, Z percents the shape has, as they stand.
  std::vector<Adjustment> Adjustments();
  bool HasCurve() const { return shape_->HasCurve() != 0; }

  // The call log's bound; 0 records nothing. Shrinking it keeps the first
  // `limit` calls.
  std::size_t call_limit() const { return call_limit_; }
  void set_call_limit(std::size_t limit);

 private:
  void RequireInitialized(const char* call) const;
  char CheckLetter(std::string_view letter) const;
  int CheckGlyphAxis(long long glyph, long long axis) const;
  void Record(std::string call);

  std::unique_ptr<CLiveShape> shape_;
  RenderContext context_;
  Description description_;
  bool initialized_ = false;
  int pending_ = 0;
  std::size_t call_limit_ = kDefaultCallLimit;
  std::optional<Snapshot> snap_;
  std::optional<FlatArrays> flat_;
  std::unique_ptr<Outline> outline_;
};

}  // namespace pavlshape::catalog

#endif
