/*
 * Turns a label style's numbers into 26.6 fixed point and refuses bad ones, so the standalone
 * check and the layout accept the same styles. The first bad field throws and ends the pass.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/style_p.h"

namespace pavlshape::text {
namespace {

Fixed ToFixed(double v, const char* what, double lo, double hi, bool lo_open) {
  if (!std::isfinite(v) || v > hi || v < lo || (lo_open && v == lo)) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "label %s must be a number in %s%g, %g]", what, lo_open ? "(" : "[", lo, hi);
    throw Error(buf);
  }
  // One unit is 64 steps: 12.5 becomes 800. A positive value under 1/128 rounds to 0, so callers
  // still test the result against 1.
  return static_cast<Fixed>(std::llround(v * 64));
}

}  // namespace

detail::Params detail::CheckedParams(const LabelStyle& st) {
  Params p{};
  p.size = ToFixed(st.size, "size", 0, 4096, true);
  p.min_size = ToFixed(st.min_size, "min_size", 0, 4096, true);
  if (p.size < 1) throw Error("label size must be at least 1/64 unit");
  // The floor matters to shrink alone; elsewhere a size below the default
  // floor is no mistake.
  if (p.min_size > p.size) {
    if (st.fit == Fit::kShrink) throw Error("label min_size must not exceed size");
    p.min_size = p.size;
  }
  // A tiny min_size such as 0.001 rounds to 0 and is raised to one step.
  p.min_size = std::max<Fixed>(p.min_size, 1);
  p.pad = ToFixed(st.padding, "padding", 0, 1 << 24, false);
  p.spacing = ToFixed(st.line_spacing, "line_spacing", 0, 10, true);
  if (p.spacing < 1) throw Error("label line_spacing must be at least 1/64");
  return p;
}

void CheckStyle(const LabelStyle& style) { detail::CheckedParams(style); }

}  // namespace pavlshape::text
