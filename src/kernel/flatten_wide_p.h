// The wide kernel of the flattener, for one vector width. Each source of an
// instruction set (flatten_sse2.cpp, flatten_avx2.cpp) includes this file
// once, inside a namespace that defines Vec (32-bit lanes), kLanes (4 or 8)
// and the operations used below; so there is no include guard.
//
// The same scheme as the narrow kernel on unsigned 32-bit lanes: the kLanes
// pieces at depth log2(kLanes) - 1 run in the lanes, x and y in separate
// passes, each subtree walked depth first with every lane on the same path.
// Lane l emits the points kEmits l .. kEmits (l + 1) - 1 of the segment.

constexpr int kEmits = 1024 / kLanes;  // per lane
constexpr int kWords = kEmits / 64;    // 64-bit repeat masks per lane
constexpr int kTopDepth = kLanes == 4 ? 1 : 2;

// kPacked: the segment spans at most 32767 units, and its points travel as
// x | y << 16 (in lane order) to the 16-bit merge; otherwise as SSPOINTs
// to the 64-bit one.
template <bool kPacked>
struct Scratch {
  using Point = std::conditional_t<kPacked, std::uint32_t, SSPOINT>;
  // Emit e of lane l, rounded, relative to the box corner, lane l at
  // point_pos(l).
  alignas(32) Point pairs[kEmits][kLanes];
  // Block b of 32 emits of lane l: bit i set when emit 32 b + i differs
  // from the point before it.
  alignas(32) std::uint32_t differs[kEmits / 32][kLanes];
  // The rounded x of every emit, kept by the x pass for the y pass.
  alignas(32) std::uint32_t rx[kEmits][kLanes];
  static constexpr int point_pos(int l) { return kPacked ? l : pair_pos(l); }
};

// (v + 128) >> 8 in each lane; v + 128 stays below 2^32 (see kWideExtent).
inline __attribute__((always_inline)) Vec round_lanes(Vec v) { return srl8(add32(v, set32(128))); }

template <bool kPacked>
struct XPass {
  Scratch<kPacked>* s;
  template <int E>
  inline __attribute__((always_inline)) void emit(Vec v) {
    store(s->rx[E], round_lanes(v));
  }
};

// Joins both coordinates, stores the points and notes which differ from
// the point before them.
template <bool kPacked>
struct YPass {
  Scratch<kPacked>* s;
  Vec prev_x, prev_y;  // the last emit of each lane
  Vec acc;             // repeat bits of the current block, newest in bit 31
  template <int E>
  inline __attribute__((always_inline)) void emit(Vec v) {
    const Vec x = load(s->rx[E]);
    const Vec y = round_lanes(v);
    if constexpr (kPacked) {
      store(&s->pairs[E][0], or_(x, sll16(y)));
    } else {
      store(&s->pairs[E][0], unpacklo32(x, y));
      store(&s->pairs[E][kLanes / 2], unpackhi32(x, y));
    }
    const Vec same = and_(cmpeq32(x, prev_x), cmpeq32(y, prev_y));
    prev_x = x;
    prev_y = y;
    acc = or_(srl1(acc), andnot(same, top_bit()));
    if constexpr (E % 32 == 31) store(s->differs[E / 32], acc);
  }
};

// Refines piece I of depth D in every lane: at depth kMaxDepth the two
// children are leaves and emit their ends.
template <int D, int I, class Leaf>
inline __attribute__((always_inline)) void refine_lanes(Leaf& leaf, Vec a0, Vec a1, Vec a2, Vec a3) {
  const Vec q1 = avg_down(a0, a1), h = avg_down(a1, a2), r2 = avg_down(a2, a3);
  const Vec q2 = avg_down(q1, h), r1 = avg_down(h, r2), m = avg_down(q2, r1);
  if constexpr (D == kMaxDepth) {
    leaf.template emit<2 * I>(m);
    leaf.template emit<2 * I + 1>(a3);
  } else {
    refine_lanes<D + 1, 2 * I>(leaf, a0, q1, q2, m);
    refine_lanes<D + 1, 2 * I + 1>(leaf, m, r1, r2, a3);
  }
}

