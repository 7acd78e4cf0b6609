// Reads the input as a sequence of host calls on up to two shapes of any
// registered class, and on the free Bezier functions. Every value is drawn
// half the time from a table of edge values, so that short inputs reach the
// limits. The shapes' published arrays are read element by element and their
// counts checked against one another; an inconsistency aborts.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "probe.h"
#include "shapes_registry.h"

namespace {

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
  bool empty() const { return n_ == 0; }
  std::uint8_t u8() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
    return v;
  }
  std::int32_t i32() {
    const std::uint32_t u = u32();
    std::int32_t v = 0;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }

  std::int32_t coord() {
    static const std::int32_t edges[] = {
        0,
        1,
        -1,
        2,
        -2,
        100,
        50,
        1000,
        50000,
        kShapeCoordMax,
        -kShapeCoordMax,
        kShapeCoordMax - 1,
        -kShapeCoordMax + 1,
        kShapeCoordMax + 1,
        -kShapeCoordMax - 1,
        INT_MIN,
        INT_MAX,
        kShapeCoordMax / 2,
        -kShapeCoordMax / 3,
        7,
    };
    switch (u8() % 4) {
      case 0:
        return static_cast<std::int8_t>(u8()) * 4;
      case 1:
        return edges[u8() % (sizeof edges / sizeof edges[0])];
      case 2:
        return static_cast<std::int16_t>(u8() | u8() << 8) * 1024;
      default:
        return i32();
    }
  }

  float percent() {
    static const float edges[] = {
        std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::quiet_NaN(),
        INFINITY,
        -INFINITY,
        FLT_MAX,
        -FLT_MAX,
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        FLT_MIN,
        0.0f,
        -0.0f,
        1.0f,
        0.5f,
        0.25f,
        1e9f,
        -1e9f,
    };
    switch (u8() % 4) {
      case 0:
        return edges[u8() % (sizeof edges / sizeof edges[0])];
      case 1:
        return static_cast<float>(u8()) / 255.0f;
      case 2:
        return static_cast<float>(static_cast<std::int8_t>(u8())) / 64.0f;
      default: {
        const std::uint32_t bits = u32();
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
      }
    }
  }

  int glyph_int() { return (u8() & 1) != 0 ? static_cast<int>(u8() % 8) - 1 : i32(); }
  unsigned int glyph_uint() { return (u8() & 1) != 0 ? u8() % 8u : u32(); }

  CRect rect() {
    const std::int32_t l = coord();
    const std::int32_t t = coord();
    const std::int32_t r = coord();
    const std::int32_t b = coord();
    return CRect(l, t, r, b);
  }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
};

struct Slot {
  std::unique_ptr<CLiveShape> shape;
  const ShapeEntry* entry = nullptr;
};

[[noreturn]] void fail(const Slot& s, const std::string& what) {
  std::fprintf(stderr, "inconsistent %s: %s\n", s.entry != nullptr ? s.entry->name : "?", what.c_str());
  std::abort();
}

void check(const Slot& s) {
  if (!s.shape) return;
  const std::vector<std::string> problems = probe(*s.shape, nullptr);
  if (!problems.empty()) fail(s, problems.front());
}

void construct(Slot& s, const ShapeEntry& e) {
  s.shape.reset(e.make());
  s.entry = &e;
}

