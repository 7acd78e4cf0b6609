// The narrow kernel of the flattener, for one vector width. Each source of
// an instruction set (flatten_sse2.cpp, flatten_avx2.cpp) includes this file
// once, inside a namespace that defines Vec (16-bit lanes), kLanes (8 or 16)
// and the operations used below; so there is no include guard.
//
// The kLanes pieces at depth log2(kLanes) - 1 run in the lanes, x and y in
// separate passes (the axes never mix, and one axis of a piece fits the
// registers), and their subtrees are walked depth first; every lane follows
// the same path, so no data moves between lanes. Lane l emits the points
// kEmits l .. kEmits (l + 1) - 1 of the segment, in the curve's order.

constexpr int kEmits = 1024 / kLanes;  // per lane
constexpr int kWords = kEmits / 64;    // 64-bit masks per lane
constexpr int kTopDepth = kLanes == 8 ? 2 : 3;

// Never the step between two points of a segment (those are x + 256 y for
// x, y in -1, 0, 1, modulo 2^16): what a lane compares its first distinct
// point's step with, which is fixed up afterwards.
constexpr std::uint16_t kNoStep = 0x4000;

struct Scratch {
  // Row e + 1 holds emit e of every lane, mirrored and rounded, as
  // x | y << 8; row 0 each lane's start, the previous lane's last emit.
  alignas(32) std::uint16_t points[kEmits + 1][kLanes];
  // Block b of 16 emits of lane l: bit i clear when emit 16 b + i differs
  // from the point before it and does not continue its run, so that the
  // point before it (row 16 b + i) stays.
  alignas(32) std::uint16_t straight[kEmits / 16][kLanes];
  // The rounded x of every emit, kept by the x pass for the y pass.
  alignas(32) std::uint16_t rx[kEmits][kLanes];
  // Each lane's last step, kNoStep when it has none.
  alignas(32) std::uint16_t last_step[kLanes];
};

// The lanes hold w + 127 (below 2^16, as w <= 65280): the rounded average
// of two values moves with a constant added to both, so every value of the
// tree carries the 127, and a point's mirrored coordinate (w + 127) >> 8 is
// one shift.
struct XPass {
  Scratch* s;
  template <int E>
  inline __attribute__((always_inline)) void emit(Vec w) {
    store(s->rx[E], srl8(w));
  }
};

// Joins both coordinates, stores the points and notes where the run
// turns: a point that differs from the last one turns unless its step
// equals the last step. ((w + 127) >> 8) << 8 is (w + 127) & 0xff00.
struct YPass {
  Scratch* s;
  Vec prev;  // the last emit of each lane
  Vec step;  // the last nonzero step of each lane
  Vec acc;   // straight bits of the current block, newest in bit 15
  template <int E>
  inline __attribute__((always_inline)) void emit(Vec w) {
    const Vec p = or_(load(s->rx[E]), and_(w, set16(-256)));
    store(s->points[E + 1], p);
    const Vec d = sub16(p, prev);
    prev = p;
    // The step after this emit: d, or the last one where d is 0. The run
    // goes on exactly where that is the last step.
    const Vec next = select(cmpeq16(d, zero()), d, step);
    const Vec straight = cmpeq16(next, step);
    step = next;
    // Shifts the bits down and brings in 1 where straight: the rounded
    // average of acc and 0 or 0xffff is (acc >> 1) + 0 or 0x8000 as long as
    // bit 0 of acc is clear, which holds until a block's 16th bit.
    acc = avg_up(E % 16 == 0 ? zero() : acc, straight);
    if constexpr (E % 16 == 15) store(s->straight[E / 16], acc);
  }
};

// Refines piece I of depth D in every lane: at depth kMaxDepth the two
// children are leaves and emit their ends.
template <int D, int I, class Leaf>
inline __attribute__((always_inline)) void refine_lanes(Leaf& leaf, Vec a0, Vec a1, Vec a2, Vec a3) {
  const Vec q1 = avg_up(a0, a1), h = avg_up(a1, a2), r2 = avg_up(a2, a3);
  const Vec q2 = avg_up(q1, h), r1 = avg_up(h, r2), m = avg_up(q2, r1);
  if constexpr (D == kMaxDepth) {
    leaf.template emit<2 * I>(m);
    leaf.template emit<2 * I + 1>(a3);
  } else {
    refine_lanes<D + 1, 2 * I>(leaf, a0, q1, q2, m);
    refine_lanes<D + 1, 2 * I + 1>(leaf, m, r1, r2, a3);
  }
}

