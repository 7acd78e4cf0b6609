/*
 * Draws a folded ribbon as five subpaths: two notched end pieces, two small folds and a front
 * band. Two percents hold the adjustments, one for the side inset and one for the fold height; the
 * setters clamp them and recompute the pixel sizes that the outline, the container rectangle and
 * the handles read. The upward and downward ribbons share one outline builder, steered by a flag
 * that swaps the roles of top and bottom. The downward class has its own container and handle
 * code, because its fold height is measured from the opposite edge.
 */
#include "pavlshape/ribbons.h"

#include <cstdint>

#include "core/numeric_p.h"
#include "pavlshape/alloc.h"

using pavlshape::detail::clamp_percent;
using pavlshape::detail::percent_of;
using pavlshape::detail::sat_i32;
using pavlshape::detail::trunc_i32;

namespace {

// Point counts in the order the outline lists its pieces. They add up to 21, the length of the
// point array, so a change to one must be matched in ribbon_outline.
constexpr unsigned int kSubpathSizes[5] = {5, 3, 5, 3, 5};
constexpr std::int32_t kAttributes[5] = {1, 1, 1, 1, 1};

// Sizes from percents stored unclamped may be anything in the int range, so
// every coordinate is formed in 64 bits and saturated once.
CPoint pt(std::int64_t x, std::int64_t y) { return CPoint(sat_i32(x), sat_i32(y)); }

}  // namespace

CShapeRibbonUp::CShapeRibbonUp(CLiveShape::SHAPETYPE type)
    : CShapeSmart1Glyph(type), y_percent_(0.2f), y_min_(0.0f), y_max_(0.5f) {
  x_percent_ = 0.2f;
  x_min_ = 0.05f;
  // At this limit the two folds meet in the middle: with a width of 240 and x_size_ 90, the fold
  // ends at 4 * 90 / 3 = 120 from either side.
  x_max_ = 0.375f;
}

unsigned int CShapeRibbonUp::GetGlyphCnt() { return 2; }

void CShapeRibbonUp::SetXPercent(float p) {
  x_percent_ = clamp_percent(p, x_min_, x_max_);
  _ComputeXSize();
}

void CShapeRibbonUp::SetYPercent(float p) {
  y_percent_ = clamp_percent(p, y_min_, y_max_);
  _ComputeYSize();
}

float CShapeRibbonUp::GetYPercent() { return y_percent_; }
float CShapeRibbonUp::GetYPercentMin() { return y_min_; }
float CShapeRibbonUp::GetYPercentMax() { return y_max_; }

// The product is truncated, so a height of 99 at 0.2 gives 19, not 20.
void CShapeRibbonUp::_ComputeYSize() {
  y_size_ = trunc_i32(static_cast<double>(height_) * static_cast<double>(y_percent_));
}

// The size goes through the clamped percent and back, so y_size_ can end up different from the
// size passed in when that lies outside the range.
void CShapeRibbonUp::_SetYSize(int size) { SetYPercent(percent_of(size, height_)); }

int CShapeRibbonUp::GetGlyphDof(int glyph) { return glyph == 0 || glyph == 1 ? 1 : 0; }

// Stores the value as given, without the clamp of the setters, and leaves x_size_ and y_size_ as
// they are until the compute steps run.
void CShapeRibbonUp::SetGlyphPercent(int glyph, int axis, float value) {
  if (axis != 0) return;
  if (glyph == 0) x_percent_ = value;
  if (glyph == 1) y_percent_ = value;
}

float CShapeRibbonUp::GetGlyphPercent(int glyph, int axis) {
  if (axis != 0) return 0.0f;
  return glyph == 0 ? x_percent_ : glyph == 1 ? y_percent_ : 0.0f;
}

float CShapeRibbonUp::GetGlyphPercentMin(int glyph, int axis) {
  if (axis != 0) return 0.0f;
  return glyph == 0 ? x_min_ : glyph == 1 ? y_min_ : 0.0f;
}

float CShapeRibbonUp::GetGlyphPercentMax(int glyph, int axis) {
  if (axis != 0) return 0.0f;
  return glyph == 0 ? x_max_ : glyph == 1 ? y_max_ : 0.0f;
}

// Handle 0 sits on the bottom edge at the inset, handle 1 on the left edge one fold height above
// the bottom. Another index gets type and flag, but x and y stay untouched.
void CShapeRibbonUp::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  if (def == nullptr) return;
  def->type = kGlyphAdjust;
  def->flag = 1;
  CRect r;
  _GetRect(&r);
  if (glyph == 0) {
    def->x = sat_i32(static_cast<std::int64_t>(r.left) + x_size_);
    def->y = r.bottom;
  } else if (glyph == 1) {
    def->x = r.left;
    def->y = sat_i32(static_cast<std::int64_t>(r.bottom) - y_size_);
  }
}

// Inverse of _GetGlyphPosition: the two must measure from the same edges, or a handle would jump
// when dragged.
void CShapeRibbonUp::_SetGlyphPosition(unsigned int glyph, CPoint p) {
  CRect r;
  _GetRect(&r);
  if (glyph == 0) _SetXSize(p.x - r.left);
  if (glyph == 1) _SetYSize(r.bottom - p.y);
}

