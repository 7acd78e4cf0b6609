/*
 * Reads what a live shape publishes through its accessors, checks that counts, arrays and sizes
 * agree, and folds the values into running hashes. Failed checks become text in a list instead of
 * stopping the run, so one pass can report several. grid_hash drives fresh shapes through a fixed
 * script of setters, resizes, drags, copies and assignments, and probes after each step into one
 * Hasher. The hash depends on order: adding, dropping or moving a hashed value, a step or a table
 * entry changes the result, and golden values made from it must then be regenerated.
 */
#include "probe.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

// The two hashes probe() fills: everything, and the state alone.
struct Tee {
  // Both pointers are borrowed and either may be null. With both null the checks in probe() still
  // run; only the hashing is skipped.
  Hasher* all;
  Hasher* state;
  explicit operator bool() const { return all != nullptr || state != nullptr; }
  template <class T>
  void add(T v) const {
    if (all != nullptr) all->add(v);
    if (state != nullptr) state->add(v);
  }
  // What follows the order of earlier calls, not the state.
  template <class T>
  void add_order_dependent(T v, T state_part) const {
    if (all != nullptr) all->add(v);
    if (state != nullptr) state->add(state_part);
  }
};

// p must hold n readable elements; with n of 0 it is not touched and may be null.
void hash_points(Tee h, const tagPOINT* p, unsigned int n) {
  for (unsigned int i = 0; i < n; ++i) {
    if (h) {
      h.add(p[i].x);
      h.add(p[i].y);
    } else {
      // Still touch every element so that a short array shows.
      volatile std::int32_t sink = p[i].x ^ p[i].y;
      (void)sink;
    }
  }
}

std::uint32_t flag_bits(const NODETYPE& f) {
  std::uint8_t b = 0;
  // Copies the first byte of the object as it lies in memory, so the result follows the compiler's
  // layout of NODETYPE.
  std::memcpy(&b, &f, 1);
  return b;
}

// The shape as a CShapeSmart, or null. A dynamic_cast compares type names
// with strcmp on every call, which the fuzz builds' hooks make dear; the
// answer depends on the dynamic type alone, so it is kept per type.
CShapeSmart* as_smart(CLiveShape& s) {
  // One remembered type per thread, so no locking is needed. The null start makes the first call
  // do the real cast.
  thread_local const std::type_info* type = nullptr;
  thread_local bool smart = false;
  const std::type_info& t = typeid(s);
  // Comparing addresses can at worst miss a match, which costs another dynamic_cast but never
  // gives a wrong answer.
  if (type != &t) {
    type = &t;
    smart = dynamic_cast<CShapeSmart*>(&s) != nullptr;
  }
  return smart ? static_cast<CShapeSmart*>(&s) : nullptr;
}

// Checks and reads one converter's output, then frees it.
void probe_converter(CLiveShape& s, bool curve, Tee h, std::vector<std::string>* out) {
  // Null from the start, so the frees at the end never receive an indeterminate pointer if the
  // converter writes nothing.
  CPoint* points = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int subpaths = 0;
  const int ok = curve ? s._ConvertToPolyPolycurve(&points, &sizes, &subpaths)
                       : s._ConvertToPolyPolyline(&points, &sizes, &subpaths);
  const char* which = curve ? "poly-polycurve" : "poly-polyline";
  if (h) {
    h.add(static_cast<std::uint32_t>(ok != 0));
    h.add(subpaths);
  }
  if (ok != 0 && subpaths != 0) {
    if (sizes == nullptr || points == nullptr) {
      out->push_back(std::string(which) + ": success with subpaths but a null array");
    } else {
      // Summed in 64 bits so that large sizes cannot wrap: two of 3000000000 give 6000000000,
      // where 32 bits would show 1705032704 and hide the excess. The limit below is tested before
      // any point is read, and it also keeps the cast back to unsigned int lossless.
      std::uint64_t total = 0;
      for (unsigned int i = 0; i < subpaths; ++i) {
        if (h) h.add(sizes[i]);
        if (sizes[i] == 0) out->push_back(std::string(which) + ": empty subpath");
        if (curve && sizes[i] % 3 != 0) out->push_back(std::string(which) + ": subpath size not a multiple of 3");
        total += sizes[i];
      }
      if (total > 100000000u) {
        out->push_back(std::string(which) + ": implausible point total");
      } else {
        hash_points(h, points, static_cast<unsigned int>(total));
      }
    }
  }
  // The arrays belong to the caller, so both are released on every path, failed conversions
  // included.
  ShapeFree(points);
  ShapeFree(sizes);
}

}  // namespace

