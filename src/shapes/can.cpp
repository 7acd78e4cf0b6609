/*
 * Builds the outlines of a can and of a smiley face, each as Bezier curves or as straight lines.
 * Arcs come from the kernel as triplets of incoming control, anchor and outgoing control, and the
 * subpaths are assembled in Block buffers that free themselves unless hand_out passes them to the
 * caller. x_size_ sets the depth of the can's end ellipses and the height of the smiley's handle,
 * while x_percent_ bends the mouth. When no usable arc can be made, the converters fall back on
 * CShapeSmart1Glyph.
 */
#include "pavlshape/can.h"

#include <cstddef>
#include <cstdint>

#include "core/numeric_p.h"
#include "kernel/arc_p.h"
#include "kernel/flatten_p.h"
#include "pavlshape/alloc.h"
#include "pavlshape/bezier.h"

namespace {

using pavlshape::detail::half_sum;
using pavlshape::detail::round_i32;
using pavlshape::detail::sat_i32;
using pavlshape::detail::trunc_i32;

// Sizes can be anything a percent set through SetGlyphPercent gives, so
// coordinates are combined with them in 64 bits and saturated.
std::int32_t add(std::int64_t a, std::int64_t b) { return sat_i32(a + b); }
std::int32_t sub(std::int64_t a, std::int64_t b) { return sat_i32(a - b); }

// Radii for the arc kernel: non-negative lengths that fit in 32 bits.
unsigned int radius(std::int64_t v) { return static_cast<unsigned int>(v < 0 ? 0 : sat_i32(v)); }

// Arrays from ShapeAlloc that go back to ShapeFree however the converter ends.
template <typename T>
class Block {
 public:
  Block() = default;
  // A copy would make two owners of one pointer, and it would be freed twice.
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() { ShapeFree(p_); }
  // Frees an earlier array first, so a Block can be used again; after a failed allocation it is
  // empty.
  bool alloc(std::size_t n) {
    ShapeFree(p_);
    p_ = static_cast<T*>(ShapeAlloc(n * sizeof(T)));
    return p_ != nullptr;
  }
  // For callees that store a new array themselves. An array already held is not freed here, so use
  // this on an empty Block.
  T** out() { return &p_; }
  T* get() const { return p_; }
  T& operator[](std::size_t i) const { return p_[i]; }
  // Ends the ownership: the destructor then finds null, and whoever receives the pointer has to
  // free it.
  T* release() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

 private:
  T* p_ = nullptr;
};

// An arc made in place by the kernel.
struct ArcPoints {
  // Fixed storage inside the object, so arcs need no freeing on early returns.
  CPoint p[pavlshape::detail::kArcMaxPoints];
  const CPoint* get() const { return p; }
  const CPoint& operator[](std::size_t i) const { return p[i]; }
};

// Half turn 0..180 degrees about the origin, open, forward.
bool half_arc(unsigned int rx, unsigned int ry, ArcPoints* arc, unsigned int* n) {
  *n = pavlshape::detail::arc_to_bezier_into(0, 0, rx, ry, 0.0f, 180.0f, 0, 1, arc->p);
  // The can's curve converter computes 2 * n - 3 and n - 2 in unsigned arithmetic, which could
  // wrap for smaller counts.
  return *n >= 3;
}

// Full turn -180..180 degrees, open, forward.
bool full_arc(std::int32_t cx, std::int32_t cy, unsigned int rx, unsigned int ry, ArcPoints* arc, unsigned int* n) {
  *n = pavlshape::detail::arc_to_bezier_into(cx, cy, rx, ry, -180.0f, 180.0f, 0, 1, arc->p);
  return *n >= 3;
}

// Flattens a triplet-layout curve.
bool flatten(const CPoint* curve, unsigned int n, LONG tolerance, Block<CPoint>* flat, unsigned int* m) {
  // Success needs an array and at least one point. If the call stores an array and still fails,
  // the Block frees it.
  return pavlshape::detail::flatten_points(curve, n, tolerance, flat->out(), m) != 0 && flat->get() != nullptr &&
         *m >= 1;
}

// When only the first allocation succeeds, its Block frees it as the converter returns.
bool alloc_outline(std::size_t npoints, std::size_t nsubpaths, Block<CPoint>* points, Block<unsigned int>* sizes) {
  return points->alloc(npoints) && sizes->alloc(nsubpaths);
}

// Call this once nothing can fail any more, because both Blocks are empty afterwards.
void hand_out(Block<CPoint>* points, Block<unsigned int>* sizes, unsigned int count, CPoint** out_points,
              unsigned int** out_sizes, unsigned int* out_count) {
  *out_points = points->release();
  *out_sizes = sizes->release();
  *out_count = count;
}

}  // namespace

