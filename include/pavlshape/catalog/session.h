// One catalogue shape driven through the calls a host makes, with every
// argument checked and every call recorded. The command-line tool, the C
// interface and the language bindings all go through it, so a mistake gets
// the same message everywhere and the recorded calls match the tool's JSON.
#ifndef PAVLSHAPE_CATALOG_SESSION_H
#define PAVLSHAPE_CATALOG_SESSION_H

#include <memory>
#include <stdexcept>
#include <string>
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

// Error for an unknown shape name; `suggestions` are the closest names.
class UnknownShape : public Error {
 public:
  explicit UnknownShape(const std::string& message) : Error(message, ErrorKind::kUnknownShape) {}
};

// A catalogue name or a type value given as text ("arrow-right", "33").
// Throws UnknownShape with the closest names, or Error for an unused type
// value. Names longer than 64 characters are cut in the message.
const Entry& FindShape(const std::string& text);
const Entry& FindShape(std::int32_t type);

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

// The message for a rectangle Initialize refused: "10,0,11,50: Initialize
// refused the rectangle (width and height must be at least 2, ...)".
std::string RefusedRectMessage(const CRect& rect);

class Session {
 public:
  // Constructs the entry's class (curve-mode bit cleared when `straight`)
  // and sets the flip-honour bit when asked; nothing is rendered yet.
  Session(const Entry& entry, bool straight, bool flip_honour);
  Session(const Session& other);
  Session& operator=(const Session& other);
  Session(Session&&) noexcept = default;
  Session& operator=(Session&&) noexcept = default;
  ~Session() = default;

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
  // PtInGlyph: the glyph index hit, or -1.
  int HitGlyph(const CPoint& point);

  // Whether a setter ran since the last render: 0 none, 1 a W/X/Y/Z
  // setter, 2 a glyph percent setter.
  int PendingSetter() const { return pending_; }
  // Renders as the tool does after a trailing setter: AdjustShape(null)
  // after W/X/Y/Z, AdjustShape on the same rectangle after a glyph percent.
  void FinishSetters();

  bool initialized() const { return initialized_; }
  const Entry& entry() const { return *context_.entry; }
  const RenderContext& context() const { return context_; }
  CLiveShape& shape() { return *shape_; }
  // Hands the object over; the session is empty afterwards.
  std::unique_ptr<CLiveShape> Release() && { return std::move(shape_); }
  const Description& description() const { return description_; }

  // Reads of the shape as it stands; Json() is the tool's render JSON.
  Snapshot Capture() { return catalog::Capture(*shape_); }
  std::string Json();

 private:
  void RequireInitialized(const char* call) const;
  char CheckLetter(char letter) const;
  int CheckGlyphAxis(long long glyph, long long axis) const;

  std::unique_ptr<CLiveShape> shape_;
  RenderContext context_;
  Description description_;
  bool initialized_ = false;
  int pending_ = 0;
};

}  // namespace pavlshape::catalog

#endif
