// Flattening of a triplet-layout curve into an integer polyline.
//
// Each segment is split at its middle, and each half is refined by repeated
// midpoint splits in fixed point (x 256, halving by arithmetic shift, so the
// rounding is toward minus infinity) down to depth 9 or until a piece is
// flat within the threshold. The emitted points are merged: a point that
// continues the straight run of the last two output points replaces the
// last one. The rounding of every split is part of the result, so all three
// ways of running the subdivision below produce bit-identical points:
//
// - the general walk, with the flatness test, for thresholds above zero;
// - with a threshold of zero or less no piece is ever flat enough (the test
//   is e < T with e >= 0), so every curved segment is cut into exactly 1024
//   pieces: the count is known in closed form and the fixed tree is built
//   with vector arithmetic: depth first per lane in 16-bit lanes (within
//   255 units) or 32-bit lanes (within 2^23 - 1 units) on x86-64, else level
//   by level in 32-bit lanes (within 2^22 units of the start);
// - segments too large for 32-bit lanes take the general walk with 64-bit
//   arithmetic.
// The fixed point is 64 bits wide throughout, so no input can overflow it.
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/alloc_p.h"
#include "core/isa_p.h"
#include "kernel/flatten_lanes_p.h"
#include "kernel/flatten_p.h"
#include "pavlshape/alloc.h"
#include "pavlshape/bezier.h"