void free_functions(Reader& in) {
  switch (in.u8() % 3) {
    case 0: {
      const unsigned int flags = in.u32();
      const ULONG count = in.u8() % 64u;
      std::vector<SSPOINT> pts(count);
      for (SSPOINT& p : pts) {
        p.x = in.coord();
        p.y = in.coord();
      }
      const LONG tolerance = (in.u8() & 1) != 0 ? static_cast<LONG>(in.u8()) << 4 : in.i32();
      SSPOINT* out = nullptr;
      ULONG out_count = 0;
      const int ok = _CurveToPolyline(flags, count != 0 ? pts.data() : nullptr, count, tolerance, &out, &out_count);
      if (ok == 0 && (out != nullptr || out_count != 0)) {
        std::fprintf(stderr, "_CurveToPolyline: failure with a result\n");
        std::abort();
      }
      if (ok != 0 && out_count != 0 && out == nullptr) {
        std::fprintf(stderr, "_CurveToPolyline: count without points\n");
        std::abort();
      }
      volatile std::int32_t sink = 0;
      for (ULONG i = 0; i < out_count; ++i) sink = sink ^ out[i].x ^ out[i].y;
      ShapeFree(out);
      break;
    }
    case 1: {
      // The caller's buffer holds points[0 .. i+3].
      const int i = static_cast<int>(in.u8() % 24u) - 2;
      std::vector<tagPOINT> pts(static_cast<std::size_t>(i < 0 ? 0 : i) + 4);
      for (tagPOINT& p : pts) {
        p.x = in.coord();
        p.y = in.coord();
      }
      std::vector<NODETYPE> types(pts.size());
      double t = 0.5;
      switch (in.u8() % 3) {
        case 0:
          t = static_cast<double>(in.percent());
          break;
        case 1:
          t = in.u8() / 255.0;
          break;
        default: {
          const std::uint64_t bits = static_cast<std::uint64_t>(in.u32()) | static_cast<std::uint64_t>(in.u32()) << 32;
          std::memcpy(&t, &bits, sizeof t);
        }
      }
      (void)_SplitBezier(types.data(), pts.data(), i, t);
      break;
    }
    default:
      (void)_LineLength(in.i32(), in.i32(), in.i32(), in.i32());
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<ShapeEntry>& shapes = all_shapes();
  Reader in(data, size);
  Slot slots[2];
  construct(slots[0], shapes[in.u8() % shapes.size()]);

  int steps = 0;
  while (!in.empty() && ++steps < 200) {
    const std::uint8_t op = in.u8();
    Slot& s = slots[op & 1];
    Slot& other = slots[(op & 1) ^ 1];
    if (!s.shape && (op >> 1) % 16 != 0 && (op >> 1) % 16 != 15) construct(s, shapes[in.u8() % shapes.size()]);
    CLiveShape* shape = s.shape.get();
    switch ((op >> 1) % 16) {
      case 0:
        construct(s, shapes[in.u8() % shapes.size()]);
        break;
      case 1: {
        CRect r = in.rect();
        (void)shape->Initialize((in.u8() & 7) != 0 ? &r : nullptr);
        break;
      }
      case 2: {
        CRect r = in.rect();
        shape->AdjustShape((in.u8() & 7) != 0 ? &r : nullptr);
        break;
      }
      case 3: {
        const float p = in.percent();
        switch (in.u8() % 4) {
          case 0:
            shape->SetWPercent(p);
            break;
          case 1:
            shape->SetXPercent(p);
            break;
          case 2:
            shape->SetYPercent(p);
            break;
          default:
            shape->SetZPercent(p);
        }
        break;
      }
      case 4: {
        const int g = in.glyph_int();
        const int axis = in.glyph_int();
        shape->SetGlyphPercent(g, axis, in.percent());
        break;
      }
      case 5: {
        const int g = in.glyph_int();
        const int axis = in.glyph_int();
        volatile float sink = shape->GetGlyphPercent(g, axis) + shape->GetGlyphPercentMin(g, axis) +
                              shape->GetGlyphPercentMax(g, axis) + static_cast<float>(shape->GetGlyphDof(g));
        (void)sink;
        break;
      }
      case 6: {
        const unsigned int g = in.glyph_uint();
        CPoint p(in.coord(), in.coord());
        switch (in.u8() % 3) {
          case 0:
            shape->DragGlyph(g, &p);
            break;
          case 1: {
            tagPOINT tp = p;
            shape->DragGlyph(g, &tp);
            break;
          }
          default:
            shape->DragGlyph(g, static_cast<CPoint*>(nullptr));
        }
        break;
      }
      case 7: {
        CPoint p(in.coord(), in.coord());
        unsigned int hit = UINT_MAX;
        const GlyphType t =
            (in.u8() & 1) != 0 ? shape->PtInGlyph(&p, &hit) : shape->PtInGlyph(static_cast<tagPOINT*>(&p), &hit);
        if (t != kGlyphNone && hit >= shape->GetGlyphCnt()) fail(s, "PtInGlyph hit a glyph the shape does not have");
        if (t == kGlyphNone && hit != UINT_MAX) fail(s, "PtInGlyph missed but wrote the index");
        break;
      }
      case 8:
      case 9:
        check(s);
        break;
      case 10:
        s.shape.reset(s.entry->copy(*shape));
        other.shape.reset(s.entry->copy(*s.shape));
        other.entry = s.entry;
        break;
      case 11:
        if (!other.shape || other.entry != s.entry) construct(other, *s.entry);
        s.entry->assign(*other.shape, *shape);
        break;
      case 12:
        s.entry->assign(*shape, *shape);
        break;
      case 13:
        shape->SetFlipHonour((in.u8() & 1) != 0);
        break;
      case 14:
        free_functions(in);
        break;
      default:
        s.shape.reset();
        s.entry = nullptr;
        break;
    }
  }
  check(slots[0]);
  check(slots[1]);
  return 0;
}
