/*
 * Holds the state of one shape and turns its rectangle into a published outline plus glyph records
 * with hit rectangles. Initialize and AdjustShape store the rectangle, then fill the glyphs, then
 * render; DragGlyph passes a new position to _SetGlyphPosition and renders again. Rendering asks
 * one of the two poly converters for freshly allocated arrays, takes over the points and copies
 * the rest into the shape's own arrays. Getters hand out pointers to those arrays, so the shape
 * keeps ownership and a later render may free or overwrite them. The converters and glyph hooks
 * here are plain defaults: a rectangle and no glyphs.
 */
#include "pavlshape/live_shape.h"

#include <algorithm>
#include <cstdint>

#include "core/alloc_p.h"
#include "core/numeric_p.h"
#include "core/platform_p.h"

using pavlshape::detail::alloc_array;
using pavlshape::detail::capacity_of;
using pavlshape::detail::duplicate_block;
using pavlshape::detail::free_block;
using pavlshape::detail::release;
using pavlshape::detail::reserve;

// Every array starts null, which release, reserve and capacity_of all accept, so no array needs a
// test before its first use. Curve mode is on from the start, and the glyph code stays idle until
// Initialize sets the initialized flag.
CLiveShape::CLiveShape()
    : flags_{0, 0, 0},
      rect_(),
      raw_count_(0),
      node_count_(0),
      subpath_count_(0),
      subpath_sizes_(nullptr),
      node_points_(nullptr),
      node_flags_(nullptr),
      glyph_tag_points_(nullptr),
      raw_points_(nullptr),
      glyph_points_(nullptr),
      initial_rect_(),
      mode_{1},
      adjusting_(0),
      glyph_count_(0),
      glyph_defs_(nullptr),
      glyph_rects_(nullptr),
      reserved_(0),
      shape_type_(SHAPETYPE(0)) {}

// Runs the default constructor first so that each pointer is null before copy_from overwrites it.
CLiveShape::CLiveShape(const CLiveShape& other) : CLiveShape() { copy_from(other); }

CLiveShape& CLiveShape::operator=(const CLiveShape& other) {
  // Without this test a self-assignment would free the very arrays it is about to copy.
  if (this == &other) return *this;
  release_arrays();
  copy_from(other);
  return *this;
}

CLiveShape::~CLiveShape() { release_arrays(); }

// Overwrites the array pointers without freeing them, so the caller must have released them or
// come straight from the default constructor. Each array is duplicated to its full block size,
// which can exceed the count in use when a render kept a larger block.
void CLiveShape::copy_from(const CLiveShape& other) {
  flags_.initialized = other.flags_.initialized;
  flags_.flip_honour = other.flags_.flip_honour;
  flags_.flip_code = other.flags_.flip_code;
  rect_ = other.rect_;
  raw_count_ = other.raw_count_;
  node_count_ = other.node_count_;
  subpath_count_ = other.subpath_count_;
  subpath_sizes_ = duplicate_block(other.subpath_sizes_);
  node_points_ = duplicate_block(other.node_points_);
  node_flags_ = duplicate_block(other.node_flags_);
  glyph_tag_points_ = duplicate_block(other.glyph_tag_points_);
  raw_points_ = duplicate_block(other.raw_points_);
  glyph_points_ = duplicate_block(other.glyph_points_);
  initial_rect_ = other.initial_rect_;
  mode_.curve = other.mode_.curve;
  adjusting_ = other.adjusting_;
  glyph_count_ = other.glyph_count_;
  glyph_defs_ = duplicate_block(other.glyph_defs_);
  glyph_rects_ = duplicate_block(other.glyph_rects_);
  reserved_ = other.reserved_;
  shape_type_ = other.shape_type_;
}

// Leaves every pointer null, so a second call or a following copy_from finds nothing left to free.
// The counts are not touched.
void CLiveShape::release_arrays() {
  release(node_points_);
  release(node_flags_);
  release(raw_points_);
  release(glyph_tag_points_);
  release(glyph_points_);
  release(glyph_defs_);
  release(glyph_rects_);
  release(subpath_sizes_);
}