// Takes the bytes lowest first, each by xor and then multiply as in FNV-1a. Shifting instead of
// reading memory makes the result independent of the machine's byte order: 0x01020304 goes in as
// 04, 03, 02, 01.
void Hasher::add(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    h_ ^= (v >> (8 * i)) & 0xffu;
    h_ *= 1099511628211ull;
  }
}

void Hasher::add(std::uint64_t v) {
  add(static_cast<std::uint32_t>(v));
  add(static_cast<std::uint32_t>(v >> 32));
}

// Every NaN is folded to one bit pattern, since sign and payload may differ between platforms.
// Other values go in by their bits, so 0.0 and -0.0 hash differently.
void Hasher::add(float v) {
  std::uint32_t bits = 0x7fc00000u;
  if (!std::isnan(v)) std::memcpy(&bits, &v, sizeof bits);
  add(bits);
}

std::vector<std::string> probe(CLiveShape& s, Hasher* all, Hasher* state, bool converters) {
  const Tee h{all, state};
  std::vector<std::string> out;

  tagPOINT* nodes = nullptr;
  NODETYPE* flags = nullptr;
  const unsigned int node_count = s.GetShape(&nodes, &flags);
  CPoint* raw = nullptr;
  const unsigned int raw_count = s.GetShape(&raw);
  // The address of this local means "not written": GetSubpathNum must replace the pointer for two
  // or more subpaths and leave it alone for one. Its value is never read.
  unsigned int sentinel = 0xdeadbeefu;
  unsigned int* sizes = &sentinel;
  const unsigned int subpaths = s.GetSubpathNum(&sizes);
  const bool curve = s.HasCurve() != 0;
  if (h) {
    h.add(node_count);
    h.add(raw_count);
    h.add(subpaths);
    h.add(static_cast<std::uint32_t>(s.HasCurve()));
  }

  if (node_count != 0 && (nodes == nullptr || flags == nullptr)) out.push_back("node count without node arrays");
  if (raw_count != 0 && raw == nullptr) out.push_back("raw count without raw points");
  if (node_count != 0 && nodes != nullptr && flags != nullptr) {
    hash_points(h, nodes, node_count);
    for (unsigned int i = 0; i < node_count; ++i) {
      const std::uint32_t b = flag_bits(flags[i]);
      // Bit 1 goes into the full hash only: a byte of 0x07 enters the state hash as 0x05.
      if (h) h.add_order_dependent(b, b & ~2u);
    }
  }
  if (raw_count != 0 && raw != nullptr) hash_points(h, raw, raw_count);

  // The subpath sizes describe the raw points; the node list follows from
  // them (the plain root publishes its first subpath only, as it stands).
  std::vector<unsigned int> parts;
  if (subpaths >= 2) {
    if (sizes == nullptr || sizes == &sentinel) {
      out.push_back("two or more subpaths without a size array");
    } else {
      parts.assign(sizes, sizes + subpaths);
    }
  } else {
    if (subpaths != 1) out.push_back("GetSubpathNum below 2 returned other than 1");
    if (sizes != &sentinel) out.push_back("GetSubpathNum wrote its argument for a single subpath");
    if (raw_count != 0) parts.push_back(raw_count);
  }
  std::uint64_t total = 0;
  std::uint64_t expected_nodes = 0;
  for (unsigned int f : parts) {
    if (h) h.add(f);
    total += f;
    // A curve subpath of f points gives f - 2 nodes plus one per segment: 6 points make 4 + 1 = 5,
    // and 9 make 7 + 2 = 9. A line subpath gives its points plus one per segment: 4 make 4 + 3 =
    // 7. The guards on f keep the unsigned subtractions from wrapping.
    if (curve) {
      if (f % 3 != 0) out.push_back("curve subpath size not a multiple of 3");
      expected_nodes += f >= 3 ? (f - 2) + (f / 3 - 1) : 0;
    } else {
      expected_nodes += f >= 1 ? f + (f - 1) : 0;
    }
  }
  if (!parts.empty() && total != raw_count) out.push_back("subpath sizes do not add up to the raw count");
  if (as_smart(s) != nullptr) {
    if (expected_nodes != node_count) out.push_back("node count does not follow from the subpath sizes");
  } else if (node_count != (parts.empty() ? 0u : parts[0])) {
    out.push_back("root shape: node count is not its first subpath's size");
  }

  tagPOINT* gt = nullptr;
  const unsigned int gt_count = s.GetGlyphPts(&gt);
  CPoint* gc = nullptr;
  const unsigned int gc_count = s.GetGlyphPts(&gc);
  if (gt_count != gc_count) out.push_back("the two glyph point accessors disagree on the count");
  if (gt_count != 0 && gt == nullptr) out.push_back("glyph count without glyph points");
  if (gc_count != 0 && gc == nullptr) out.push_back("glyph count without glyph points");
  if (gt_count == 0 && gt != nullptr) out.push_back("no glyphs but a glyph array");
  if (h) h.add(gt_count);
  if (gt != nullptr) hash_points(h, gt, gt_count);
  if (gc != nullptr) hash_points(h, gc, gc_count);

  CRect container;
  s.GetContainerRect(&container);
  if (h) {
    h.add(container.left);
    h.add(container.top);
    h.add(container.right);
    h.add(container.bottom);
  }

  const float percents[] = {
      s.GetWPercent(), s.GetWPercentMin(), s.GetWPercentMax(), s.GetXPercent(), s.GetXPercentMin(), s.GetXPercentMax(),
      s.GetYPercent(), s.GetYPercentMin(), s.GetYPercentMax(), s.GetZPercent(), s.GetZPercentMin(), s.GetZPercentMax(),
  };
  const unsigned int glyphs = s.GetGlyphCnt();
  if (h) {
    for (std::size_t i = 0; i < sizeof percents / sizeof percents[0]; ++i) {
      // The table runs in threes of value, minimum and maximum, so every third entry is a current
      // value. The bounds enter the full hash only; a new row must keep this grouping.
      if (i % 3 == 0) {
        h.add(percents[i]);
      } else if (all != nullptr) {
        all->add(percents[i]);
      }
    }
    h.add(glyphs);
  }
  // Goes one index below and one past the valid glyphs to cover the accessors' out-of-range
  // answers: 2 glyphs give -1 to 2. The cap at 8 is applied before the cast, so a huge count
  // cannot turn negative.
  for (int g = -1; g <= static_cast<int>(glyphs < 8 ? glyphs : 8); ++g) {
    const int dof = s.GetGlyphDof(g);
    if (dof < 0 || dof > 2) out.push_back("glyph degrees of freedom outside 0..2");
    if (h) h.add(dof);
    for (int axis = -1; axis <= 2; ++axis) {
      const float v[] = {s.GetGlyphPercent(g, axis), s.GetGlyphPercentMin(g, axis), s.GetGlyphPercentMax(g, axis)};
      if (h) {
        h.add(v[0]);
        if (all != nullptr) {
          all->add(v[1]);
          all->add(v[2]);
        }
      }
    }
  }

  if (CShapeSmart* smart = as_smart(s)) {
    if (h) h.add(smart->IsCurve());
  }
  if (converters) probe_converters(s, all, state, &out);
  return out;
}