// The levels above the lanes, as in the narrow kernel: every lane starts
// with the whole segment and at each level takes the left or the right
// child by its bit of the piece index.
constexpr int kLevels = kLanes == 4 ? 2 : 3;  // log2(kLanes)
struct TopMasks {
  alignas(32) std::uint32_t right[kLevels][kLanes] = {};
  constexpr TopMasks() {
    for (int k = 0; k < kLevels; ++k) {
      for (int l = 0; l < kLanes; ++l) right[k][l] = ((l >> (kLevels - 1 - k)) & 1) != 0 ? 0xffffffffu : 0;
    }
  }
};
constexpr TopMasks kTopMasks;

// The 1024 points of a curved segment of at most 2^23 - 1 units on each
// axis (checked by the caller), given its fixed-point controls relative to
// the box corner, v[i][axis] = 256 (coordinate - min): see Kernels::wide.
template <bool kPacked>
int flatten_wide(const std::uint32_t v[4][2], bool take_first, typename Scratch<kPacked>::Point* distinct) {
  Vec a[4][2];
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 2; ++k) a[i][k] = set32(static_cast<int>(v[i][k]));
  }
  for (int level = 0; level < kLevels; ++level) {
    const Vec right = load(kTopMasks.right[level]);
    for (int k = 0; k < 2; ++k) {
      const Vec a0 = a[0][k], a1 = a[1][k], a2 = a[2][k], a3 = a[3][k];
      const Vec q1 = avg_down(a0, a1), h = avg_down(a1, a2), r2 = avg_down(a2, a3);
      const Vec q2 = avg_down(q1, h), r1 = avg_down(h, r2), m = avg_down(q2, r1);
      a[0][k] = select(right, a0, m);
      a[1][k] = select(right, q1, r1);
      a[2][k] = select(right, q2, r2);
      a[3][k] = select(right, m, a3);
    }
  }

  Scratch<kPacked> s;
  XPass<kPacked> x_pass{&s};
  refine_lanes<kTopDepth, 0>(x_pass, a[0][0], a[1][0], a[2][0], a[3][0]);
  // Before its first emit a lane's last point is its piece's start: the
  // previous lane's last emit, or for lane 0 the segment's start, which is
  // the output's last point; rounded, either is what was emitted.
  YPass<kPacked> y_pass{&s, round_lanes(a[0][0]), round_lanes(a[0][1]), zero()};
  refine_lanes<kTopDepth, 0>(y_pass, a[0][1], a[1][1], a[2][1], a[3][1]);

  // Gather the points that differ from their predecessors, lane by lane.
  // The first emit is taken anyway when the caller asks.
  int count = 0;
  for (int l = 0; l < kLanes; ++l) {
    const int pos = Scratch<kPacked>::point_pos(l);
    for (int word = 0; word < kWords; ++word) {
      const int b = 2 * word;
      uint64_t bits = uint64_t{s.differs[b][l]} | uint64_t{s.differs[b + 1][l]} << 32;
      if (l == 0 && word == 0 && take_first) bits |= 1;
      const auto* row = &s.pairs[64 * word];
      if (__builtin_popcountll(bits) > 24) {
        // Mostly distinct (a large curve): copy every emit and advance
        // past the distinct ones, which costs no mispredicted branches.
        for (int i = 0; i < 64; ++i) {
          distinct[count] = row[i][pos];
          count += static_cast<int>((bits >> i) & 1);
        }
        continue;
      }
      while (bits != 0) {
        distinct[count++] = s.pairs[64 * word + __builtin_ctzll(bits)][pos];
        bits &= bits - 1;
      }
    }
  }
  return count;
}