// --- lifecycle -------------------------------------------------------------

LONG CLiveShape::_SetRect(CRect* rect) {
  // A rejected rectangle leaves rect_ and the flip code as they were.
  if (rect == nullptr || !pavlshape::detail::rect_in_range(*rect)) return kShapeFailure;
  CRect r = *rect;
  // Must be read before NormalizeRect swaps the edges, since the order of the edges is the only
  // record of the flip. Left 10, right 4 gives 1; top below bottom gives 2; both give 3.
  flags_.flip_code = ((r.left > r.right ? 1u : 0u) | (r.top > r.bottom ? 2u : 0u)) & 3u;
  r.NormalizeRect();
  // Widen toward whichever side has room, so the edge can never overflow.
  if (r.left == r.right) {
    // An empty width at 7 becomes 7 to 8; at INT32_MAX the left edge moves down by one instead.
    if (r.right < INT32_MAX) {
      r.right = r.left + 1;
    } else {
      r.left = r.right - 1;
    }
  }
  if (r.top == r.bottom) {
    if (r.bottom < INT32_MAX) {
      r.bottom = r.top + 1;
    } else {
      r.top = r.bottom - 1;
    }
  }
  // Called while rect_ still holds the old rectangle, so an override can compare the two. What it
  // writes to the new one is stored by the next line.
  _SizeShape(&rect_, &r);
  rect_ = r;
  return 0;
}

LONG CLiveShape::_GetRect(CRect* out) {
  if (out != nullptr) *out = rect_;
  return 0;
}

void CLiveShape::_SizeShape(CRect* /*oldRect*/, CRect* /*newRect*/) {}

// Reports the rectangle of the last successful Initialize; AdjustShape changes rect_ but not this
// one.
void CLiveShape::GetContainerRect(CRect* out) {
  if (out != nullptr) *out = initial_rect_;
}

int CLiveShape::Initialize(CRect* rect) {
  if (rect == nullptr || !pavlshape::detail::rect_in_range(*rect)) return 0;
  if (_SetRect(rect) < 0) return 0;
  // 64-bit: the difference of two stored edges may exceed 32 bits when a
  // derived _SetRect stores its own rectangle.
  if (static_cast<std::int64_t>(rect_.right) - rect_.left <= 1 ||
      static_cast<std::int64_t>(rect_.bottom) - rect_.top <= 1) {
    return 0;
  }
  // Set before the glyphs are created, because _CreateGlyphs returns at once on a shape that is
  // not initialized.
  flags_.initialized = 1;
  initial_rect_ = rect_;
  // Makes _CreateGlyphs start from blank records rather than keep those of an earlier rectangle.
  adjusting_ = 0;
  _CreateGlyphs();
  _RenderShape();
  return 1;
}

void CLiveShape::AdjustShape(CRect* rect) {
  const bool usable = rect != nullptr && pavlshape::detail::rect_in_range(*rect);
  // An unusable rectangle is passed on as null, which the base _SetRect refuses; glyphs and
  // outline are then rebuilt from the rectangle already stored.
  _SetRect(usable ? rect : nullptr);
  adjusting_ = 1;
  _CreateGlyphs();
  _RenderShape();
}

void CLiveShape::SetFlipHonour(bool honour) { flags_.flip_honour = honour ? 1u : 0u; }
bool CLiveShape::GetFlipHonour() const { return flags_.flip_honour != 0; }
CLiveShape::SHAPETYPE CLiveShape::GetShapeType() const { return shape_type_; }

// --- outline ---------------------------------------------------------------

int CLiveShape::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  // Five points, since the first corner is repeated at the end; _RenderShape recognises a closed
  // outline by that repeat. The caller owns the block.
  CPoint* p = alloc_array<CPoint>(5);
  if (p == nullptr) {
    *points = nullptr;
    *count = 0;
    return 0;
  }
  const CRect& r = rect_;
  p[0] = CPoint(r.left, r.top);
  p[1] = CPoint(r.right, r.top);
  p[2] = CPoint(r.right, r.bottom);
  p[3] = CPoint(r.left, r.bottom);
  p[4] = CPoint(r.left, r.top);
  *points = p;
  *count = 5;
  return 1;
}

