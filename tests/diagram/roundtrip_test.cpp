// Saving and loading gives back exactly the shapes that were edited: for
// every class, after random drags, setters, resizes and rotations, the
// reloaded shape publishes the same node list, flags, glyphs and container,
// and the reloaded document saves to the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/diagram/diagram.h"

namespace {

using namespace pavlshape;
using diagram::Diagram;

std::string Describe(const catalog::Snapshot& s) {
  std::string out;
  for (const auto& n : s.nodes)
    out += std::to_string(n.x) + "," + std::to_string(n.y) + ":" + std::to_string(n.flags) + " ";
  out += "| glyphs ";
  for (const auto& g : s.glyphs) {
    out += std::to_string(g.x) + "," + std::to_string(g.y);
    for (const auto& a : g.axes) out += "/" + catalog::FloatText(a.percent);
    out += " ";
  }
  out += "| container " + std::to_string(s.container.left) + "," + std::to_string(s.container.top) + "," +
         std::to_string(s.container.right) + "," + std::to_string(s.container.bottom);
  return out;
}

// One random edit of shape "s"; edits the shape refuses are skipped.
void RandomEdit(Diagram& d, std::mt19937& rng, const catalog::Entry& entry) {
  const diagram::ShapeState& st = d.shape("s");
  const CRect r = st.rect;
  std::uniform_int_distribution<int> pick(0, 5);
  std::uniform_int_distribution<int> jitter(-80, 80);
  std::uniform_real_distribution<double> unit(0, 1);
  const catalog::Description desc = catalog::Describe(entry);
  try {
    switch (pick(rng)) {
      case 0:
      case 1: {  // drag a handle somewhere around the shape
        const auto& glyphs = d.geometry("s").glyphs;
        if (glyphs.empty()) break;
        const std::size_t g = std::uniform_int_distribution<std::size_t>(0, glyphs.size() - 1)(rng);
        d.DragHandle("s", static_cast<int>(g), CPoint(glyphs[g].x + jitter(rng), glyphs[g].y + jitter(rng)));
        break;
      }
      case 2: {  // a W/X/Y/Z setter, sometimes past its bounds
        std::vector<int> present;
        for (int i = 0; i < 4; ++i)
          if (desc.adjustments[i].present) present.push_back(i);
        if (present.empty()) break;
        const catalog::Adjustment& a = desc.adjustments[present[rng() % present.size()]];
        const double span = a.max - a.min;
        d.SetAdjustment("s", a.letter, static_cast<float>(a.min - 0.1 * span + unit(rng) * 1.2 * span));
        break;
      }
      case 3: {  // a glyph percent
        if (desc.glyph_axes.empty()) break;
        const catalog::GlyphAdjustment& a = desc.glyph_axes[rng() % desc.glyph_axes.size()];
        d.SetGlyphPercent("s", a.glyph, a.axis, static_cast<float>(a.min + unit(rng) * (a.max - a.min)));
        break;
      }
      case 4:  // resize, sometimes mirrored
        d.Place("s",
                CRect(r.left + jitter(rng), r.top + jitter(rng), r.right + jitter(rng) * 3, r.bottom + jitter(rng) * 3),
                st.rotation);
        break;
      case 5:
        d.Rotate({"s"}, unit(rng) * 90 - 45, 100, 100);
        break;
    }
  } catch (const catalog::Error&) {
  }
}

TEST(RoundTrip, EveryClassAfterRandomHistoriesReloadsIdentically) {
  std::mt19937 rng(20270104);
  for (const catalog::Entry& entry : catalog::Catalog()) {
    for (int run = 0; run < 6; ++run) {
      Diagram d;
      diagram::ShapeState st;
      st.id = "s";
      st.shape = entry.name;
      st.rect = CRect(100, 80, 400 + run * 37, 300 + run * 11);
      st.straight = run == 5;
      st.flip_honour = run % 2 == 1;
      d.AddShape(st);
      const int steps = 4 + run * 6;
      for (int i = 0; i < steps; ++i) RandomEdit(d, rng, entry);
      const std::string saved = d.ToJson();
      Diagram back = Diagram::FromJson(saved);
      ASSERT_EQ(Describe(d.Capture("s")), Describe(back.Capture("s"))) << entry.name << " run " << run << "\n" << saved;
      ASSERT_EQ(back.ToJson(), saved) << entry.name;
      // Undoing every step and redoing them rebuilds the same shape too.
      while (d.Undo()) {
      }
      while (d.Redo()) {
      }
      ASSERT_EQ(Describe(d.Capture("s")), Describe(back.Capture("s"))) << entry.name << " after undo and redo";
    }
  }
}

}  // namespace