// The levels above the lanes: every lane starts with the whole segment and
// at each level takes the left or the right child by its bit of the piece
// index (lane l holds piece l at depth log2(kLanes) - 1).
constexpr int kLevels = kLanes == 8 ? 3 : 4;  // log2(kLanes)
struct TopMasks {
  alignas(32) std::uint16_t right[kLevels][kLanes] = {};
  constexpr TopMasks() {
    for (int k = 0; k < kLevels; ++k) {
      for (int l = 0; l < kLanes; ++l) right[k][l] = ((l >> (kLevels - 1 - k)) & 1) != 0 ? 0xffff : 0;
    }
  }
};
constexpr TopMasks kTopMasks;

// The points of a curved segment of at most 255 units on each axis
// (checked by the caller), given its mirrored fixed-point controls
// w[i][axis]: see Kernels::narrow and NarrowPoints.
void flatten_narrow(const int32_t w[4][2], NarrowPoints* out) {
  Vec a[4][2];
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 2; ++k) a[i][k] = set16(static_cast<short>(static_cast<std::uint16_t>(w[i][k] + 127)));
  }
  for (int level = 0; level < kLevels; ++level) {
    const Vec right = load(kTopMasks.right[level]);
    for (int k = 0; k < 2; ++k) {
      const Vec a0 = a[0][k], a1 = a[1][k], a2 = a[2][k], a3 = a[3][k];
      const Vec q1 = avg_up(a0, a1), h = avg_up(a1, a2), r2 = avg_up(a2, a3);
      const Vec q2 = avg_up(q1, h), r1 = avg_up(h, r2), m = avg_up(q2, r1);
      a[0][k] = select(right, a0, m);
      a[1][k] = select(right, q1, r1);
      a[2][k] = select(right, q2, r2);
      a[3][k] = select(right, m, a3);
    }
  }

  Scratch s;
  XPass x_pass{&s};
  refine_lanes<kTopDepth, 0>(x_pass, a[0][0], a[1][0], a[2][0], a[3][0]);
  // Before its first emit a lane's last point is its piece's start: the
  // previous lane's last emit, or for lane 0 the segment's start.
  const Vec start = or_(srl8(a[0][0]), and_(a[0][1], set16(-256)));
  store(s.points[0], start);
  YPass y_pass{&s, start, set16(static_cast<short>(kNoStep)), zero()};
  refine_lanes<kTopDepth, 0>(y_pass, a[0][1], a[1][1], a[2][1], a[3][1]);
  store(s.last_step, y_pass.step);

  // The straight bits of each lane in 64-bit words, inverted so that a
  // set bit marks a turn: a transposition of the blocks, four at a time.
  alignas(32) uint64_t turns[kWords][kLanes];
  for (int word = 0; word < kWords; ++word) {
    const Vec ones = set16(-1);
    const Vec b0 = andnot(load(s.straight[4 * word]), ones), b1 = andnot(load(s.straight[4 * word + 1]), ones);
    const Vec b2 = andnot(load(s.straight[4 * word + 2]), ones), b3 = andnot(load(s.straight[4 * word + 3]), ones);
    const Vec t0 = unpacklo16(b0, b1), t1 = unpackhi16(b0, b1), t2 = unpacklo16(b2, b3), t3 = unpackhi16(b2, b3);
    store(&turns[word][0], unpacklo32(t0, t2));
    store(&turns[word][kLanes / 4], unpackhi32(t0, t2));
    store(&turns[word][kLanes / 2], unpacklo32(t1, t3));
    store(&turns[word][3 * kLanes / 4], unpackhi32(t1, t3));
  }

  // Gather the kept points lane by lane. A lane's first distinct point
  // was compared with kNoStep, so it always marked the point before it;
  // that mark is settled here against the last step of the lanes before.
  // The first distinct point of all goes to the caller.
  auto lowest = [](uint64_t bits) -> std::size_t { return static_cast<unsigned>(__builtin_ctzll(bits)); };
  out->first_at = -1;
  std::uint16_t last_step = kNoStep;
  std::uint16_t* to = out->kept;
  for (int l = 0; l < kLanes; ++l) {
    bool fresh = true;  // the lane's first distinct point is still to come
    for (int word = 0; word < kWords; ++word) {
      uint64_t bits = turns[word][word_pos(l)];
      const std::uint16_t* column = &s.points[64 * word][l];
      if (fresh && bits != 0) {
        fresh = false;
        const std::size_t e = lowest(bits);
        if (out->first_at < 0) {
          out->first_at = l * kEmits + 64 * word + static_cast<int>(e);
          out->first = column[kLanes * (e + 1)];
          bits &= bits - 1;
        } else {
          const bool repeat = static_cast<std::uint16_t>(column[kLanes * (e + 1)] - column[kLanes * e]) == last_step;
          bits = repeat ? bits & (bits - 1) : bits;
        }
      }
      while (bits != 0) {
        *to++ = column[kLanes * lowest(bits)];
        bits &= bits - 1;
      }
    }
    if (!fresh) last_step = s.last_step[l];
  }
  out->count = static_cast<int>(to - out->kept);
}