int CLiveShape::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CPoint* p = alloc_array<CPoint>(15);
  if (p == nullptr) {
    *points = nullptr;
    *count = 0;
    return 0;
  }
  const CRect& r = rect_;
  const CPoint corners[5] = {CPoint(r.left, r.top), CPoint(r.right, r.top), CPoint(r.right, r.bottom),
                             CPoint(r.left, r.bottom), CPoint(r.left, r.top)};
  // Writes each corner three times: i = 0 to 2 take corner 0, 3 to 5 corner 1, and so on. With
  // control points lying on the nodes, the curve segments run straight.
  for (int i = 0; i < 15; ++i) p[i] = corners[i / 3];
  *points = p;
  *count = 15;
  return 1;
}

int CLiveShape::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  unsigned int* s = alloc_array<unsigned int>(1);
  *points = nullptr;
  *sizes = s;
  *subpaths = 0;
  if (s == nullptr) return 0;
  s[0] = 0;
  // On failure the sizes array stays with the caller while the subpath count remains 0, so a
  // caller has to free it even when no outline came back.
  if (_ConvertToPolyline(points, &s[0]) == 0) return 0;
  *subpaths = 1;
  return 1;
}

// Derives the curve form from the polyline form by tripling every point, so a class that supplies
// only polylines still renders in curve mode. An empty outline counts as success with null
// results; only a failed allocation of the curve array returns 0.
int CLiveShape::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CPoint* line = nullptr;
  unsigned int* lineSizes = nullptr;
  unsigned int lineCount = 0;
  _ConvertToPolyPolyline(&line, &lineSizes, &lineCount);
  *points = nullptr;
  *sizes = nullptr;
  *subpaths = 0;

  std::uint64_t total = 0;
  if (lineSizes != nullptr) {
    for (unsigned int s = 0; s < lineCount; ++s) total += lineSizes[s];
  }
  // A total beyond a third of the 32-bit range cannot be tripled into sizes.
  if (lineCount == 0 || lineSizes == nullptr || line == nullptr || total <= 1 || total > UINT32_MAX / 3) {
    free_block(line);
    free_block(lineSizes);
    return 1;
  }
  CPoint* curve = alloc_array<CPoint>(static_cast<std::size_t>(total) * 3);
  if (curve == nullptr) {
    free_block(line);
    free_block(lineSizes);
    return 0;
  }
  for (std::size_t i = 0; i < total; ++i) {
    curve[3 * i] = line[i];
    curve[3 * i + 1] = line[i];
    curve[3 * i + 2] = line[i];
  }
  // The line sizes are reused as the result: sizes 5 and 4 become 15 and 12, matching the 27
  // points written. The limit on the total keeps each product within 32 bits.
  for (unsigned int s = 0; s < lineCount; ++s) lineSizes[s] *= 3;
  free_block(line);
  *points = curve;
  *sizes = lineSizes;
  *subpaths = lineCount;
  return 1;
}