// ---------------------------------------------------------------------------
// CShapeCan

CShapeCan::CShapeCan(CLiveShape::SHAPETYPE type) : CShapeSmart1Glyph(type) {
  set_curve_mode(true);
  x_percent_ = 0.25f;
  x_max_ = 0.95f;
}

// Here width_ holds the height, because the can's depth is measured along y. It has to be set
// before _ComputeXSize runs. With flips honoured and bit 2 of the flip code set it changes sign,
// and _ConvertToPolyPolycurve allows for a negative depth.
void CShapeCan::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  width_ = newRect->bottom - newRect->top;
  if (flags_.flip_honour != 0 && (flip_code() & 2u) != 0) width_ = -width_;
  _ComputeXSize();
}

// Leaves out the curved ends. With t = 0, b = 200 and x_size_ = 50 the box runs from 25, where the
// straight sides end, to 150, the inner edge of the lid.
void CShapeCan::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  *out = CRect(rc.left, add(rc.top, (static_cast<std::int64_t>(x_size_) + 1) / 2), rc.right, sub(rc.bottom, x_size_));
}

void CShapeCan::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  def->type = kGlyphAdjust;
  def->flag = 1;
  // Other glyphs get just the type and flag; their coordinates are left untouched.
  if (glyph != 0) return;
  CRect rc;
  _GetRect(&rc);
  def->x = half_sum(rc.left, rc.right);
  def->y = sub(rc.bottom, x_size_);
}

// The inverse of _GetGlyphPosition: the handle sits x_size_ away from b, so its distance from b is
// the new size. The x coordinate has no effect.
void CShapeCan::_SetGlyphPosition(unsigned int /*glyph*/, CPoint pt) {
  CRect rc;
  _GetRect(&rc);
  _SetXSize(sub(rc.bottom, pt.y));
}

int CShapeCan::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  if (x_size_ == 0) return CShapeSmart1Glyph::_ConvertToPolyPolycurve(points, sizes, subpaths);
  CRect rc;
  _GetRect(&rc);
  const std::int64_t l = rc.left, t = rc.top, b = rc.bottom;
  const std::int64_t w = static_cast<std::int64_t>(rc.right) - l;
  const std::int64_t ax = l + w / 2;
  // Half the depth, truncated: 50 gives 25 and -50 gives -25. The kernel takes an unsigned radius,
  // so the sign is dropped for the call and put back by turn.
  const std::int64_t yc = x_size_ / 2;
  ArcPoints arc;
  unsigned int n = 0;
  if (!half_arc(radius(w / 2), radius(yc < 0 ? -yc : yc), &arc, &n)) {
    return CShapeSmart1Glyph::_ConvertToPolyPolycurve(points, sizes, subpaths);
  }
  // A negative half depth (flipped height) turns the arc over as well.
  const bool turn = yc < 0;
  auto px = [&](unsigned int i) { return ax + arc[i].x; };
  auto py = [&](unsigned int i) { return turn ? -static_cast<std::int64_t>(arc[i].y) : arc[i].y; };

  Block<CPoint> p;
  Block<unsigned int> s;
  // The body is n arc points plus two corner triplets; the lid is n - 1 points one way and n - 2
  // back. With n = 9 both come to 15.
  const unsigned int body = n + 6, lid = 2 * n - 3;
  if (!alloc_outline(body + lid, 2, &p, &s)) {
    *subpaths = 0;
    return 0;
  }
  // a and e are the ends of the straight sides at the lid. Each is written three times below, so
  // its handles lie on the anchor and the sides stay straight.
  const CPoint a(sat_i32(px(0)), sub(b, yc));
  const CPoint e(sat_i32(px(n - 1)), sub(b, yc));
  unsigned int k = 0;
  // Body: straight side down to the arc, the arc bulging toward t, straight side back.
  for (int j = 0; j < 3; ++j) p[k++] = a;
  for (unsigned int i = 0; i < n; ++i) p[k++] = CPoint(sat_i32(px(i)), sat_i32(t + yc - py(i)));
  for (int j = 0; j < 3; ++j) p[k++] = e;
  // Lid: the arc toward b, then its mirror image back to the start.
  for (unsigned int i = 0; i + 1 < n; ++i) p[k++] = CPoint(sat_i32(px(i)), sat_i32(b - yc + py(i)));
  // The first index used is n - 3: the end anchor n - 2 is already in place, and the mirrored n -
  // 3 serves as its outgoing control. That is also why the forward loop leaves out point n - 1.
  for (unsigned int i = n - 2; i-- > 0;) p[k++] = CPoint(sat_i32(px(i)), sat_i32(b - yc - py(i)));
  s[0] = body;
  s[1] = lid;
  hand_out(&p, &s, 2, points, sizes, subpaths);
  const std::int32_t attrs[2] = {1, 1};
  set_subpath_attributes(attrs, 2);
  return 1;
}