namespace {

using std::int32_t;
using std::int64_t;
using std::uint64_t;

using pavlshape::detail::flatten_lanes::kMaxDepth;

constexpr unsigned int kCloseFlag = 0x4000;
constexpr uint64_t kPiecesPerSegment = 1024;  // 2 halves x 2^(kMaxDepth + 1)

struct Fixed {
  int64_t x;
  int64_t y;
};

struct Piece {
  Fixed a0, a1, a2, a3;
};

inline Fixed average(Fixed a, Fixed b) { return {(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

inline void split(const Piece& p, Piece* left, Piece* right) {
  const Fixed q1 = average(p.a0, p.a1);
  const Fixed h = average(p.a1, p.a2);
  const Fixed r2 = average(p.a2, p.a3);
  const Fixed q2 = average(q1, h);
  const Fixed r1 = average(h, r2);
  const Fixed m = average(q2, r1);
  *left = {p.a0, q1, q2, m};
  *right = {m, r1, r2, p.a3};
}

inline Fixed to_fixed(const SSPOINT& p) { return {static_cast<int64_t>(p.x) * 256, static_cast<int64_t>(p.y) * 256}; }

inline int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

inline bool same(const SSPOINT& a, const SSPOINT& b) { return a.x == b.x && a.y == b.y; }

// a * b == c * d for factors of magnitude up to 2^32 (differences of two
// 32-bit coordinates), whose products need up to 65 bits.
__attribute__((noinline)) bool wide_products_equal(int64_t a, int64_t b, int64_t c, int64_t d) {
  const int sign_ab = (a == 0 || b == 0) ? 0 : ((a < 0) != (b < 0) ? -1 : 1);
  const int sign_cd = (c == 0 || d == 0) ? 0 : ((c < 0) != (d < 0) ? -1 : 1);
  if (sign_ab != sign_cd) return false;
  if (sign_ab == 0) return true;
  // Magnitudes below 2^33: split into 32-bit halves and compare the full
  // unsigned products.
  auto wide = [](uint64_t x, uint64_t y, uint64_t* hi, uint64_t* lo) {
    const uint64_t xl = x & 0xffffffffu, xh = x >> 32, yl = y & 0xffffffffu, yh = y >> 32;
    const uint64_t ll = xl * yl, lh = xl * yh, hl = xh * yl, hh = xh * yh;
    const uint64_t mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    *lo = (ll & 0xffffffffu) | (mid << 32);
    *hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
  };
  uint64_t h1 = 0, l1 = 0, h2 = 0, l2 = 0;
  wide(static_cast<uint64_t>(abs64(a)), static_cast<uint64_t>(abs64(b)), &h1, &l1);
  wide(static_cast<uint64_t>(abs64(c)), static_cast<uint64_t>(abs64(d)), &h2, &l2);
  return h1 == h2 && l1 == l2;
}

inline bool products_equal(int64_t a, int64_t b, int64_t c, int64_t d) {
  // Factors below 2^31 (coordinates within +-2^30) multiply within 64 bits.
  // Each factor plus 2^31 below 2^32 means each lies in [-2^31, 2^31).
  constexpr int64_t kBias = int64_t{1} << 31;
  const uint64_t any = static_cast<uint64_t>(a + kBias) | static_cast<uint64_t>(b + kBias) |
                       static_cast<uint64_t>(c + kBias) | static_cast<uint64_t>(d + kBias);
  if (any < (uint64_t{1} << 32)) return a * b == c * d;
  return wide_products_equal(a, b, c, d);
}

// Counting emitter of the first pass; 64 bits, so it cannot wrap.
struct Counter {
  uint64_t n = 1;  // the first anchor
  void operator()(const Fixed&) { ++n; }
};

// Writing emitter of the second pass: leaves fixed point rounding half up
// and merges straight runs.
//
// The run tests compare the new point N with the last two output points A
// and B. They are evaluated here on the last two points pushed instead (B
// and the point pushed before it, A'), which gives the same answers and
// frees each test from the outcome of the previous one: B is always the
// last point pushed, and when A' is not A it was itself merged into the run
// from A, so it lies on the line AB strictly between A and B. Hence A'B is
// the same line, running the same way, and "N on AB at or beyond B" reads
// the same with A' for A. (A' = B happens only when the first emitted point
// repeats the first anchor, and then A' is A.)
//
// The output is a ShapeAlloc block of `capacity` points of type P, the
// flattener's own SSPOINT or the engine's CPoint (same layout; the vector
// kernels write either through an SSPOINT*, see vector_out()). Where the
// number of points is not known in advance, every segment asks reserve()
// for room for what it may add, and the block grows geometrically when it
// must.
template <class P>
class Merger {
 public:
  Merger(P* out, uint64_t capacity, const SSPOINT& first) : out_(out), capacity_(capacity), b_(first) {
    out_[0] = P{first.x, first.y};
  }
  Merger(const Merger&) = delete;
  Merger& operator=(const Merger&) = delete;
  ~Merger() { ShapeFree(out_); }

  // Room for `extra` more points (plus the few the vector stores write past
  // the end); false, for good, once memory is exhausted.
  bool reserve(uint64_t extra) {
    const uint64_t needed = n_ + extra + kSlack;
    if (needed <= capacity_ || out_ == nullptr) return out_ != nullptr;
    const uint64_t grown = needed > 2 * capacity_ ? needed : 2 * capacity_;
    auto* bigger = static_cast<P*>(ShapeAlloc(static_cast<std::size_t>(grown) * sizeof(P)));
    if (bigger != nullptr) std::memcpy(bigger, out_, static_cast<std::size_t>(n_) * sizeof(P));
    ShapeFree(out_);
    out_ = bigger;
    capacity_ = bigger != nullptr ? grown : 0;
    return out_ != nullptr;
  }

  bool failed() const { return out_ == nullptr; }

  // Hands the block to the caller.
  P* release() {
    P* out = out_;
    out_ = nullptr;
    return out;
  }

  static constexpr uint64_t kSlack = 4;

  void operator()(const Fixed& v) {
    // Within the 32-bit range by construction: every subdivided value lies
    // between the smallest and largest input coordinate times 256.
    push({static_cast<int32_t>((v.x + 128) >> 8), static_cast<int32_t>((v.y + 128) >> 8)});
  }

  // A repeat of the last point changes nothing once the output holds two
  // points (it lies on the run and at, hence not before, its end), so it is
  // dropped before the run tests; most emitted points are such repeats.
  void push(const SSPOINT& p) {
    if (n_ >= 2 && same(p, b_)) return;
    push_new(p);
  }

  // push() for a point known to differ from the last one, or any point
  // while the output holds a single point.
  void push_new(const SSPOINT& p) {
    const bool run = n_ >= 2 && continues_run(a_, b_, p);
    const uint64_t append = run ? 0 : 1;
    out_[n_ - 1 + append] = P{p.x, p.y};
    n_ += append;
    a_ = b_;
    b_ = p;
  }

  // push_new() for rel[0 .. count), points relative to `origin` that differ
  // from their predecessors and lie within 2^23 of each other, so that the
  // run tests fit 64 bits: N continues the run from A' over B exactly when
  // B - A' and N - B are parallel (cross product 0) and point the same way
  // (dot product above 0). Written without branches on the data, which a
  // staircase makes unpredictable. The first two points, whose A' or B may
  // lie anywhere, take the general test.
  void push_relative(const SSPOINT* rel, int count, const SSPOINT& origin) {
    if (!reserve(static_cast<uint64_t>(count))) return;
    int k = 0;
    for (; k < count && k < 2; ++k) push_new({rel[k].x + origin.x, rel[k].y + origin.y});
    if (k == count) return;
    uint64_t n = n_;
    for (; k < count; ++k) {
      const int64_t d1x = rel[k - 1].x - rel[k - 2].x, d1y = rel[k - 1].y - rel[k - 2].y;
      const int64_t d2x = rel[k].x - rel[k - 1].x, d2y = rel[k].y - rel[k - 1].y;
      const bool run = (d1x * d2y == d1y * d2x) & (d1x * d2x + d1y * d2y > 0);
      const uint64_t append = run ? 0 : 1;
      out_[n - 1 + append] = P{rel[k].x + origin.x, rel[k].y + origin.y};
      n += append;
    }
    n_ = n;
    a_ = {rel[count - 2].x + origin.x, rel[count - 2].y + origin.y};
    b_ = {rel[count - 1].x + origin.x, rel[count - 1].y + origin.y};
  }

#if PAVLSHAPE_ISA_SSE2
  // push_new() for d[0 .. count), packed points x | y << 16 with x and y
  // in [0, 32767] relative to (base_x, base_y), that differ from their
  // predecessors. As in push_relative(), the first two points take the
  // general test; the rest go to the lanes' vector merge (see
  // Kernels::merge_packed). d has room for count + 8.
  void push_packed(const pavlshape::detail::flatten_lanes::Kernels& lanes, std::uint32_t* d, int count, int32_t base_x,
                   int32_t base_y) {
    auto point = [base_x, base_y](std::uint32_t p) {
      return SSPOINT{base_x + static_cast<int32_t>(p & 0xffff), base_y + static_cast<int32_t>(p >> 16)};
    };
    if (!reserve(static_cast<uint64_t>(count))) return;
    int k = 0;
    for (; k < count && k < 2; ++k) push_new(point(d[k]));
    if (k == count) return;
    for (int i = 0; i < 8; ++i) d[count + i] = 0;  // read by the last vectors, never used
    const uint64_t slot = lanes.merge_packed(d, count, base_x, base_y, vector_out(), n_ - 1);
    const SSPOINT last = point(d[count - 1]);
    out_[slot] = P{last.x, last.y};
    n_ = slot + 1;
    a_ = point(d[count - 2]);
    b_ = point(d[count - 1]);
  }

  // The points of a segment from `start` to `end` as the narrow kernel
  // left them (see NarrowPoints), x and y subtracted from (max_x, max_y).
  // Its first distinct point takes the general test; so does the first
  // emit while the output holds a single point, as it is taken even when
  // it repeats the start. The kept points then follow it, the first of
  // them in its slot (it is the first distinct point itself unless that
  // one continued the run), and the segment's end comes last. Once two
  // points are out, the rule reads the same on the last two output points
  // as on the last two pushed (see above), so those two are taken.
  void push_narrow(const pavlshape::detail::flatten_lanes::Kernels& lanes,
                   const pavlshape::detail::flatten_lanes::NarrowPoints& r, int32_t max_x, int32_t max_y,
                   const SSPOINT& start, const SSPOINT& end) {
    const bool take_first = n_ < 2;
    if (!reserve(static_cast<uint64_t>(r.count) + 16)) return;
    if (take_first && r.first_at != 0) push_new(start);
    if (r.first_at < 0) return;
    push_new({max_x - (r.first & 0xff), max_y - (r.first >> 8)});
    // The stores past the last point are overwritten or lie in the room
    // reserved.
    const uint64_t at = n_ - 1;
    lanes.unpack_narrow(r.kept, r.count, max_x, max_y, vector_out() + at);
    out_[at + static_cast<uint64_t>(r.count)] = P{end.x, end.y};
    n_ += static_cast<uint64_t>(r.count);
    a_ = SSPOINT{out_[n_ - 2].x, out_[n_ - 2].y};
    b_ = end;
  }
#endif

  uint64_t size() const { return n_; }
  const SSPOINT& last() const { return b_; }

 private:
  static_assert(sizeof(P) == sizeof(SSPOINT) && alignof(P) == alignof(SSPOINT), "a point is two 32-bit values");
#if PAVLSHAPE_ISA_SSE2
  // The block as the vector kernels take it; they write it only with
  // vector stores and memcpy, which may alias any point type.
  SSPOINT* vector_out() { return reinterpret_cast<SSPOINT*>(out_); }
#endif

  // The two rules, as stated for the last two output points a and b.
  static bool continues_run(const SSPOINT& a, const SSPOINT& b, const SSPOINT& p) {
    if (a.x == b.x) return p.x == a.x && (b.y >= a.y ? p.y >= b.y : p.y <= b.y);
    if (p.x == a.x) return false;
    const int64_t dnx = static_cast<int64_t>(p.x) - a.x;
    const int64_t dny = static_cast<int64_t>(p.y) - a.y;
    const int64_t dbx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dby = static_cast<int64_t>(b.y) - a.y;
    const bool beyond = dbx > 0 ? dnx >= dbx : dnx <= dbx;
    return beyond && products_equal(dny, dbx, dby, dnx);
  }

  P* out_;
  uint64_t capacity_;
  uint64_t n_ = 1;
  SSPOINT a_ = {0, 0};  // once n_ >= 2, the point pushed before b_ or the output point before it
  SSPOINT b_;
};

// Refines one half of a segment from depth 0: split while the depth allows
// and the piece is not flat, emitting the end of every piece that stops.
// Walks the recursion's order with an explicit stack of right halves.
template <class Emit>
void refine(const Piece& root, int64_t threshold, Emit& emit) {
  Piece stack[kMaxDepth + 2];
  int stack_depth[kMaxDepth + 2];
  int top = 0;
  Piece p = root;
  int depth = 0;
  for (;;) {
    if (depth <= kMaxDepth) {
      Piece left, right;
      split(p, &left, &right);
      const Fixed& m = left.a3;
      const int64_t e = abs64(m.x - ((p.a0.x + p.a3.x) >> 1)) + abs64(m.y - ((p.a0.y + p.a3.y) >> 1));
      if (!(e < threshold)) {
        stack[top] = right;
        stack_depth[top] = depth + 1;
        ++top;
        p = left;
        ++depth;
        continue;
      }
    }
    emit(p.a3);
    if (top == 0) return;
    --top;
    p = stack[top];
    depth = stack_depth[top];
  }
}

template <class Emit>
void flatten_segment_general(const SSPOINT& p0, const SSPOINT& p1, const SSPOINT& p2, const SSPOINT& p3,
                             int64_t threshold, Emit& emit) {
  if (same(p1, p0) && same(p2, p3)) {
    emit(to_fixed(p3));
    return;
  }
  const Piece whole = {to_fixed(p0), to_fixed(p1), to_fixed(p2), to_fixed(p3)};
  Piece left, right;
  split(whole, &left, &right);
  refine(left, threshold, emit);
  refine(right, threshold, emit);
}

// --- The fixed tree for a threshold of zero or less ----------------------

typedef int32_t Lanes __attribute__((vector_size(16)));  // (x, y) of two pieces

constexpr int kLeafParents = 512;         // pieces at depth 8 over both halves
constexpr int kPairs = kLeafParents / 2;  // two pieces per Lanes

// The tree is translated so that the segment starts at the origin: halving
// a sum commutes with adding an integer to both terms, so the points come
// out the same, and only the segment's extent has to fit the 32-bit lanes.
// Sums of two values below 2^30 fit; 2^30 / 256 = 2^22.
constexpr int64_t kLaneExtent = int64_t{1} << 22;

// Piece i of a level with n pieces has its left child at i and its right
// child at i + n, so after the nine levels a piece's index holds its path
// bit-reversed (bit 0 the first split); this table gives the order in which
// the curve visits them.
struct BitReversal {
  std::uint16_t index[kLeafParents];
  constexpr BitReversal() : index() {
    for (int k = 0; k < kLeafParents; ++k) {
      int r = 0;
      for (int b = 0; b < 9; ++b) {
        if (k & (1 << b)) r |= 1 << (8 - b);
      }
      index[k] = static_cast<std::uint16_t>(r);
    }
  }
};
constexpr BitReversal kBitReversal;

inline Lanes halve_sum(Lanes a, Lanes b) { return (a + b) >> 1; }

// Emits the 1024 points of a curved segment whose controls lie within
// kLaneExtent of p0. Returns false, emitting nothing, when they do not.
template <class Emit>
bool flatten_segment_tree(const SSPOINT& p0, const SSPOINT& p1, const SSPOINT& p2, const SSPOINT& p3, Emit& emit) {
  int32_t rel[4][2];
  const SSPOINT* src[4] = {&p0, &p1, &p2, &p3};
  for (int i = 0; i < 4; ++i) {
    const int64_t dx = static_cast<int64_t>(src[i]->x) - p0.x;
    const int64_t dy = static_cast<int64_t>(src[i]->y) - p0.y;
    if (dx <= -kLaneExtent || dx >= kLaneExtent || dy <= -kLaneExtent || dy >= kLaneExtent) return false;
    rel[i][0] = static_cast<int32_t>(dx * 256);
    rel[i][1] = static_cast<int32_t>(dy * 256);
  }

  Lanes c0[kPairs], c1[kPairs], c2[kPairs], c3[kPairs];
  {
    // The middle split of the segment: piece 0 is its first half, piece 1
    // its second.
    const Lanes a0 = {rel[0][0], rel[0][1], 0, 0};
    const Lanes a1 = {rel[1][0], rel[1][1], 0, 0};
    const Lanes a2 = {rel[2][0], rel[2][1], 0, 0};
    const Lanes a3 = {rel[3][0], rel[3][1], 0, 0};
    const Lanes q1 = halve_sum(a0, a1), h = halve_sum(a1, a2), r2 = halve_sum(a2, a3);
    const Lanes q2 = halve_sum(q1, h), r1 = halve_sum(h, r2), m = halve_sum(q2, r1);
    c0[0] = Lanes{a0[0], a0[1], m[0], m[1]};
    c1[0] = Lanes{q1[0], q1[1], r1[0], r1[1]};
    c2[0] = Lanes{q2[0], q2[1], r2[0], r2[1]};
    c3[0] = Lanes{m[0], m[1], a3[0], a3[1]};
  }
  // Depths 0 to 7: every piece split, left child in place, right child n up.
  for (int pairs = 1; pairs < kPairs; pairs *= 2) {
    for (int j = 0; j < pairs; ++j) {
      const Lanes a0 = c0[j], a1 = c1[j], a2 = c2[j], a3 = c3[j];
      const Lanes q1 = halve_sum(a0, a1), h = halve_sum(a1, a2), r2 = halve_sum(a2, a3);
      const Lanes q2 = halve_sum(q1, h), r1 = halve_sum(h, r2), m = halve_sum(q2, r1);
      c1[j] = q1;
      c2[j] = q2;
      c3[j] = m;
      c0[pairs + j] = m;
      c1[pairs + j] = r1;
      c2[pairs + j] = r2;
      c3[pairs + j] = a3;
    }
  }
  // Depth 8: the two children of each piece are leaves, which emit their
  // ends: the piece's midpoint and its end. Leave fixed point here.
  // Each point as the 8 bytes of its two coordinates, compared whole.
  uint64_t mid[kLeafParents];
  uint64_t end[kLeafParents];
  for (int j = 0; j < kPairs; ++j) {
    const Lanes a0 = c0[j], a1 = c1[j], a2 = c2[j], a3 = c3[j];
    const Lanes q1 = halve_sum(a0, a1), h = halve_sum(a1, a2), r2 = halve_sum(a2, a3);
    const Lanes m = halve_sum(halve_sum(q1, h), halve_sum(h, r2));
    const Lanes mr = (m + 128) >> 8;
    const Lanes er = (a3 + 128) >> 8;
    std::memcpy(&mid[2 * j], &mr, sizeof mr);
    std::memcpy(&end[2 * j], &er, sizeof er);
  }
  // The leaves in the curve's order, after the output's last point. That
  // point is normally this segment's start, the origin here; one farther
  // away than the lanes reach cannot be repeated. While the output holds a
  // single point the first emitted point is taken whatever it is.
  uint64_t order[2 * kLeafParents + 1];
  for (int k = 0; k < kLeafParents; ++k) {
    const int p = kBitReversal.index[k];
    order[2 * k + 1] = mid[p];
    order[2 * k + 2] = end[p];
  }
  const int64_t bx = static_cast<int64_t>(emit.last().x) - p0.x;
  const int64_t by = static_cast<int64_t>(emit.last().y) - p0.y;
  if (emit.size() < 2 || bx <= -kLaneExtent || bx >= kLaneExtent || by <= -kLaneExtent || by >= kLaneExtent) {
    order[0] = ~order[1];
  } else {
    const int32_t last[2] = {static_cast<int32_t>(bx), static_cast<int32_t>(by)};
    std::memcpy(&order[0], last, sizeof last);
  }
  // Drop repeats before merging, without branches: most of the 1024 points
  // repeat their predecessor.
  SSPOINT distinct[2 * kLeafParents];
  int count = 0;
  for (int k = 1; k <= 2 * kLeafParents; ++k) {
    std::memcpy(&distinct[count], &order[k], sizeof(SSPOINT));
    count += order[k] != order[k - 1];
  }
  emit.push_relative(distinct, count, p0);
  return true;
}

// --- Narrow lanes: segments at most 255 units wide and high --------------
//
// For such a segment every subdivided value fits 16 bits once the segment
// is mirrored into w = 256 * (max - coordinate): w lies in [0, 65280]
// (halving never leaves the range of the terms), and the floor average of
// the fixed-point values is the rounded-up average of their mirrors,
//   C - floor((a + b) / 2) = ceil(((C - a) + (C - b)) / 2),
// which the unsigned 16-bit average instruction computes exactly, without
// overflow, in one step. A point leaves fixed point as
//   (v + 128) >> 8 = max - ((w + 127) >> 8),
// so in mirrored space it is (w + 127) >> 8, a value in [0, 255].
// In 8 lanes with SSE2 and 16 with AVX2 (see flatten_lanes_p.h).
//
// Consecutive emitted points of such a segment differ by at most one unit
// on each axis, which lets the lanes do the straight-run merge too. The
// exact curve moves at most 3 * 255 / 1024 < 0.75 units per piece on each
// axis (its derivative is a weighted mean of 3 (p[i+1] - p[i])). Each split
// floors three chained averages, so a piece's controls lie at most 3/2
// fixed-point units below the exact values per split, and the emitted
// values, at most ten splits deep, at most 15/256 units below. Two
// consecutive values thus lie less than 0.75 + 2 * 15/256 < 1 apart, and
// their rounded points at most one unit. Among such steps, two are
// parallel and point the same way exactly when they are equal.
#if PAVLSHAPE_ISA_SSE2

constexpr int64_t kNarrowExtent = 255;

// --- Wide lanes: segments up to kWideExtent units wide and high ---------
//
// The segment is moved so that its box starts at the origin, which is
// exact: floor((a + K + b + K) / 2) = floor((a + b) / 2) + K, and K = 256 min
// passes through the rounding, (v + K + 128) >> 8 = ((v + 128) >> 8) + min.
// Every value then lies in [0, 256 E] for an extent E (halving never leaves
// the range of the terms), so in unsigned 32-bit lanes the floor average is
// a sum and a logical shift, exact while the sum of two values, up to 512 E,
// stays below 2^32: E <= (2^32 - 1) / 512, that is E <= 2^23 - 1. The
// rounding's v + 128 is below that sum's bound.
// In 4 lanes with SSE2, 8 with AVX2.
constexpr int64_t kWideExtent = (int64_t{1} << 23) - 1;
// Up to this extent x | y << 16 holds a rounded point and the 16-bit merge
// applies (see push_packed()).
constexpr int64_t kPackedExtent = 32767;

using pavlshape::detail::flatten_lanes::Kernels;

// The one dispatch point: the widest kernels this build has and the
// processor runs, chosen on the first call.
const Kernels& best_lanes() {
  static const Kernels* const best = [] {
#if PAVLSHAPE_ISA_AVX2_KERNELS
    if (pavlshape::detail::cpu_has_avx2()) return &pavlshape::detail::flatten_lanes::kAvx2;
#endif
    return &pavlshape::detail::flatten_lanes::kSse2;
  }();
  return *best;
}

// Emits the 1024 points of a curved segment whose controls span at most
// kNarrowExtent on each axis. Returns false, emitting nothing, for a larger
// segment.
template <class Emit>
bool flatten_segment_narrow(const SSPOINT& p0, const SSPOINT& p1, const SSPOINT& p2, const SSPOINT& p3,
                            const Kernels& lanes, Emit& emit) {
  const SSPOINT* src[4] = {&p0, &p1, &p2, &p3};
  int32_t max_x = p0.x, max_y = p0.y, min_x = p0.x, min_y = p0.y;
  for (const SSPOINT* p : src) {
    max_x = p->x > max_x ? p->x : max_x;
    max_y = p->y > max_y ? p->y : max_y;
    min_x = p->x < min_x ? p->x : min_x;
    min_y = p->y < min_y ? p->y : min_y;
  }
  if (int64_t{max_x} - min_x > kNarrowExtent || int64_t{max_y} - min_y > kNarrowExtent) return false;
  int32_t w[4][2];
  for (int i = 0; i < 4; ++i) {
    w[i][0] = 256 * (max_x - src[i]->x);
    w[i][1] = 256 * (max_y - src[i]->y);
  }
  pavlshape::detail::flatten_lanes::NarrowPoints kept;
  lanes.narrow(w, &kept);
  emit.push_narrow(lanes, kept, max_x, max_y, p0, p3);
  return true;
}

// Emits the 1024 points of a curved segment whose controls span at most
// kWideExtent on each axis. Returns false, emitting nothing, for a larger
// segment.
template <class Emit>
bool flatten_segment_wide(const SSPOINT& p0, const SSPOINT& p1, const SSPOINT& p2, const SSPOINT& p3,
                          const Kernels& lanes, Emit& emit) {
  const SSPOINT* src[4] = {&p0, &p1, &p2, &p3};
  int32_t max_x = p0.x, max_y = p0.y, min_x = p0.x, min_y = p0.y;
  for (const SSPOINT* p : src) {
    max_x = p->x > max_x ? p->x : max_x;
    max_y = p->y > max_y ? p->y : max_y;
    min_x = p->x < min_x ? p->x : min_x;
    min_y = p->y < min_y ? p->y : min_y;
  }
  if (int64_t{max_x} - min_x > kWideExtent || int64_t{max_y} - min_y > kWideExtent) return false;
  std::uint32_t v[4][2];
  for (int i = 0; i < 4; ++i) {
    v[i][0] = static_cast<std::uint32_t>(int64_t{src[i]->x} - min_x) * 256;
    v[i][1] = static_cast<std::uint32_t>(int64_t{src[i]->y} - min_y) * 256;
  }
  const bool packed = int64_t{max_x} - min_x <= kPackedExtent && int64_t{max_y} - min_y <= kPackedExtent;
  if (packed) {
    std::uint32_t distinct[1024 + 8];  // push_packed() reads whole vectors past the end
    const int count = lanes.wide_packed(v, emit.size() < 2, distinct);
    emit.push_packed(lanes, distinct, count, min_x, min_y);
  } else {
    // Coordinates in [0, kWideExtent], so that their differences stay
    // within push_relative()'s 2^23.
    SSPOINT distinct[1024 + 4];
    const int count = lanes.wide(v, emit.size() < 2, distinct);
    emit.push_relative(distinct, count, SSPOINT{min_x, min_y});
  }
  return true;
}
#endif

using pavlshape::detail::FlattenKernel;

template <class Emit>
void flatten_segment_zero(const SSPOINT& p0, const SSPOINT& p1, const SSPOINT& p2, const SSPOINT& p3, int64_t threshold,
                          FlattenKernel kernel, Emit& emit) {
  if (same(p1, p0) && same(p2, p3)) {
    if (emit.reserve(1)) emit.push(p3);
    return;
  }
#if PAVLSHAPE_ISA_SSE2
  const Kernels* lanes = kernel == FlattenKernel::kBest   ? &best_lanes()
                         : kernel == FlattenKernel::kSse2 ? &pavlshape::detail::flatten_lanes::kSse2
                                                          : nullptr;
  if (lanes != nullptr && flatten_segment_narrow(p0, p1, p2, p3, *lanes, emit)) return;
  if (lanes != nullptr && flatten_segment_wide(p0, p1, p2, p3, *lanes, emit)) return;
#endif
  if (kernel != FlattenKernel::kScalar && flatten_segment_tree(p0, p1, p2, p3, emit)) return;
  if (emit.reserve(kPiecesPerSegment)) flatten_segment_general(p0, p1, p2, p3, threshold, emit);
}

// The flattening of a curve of points of type P into a ShapeAlloc array of
// the same type; see curve_to_polyline for the contract. The exported
// result's block reports one point more than written (`spare`), the size
// _CurveToPolyline's callers are given; the engine's own results are exact.
template <class P>
int flatten(FlattenKernel kernel, unsigned int flags, const P* points, ULONG count, LONG tolerance, P** result,
            ULONG* resultCount, bool spare) {
  if (result == nullptr || resultCount == nullptr) return 0;
  *result = nullptr;
  *resultCount = 0;
  if (points == nullptr) return 0;

  if (count == 3) {
    auto* out = static_cast<P*>(ShapeAlloc(2 * sizeof(P)));
    if (out == nullptr) return 0;
    out[0] = points[1];
    out[1] = points[1];
    *result = out;
    *resultCount = 2;
    return 1;
  }
  if (count % 3 != 0 || count < 6) return 0;

  const int64_t threshold = tolerance >> 8;
  const bool closing = (flags & kCloseFlag) != 0;
  const ULONG segments = count / 3 - 1;
  auto at = [points](ULONG i) { return SSPOINT{points[i].x, points[i].y}; };
  auto segment = [at](ULONG j, int k) { return at(3 * j + 1 + static_cast<ULONG>(k)); };

  // Pass 1: how many points the subdivision emits at most, and the room
  // to start with. With a threshold of zero or less a curved segment emits
  // 1024 points, mostly repeats; what stays is guessed from the length of
  // its control polygon, and the output grows should the guess fall short.
  // A positive threshold is counted exactly by running the walk.
  uint64_t counter = 1;
  uint64_t room = 1;
  if (threshold <= 0) {
    auto guess = [](const SSPOINT& a, const SSPOINT& b, const SSPOINT& c, const SSPOINT& d) -> uint64_t {
      if (same(b, a) && same(c, d)) return 1;
      auto span = [](int32_t u, int32_t v) { return static_cast<uint64_t>(abs64(int64_t{v} - u)); };
      const uint64_t length =
          span(a.x, b.x) + span(b.x, c.x) + span(c.x, d.x) + span(a.y, b.y) + span(b.y, c.y) + span(c.y, d.y);
      return length + 2 < kPiecesPerSegment ? length + 2 : kPiecesPerSegment;
    };
    auto pieces = [](const SSPOINT& a, const SSPOINT& b, const SSPOINT& c, const SSPOINT& d) -> uint64_t {
      return same(b, a) && same(c, d) ? 1 : kPiecesPerSegment;
    };
    for (ULONG j = 0; j < segments; ++j) {
      counter += pieces(segment(j, 0), segment(j, 1), segment(j, 2), segment(j, 3));
      room += guess(segment(j, 0), segment(j, 1), segment(j, 2), segment(j, 3));
    }
    if (closing) {
      counter += pieces(at(count - 2), at(count - 1), at(0), at(1));
      room += guess(at(count - 2), at(count - 1), at(0), at(1));
    }
  } else {
    Counter counting;
    for (ULONG j = 0; j < segments; ++j) {
      flatten_segment_general(segment(j, 0), segment(j, 1), segment(j, 2), segment(j, 3), threshold, counting);
    }
    if (closing) flatten_segment_general(at(count - 2), at(count - 1), at(0), at(1), threshold, counting);
    counter = counting.n;
    room = counter;
  }
  // The count is handed out in 32 bits; a result that might not fit (some
  // 32 GB of points) is refused like an allocation that fails.
  if (counter >= std::numeric_limits<ULONG>::max()) return 0;

  // One point more than written, as the result has always held.
  room += 1 + Merger<P>::kSlack;
  auto* block = static_cast<P*>(ShapeAlloc(static_cast<std::size_t>(room) * sizeof(P)));
  if (block == nullptr) return 0;

  // Pass 2: the subdivision, merged into the output.
  Merger<P> merger(block, room, at(1));
  for (ULONG j = 0; j < segments; ++j) {
    if (threshold <= 0) {
      flatten_segment_zero(segment(j, 0), segment(j, 1), segment(j, 2), segment(j, 3), threshold, kernel, merger);
    } else {
      flatten_segment_general(segment(j, 0), segment(j, 1), segment(j, 2), segment(j, 3), threshold, merger);
    }
  }
  if (closing) {
    if (threshold <= 0) {
      flatten_segment_zero(at(count - 2), at(count - 1), at(0), at(1), threshold, kernel, merger);
    } else {
      flatten_segment_general(at(count - 2), at(count - 1), at(0), at(1), threshold, merger);
    }
  }
  if (merger.failed()) return 0;

  // The block reports the points written (plus the spare one) as its
  // size; the rest of its room stays with it.
  const uint64_t written = merger.size();
  P* out = merger.release();
  pavlshape::detail::shrink_block(out, static_cast<std::size_t>(written + (spare ? 1 : 0)) * sizeof(P));
  *result = out;
  *resultCount = static_cast<ULONG>(written);
  return 1;
}

}  // namespace

int pavlshape::detail::curve_to_polyline(FlattenKernel kernel, unsigned int flags, SSPOINT* points, ULONG count,
                                         LONG tolerance, SSPOINT** result, ULONG* resultCount) {
  return flatten(kernel, flags, points, count, tolerance, result, resultCount, true);
}

int pavlshape::detail::flatten_points(const CPoint* points, unsigned int count, LONG tolerance, CPoint** result,
                                      unsigned int* resultCount, unsigned int flags, FlattenKernel kernel) {
  if (result == nullptr || resultCount == nullptr) return 0;
  ULONG n = 0;
  const int ok = flatten(kernel, flags, points, count, tolerance, result, &n, false);
  *resultCount = n;
  return ok;
}

int _CurveToPolyline(unsigned int flags, SSPOINT* points, ULONG count, LONG tolerance, SSPOINT** result,
                     ULONG* resultCount) {
  return pavlshape::detail::curve_to_polyline(FlattenKernel::kBest, flags, points, count, tolerance, result,
                                              resultCount);
}

bool pavlshape::detail::flatten_kernel_available(FlattenKernel kernel) {
  return PAVLSHAPE_ISA_SSE2 || kernel != FlattenKernel::kSse2;
}