// Replaces the published outline. On failure the counts are 0 and the outline arrays null, except
// when a converter reports failure yet delivers points: those are published and only the status
// tells.
LONG CLiveShape::_RenderShape() {
  CPoint* points = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int subpaths = 0;
  const int ok = curve_mode() ? _ConvertToPolyPolycurve(&points, &sizes, &subpaths)
                              : _ConvertToPolyPolyline(&points, &sizes, &subpaths);

  // The counts are cleared along with the old points, so each early return below leaves a shape
  // that reads as empty.
  release(node_points_);
  node_count_ = 0;
  raw_count_ = 0;
  subpath_count_ = 0;

  const unsigned int n = (subpaths != 0 && sizes != nullptr && points != nullptr) ? sizes[0] : 0;
  if (n == 0) {
    // Nothing to publish: empty arrays and a failure status.
    release(node_flags_);
    release(raw_points_);
    release(subpath_sizes_);
    free_block(points);
    free_block(sizes);
    return kShapeFailure;
  }

  // The node points are the converter's array; the raw points get a copy of
  // their own so that no two members share one block. The other arrays of
  // the last render are kept when they are large enough.
  node_points_ = points;
  // A kept block can be larger than needed, so the counts, not the block sizes, say how many
  // entries are valid. Old contents may be lost, hence every entry is written again below.
  reserve(raw_points_, n);
  reserve(subpath_sizes_, subpaths);
  reserve(node_flags_, n);
  if (raw_points_ == nullptr || subpath_sizes_ == nullptr || node_flags_ == nullptr) {
    release(node_points_);
    release(raw_points_);
    release(subpath_sizes_);
    release(node_flags_);
    free_block(sizes);
    return kShapeFailure;
  }
  for (unsigned int i = 0; i < n; ++i) raw_points_[i] = points[i];
  for (unsigned int s = 0; s < subpaths; ++s) subpath_sizes_[s] = sizes[s];
  free_block(sizes);
  raw_count_ = n;
  node_count_ = n;
  subpath_count_ = subpaths;

  // A single point equals itself and so counts as closed; the test on n below keeps its flag from
  // being set twice.
  const bool closed = points[0] == points[n - 1];
  for (unsigned int i = 0; i < n; ++i) node_flags_[i] = NODETYPE{0, 0, 0, 0, 0, 1};
  // Only the two end nodes carry the closed mark, and the first also gets kind 0 after the loop
  // gave all nodes the same flags.
  node_flags_[0].closed = closed ? 1 : 0;
  node_flags_[0].kind = 0;
  if (n >= 2) node_flags_[n - 1].closed = closed ? 1 : 0;
  return ok != 0 ? 0 : kShapeFailure;
}

unsigned int CLiveShape::GetSubpathNum(unsigned int** sizes) {
  // Returns 1 for an empty outline too and leaves *sizes unwritten, so callers should read it only
  // when the result is 2 or more.
  if (subpath_count_ < 2) return 1;
  if (sizes != nullptr) *sizes = subpath_sizes_;
  return subpath_count_;
}

unsigned int CLiveShape::GetShape(tagPOINT** points, NODETYPE** flags) {
  if (points != nullptr) *points = node_points_;
  if (flags != nullptr) *flags = node_flags_;
  return node_count_;
}

unsigned int CLiveShape::GetShape(CPoint** points) {
  if (points != nullptr) *points = raw_points_;
  return raw_count_;
}

// Curve mode is reported as -1, so test the result against zero, not against 1.
int CLiveShape::HasCurve() { return mode_.curve != 0 ? -1 : 0; }

// --- glyphs ----------------------------------------------------------------

unsigned int CLiveShape::GetGlyphCnt() { return 0; }
void CLiveShape::_SetGlyphPosition(unsigned int /*glyph*/, CPoint /*pt*/) {}
void CLiveShape::_GetGlyphPosition(unsigned int /*glyph*/, tagGlyphDef* /*def*/) {}

// Fills records from the last index down to 0. A caller's own array must have room for
// GetGlyphCnt() records, as its length is not checked.
void CLiveShape::_GetGlyphPositions(tagGlyphDef* defs) {
  if (defs == nullptr) return;
  std::size_t count = GetGlyphCnt();
  // Never write past the shape's own definitions array.
  if (defs == glyph_defs_) count = std::min(count, capacity_of(glyph_defs_));
  for (std::size_t g = count; g-- > 0;) _GetGlyphPosition(static_cast<unsigned int>(g), &defs[g]);
}