void probe_converters(CLiveShape& s, Hasher* all, Hasher* state, std::vector<std::string>* problems) {
  const Tee h{all, state};
  probe_converter(s, false, h, problems);
  probe_converter(s, true, h, problems);
}

namespace {

// problems must not be null; it is written to as soon as a check fails.
void check(CLiveShape& s, Hasher& h, const char* name, const char* step, std::vector<std::string>* problems) {
  for (const std::string& p : probe(s, &h)) problems->push_back(std::string(name) + " after " + step + ": " + p);
}

}  // namespace

std::uint64_t grid_hash(const ShapeEntry& entry, std::vector<std::string>* problems) {
  constexpr std::int32_t M = kShapeCoordMax;
  const CRect rects[] = {
      {0, 0, 100, 50},  {200, 150, -30, 10}, {90, 0, 10, 40},      {0, 70, 30, 10}, {0, 0, 2, 2},
      {-7, 3, 1000, 9}, {5, 5, 5, 300},      {0, 0, 48000, 36000}, {-M, -M, M, M},
  };
  const float percents[] = {-0.5f, 0.0f, 0.1f, 0.3333333f, 0.5f, 0.75f, 1.0f, 2.0f, NAN};
  Hasher h;
  // The type goes in first, so classes of different type start from different hashes even if their
  // outlines match.
  h.add(entry.type);
  for (const CRect& base : rects) {
    for (int honour = 0; honour < 2; ++honour) {
      std::unique_ptr<CLiveShape> s(entry.make());
      s->SetFlipHonour(honour != 0);
      // The calls take a pointer to a mutable rectangle, so each gets its own copy and the table
      // entry stays as written.
      CRect r = base;
      h.add(static_cast<std::uint32_t>(s->Initialize(&r)));
      check(*s, h, entry.name, "Initialize", problems);

      for (float p : percents) {
        void (CLiveShape::*setters[])(float) = {&CLiveShape::SetWPercent, &CLiveShape::SetXPercent,
                                                &CLiveShape::SetYPercent, &CLiveShape::SetZPercent};
        for (auto set : setters) {
          ((*s).*set)(p);
          r = base;
          s->AdjustShape(&r);
          check(*s, h, entry.name, "a percent setter", problems);
        }
      }
      // Back to a mid-range state before the glyph work.
      for (float p : {0.25f, 0.2f, 0.15f, 0.1f}) {
        // The last round requests 0.1 for all four percents, replacing the 2.0 and NaN tried
        // above. No resize happens here; the first one follows in the glyph loop.
        s->SetXPercent(p);
        s->SetYPercent(p);
        s->SetZPercent(p);
        s->SetWPercent(p);
      }
      const unsigned int glyphs = s->GetGlyphCnt();
      // Includes one index past the last glyph, so a shape without glyphs still gets a pass. For g
      // = 1 and axis = 1 the percent is 0.05 * 2 + 0.1 = 0.2.
      for (unsigned int g = 0; g <= glyphs; ++g) {
        for (int axis = 0; axis < 2; ++axis) {
          s->SetGlyphPercent(static_cast<int>(g), axis,
                             0.05f * static_cast<float>(g + 1) + 0.1f * static_cast<float>(axis));
          r = base;
          s->AdjustShape(&r);
          check(*s, h, entry.name, "SetGlyphPercent", problems);
        }
      }
      CRect n = base;
      n.NormalizeRect();
      // Normalised first, so both sides are non-negative even for mirrored entries; 64 bits leave
      // room for the multiplication by up to 5 below.
      const std::int64_t w = static_cast<std::int64_t>(n.right) - n.left;
      const std::int64_t hh = static_cast<std::int64_t>(n.bottom) - n.top;
      for (unsigned int g = 0; g <= glyphs; ++g) {
        for (int i = -1; i <= 5; i += 2) {
          for (int j = -1; j <= 5; j += 3) {
            // Drag points lie at quarters of the rectangle, inside and outside it. For {0, 0, 100,
            // 50} x is -25, 25, 75 or 125 and y is -12, 25 or 62, as the division truncates toward
            // zero.
            const std::int64_t x = n.left + w * i / 4;
            const std::int64_t y = n.top + hh * j / 4;
            if (x < -M || x > M || y < -M || y > M) continue;
            CPoint pt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            // i is odd throughout, so j alone picks the overload: -1 and 5 use CPoint, 2 uses
            // tagPOINT.
            if ((i + j) % 2 == 0) {
              s->DragGlyph(g, &pt);
            } else {
              tagPOINT tp = pt;
              s->DragGlyph(g, &tp);
            }
            check(*s, h, entry.name, "DragGlyph", problems);
            // A fixed start value keeps the hash repeatable when PtInGlyph leaves the index
            // unwritten.
            unsigned int hit = 99;
            h.add(static_cast<std::int32_t>(s->PtInGlyph(&pt, &hit)));
            h.add(hit);
          }
        }
      }
      std::unique_ptr<CLiveShape> c(entry.copy(*s));
      check(*c, h, entry.name, "copy construction", problems);
      CRect moved(n.left / 2, n.top / 2, n.left / 2 + 40, n.top / 2 + 30);
      c->AdjustShape(&moved);
      check(*c, h, entry.name, "AdjustShape of a copy", problems);
      // The source is probed again after its copy was resized, so storage shared between the two
      // would show up in the hash.
      check(*s, h, entry.name, "AdjustShape of its copy", problems);
      entry.assign(*s, *c);
      check(*s, h, entry.name, "assignment", problems);
      entry.assign(*s, *s);
      check(*s, h, entry.name, "self-assignment", problems);
    }
  }
  return h.value();
}
