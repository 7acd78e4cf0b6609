/*
 * Turns a rectangle and three sizes into the outlines, text rectangles and drag handles of arrows
 * with one to four heads. Each conversion reads the rectangle afresh, widens it with the sizes
 * into a Frame, and expresses points as offsets from its edges or centre. Each _SetGlyphPosition
 * solves the formulas of its _GetGlyphPosition for the sizes, so the two must change together, and
 * with the outline.
 */
#include "pavlshape/arrows_two.h"

#include <algorithm>
#include <cstdint>

#include "core/numeric_p.h"
#include "shapes/arrow_points_p.h"

using pavlshape::detail::half_sum;
using pavlshape::detail::hand_out_polyline;
using pavlshape::detail::sat_i32;
using pavlshape::detail::set_wide_rect;
using pavlshape::detail::WidePoint;

namespace {

// The rectangle, the signed sizes and the flip signs an outline is built
// from, all widened to 64 bits.
struct Frame {
  std::int64_t l, t, r, b, cx, cy;
  // In the outlines xs is half the width of a head, ys half the thickness of a shaft and zs the
  // length of a head from tip to base.
  std::int64_t xs, ys, zs;
  // Each is 1 or -1 and turns offsets inward along a mirrored axis: with l = 100, r = 0 and zs =
  // 20, sh = -1 makes l + sh * zs equal 80, inside the rectangle.
  std::int64_t sh, sv;
};

Frame make_frame(const CRect& rc, std::int32_t xs, std::int32_t ys, std::int32_t zs, int sh, int sv) {
  return Frame{rc.left, rc.top, rc.right, rc.bottom, half_sum(rc.left, rc.right), half_sum(rc.top, rc.bottom), xs,
               ys,      zs,     sh,       sv};
}

}  // namespace

// ---------------------------------------------------------------------------
// CShapeArrowQuad

CShapeArrowQuad::CShapeArrowQuad() : CShapeSmart2Glyph(CLiveShape::SHAPETYPE(21)) {}
CShapeArrowQuad::~CShapeArrowQuad() = default;

// Uses the longer of the two crossing bars, between the bases of its end heads; a square rectangle
// takes the horizontal one.
void CShapeArrowQuad::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, x_size_, y_size_, z_size_, 1, 1);
  if (rc.Width() < rc.Height()) {
    set_wide_rect(out, f.cx - f.ys, f.t + f.zs, f.cx + f.ys, f.b - f.zs);
  } else {
    set_wide_rect(out, f.l + f.zs, f.cy + f.ys, f.r - f.zs, f.cy - f.ys);
  }
}

// Walks from the bottom tip through the right, top and left tips, then repeats the first point to
// close. The table leaves out the signs, so its offsets point inward only while l <= r and t <= b.
int CShapeArrowQuad::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, x_size_, y_size_, z_size_, 1, 1);
  const WidePoint pts[] = {
      {f.cx, f.b},
      {f.cx + f.xs, f.b - f.zs},
      {f.cx + f.ys, f.b - f.zs},
      {f.cx + f.ys, f.cy + f.ys},
      {f.r - f.zs, f.cy + f.ys},
      {f.r - f.zs, f.cy + f.xs},
      {f.r, f.cy},
      {f.r - f.zs, f.cy - f.xs},
      {f.r - f.zs, f.cy - f.ys},
      {f.cx + f.ys, f.cy - f.ys},
      {f.cx + f.ys, f.t + f.zs},
      {f.cx + f.xs, f.t + f.zs},
      {f.cx, f.t},
      {f.cx - f.xs, f.t + f.zs},
      {f.cx - f.ys, f.t + f.zs},
      {f.cx - f.ys, f.cy - f.ys},
      {f.l + f.zs, f.cy - f.ys},
      {f.l + f.zs, f.cy - f.xs},
      {f.l, f.cy},
      {f.l + f.zs, f.cy + f.xs},
      {f.l + f.zs, f.cy + f.ys},
      {f.cx - f.ys, f.cy + f.ys},
      {f.cx - f.ys, f.b - f.zs},
      {f.cx - f.xs, f.b - f.zs},
      {f.cx, f.b},
  };
  return hand_out_polyline(pts, points, count);
}

// ---------------------------------------------------------------------------
// CShapeArrowLeftRightUp

namespace {

// -1 along an axis the host mirrored, while the flip-honour bit asks for it.
int flip_sign(bool honour, unsigned int code, unsigned int bit) { return honour && (code & bit) != 0 ? -1 : 1; }

// Bit 1 of the code mirrors left and right, bit 2 top and bottom; without honour both signs stay
// 1.
Frame flip_frame(const CRect& rc, std::int32_t xs, std::int32_t ys, std::int32_t zs, bool honour, unsigned int code) {
  return make_frame(rc, xs, ys, zs, flip_sign(honour, code, 1), flip_sign(honour, code, 2));
}

}  // namespace