void CLiveShape::_CreateGlyphs() {
  if (!initialized()) return;
  glyph_count_ = GetGlyphCnt();
  if (glyph_count_ != 0) {
    // While adjusting, existing records are kept unless they no longer fit: going from 2 glyphs to
    // 3 forces new arrays, going from 3 to 2 does not.
    const bool too_small = capacity_of(glyph_defs_) < glyph_count_ || capacity_of(glyph_rects_) < glyph_count_;
    if (adjusting_ == 0 || too_small) {
      // Fresh records; arrays of exactly this count are reset in place.
      if (capacity_of(glyph_defs_) != glyph_count_ || capacity_of(glyph_rects_) != glyph_count_) {
        release(glyph_defs_);
        release(glyph_rects_);
        glyph_defs_ = alloc_array<tagGlyphDef>(glyph_count_);
        glyph_rects_ = alloc_array<RECT>(glyph_count_);
      }
      if (glyph_defs_ != nullptr) {
        // A record that _GetGlyphPosition leaves alone, as the base version does, keeps the type
        // kGlyphNone.
        for (unsigned int g = 0; g < glyph_count_; ++g) glyph_defs_[g] = tagGlyphDef{0, 0, kGlyphNone, 0};
      }
      if (glyph_rects_ != nullptr) {
        for (unsigned int g = 0; g < glyph_count_; ++g) glyph_rects_[g] = RECT{0, 0, 0, 0};
      }
    }
  }
  if (glyph_defs_ != nullptr) _GetGlyphPositions(glyph_defs_);
  _SetGlyphRects();
}

namespace {

// Glyph records the shape can actually hold for its glyph count.
std::size_t usable_glyphs(unsigned int count, const tagGlyphDef* defs, const RECT* rects) {
  // Null definitions have capacity 0 and so give 0, whereas null rectangles set no limit. A count
  // of 3 with room for 2 definitions gives 2.
  return std::min<std::size_t>({count, capacity_of(defs), rects != nullptr ? capacity_of(rects) : count});
}

}  // namespace

void CLiveShape::_SetGlyphRects() {
  if (!initialized() || glyph_count_ == 0 || glyph_defs_ == nullptr || glyph_rects_ == nullptr) return;
  const std::size_t count = usable_glyphs(glyph_count_, glyph_defs_, glyph_rects_);
  for (std::size_t g = 0; g < count; ++g) {
    // Widened to 64 bits so that the offsets of 5 cannot overflow near the ends of the range. A
    // glyph at (100, 40) gets the rectangle 95, 35 to 105, 45.
    const std::int64_t x = glyph_defs_[g].x;
    const std::int64_t y = glyph_defs_[g].y;
    using pavlshape::detail::sat_i32;
    pavlshape::detail::SetRect(&glyph_rects_[g], sat_i32(x - 5), sat_i32(y - 5), sat_i32(x + 5), sat_i32(y + 5));
  }
}

// Returns the stored records as they are, without asking for positions again. The array belongs to
// the shape and is reused by later calls while it is large enough.
unsigned int CLiveShape::GetGlyphPts(tagPOINT** points) {
  if (points == nullptr) return 0;
  if (glyph_count_ == 0 || glyph_defs_ == nullptr) {
    *points = nullptr;
    return 0;
  }
  if (capacity_of(glyph_tag_points_) < glyph_count_) {
    release(glyph_tag_points_);
    glyph_tag_points_ = alloc_array<tagPOINT>(glyph_count_);
  }
  const std::size_t count = usable_glyphs(glyph_count_, glyph_defs_, nullptr);
  if (glyph_tag_points_ == nullptr) {
    *points = nullptr;
    return 0;
  }
  for (std::size_t g = 0; g < count; ++g) glyph_tag_points_[g] = tagPOINT{glyph_defs_[g].x, glyph_defs_[g].y};
  *points = glyph_tag_points_;
  return static_cast<unsigned int>(count);
}

