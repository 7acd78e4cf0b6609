/*
 * Lays out callouts inside the rectangle they are given and draws the kind whose pointer is a line
 * of one or two segments. _PositionNodes splits the rectangle into a smaller body and the corner
 * the pointer starts from, and _SetRect passes that body on to CLiveShape. Points are kept twice:
 * layout rewrites anchors_, while callout_glyphs_ holds what is drawn. Once a leader point has
 * been set by hand, dragged_ stops later layouts from overwriting callout_glyphs_.
 */
#include "pavlshape/callouts.h"

#include <cstdint>

#include "core/numeric_p.h"
#include "pavlshape/alloc.h"

using pavlshape::detail::round_i32;
using pavlshape::detail::sat_i32;

namespace {

// Moves `from` toward `to` by `dist` (non-negative), in 64 bits.
std::int32_t move_toward(std::int32_t from, std::int32_t to, std::int64_t dist) {
  return sat_i32(from <= to ? static_cast<std::int64_t>(from) + dist : static_cast<std::int64_t>(from) - dist);
}

// The point halfway from `from` toward `to`; for an odd distance it lies half
// a unit nearer to `to`.
std::int32_t halfway_toward(std::int32_t from, std::int32_t to) {
  // Going from 0 to 5 gives 3, and from 5 to 0 gives 2. The difference can exceed 32 bits, hence
  // the wider type.
  const std::int64_t f = from;
  const std::int64_t t = to;
  return sat_i32(f <= t ? f + (t - f + 1) / 2 : f - (f - t + 1) / 2);
}

std::int64_t abs_diff(std::int32_t a, std::int32_t b) {
  const std::int64_t d = static_cast<std::int64_t>(a) - b;
  return d < 0 ? -d : d;
}

}  // namespace

// ---------------------------------------------------------------------------
// CShapeCallout

CShapeCallout::CShapeCallout(CLiveShape::SHAPETYPE type)
    : CShapeSmart(type), anchors_{}, callout_glyph_count_(1), callout_glyphs_{} {}

unsigned int CShapeCallout::GetGlyphCnt() { return callout_glyph_count_; }

// Both arrays take the point, so the anchor agrees with the drawn glyph until the next layout.
// Indexes past the current count are ignored.
void CShapeCallout::_SetGlyphPosition(unsigned int glyph, CPoint point) {
  if (glyph >= callout_glyph_count_) return;
  callout_glyphs_[glyph] = point;
  anchors_[glyph] = point;
}

void CShapeCallout::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  if (def == nullptr || glyph >= callout_glyph_count_) return;
  def->x = callout_glyphs_[glyph].x;
  def->y = callout_glyphs_[glyph].y;
  def->type = kGlyphAdjust;
  def->flag = 1;
}

// _PositionNodes shrinks its argument, so it gets a copy and the caller's rectangle stays as it
// was. A null rectangle skips the layout.
LONG CShapeCallout::_SetRect(CRect* rect) {
  if (rect == nullptr) return CLiveShape::_SetRect(nullptr);
  CRect body = *rect;
  _PositionNodes(&body);
  return CLiveShape::_SetRect(&body);
}

// An old length of 0 has no ratio and yields 1 instead of a division by zero. Going from 50 to 75
// gives 1.5.
float CShapeCallout::_GetScaleFactor(int oldLength, int newLength) {
  if (oldLength == newLength || oldLength == 0) return 1.0f;
  if (newLength == 0) return 0.0f;
  return static_cast<float>(newLength) / static_cast<float>(oldLength);
}

// Moves the left and top edges inward by 20% of the width and 30% of the height; move_toward heads
// for the opposite edge, so reversed rectangles shrink too. (0, 0, 200, 100) becomes (40, 30, 200,
// 100) with anchors_[0] at (0, 0). The anchor has to be taken before the edges move.
void CShapeCallout::_PositionNodes(CRect* rect) {
  anchors_[0] = CPoint(rect->left, rect->top);
  // The distances are non-negative, so round half up is enough.
  const std::int64_t dx = round_i32(static_cast<double>(abs_diff(rect->right, rect->left)) * 0.2);
  const std::int64_t dy = round_i32(static_cast<double>(abs_diff(rect->bottom, rect->top)) * 0.3);
  rect->left = move_toward(rect->left, rect->right, dx);
  rect->top = move_toward(rect->top, rect->bottom, dy);
}

