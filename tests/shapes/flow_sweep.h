// Family-wide checks for the flowchart symbols: every class, on a set of
// awkward rectangles, in both forms. Each test file sweeps its own classes.
#ifndef PAVLSHAPE_TESTS_SHAPES_FLOW_SWEEP_H
#define PAVLSHAPE_TESTS_SHAPES_FLOW_SWEEP_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pavlshape/alloc.h"
#include "support.h"

namespace flow_sweep {

using Sizes = std::vector<unsigned int>;

// How the sweep makes, copies and assigns one concrete class.
struct Ops {
  std::function<std::unique_ptr<CLiveShape>()> make;
  std::function<std::unique_ptr<CLiveShape>(CLiveShape&)> copy;
  std::function<void(CLiveShape&, CLiveShape&)> assign;  // first = second
};

template <class T>
Ops ops_of() {
  return Ops{[] { return std::unique_ptr<CLiveShape>(new T()); },
             [](CLiveShape& s) { return std::unique_ptr<CLiveShape>(new T(static_cast<T&>(s))); },
             [](CLiveShape& dst, CLiveShape& src) { static_cast<T&>(dst) = static_cast<T&>(src); }};
}

struct Case {
  const char* name;
  Ops ops;
  int type;
  bool curve_mode;
  // Per subpath, both forms: whether its ends coincide.
  std::vector<bool> closed;
  // Expected sizes; 0 marks a size that depends on the flattening (straight)
  // or on the kernel (curve); such a size is only checked for plausibility.
  Sizes straight_sizes;
  Sizes curve_sizes;
  // Whether every straight point lies inside the rectangle.
  bool inside;
};

struct Poly {
  Points pts;
  Sizes sizes;
  int ok = 0;
};

inline Poly straight_form(CLiveShape& s) {
  Poly out;
  CPoint* p = nullptr;
  unsigned int* sz = nullptr;
  unsigned int n = 0;
  out.ok = s._ConvertToPolyPolyline(&p, &sz, &n);
  unsigned int total = 0;
  for (unsigned int i = 0; i < n; ++i) {
    out.sizes.push_back(sz[i]);
    total += sz[i];
  }
  out.pts = to_points(p, total);
  ShapeFree(p);
  ShapeFree(sz);
  return out;
}

inline Poly curve_form(CLiveShape& s) {
  Poly out;
  CPoint* p = nullptr;
  unsigned int* sz = nullptr;
  unsigned int n = 0;
  out.ok = s._ConvertToPolyPolycurve(&p, &sz, &n);
  unsigned int total = 0;
  for (unsigned int i = 0; i < n; ++i) {
    out.sizes.push_back(sz[i]);
    total += sz[i];
  }
  out.pts = to_points(p, total);
  ShapeFree(p);
  ShapeFree(sz);
  return out;
}

inline void check_sizes(const Sizes& got, const Sizes& want, unsigned int multiple, unsigned int min) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("subpath " + std::to_string(i));
    if (want[i] != 0) {
      EXPECT_EQ(got[i], want[i]);
    } else {
      EXPECT_GE(got[i], min);
      EXPECT_EQ(got[i] % multiple, 0u);
    }
  }
}

// Ends of every subpath: for curves the first and last anchors.
inline void check_closure(const Poly& p, const std::vector<bool>& closed, bool curve) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < p.sizes.size() && i < closed.size(); ++i) {
    SCOPED_TRACE("subpath " + std::to_string(i));
    const std::size_t n = p.sizes[i];
    const tagPOINT first = curve ? p.pts[start + 1] : p.pts[start];
    const tagPOINT last = curve ? p.pts[start + n - 2] : p.pts[start + n - 1];
    EXPECT_EQ(first == last, closed[i]);
    if (curve) {
      // The dropped end controls sit on their anchors.
      EXPECT_EQ(p.pts[start], p.pts[start + 1]);
      EXPECT_EQ(p.pts[start + n - 1], p.pts[start + n - 2]);
    }
    start += n;
  }
}

inline unsigned int total(const Sizes& s) {
  unsigned int t = 0;
  for (unsigned int v : s) t += v;
  return t;
}