unsigned int CLiveShape::GetGlyphPts(CPoint** points) {
  if (points == nullptr) return 0;
  if (glyph_count_ == 0 || glyph_defs_ == nullptr) {
    *points = nullptr;
    return 0;
  }
  if (capacity_of(glyph_points_) < glyph_count_) {
    release(glyph_points_);
    glyph_points_ = alloc_array<CPoint>(glyph_count_);
  }
  if (glyph_points_ == nullptr) {
    *points = nullptr;
    return 0;
  }
  // Unlike the tagPOINT overload, this one refreshes the definitions first, so the result reflects
  // the current _GetGlyphPosition.
  _GetGlyphPositions(glyph_defs_);
  const std::size_t count = usable_glyphs(glyph_count_, glyph_defs_, nullptr);
  for (std::size_t g = 0; g < count; ++g) glyph_points_[g] = CPoint(glyph_defs_[g].x, glyph_defs_[g].y);
  *points = glyph_points_;
  return static_cast<unsigned int>(count);
}

// Where rectangles overlap, the lowest index wins. On a miss *glyph is not written, so only the
// returned type tells whether it is valid.
GlyphType CLiveShape::PtInGlyph(tagPOINT* pt, unsigned int* glyph) {
  if (pt == nullptr || glyph == nullptr) return kGlyphNone;
  if (!initialized() || glyph_defs_ == nullptr || glyph_rects_ == nullptr) return kGlyphNone;
  const std::size_t count = usable_glyphs(glyph_count_, glyph_defs_, glyph_rects_);
  for (std::size_t g = 0; g < count; ++g) {
    if (pavlshape::detail::PtInRect(&glyph_rects_[g], *pt)) {
      *glyph = static_cast<unsigned int>(g);
      return glyph_defs_[g].type;
    }
  }
  return kGlyphNone;
}

GlyphType CLiveShape::PtInGlyph(CPoint* pt, unsigned int* glyph) {
  return PtInGlyph(static_cast<tagPOINT*>(pt), glyph);
}

// The glyph index goes unchecked to _SetGlyphPosition, so an override has to deal with one out of
// range. A null or out-of-range point changes nothing and renders nothing.
void CLiveShape::DragGlyph(unsigned int glyph, tagPOINT* pt) {
  if (pt == nullptr || !pavlshape::detail::point_in_range(*pt)) return;
  _SetGlyphPosition(glyph, CPoint(pt->x, pt->y));
  _RenderShape();
}

void CLiveShape::DragGlyph(unsigned int glyph, CPoint* pt) {
  // Tested here as well as in the overload below, so that a rejected point does not switch
  // adjusting_ on.
  if (pt == nullptr || !pavlshape::detail::point_in_range(*pt)) return;
  adjusting_ = 1;
  DragGlyph(glyph, static_cast<tagPOINT*>(pt));
}

// --- percent defaults ----------------------------------------------------------

void CLiveShape::SetWPercent(float) {}
// The base shape has no adjustable percentages: setters ignore their argument, and value, minimum
// and maximum are all 0.
float CLiveShape::GetWPercent() { return 0.0f; }
float CLiveShape::GetWPercentMin() { return 0.0f; }
float CLiveShape::GetWPercentMax() { return 0.0f; }
void CLiveShape::SetXPercent(float) {}
float CLiveShape::GetXPercent() { return 0.0f; }
float CLiveShape::GetXPercentMin() { return 0.0f; }
float CLiveShape::GetXPercentMax() { return 0.0f; }
void CLiveShape::SetYPercent(float) {}
float CLiveShape::GetYPercent() { return 0.0f; }
float CLiveShape::GetYPercentMin() { return 0.0f; }
float CLiveShape::GetYPercentMax() { return 0.0f; }
void CLiveShape::SetZPercent(float) {}
float CLiveShape::GetZPercent() { return 0.0f; }
float CLiveShape::GetZPercentMin() { return 0.0f; }
float CLiveShape::GetZPercentMax() { return 0.0f; }
// Zero degrees for any glyph, in line with the per-glyph percent functions below, which store
// nothing and return 0.
int CLiveShape::GetGlyphDof(int) { return 0; }
void CLiveShape::SetGlyphPercent(int, int, float) {}
float CLiveShape::GetGlyphPercent(int, int) { return 0.0f; }
float CLiveShape::GetGlyphPercentMin(int, int) { return 0.0f; }
float CLiveShape::GetGlyphPercentMax(int, int) { return 0.0f; }