int CShapeCan::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  // A negative depth takes the fallback here too, unlike in the curve version.
  if (x_size_ <= 0) return CShapeSmart1Glyph::_ConvertToPolyPolyline(points, sizes, subpaths);
  CRect rc;
  _GetRect(&rc);
  const std::int64_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int64_t ax = l + (r - l) / 2;
  // Rounded up, where the curve version truncates: x_size_ = 25 gives 13 here and 12 there.
  const std::int64_t ry = (static_cast<std::int64_t>(x_size_) + 1) / 2;
  ArcPoints arc;
  unsigned int n = 0;
  Block<CPoint> f;
  unsigned int m = 0;
  // Two points at least: the lid below mirrors the inner points of the run.
  if (!half_arc(radius((r - l) / 2), radius(ry), &arc, &n) || !flatten(arc.get(), n, 2, &f, &m) || m < 2) {
    return CShapeSmart1Glyph::_ConvertToPolyPolyline(points, sizes, subpaths);
  }
  Block<CPoint> p;
  Block<unsigned int> s;
  // The body is m arc points plus the two side ends; the lid is m points, m - 2 mirrored inner
  // points and a closing one. With m = 5 that is 7 and 9.
  const unsigned int body = m + 2, lid = 2 * m - 1;
  if (!alloc_outline(body + lid, 2, &p, &s)) {
    *subpaths = 0;
    return 0;
  }
  unsigned int k = 0;
  p[k++] = CPoint(rc.right, sub(b, ry));
  for (ULONG i = 0; i < m; ++i) p[k++] = CPoint(add(ax, f[i].x), sat_i32(t + ry - f[i].y));
  p[k++] = CPoint(rc.left, sub(b, ry));
  for (ULONG i = 0; i < m; ++i) p[k++] = CPoint(add(ax, f[i].x), sat_i32(b - ry + f[i].y));
  // Stops at 1 because an unsigned index can't go below 0; the line after the loop adds point 0
  // and closes the lid.
  for (ULONG i = m - 2; i >= 1; --i) p[k++] = CPoint(add(ax, f[i].x), sat_i32(b - ry - f[i].y));
  p[k++] = CPoint(add(ax, f[0].x), sat_i32(b - ry - f[0].y));
  s[0] = body;
  s[1] = lid;
  hand_out(&p, &s, 2, points, sizes, subpaths);
  return 1;
}

// ---------------------------------------------------------------------------
// CShapeSmileyFace

CShapeSmileyFace::CShapeSmileyFace() : CShapeCan(CLiveShape::SHAPETYPE(9)) {
  // These replace values the CShapeCan constructor has just set. The range 0.55 to 0.95 lies on
  // both sides of the 0.667 in mouth_bend, so the mouth can bend either way.
  x_percent_ = 0.75f;
  x_min_ = 0.55f;
  x_max_ = 0.95f;
}

void CShapeSmileyFace::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  // The insets are truncated: a width of 300 gives 43 on each side.
  const std::int32_t dx = trunc_i32(static_cast<double>(rc.Width()) * 0.146);
  const std::int32_t dy = trunc_i32(static_cast<double>(rc.Height()) * 0.146);
  *out = CRect(rc.left + dx, rc.top + dy, rc.right - dx, rc.bottom - dy);
}