// Rectangles every class must survive: the smallest accepted, odd sizes,
// extreme aspect ratios, negative coordinates and the coordinate bound.
inline std::vector<CRect> sweep_rects() {
  const std::int32_t m = kShapeCoordMax;
  return {CRect(0, 0, 2, 2),
          CRect(0, 0, 3, 3),
          CRect(-50, -30, 950, -20),
          CRect(5, -400, 8, 600),
          CRect(-301, -199, -100, -50),
          CRect(-m, -m, m, m),
          CRect(m - 2, -m, m, m)};
}

inline void run(const Case& c) {
  SCOPED_TRACE(c.name);
  for (const CRect& r0 : sweep_rects()) {
    CRect r = r0;
    SCOPED_TRACE(testing::PrintToString(r));
    std::unique_ptr<CLiveShape> s = c.ops.make();
    ASSERT_EQ(s->GetShapeType(), c.type);
    ASSERT_EQ(s->HasCurve(), c.curve_mode ? -1 : 0);
    ASSERT_EQ(s->Initialize(&r), 1);

    const Poly st = straight_form(*s);
    ASSERT_EQ(st.ok, 1);
    check_sizes(st.sizes, c.straight_sizes, 1, 1);
    check_closure(st, c.closed, false);
    if (c.inside) {
      for (const tagPOINT& p : st.pts) {
        EXPECT_TRUE(p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) << p.x << ", " << p.y;
      }
    }

    const Poly cv = curve_form(*s);
    ASSERT_EQ(cv.ok, 1);
    check_sizes(cv.sizes, c.curve_sizes, 3, 3);
    check_closure(cv, c.closed, true);

    // The render publishes the form of its mode as it is.
    const Poly& mine = c.curve_mode ? cv : st;
    EXPECT_EQ(raw_points(*s), mine.pts);
    unsigned int* sizes = nullptr;
    const unsigned int subpaths = s->GetSubpathNum(&sizes);
    EXPECT_EQ(subpaths, mine.sizes.size() < 2 ? 1u : mine.sizes.size());
    if (mine.sizes.size() >= 2) {
      EXPECT_EQ(Sizes(sizes, sizes + subpaths), mine.sizes);
    }

    // No adjustments and no glyphs: percents and drags change nothing.
    s->SetXPercent(0.5f);
    s->SetYPercent(0.5f);
    s->SetZPercent(0.5f);
    s->SetWPercent(0.5f);
    s->SetGlyphPercent(0, 0, 0.5f);
    EXPECT_EQ(s->GetXPercent(), 0.0f);
    EXPECT_EQ(s->GetYPercent(), 0.0f);
    EXPECT_EQ(s->GetZPercent(), 0.0f);
    EXPECT_EQ(s->GetWPercent(), 0.0f);
    EXPECT_EQ(s->GetGlyphPercent(0, 0), 0.0f);
    EXPECT_EQ(s->GetGlyphCnt(), 0u);
    EXPECT_EQ(s->GetGlyphDof(0), 0);
    CPoint* glyphs = nullptr;
    EXPECT_EQ(s->GetGlyphPts(&glyphs), 0u);
    CPoint drag(r.left + 1, r.top + 1);
    s->DragGlyph(0, &drag);
    EXPECT_EQ(raw_points(*s), mine.pts);
    s->AdjustShape(&r);
    EXPECT_EQ(raw_points(*s), mine.pts);

    // Copies are independent of their source, before and after it dies.
    std::unique_ptr<CLiveShape> copy = c.ops.copy(*s);
    std::unique_ptr<CLiveShape> assigned = c.ops.make();
    CRect other(0, 0, 40, 30);
    ASSERT_EQ(assigned->Initialize(&other), 1);
    c.ops.assign(*assigned, *s);
    c.ops.assign(*assigned, *assigned);
    EXPECT_EQ(copy->GetShapeType(), c.type);
    EXPECT_EQ(assigned->GetShapeType(), c.type);
    s->AdjustShape(&other);
    s.reset();
    EXPECT_EQ(raw_points(*copy), mine.pts);
    EXPECT_EQ(raw_points(*assigned), mine.pts);
    copy->AdjustShape(&r);
    assigned->AdjustShape(&r);
    EXPECT_EQ(raw_points(*copy), mine.pts);
    EXPECT_EQ(raw_points(*assigned), mine.pts);
    EXPECT_EQ(copy->HasCurve(), c.curve_mode ? -1 : 0);
  }
}

}  // namespace flow_sweep

#endif
