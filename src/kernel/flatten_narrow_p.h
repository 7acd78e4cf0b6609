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
constexpr int kWords = kEmits / 64;    // 64-bit repeat masks per lane
constexpr int kTopDepth = kLanes == 8 ? 2 : 3;

struct Scratch {
  // Emit e of lane l, mirrored and rounded, as x | y << 16, lane l at
  // pair_pos(l) (the vector interleave keeps to 128-bit halves).
  alignas(32) std::uint32_t pairs[kEmits][kLanes];
  // Block b of 16 emits of lane l: bit i set when emit 16 b + i differs
  // from the point before it.
  alignas(32) std::uint16_t differs[kEmits / 16][kLanes];
  // The rounded x of every emit, kept by the x pass for the y pass.
  alignas(32) std::uint16_t rx[kEmits][kLanes];
};

// (w + 127) >> 8 in each lane.
inline __attribute__((always_inline)) Vec round_lanes(Vec w) { return srl8(add16(w, set16(127))); }

struct XPass {
  Scratch* s;
  template <int E>
  inline __attribute__((always_inline)) void emit(Vec w) {
    store(s->rx[E], round_lanes(w));
  }
};

// Joins both coordinates, stores the points and notes which differ from
// the point before them.
struct YPass {
  Scratch* s;
  Vec prev;  // the last emit of each lane, packed as x | y << 8
  Vec acc;   // repeat bits of the current block, newest in bit 15
  template <int E>
  inline __attribute__((always_inline)) void emit(Vec w) {
    const Vec x = load(s->rx[E]);
    const Vec y = round_lanes(w);
    store(&s->pairs[E][0], unpacklo16(x, y));
    store(&s->pairs[E][kLanes / 2], unpackhi16(x, y));
    const Vec packed = or_(x, sll8(y));
    const Vec same = cmpeq16(packed, prev);
    prev = packed;
    acc = or_(srl1(acc), andnot(same, set16(-32768)));
    if constexpr (E % 16 == 15) store(s->differs[E / 16], acc);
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

// The 1024 points of a curved segment of at most 255 units on each axis
// (checked by the caller), given its mirrored fixed-point controls
// w[i][axis]: see Kernels::narrow.
int flatten_narrow(const int32_t w[4][2], bool take_first, std::uint32_t* distinct) {
  Vec a[4][2];
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 2; ++k) a[i][k] = set16(static_cast<short>(static_cast<std::uint16_t>(w[i][k])));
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
  // previous lane's last emit, or for lane 0 the segment's start, which is
  // the output's last point.
  YPass y_pass{&s, or_(round_lanes(a[0][0]), sll8(round_lanes(a[0][1]))), zero()};
  refine_lanes<kTopDepth, 0>(y_pass, a[0][1], a[1][1], a[2][1], a[3][1]);

  // Gather the points that differ from their predecessors, lane by lane.
  // The first emit is taken anyway when the caller asks.
  int count = 0;
  for (int l = 0; l < kLanes; ++l) {
    const int pos = pair_pos(l);
    for (int word = 0; word < kWords; ++word) {
      const int b = 4 * word;
      uint64_t bits = uint64_t{s.differs[b][l]} | uint64_t{s.differs[b + 1][l]} << 16 |
                      uint64_t{s.differs[b + 2][l]} << 32 | uint64_t{s.differs[b + 3][l]} << 48;
      if (l == 0 && word == 0 && take_first) bits |= 1;
      while (bits != 0) {
        distinct[count++] = s.pairs[64 * word + __builtin_ctzll(bits)][pos];
        bits &= bits - 1;
      }
    }
  }
  return count;
}
