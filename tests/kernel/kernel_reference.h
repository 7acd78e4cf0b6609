// Literal implementations of the curve kernels, kept plain and slow as the
// reference that the unit tests and the fuzz target compare the library with.
#ifndef PAVLSHAPE_TESTS_KERNEL_REFERENCE_H
#define PAVLSHAPE_TESTS_KERNEL_REFERENCE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pavlshape/types.h"

namespace kernel_reference {

using std::int32_t;
using std::int64_t;
using std::uint64_t;

using Curve = std::vector<SSPOINT>;

inline bool same(const SSPOINT& a, const SSPOINT& b) { return a.x == b.x && a.y == b.y; }

// The flattener: two passes over the same recursive subdivision, the first
// counting and the second writing through the merge rules, exactly in the
// order they are described; only the integers are 64 bits wide (and 128 for
// the products). Same arguments as _CurveToPolyline.
struct Fx {
  int64_t x, y;
};

template <class Emit>
void ref_refine(Fx a0, Fx a1, Fx a2, Fx a3, int depth, int64_t t, Emit& emit) {
  if (depth > 8) {
    emit(a3);
    return;
  }
  const Fx q1{(a0.x + a1.x) >> 1, (a0.y + a1.y) >> 1};
  const Fx h{(a1.x + a2.x) >> 1, (a1.y + a2.y) >> 1};
  const Fx r2{(a2.x + a3.x) >> 1, (a2.y + a3.y) >> 1};
  const Fx q2{(q1.x + h.x) >> 1, (q1.y + h.y) >> 1};
  const Fx r1{(h.x + r2.x) >> 1, (h.y + r2.y) >> 1};
  const Fx m{(q2.x + r1.x) >> 1, (q2.y + r1.y) >> 1};
  int64_t ex = m.x - ((a0.x + a3.x) >> 1);
  int64_t ey = m.y - ((a0.y + a3.y) >> 1);
  if (ex < 0) ex = -ex;
  if (ey < 0) ey = -ey;
  if (ex + ey < t) {
    emit(a3);
    return;
  }
  ref_refine(a0, q1, q2, m, depth + 1, t, emit);
  ref_refine(m, r1, r2, a3, depth + 1, t, emit);
}

template <class Emit>
void ref_segment(SSPOINT p0, SSPOINT p1, SSPOINT p2, SSPOINT p3, int64_t t, Emit& emit) {
  auto fx = [](SSPOINT p) { return Fx{int64_t{p.x} * 256, int64_t{p.y} * 256}; };
  if (same(p1, p0) && same(p2, p3)) {
    emit(fx(p3));
    return;
  }
  const Fx a0 = fx(p0), a1 = fx(p1), a2 = fx(p2), a3 = fx(p3);
  const Fx q1{(a0.x + a1.x) >> 1, (a0.y + a1.y) >> 1};
  const Fx h{(a1.x + a2.x) >> 1, (a1.y + a2.y) >> 1};
  const Fx r2{(a2.x + a3.x) >> 1, (a2.y + a3.y) >> 1};
  const Fx q2{(q1.x + h.x) >> 1, (q1.y + h.y) >> 1};
  const Fx r1{(h.x + r2.x) >> 1, (h.y + r2.y) >> 1};
  const Fx m{(q2.x + r1.x) >> 1, (q2.y + r1.y) >> 1};
  ref_refine(a0, q1, q2, m, 0, t, emit);
  ref_refine(m, r1, r2, a3, 0, t, emit);
}

struct RefMerge {
  std::vector<SSPOINT>* out;
  void operator()(Fx v) {
    const SSPOINT n{static_cast<int32_t>((v.x + 128) >> 8), static_cast<int32_t>((v.y + 128) >> 8)};
    std::vector<SSPOINT>& o = *out;
    o.push_back(n);
    const std::size_t k = o.size() - 1;  // n sits at the next free place
    if (k < 2) return;
    const SSPOINT a = o[k - 2], b = o[k - 1];
    bool replace = false;
    if (a.x == b.x) {
      replace = n.x == a.x && (b.y >= a.y ? n.y >= b.y : n.y <= b.y);
    } else if (n.x != a.x) {
      __extension__ typedef __int128 Wide;
      const Wide lhs = Wide{int64_t{n.y} - a.y} * (int64_t{b.x} - a.x);
      const Wide rhs = Wide{int64_t{b.y} - a.y} * (int64_t{n.x} - a.x);
      const int64_t dn = int64_t{n.x} - a.x, db = int64_t{b.x} - a.x;
      replace = lhs == rhs && (db > 0 ? dn >= db : dn <= db);
    }
    if (replace) {
      o[k - 1] = n;
      o.pop_back();
    }
  }
};

struct RefResult {
  int ok = 0;
  uint64_t counted = 0;
  Curve points;
};

inline RefResult reference(const Curve& in, long tolerance, unsigned flags) {
  RefResult r;
  const std::size_t count = in.size();
  if (count == 3) {
    r.ok = 1;
    r.points = {in[1], in[1]};
    return r;
  }
  if (count % 3 != 0 || count < 6) return r;
  const int64_t t = tolerance >> 8;
  const bool closing = (flags & 0x4000) != 0;
  auto each_segment = [&](auto& emit) {
    for (std::size_t j = 1; j + 3 < count; j += 3) ref_segment(in[j], in[j + 1], in[j + 2], in[j + 3], t, emit);
    if (closing) ref_segment(in[count - 2], in[count - 1], in[0], in[1], t, emit);
  };
  uint64_t counter = 1;
  auto count_one = [&counter](Fx) { ++counter; };
  each_segment(count_one);
  r.counted = counter;
  r.points.push_back(in[1]);
  RefMerge merge{&r.points};
  each_segment(merge);
  r.ok = 1;
  return r;
}

// The single-precision angle normalisation of the arc kernel, step by step,
// for angles it can handle in reasonable time (below 2^27 in magnitude).
inline float loop_normalise(float a) {
  while (a < 0.0f) a += 360.0f;
  while (a >= 360.0f) a -= 360.0f;
  return a;
}

}  // namespace kernel_reference

#endif