// This is the front band itself, which starts one fold height below the top and runs to the
// bottom.
void CShapeRibbonUp::GetContainerRect(CRect* out) {
  if (out == nullptr) return;
  CRect r;
  _GetRect(&r);
  *out =
      CRect(sat_i32(static_cast<std::int64_t>(r.left) + x_size_), sat_i32(static_cast<std::int64_t>(r.top) + y_size_),
            sat_i32(static_cast<std::int64_t>(r.right) - x_size_), r.bottom);
}

int CShapeRibbonUp::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return ribbon_outline(false, points, sizes, subpaths);
}

int CShapeRibbonUp::ribbon_outline(bool down, CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const std::int64_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int64_t xs = x_size_, ys = y_size_;
  const std::int64_t xa = l + xs, xb = r - xs;
  // Multiplying before dividing keeps the fraction: xs = 10 gives 13, while 4 * (10 / 3) would
  // give 12. The fold is the strip from xa to xc, about a third of xs wide.
  const std::int64_t xc = l + (4 * xs) / 3, xd = r - (4 * xs) / 3;
  const std::int64_t xn = l + xs / 2, xm = r - xs / 2;
  // The end pieces hang from `edge`, the band sits on `base`.
  const std::int64_t edge = down ? b : t;
  const std::int64_t base = down ? t : b;
  const std::int64_t ya = down ? t + ys : b - ys;
  const std::int64_t yc = down ? b - ys : t + ys;
  // Both forms are the midpoint of `ya` and `edge`, where the notch tip lies. With t = 0, b = 100
  // and ys = 20, up gives (80 + 0) / 2 = 40 and down gives (20 + 100) / 2 = 60.
  const std::int64_t ym = down ? ((ys + b) + t) / 2 : (ya + t) / 2;

  auto* p = static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * 21));
  auto* counts = static_cast<unsigned int*>(ShapeAlloc(sizeof(unsigned int) * 5));
  if (p == nullptr || counts == nullptr) {
    ShapeFree(p);
    ShapeFree(counts);
    *points = nullptr;
    *sizes = nullptr;
    *subpaths = 0;
    return 0;
  }
  // For a 300 by 100 box at the origin with xs = 60 and ys = 20, the upward left end piece is
  // (60,80), (0,80), (30,40), (0,0), (80,0). The band alone repeats its first point.
  const CPoint outline[21] = {pt(xa, ya),   pt(l, ya),    pt(xn, ym), pt(l, edge), pt(xc, edge),   // left end piece
                              pt(xa, yc),   pt(xc, edge), pt(xc, yc),                              // left fold
                              pt(xb, ya),   pt(r, ya),    pt(xm, ym), pt(r, edge), pt(xd, edge),   // right end piece
                              pt(xb, yc),   pt(xd, edge), pt(xd, yc),                              // right fold
                              pt(xa, base), pt(xb, base), pt(xb, yc), pt(xa, yc),  pt(xa, base)};  // band
  for (unsigned int i = 0; i < 21; ++i) p[i] = outline[i];
  for (unsigned int i = 0; i < 5; ++i) counts[i] = kSubpathSizes[i];
  *points = p;
  *sizes = counts;
  *subpaths = 5;
  // Reached only after both allocations succeed, so a failed conversion leaves the attributes as
  // they were.
  set_subpath_attributes(kAttributes, 5);
  return 1;
}

// ---------------------------------------------------------------------------

CShapeRibbonDown::CShapeRibbonDown() : CShapeRibbonUp(CLiveShape::SHAPETYPE(72)) {}

// The band now starts at the top edge, so the fold height is taken off the bottom instead.
void CShapeRibbonDown::GetContainerRect(CRect* out) {
  if (out == nullptr) return;
  CRect r;
  _GetRect(&r);
  *out = CRect(sat_i32(static_cast<std::int64_t>(r.left) + x_size_), r.top,
               sat_i32(static_cast<std::int64_t>(r.right) - x_size_),
               sat_i32(static_cast<std::int64_t>(r.bottom) - y_size_));
}

int CShapeRibbonDown::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return ribbon_outline(true, points, sizes, subpaths);
}

void CShapeRibbonDown::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  if (def == nullptr) return;
  def->type = kGlyphAdjust;
  def->flag = 1;
  CRect r;
  _GetRect(&r);
  if (glyph == 0) {
    def->x = sat_i32(static_cast<std::int64_t>(r.left) + x_size_);
    def->y = r.top;
  } else if (glyph == 1) {
    def->x = r.left;
    def->y = sat_i32(static_cast<std::int64_t>(r.top) + y_size_);
  }
}

// Dragging down enlarges the fold here, the reverse of the upward ribbon, since the height counts
// from the top.
void CShapeRibbonDown::_SetGlyphPosition(unsigned int glyph, CPoint p) {
  CRect r;
  _GetRect(&r);
  if (glyph == 0) _SetXSize(p.x - r.left);
  if (glyph == 1) _SetYSize(p.y - r.top);
}