CShapeArrowLeftRightUp::CShapeArrowLeftRightUp() : CShapeSmart2Glyph(CLiveShape::SHAPETYPE(22)) {}
CShapeArrowLeftRightUp::~CShapeArrowLeftRightUp() = default;

// Caps the working width at four thirds of the height. Adding 1 before dividing rounds to nearest:
// a height of 90 allows 361 / 3 = 120, a height of 2 allows 9 / 3 = 3. The 64-bit height keeps 4 *
// h from overflowing.
void CShapeArrowLeftRightUp::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  const std::int64_t w = std::int64_t{newRect->right} - newRect->left;
  const std::int64_t h = std::int64_t{newRect->bottom} - newRect->top;
  width_ = sat_i32(std::min(w, (4 * h + 1) / 3));
  _ComputeXSize();
  _ComputeYSize();
  _ComputeZSize();
}

void CShapeArrowLeftRightUp::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = flip_frame(rc, x_size_, y_size_, z_size_, flags_.flip_honour != 0, flip_code());
  // p is the centre line of the horizontal bar: the side heads start at t and are 2 * xs high, so
  // their tips lie xs further in.
  const std::int64_t p = f.t + f.sv * f.xs;
  set_wide_rect(out, f.l + f.sh * f.zs, p - f.sv * f.ys, f.r - f.sh * f.zs, p + f.sv * f.ys);
}

// Handle 0 lies on the b edge, in line with a corner of that head, and shows xs; handle 1 lies
// where the shaft meets the head's base and shows ys and zs. A higher index still gets type and
// flag, but x and y are left untouched.
void CShapeArrowLeftRightUp::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  def->type = kGlyphAdjust;
  def->flag = 1;
  if (glyph > 1) return;
  CRect rc;
  _GetRect(&rc);
  const Frame f = flip_frame(rc, x_size_, y_size_, z_size_, flags_.flip_honour != 0, flip_code());
  if (glyph == 0) {
    def->x = sat_i32(f.cx - f.sh * f.xs);
    def->y = sat_i32(f.b);
  } else {
    def->x = sat_i32(f.cx - f.sh * f.ys);
    def->y = sat_i32(f.b - f.sv * f.zs);
  }
}

void CShapeArrowLeftRightUp::_SetGlyphPosition(unsigned int glyph, CPoint pt) {
  if (glyph > 1) return;
  CRect rc;
  _GetRect(&rc);
  const bool honour = flags_.flip_honour != 0;
  const std::int64_t sh = flip_sign(honour, flip_code(), 1);
  const std::int64_t sv = flip_sign(honour, flip_code(), 2);
  // With the centre at 100, handle 0 dropped at x = 60 gives 40 as the new xs. Mirrored, a drop at
  // 140 gives -40, which sh turns back into 40.
  const std::int64_t dx = std::int64_t{half_sum(rc.left, rc.right)} - pt.x;
  if (glyph == 0) {
    _SetXSize(sat_i32(sh * dx));
  } else {
    _SetYZSize(sat_i32(sh * dx), sat_i32(sv * (std::int64_t{rc.bottom} - pt.y)));
  }
}

int CShapeArrowLeftRightUp::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = flip_frame(rc, x_size_, y_size_, z_size_, flags_.flip_honour != 0, flip_code());
  const std::int64_t p = f.t + f.sv * f.xs;
  const std::int64_t head_end = f.t + 2 * f.sv * f.xs;
  const WidePoint pts[] = {
      {f.cx, f.b},
      {f.cx + f.sh * f.xs, f.b - f.sv * f.zs},
      {f.cx + f.sh * f.ys, f.b - f.sv * f.zs},
      {f.cx + f.sh * f.ys, p + f.sv * f.ys},
      {f.r - f.sh * f.zs, p + f.sv * f.ys},
      {f.r - f.sh * f.zs, head_end},
      {f.r, p},
      {f.r - f.sh * f.zs, f.t},
      {f.r - f.sh * f.zs, p - f.sv * f.ys},
      {f.l + f.sh * f.zs, p - f.sv * f.ys},
      {f.l + f.sh * f.zs, f.t},
      {f.l, p},
      {f.l + f.sh * f.zs, head_end},
      {f.l + f.sh * f.zs, p + f.sv * f.ys},
      {f.cx - f.sh * f.ys, p + f.sv * f.ys},
      {f.cx - f.sh * f.ys, f.b - f.sv * f.zs},
      {f.cx - f.sh * f.xs, f.b - f.sv * f.zs},
      {f.cx, f.b},
  };
  return hand_out_polyline(pts, points, count);
}

// ---------------------------------------------------------------------------
// CShapeArrowLeftUp and CShapeArrowBentUp

CShapeArrowLeftUp::CShapeArrowLeftUp(CLiveShape::SHAPETYPE type) : CShapeSmart2Glyph(type) {
  x_max_ = 0.33f;
  z_max_ = 0.33f;
}
CShapeArrowLeftUp::~CShapeArrowLeftUp() = default;

