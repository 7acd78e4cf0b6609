// Property checks shared by the arrow family tests: run every class over a
// set of awkward rectangles and flip states, drag and set its percents, and
// check what must always hold.
#ifndef PAVLSHAPE_TESTS_SHAPES_ARROW_CHECKS_H
#define PAVLSHAPE_TESTS_SHAPES_ARROW_CHECKS_H

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "support.h"

namespace arrow_checks {

// One class under test: how to make, copy and assign it, and what it must
// always show.
struct Kind {
  std::string name;
  std::int32_t type;
  unsigned int glyphs;
  std::vector<unsigned int> subpaths;  // point count of each subpath
  std::function<std::unique_ptr<CLiveShape>()> make;
  std::function<std::unique_ptr<CLiveShape>(CLiveShape&)> copy;
  std::function<void(CLiveShape& target, CLiveShape& source)> assign;
  // Extra relations between the percents (the coupled limits); may be empty.
  std::function<void(CLiveShape&)> coupled;
};

template <class T>
Kind kind(std::string name, std::int32_t type, unsigned int glyphs, std::vector<unsigned int> subpaths,
          std::function<void(CLiveShape&)> coupled = {}) {
  Kind k;
  k.name = std::move(name);
  k.type = type;
  k.glyphs = glyphs;
  k.subpaths = std::move(subpaths);
  k.make = [] { return std::unique_ptr<CLiveShape>(new T()); };
  k.copy = [](CLiveShape& s) { return std::unique_ptr<CLiveShape>(new T(static_cast<T&>(s))); };
  k.assign = [](CLiveShape& target, CLiveShape& source) { static_cast<T&>(target) = static_cast<T&>(source); };
  k.coupled = std::move(coupled);
  return k;
}

// Every (glyph, axis) percent within its limits, and the same for the named
// percents, which must agree with the glyph interface.
inline void expect_within_limits(CLiveShape& s, const Kind& k, const std::string& where) {
  SCOPED_TRACE(k.name + " " + where);
  for (int g = 0; g < static_cast<int>(k.glyphs); ++g) {
    const int dof = s.GetGlyphDof(g);
    ASSERT_GE(dof, 1);
    for (int a = 0; a < dof; ++a) {
      const float p = s.GetGlyphPercent(g, a);
      EXPECT_FALSE(std::isnan(p)) << "glyph " << g << " axis " << a;
      EXPECT_LE(s.GetGlyphPercentMin(g, a), p) << "glyph " << g << " axis " << a;
      EXPECT_LE(p, s.GetGlyphPercentMax(g, a)) << "glyph " << g << " axis " << a;
    }
  }
  if (k.coupled) k.coupled(s);
}

inline Points subpath_ends_ok(CLiveShape& s, const Kind& k) {
  CPoint* raw = nullptr;
  const unsigned int n = s.GetShape(&raw);
  unsigned int* sizes = nullptr;
  const unsigned int count = s.GetSubpathNum(&sizes);
  EXPECT_EQ(count, k.subpaths.size());
  unsigned int total = 0;
  for (unsigned int i = 0; i < k.subpaths.size(); ++i) total += k.subpaths[i];
  EXPECT_EQ(n, total);
  if (n != total) return {};
  unsigned int start = 0;
  for (unsigned int i = 0; i < k.subpaths.size(); ++i) {
    if (count >= 2) {
      EXPECT_EQ(sizes[i], k.subpaths[i]);
    }
    const unsigned int last = start + k.subpaths[i] - 1;
    EXPECT_EQ(raw[start].x, raw[last].x) << "subpath " << i << " is not closed";
    EXPECT_EQ(raw[start].y, raw[last].y) << "subpath " << i << " is not closed";
    start += k.subpaths[i];
  }
  return to_points(raw, n);
}

inline std::vector<CRect> awkward_rects() {
  const std::int32_t m = kShapeCoordMax;
  return {
      CRect(0, 0, 2, 2),              // smallest accepted
      CRect(0, 0, 100000, 3),         // very wide
      CRect(-4, -100000, 4, 100000),  // very tall
      CRect(-700, -500, -100, -200),  // negative coordinates
      CRect(100, 200, 700, 500),      // ordinary
      CRect(-m, -m, m, m),            // the coordinate bound
      CRect(m - 3, -m, m, m),         // narrow at the bound
  };
}

// The raw rectangle the host would pass for a normalised one and a flip code.
inline CRect mirrored(const CRect& r, unsigned int code) {
  CRect out = r;
  if (code & 1u) std::swap(out.left, out.right);
  if (code & 2u) std::swap(out.top, out.bottom);
  return out;
}

// Drag points around and far outside the rectangle, clamped into the
// coordinate range the core accepts.
inline std::vector<CPoint> drag_points(const CRect& r) {
  constexpr std::int64_t m = kShapeCoordMax;
  auto c = [](std::int64_t v) { return static_cast<std::int32_t>(v < -m ? -m : (v > m ? m : v)); };
  const std::int64_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
  const std::int64_t cx = (l + rr) / 2, cy = (t + b) / 2;
  const std::int64_t w = rr - l, h = b - t;
  return {
      CPoint(c(cx), c(cy)),
      CPoint(c(l - 10 * w), c(b + 10 * h)),
      CPoint(c(rr + 10 * w), c(t - 10 * h)),
      CPoint(c(l), c(t)),
      CPoint(c(rr), c(b)),
      CPoint(c(l + w / 3), c(t + h / 5)),
      CPoint(c(-m), c(m)),
      CPoint(c(m), c(-m)),
      CPoint(c(l + w / 10), c(b - h / 10)),
      CPoint(c(rr - w / 7), c(cy)),
      CPoint(c(cx), c(t + h / 3)),
  };
}

// The whole property sweep for one class.
inline void sweep(const Kind& k) {
  const float probes[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          -1.0f,
                          0.0f,
                          0.12f,
                          0.3f,
                          0.49f,
                          2.0f};
  for (const CRect& base : awkward_rects()) {
    for (unsigned int code = 0; code < 4; ++code) {
      for (bool honour : {false, true}) {
        const std::string where = "rect {" + std::to_string(base.left) + "," + std::to_string(base.top) + "," +
                                  std::to_string(base.right) + "," + std::to_string(base.bottom) + "} flip " +
                                  std::to_string(code) + (honour ? " honoured" : "");
        SCOPED_TRACE(k.name + " " + where);
        std::unique_ptr<CLiveShape> s = k.make();
        s->SetFlipHonour(honour);
        CRect raw = mirrored(base, code);
        ASSERT_EQ(s->Initialize(&raw), 1);
        EXPECT_EQ(s->GetGlyphCnt(), k.glyphs);
        CPoint* glyphs = nullptr;
        EXPECT_EQ(s->GetGlyphPts(&glyphs), k.glyphs);
        EXPECT_EQ(s->GetGlyphDof(static_cast<int>(k.glyphs)), 0);
        subpath_ends_ok(*s, k);
        expect_within_limits(*s, k, where + " initial");

        for (unsigned int g = 0; g < k.glyphs + 1; ++g) {
          for (CPoint p : drag_points(base)) {
            s->DragGlyph(g, &p);
            expect_within_limits(*s, k, where + " drag " + std::to_string(g));
          }
        }
        subpath_ends_ok(*s, k);
        for (float p : probes) {
          s->SetWPercent(p);
          s->SetXPercent(p);
          s->SetYPercent(p);
          s->SetZPercent(p);
          expect_within_limits(*s, k, where + " setters " + std::to_string(p));
          s->AdjustShape(&raw);
          subpath_ends_ok(*s, k);
        }

        // Copies own their state: dragging and destroying one leaves the
        // other as it was.
        const Points before = raw_points(*s);
        std::unique_ptr<CLiveShape> c = k.copy(*s);
        EXPECT_EQ(c->GetShapeType(), k.type);
        EXPECT_EQ(raw_points(*c), before);
        CPoint far(base.left, base.bottom);
        c->DragGlyph(0, &far);
        c->AdjustShape(&raw);
        EXPECT_EQ(raw_points(*s), before);
        std::unique_ptr<CLiveShape> other = k.make();
        k.assign(*other, *c);
        c.reset();
        EXPECT_EQ(other->GetShapeType(), k.type);
        other->AdjustShape(&raw);
        subpath_ends_ok(*other, k);
        k.assign(*other, *other);  // self-assignment changes nothing
        subpath_ends_ok(*other, k);
        s->AdjustShape(&raw);
        EXPECT_EQ(raw_points(*s), before);
      }
    }
  }
}

// Percents stored unclamped through the glyph interface (NaN, infinities,
// huge values) reach the sizes at the next resize; rendering them must stay
// defined and keep the outline's shape.
inline void unclamped_percents_render(const Kind& k) {
  const float wild[] = {std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(),
                        1e30f,
                        -1e30f,
                        3.0f};
  const std::int32_t m = kShapeCoordMax;
  for (const CRect& base : {CRect(-m, -m, m, m), CRect(100, 200, 700, 500)}) {
    for (float v : wild) {
      SCOPED_TRACE(k.name + " value " + std::to_string(v));
      std::unique_ptr<CLiveShape> s = k.make();
      CRect r = base;
      ASSERT_EQ(s->Initialize(&r), 1);
      for (int g = 0; g < static_cast<int>(k.glyphs); ++g) {
        for (int a = 0; a < s->GetGlyphDof(g); ++a) s->SetGlyphPercent(g, a, v);
      }
      s->AdjustShape(&r);
      subpath_ends_ok(*s, k);
      CRect box;
      s->GetContainerRect(&box);
      CPoint* glyphs = nullptr;
      EXPECT_EQ(s->GetGlyphPts(&glyphs), k.glyphs);
    }
  }
}

// A shape never initialised (rectangle 0, lengths 0) converts, drags and
// reports its container without dividing by zero.
inline void never_sized(const Kind& k) {
  SCOPED_TRACE(k.name);
  std::unique_ptr<CLiveShape> s = k.make();
  for (unsigned int g = 0; g < k.glyphs; ++g) {
    CPoint p(5, -5);
    s->DragGlyph(g, &p);
  }
  CPoint* pts = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int n = 0;
  EXPECT_EQ(s->_ConvertToPolyPolyline(&pts, &sizes, &n), 1);
  EXPECT_EQ(n, k.subpaths.size());
  ShapeFree(pts);
  ShapeFree(sizes);
  CRect box;
  s->GetContainerRect(&box);
  expect_within_limits(*s, k, "never sized");
}

}  // namespace arrow_checks

#endif