void CShapeSmileyFace::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  def->type = kGlyphAdjust;
  def->flag = 1;
  if (glyph != 0) return;
  CRect rc;
  _GetRect(&rc);
  const std::int64_t w = rc.Width(), h = rc.Height();
  def->x = half_sum(rc.left, rc.right);
  if (h >= w) {
    def->y = sub(rc.bottom, x_size_);
  } else {
    // On the face circle, whose edge at b lies (w - h) / 2 below the rectangle.
    const std::int32_t depth =
        round_i32(static_cast<double>(x_size_) * static_cast<double>(w) / static_cast<double>(h));
    // With w = 200, h = 100, b = 100 and x_size_ = 75 the depth is 150, and y = 100 + 50 - 150 =
    // 0.
    def->y = sat_i32(rc.bottom + (w - h) / 2 - depth);
  }
}

void CShapeSmileyFace::_SetGlyphPosition(unsigned int /*glyph*/, CPoint pt) {
  CRect rc;
  _GetRect(&rc);
  const std::int64_t w = rc.Width(), h = rc.Height();
  if (h >= w) {
    _SetXSize(sub(rc.bottom, pt.y));
  } else {
    // The exact inverse of the position, so that a drag in place keeps xs.
    const double depth = static_cast<double>(rc.bottom) + 0.5 * static_cast<double>(w - h) - static_cast<double>(pt.y);
    // With the numbers of the position example, pt.y = 0 gives a depth of 150, and 150 * 100 / 200
    // brings back 75.
    _SetXSize(round_i32(depth * static_cast<double>(h) / static_cast<double>(w)));
  }
}

namespace {

// The mouth: one Bezier segment between its corners, controls k toward t.
void mouth(std::int64_t mx, std::int64_t half, std::int64_t left_ctl, std::int64_t right_ctl, std::int64_t y,
           std::int32_t k, CPoint out[6]) {
  // Corners and controls move in opposite directions, so the sign of k turns the mouth over: k =
  // 30 puts the corners at y + 15 and the controls at y - 30. The doubled corners fill the outer
  // handles of the two triplets.
  const CPoint lc(sat_i32(mx - half), sat_i32(y + k / 2));
  const CPoint rc(sat_i32(mx + half), sat_i32(y + k / 2));
  out[0] = lc;
  out[1] = lc;
  out[2] = CPoint(sat_i32(left_ctl), sat_i32(y - k));
  out[3] = CPoint(sat_i32(right_ctl), sat_i32(y - k));
  out[4] = rc;
  out[5] = rc;
}

// k = trunc((p - 0.667) * depth * 3.0 * 0.5), in that order.
std::int32_t mouth_bend(float p, std::int64_t depth) {
  // A depth of 100 gives 12 at p = 0.75 and -17 at p = 0.55, so the mouth flips as p passes 0.667.
  return trunc_i32((static_cast<double>(p) - 0.667) * static_cast<double>(depth) * 3.0 * 0.5);
}

}  // namespace

int CShapeSmileyFace::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const std::int64_t w = rc.Width(), h = rc.Height();
  const std::int32_t cx = half_sum(rc.left, rc.right), cy = half_sum(rc.top, rc.bottom);
  ArcPoints face;
  unsigned int nf = 0;
  if (!full_arc(cx, cy, radius(w / 2), radius(h / 2), &face, &nf)) {
    return CShapeSmart1Glyph::_ConvertToPolyPolycurve(points, sizes, subpaths);
  }
  // The four quarter anchors, when the kernel gave them; a face too small for
  // quarters (a 1 x 1 rectangle) has its extents at the centre.
  std::int64_t fl = cx, fr = cx, ft = cy, fb = cy;
  // Index 10 is the highest one read. The arc starts at -180 degrees, so 1, 4, 7 and 10 are
  // anchors a quarter turn apart.
  if (nf >= 11) {
    fl = face[1].x;
    fr = face[7].x;
    ft = face[4].y;
    fb = face[10].y;
  }
  // Eyes and mouth are placed by thirds of the face as the kernel drew it. For a face from 0 to
  // 300 both ways the eyes are centred at (100, 200) and (200, 200), and the mouth's corners lie
  // at x = 50 and x = 250.
  const std::int64_t fw3 = (fr - fl) / 3, fh3 = (fb - ft) / 3;
  ArcPoints eye;
  unsigned int ne = 0;
  if (!full_arc(sat_i32(fl + fw3), sat_i32(fb - fh3), radius(w / 10), radius(h / 10), &eye, &ne)) {
    return CShapeSmart1Glyph::_ConvertToPolyPolycurve(points, sizes, subpaths);
  }
  CPoint lips[6];
  mouth((fl + fr) / 2, fw3, fl + fw3, fr - fw3, ft + fh3, mouth_bend(x_percent_, fb - ft), lips);

  Block<CPoint> p;
  Block<unsigned int> s;
  if (!alloc_outline(static_cast<std::size_t>(nf) + 2u * ne + 6u, 4, &p, &s)) {
    *subpaths = 0;
    return 0;
  }
  unsigned int k = 0;
  for (unsigned int i = 0; i < nf; ++i) p[k++] = face[i];
  for (unsigned int i = 0; i < ne; ++i) p[k++] = eye[i];
  // The second eye is the first one shifted by a third of the face, so one kernel call serves
  // both.
  for (unsigned int i = 0; i < ne; ++i) p[k++] = CPoint(add(eye[i].x, fw3), eye[i].y);
  for (const CPoint& q : lips) p[k++] = q;
  s[0] = nf;
  s[1] = ne;
  s[2] = ne;
  s[3] = 6;
  hand_out(&p, &s, 4, points, sizes, subpaths);
  // Listed in subpath order: face, eye, eye, mouth. A change to the order above has to be made
  // here as well.
  const std::int32_t attrs[4] = {1, 0, 0, 1};
  set_subpath_attributes(attrs, 4);
  return 1;
}