// Covers the bar from the base of the head at l to the outer edge of the other shaft. With r =
// 200, xs = 30 and ys = 10 that edge is 200 - (30 - 10) = 180.
void CShapeArrowLeftUp::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = flip_frame(rc, x_size_, y_size_, z_size_, flags_.flip_honour != 0, flip_code());
  const std::int64_t p = f.t + f.sv * f.xs;
  set_wide_rect(out, f.l + f.sh * f.zs, p + f.sv * f.ys, f.r - f.sh * (f.xs - f.ys), p - f.sv * f.ys);
}

void CShapeArrowLeftUp::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  def->type = kGlyphAdjust;
  def->flag = 1;
  if (glyph > 1) return;
  CRect rc;
  _GetRect(&rc);
  const Frame f = flip_frame(rc, x_size_, y_size_, z_size_, flags_.flip_honour != 0, flip_code());
  if (glyph == 0) {
    def->x = sat_i32(f.r - 2 * f.sh * f.xs);
    def->y = sat_i32(f.b);
  } else {
    def->x = sat_i32(f.r - f.sh * f.xs - f.sh * f.ys);
    def->y = sat_i32(f.b - f.sv * f.zs);
  }
}

void CShapeArrowLeftUp::_SetGlyphPosition(unsigned int glyph, CPoint pt) {
  if (glyph > 1) return;
  CRect rc;
  _GetRect(&rc);
  const bool honour = flags_.flip_honour != 0;
  const std::int64_t sh = flip_sign(honour, flip_code(), 1);
  const std::int64_t sv = flip_sign(honour, flip_code(), 2);
  const std::int64_t dx = std::int64_t{rc.right} - pt.x;
  if (glyph == 0) {
    // This handle lies 2 * xs from r, hence the halving. Division truncates towards zero before
    // the sign is applied, so 61 and a mirrored -61 both give 30.
    _SetXSize(sat_i32(sh * (dx / 2)));
  } else {
    // This handle lies xs + ys from r, so the stored x_size_ is taken off to leave ys: a distance
    // of 42 with x_size_ at 30 gives 12.
    _SetYZSize(sat_i32(sh * dx - x_size_), sat_i32(sv * (std::int64_t{rc.bottom} - pt.y)));
  }
}

int CShapeArrowLeftUp::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = flip_frame(rc, x_size_, y_size_, z_size_, flags_.flip_honour != 0, flip_code());
  // q is the centre line of the shaft towards b and p that of the bar towards l; the bend is
  // formed around (q, p).
  const std::int64_t q = f.r - f.sh * f.xs;
  const std::int64_t p = f.t + f.sv * f.xs;
  const std::int64_t head_base = f.b - f.sv * f.zs;
  const WidePoint pts[] = {
      {q, f.b},
      {f.r, head_base},
      {q + f.sh * f.ys, head_base},
      {q + f.sh * f.ys, p - f.sv * f.ys},
      {f.l + f.sh * f.zs, p - f.sv * f.ys},
      {f.l + f.sh * f.zs, f.t},
      {f.l, p},
      {f.l + f.sh * f.zs, f.t + 2 * f.sv * f.xs},
      {f.l + f.sh * f.zs, p + f.sv * f.ys},
      {q - f.sh * f.ys, p + f.sv * f.ys},
      {q - f.sh * f.ys, head_base},
      {q - f.sh * f.xs, head_base},
      {q, f.b},
  };
  return hand_out_polyline(pts, points, count);
}

// The inherited handle methods still fit, because they measure only from the right and bottom
// edges, where this shape has the same head and shaft as its base class.
CShapeArrowBentUp::CShapeArrowBentUp() : CShapeArrowLeftUp(CLiveShape::SHAPETYPE(24)) {}
CShapeArrowBentUp::~CShapeArrowBentUp() = default;

void CShapeArrowBentUp::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = flip_frame(rc, x_size_, y_size_, z_size_, flags_.flip_honour != 0, flip_code());
  set_wide_rect(out, f.l, f.t, f.r - f.sh * (f.xs - f.ys), f.t + 2 * f.sv * f.ys);
}

int CShapeArrowBentUp::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = flip_frame(rc, x_size_, y_size_, z_size_, flags_.flip_honour != 0, flip_code());
  const std::int64_t q = f.r - f.sh * f.xs;
  const std::int64_t head_base = f.b - f.sv * f.zs;
  // With no head at l the bar lies flush against t, so its other edge is a full thickness away: t
  // = 0 and ys = 10 put it at 20.
  const std::int64_t bar = f.t + 2 * f.sv * f.ys;
  const WidePoint pts[] = {
      {q, f.b},   {f.r, head_base},       {q + f.sh * f.ys, head_base}, {q + f.sh * f.ys, f.t},       {f.l, f.t},
      {f.l, bar}, {q - f.sh * f.ys, bar}, {q - f.sh * f.ys, head_base}, {q - f.sh * f.xs, head_base}, {q, f.b},
  };
  return hand_out_polyline(pts, points, count);
}
