// One shape through the calls a host makes, and the input parsing of the
// command line. Bad input throws UsageError with a one-line message.
#ifndef PAVLSHAPE_TOOLS_RENDER_H
#define PAVLSHAPE_TOOLS_RENDER_H

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/catalog.h"

namespace pavlshape::tools {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rectangle every render and gallery card starts from unless told otherwise.
inline CRect DefaultRect() { return CRect(0, 0, 240, 160); }

struct Step {
  enum class Kind { kDrag, kSet, kGlyphSet, kResize };
  Kind kind = Kind::kSet;
  std::string text;  // as given, for messages
  unsigned int glyph = 0;
  CPoint point;
  char letter = 0;
  int axis = 0;  // kGlyphSet: glyph and axis of SetGlyphPercent
  float value = 0.0f;
  CRect rect;
};

// Parsers of the option values; `option` names the option in messages.
CRect ParseRect(const std::string& text, const std::string& option);
Step ParseSet(const std::string& text);
Step ParseDrag(const std::string& text);
Step ParseResize(const std::string& text);
// A catalogue name or a type value.
const Entry& FindShape(const std::string& text);

struct RenderRequest {
  const Entry* entry = nullptr;
  CRect rect = DefaultRect();
  std::vector<Step> steps;
  bool straight = false;
  bool flip_honour = false;
};

struct Rendered {
  std::unique_ptr<CLiveShape> shape;
  RenderContext context;
  Snapshot snap;
};

// Constructs, initialises and applies the steps in order. When the last
// step is a percent setter, which does not render, it ends as a host would
// to show the change: AdjustShape(null) after W, X, Y, Z setters, and
// AdjustShape on the same rectangle after a glyph percent setter (those
// store the percent only; the sizes follow at the next resize).
Rendered Run(const RenderRequest& request);

}  // namespace pavlshape::tools

#endif