int CShapeSmileyFace::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const std::int64_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int64_t w = r - l, h = b - t;
  const std::int32_t cx = half_sum(rc.left, rc.right), cy = half_sum(rc.top, rc.bottom);
  const std::int64_t w3 = w / 3;
  // The smiley's own, coarser flattening tolerance.
  constexpr LONG kTolerance = 4;

  ArcPoints face, eye;
  unsigned int nf = 0, ne = 0;
  // Each flattened piece has its own Block, so the fallback and failure returns below free
  // whatever was made.
  Block<CPoint> flat_face, flat_eye, flat_mouth;
  unsigned int mf = 0, me = 0, mm = 0;
  CPoint lips[6];
  // The bend uses width_, the signed height from _SizeShape, so a negative value turns the mouth
  // over. The positions come from the rectangle itself, not from the kernel's anchors.
  mouth(cx, w3, l + w3, r - w3, t + h / 3, mouth_bend(x_percent_, width_), lips);
  if (!full_arc(cx, cy, radius(w / 2), radius(h / 2), &face, &nf) ||
      !full_arc(sat_i32(l + w / 3), sat_i32(b - h / 3), radius(w / 10), radius(h / 10), &eye, &ne) ||
      !flatten(face.get(), nf, kTolerance, &flat_face, &mf) || !flatten(eye.get(), ne, kTolerance, &flat_eye, &me) ||
      !flatten(lips, 6, kTolerance, &flat_mouth, &mm)) {
    return CShapeSmart1Glyph::_ConvertToPolyPolyline(points, sizes, subpaths);
  }
  Block<CPoint> p;
  Block<unsigned int> s;
  // The size is known only after flattening, so the output is allocated last.
  if (!alloc_outline(static_cast<std::size_t>(mf) + 2u * me + mm, 4, &p, &s)) {
    *subpaths = 0;
    return 0;
  }
  unsigned int k = 0;
  for (ULONG i = 0; i < mf; ++i) p[k++] = CPoint(flat_face[i].x, flat_face[i].y);
  for (ULONG i = 0; i < me; ++i) p[k++] = CPoint(flat_eye[i].x, flat_eye[i].y);
  for (ULONG i = 0; i < me; ++i) p[k++] = CPoint(add(flat_eye[i].x, w3), flat_eye[i].y);
  for (ULONG i = 0; i < mm; ++i) p[k++] = CPoint(flat_mouth[i].x, flat_mouth[i].y);
  s[0] = mf;
  s[1] = me;
  s[2] = me;
  s[3] = mm;
  hand_out(&p, &s, 4, points, sizes, subpaths);
  return 1;
}

// ---------------------------------------------------------------------------
// CShapeFlowMagneticDisk

CShapeFlowMagneticDisk::CShapeFlowMagneticDisk() : CShapeCan(CLiveShape::SHAPETYPE(61)) {}

// Draws as a can but offers no handles; its share of the height starts at the 0.25 set by
// CShapeCan.
unsigned int CShapeFlowMagneticDisk::GetGlyphCnt() { return 0; }
