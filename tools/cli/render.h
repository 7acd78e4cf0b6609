// One shape through the calls a host makes, and the input parsing of the
// command line. Bad input throws UsageError with a one-line message.
#ifndef PAVLSHAPE_CLI_RENDER_H
#define PAVLSHAPE_CLI_RENDER_H

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/session.h"

namespace pavlshape::cli {

// The tool is a thin layer over the companion library.
using namespace ::pavlshape::catalog;

// Bad input on the command line; the companion library's errors are the same.
using UsageError = catalog::Error;

struct Step {
  enum class Kind { kDrag, kSet, kGlyphSet, kResize };
  Kind kind = Kind::kSet;
  std::string text;  // as given, for messages
  long long glyph = 0;
  CPoint point;
  char letter = 0;
  int axis = 0;        // kGlyphSet: glyph and axis of SetGlyphPercent
  double value = 0.0;  // checked by the session
  CRect rect;
};

// Parsers of the option values; `option` names the option in messages.
CRect ParseRect(const std::string& text, const std::string& option);
Step ParseSet(const std::string& text);
Step ParseDrag(const std::string& text);
Step ParseResize(const std::string& text);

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

// Constructs, initialises and applies the steps in order through a
// catalog::Session; each --drag is a gesture of its own (EndDrag after it). When the last step is a percent setter,
// which does not render, it ends as a host would to show the change: AdjustShape(null) after W, X, Y, Z setters, and
// AdjustShape on the same rectangle after a glyph percent setter (those store the percent only; the sizes follow at the
// next resize).
Rendered Run(const RenderRequest& request);

// A point option X,Y within the coordinate range; `option` names it in messages.
CPoint ParsePoint(const std::string& text, const std::string& option);

// `pavlshape hit`: whether `at` is in the filled area, its distance to the
// outline and the perimeter point toward it, as text lines or JSON.
std::string HitText(const Rendered& r, const CPoint& at);
std::string HitJson(const Rendered& r, const CPoint& at);

}  // namespace pavlshape::cli

#endif