// ---------------------------------------------------------------------------
// CShapeCalloutRectLine

CShapeCalloutRectLine::CShapeCalloutRectLine(CLiveShape::SHAPETYPE type) : CShapeCallout(type), style_(1), dragged_(0) {
  // The glyph count decides the leader: two points make one segment, three add a bend.
  switch (static_cast<std::int32_t>(type)) {
    case 79:
      callout_glyph_count_ = 3;
      style_ = 1;
      break;
    case 80:
      callout_glyph_count_ = 2;
      style_ = 0;
      break;
    case 81:
      callout_glyph_count_ = 3;
      style_ = 0;
      break;
    default:
      callout_glyph_count_ = 2;
      style_ = 1;
      break;
  }
}

void CShapeCalloutRectLine::_SetGlyphPosition(unsigned int glyph, CPoint point) {
  if (glyph >= callout_glyph_count_) return;
  // Setting any one point ends the automatic placement of all of them, since _PositionNodes tests
  // this single flag.
  dragged_ = 1;
  if (glyph == 0) {
    // The leader starts on the body.
    if (point.x < rect_.left) point.x = rect_.left;
    if (point.x > rect_.right) point.x = rect_.right;
    if (point.y < rect_.top) point.y = rect_.top;
    if (point.y > rect_.bottom) point.y = rect_.bottom;
  }
  CShapeCallout::_SetGlyphPosition(glyph, point);
}

// Resizing does not scale the leader points; placement is left to _PositionNodes.
void CShapeCalloutRectLine::_SizeShape(CRect* /*oldRect*/, CRect* /*newRect*/) {}

// The base method leaves the rectangle's corner in slot 0, but here slot 0 is where the leader
// meets the body, so the corner is saved and moved to the last slot first. With (0, 0, 200, 100)
// the attach point is (40, 65), and a three-point leader bends at (20, 65).
void CShapeCalloutRectLine::_PositionNodes(CRect* rect) {
  CShapeCallout::_PositionNodes(rect);
  const CPoint corner = anchors_[0];
  anchors_[callout_glyph_count_ - 1] = corner;

  // Middle of the body side that faces the first corner.
  const CPoint attach(rect->left, halfway_toward(rect->top, rect->bottom));
  anchors_[0] = attach;
  if (dragged_ == 0) callout_glyphs_[0] = attach;

  if (callout_glyph_count_ == 3) {
    const CPoint bend(halfway_toward(attach.x, corner.x), attach.y);
    anchors_[1] = bend;
    if (dragged_ == 0) callout_glyphs_[1] = bend;
  }
}

int CShapeCalloutRectLine::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  const unsigned int segments = callout_glyph_count_ - 1;
  const unsigned int subpath_count = 1 + segments;
  // Each segment is its own two-point subpath, so an inner glyph is stored twice. Three glyphs
  // give 9 points in sizes 5, 2, 2.
  const unsigned int total = 5 + 2 * segments;
  CPoint* pts = static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * total));
  unsigned int* sz = static_cast<unsigned int*>(ShapeAlloc(sizeof(unsigned int) * subpath_count));
  // Either allocation can fail alone, so both go back before the outputs are cleared.
  if (pts == nullptr || sz == nullptr) {
    ShapeFree(pts);
    ShapeFree(sz);
    *points = nullptr;
    *sizes = nullptr;
    *subpaths = 0;
    return 0;
  }
  const std::int32_t l = rect_.left, t = rect_.top, r = rect_.right, b = rect_.bottom;
  pts[0] = CPoint(l, t);
  pts[1] = CPoint(r, t);
  pts[2] = CPoint(r, b);
  pts[3] = CPoint(l, b);
  pts[4] = CPoint(l, t);
  sz[0] = 5;
  for (unsigned int s = 0; s < segments; ++s) {
    pts[5 + 2 * s] = callout_glyphs_[s];
    pts[6 + 2 * s] = callout_glyphs_[s + 1];
    sz[1 + s] = 2;
  }
  const std::int32_t attrs[kMaxGlyphs] = {1, 1, 1};
  set_subpath_attributes(attrs, subpath_count);
  *points = pts;
  *sizes = sz;
  *subpaths = subpath_count;
  return 1;
}
