// Saving and rebuilding a shape's adjustment state exactly.
//
// Most classes are fully described by their rectangle and their percents,
// but some keep state that only their drag history sets and no public call
// restores: the callouts' free glyph points (and the line callouts' flag that
// their leader was dragged), the block arc's angle in double precision, and,
// for classes whose container is the first rectangle they were initialized
// with, that rectangle. Those members are protected; a derived class may name
// them, so the Peek types below read and write them without changing the
// engine.
#include <cmath>
#include <cstring>
#include <vector>

#include "diagram/model_p.h"
#include "pavlshape/block_arc.h"
#include "pavlshape/callouts.h"

namespace pavlshape::diagram::detail {
namespace {

using catalog::Entry;
using catalog::Session;

struct PeekCallout : CShapeCallout {
  static CPoint* glyphs(CShapeCallout& s) { return s.*(&PeekCallout::callout_glyphs_); }
  static CPoint* anchors(CShapeCallout& s) { return s.*(&PeekCallout::anchors_); }
};
struct PeekLine : CShapeCalloutRectLine {
  static std::int32_t& dragged(CShapeCalloutRectLine& s) { return s.*(&PeekLine::dragged_); }
};
struct PeekArc : CShapeBlockArc {
  static double& angle(CShapeBlockArc& s) { return s.*(&PeekArc::angle_); }
};

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr char kLetters[] = "WXYZ";

std::string Num(std::size_t i) { return std::to_string(i); }

}  // namespace

bool KeepsInitialRect(const Entry& entry) {
  // Probed once per class: a shape first placed elsewhere and then moved,
  // against one placed there at once.
  static const std::vector<char> table = [] {
    const std::vector<Entry>& all = catalog::Catalog();
    std::vector<char> t(all.size(), 0);
    for (std::size_t i = 0; i < all.size(); ++i) {
      Session moved(all[i], false, false);
      Session placed(all[i], false, false);
      if (!moved.Initialize(CRect(0, 0, 240, 160)) || !placed.Initialize(CRect(100, 50, 400, 300))) continue;
      moved.Resize(CRect(100, 50, 400, 300));
      CRect a, b;
      moved.shape().GetContainerRect(&a);
      placed.shape().GetContainerRect(&b);
      t[i] = a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom;
    }
    return t;
  }();
  const std::vector<Entry>& all = catalog::Catalog();
  return table[static_cast<std::size_t>(&entry - all.data())] != 0;
}

Session BuildSession(const ShapeState& state) {
  const Entry& entry = catalog::FindShape(state.shape);
  Session s(entry, state.straight, state.flip_honour);
  const Adjustments& adj = state.adjustments;
  const CRect first = adj.initial_rect.value_or(state.rect);
  if (!s.Initialize(first)) {
    throw DiagramError(adj.initial_rect ? "adjustments/initial_rect" : "rect", catalog::RefusedRectMessage(first));
  }
  if (adj.initial_rect) {
    // The rectangle it is moved to must be one Initialize would take too.
    CRect probe_rect = state.rect;
    if (CLiveShape().Initialize(&probe_rect) != 1) throw DiagramError("rect", catalog::RefusedRectMessage(state.rect));
  }
  CLiveShape& shape = s.shape();
  const unsigned int glyphs = shape.GetGlyphCnt();
  // A shape given its defaults is left as Initialize rendered it, which
  // publishes what a render at the same rectangle would (and costs one less).
  bool changed = adj.initial_rect.has_value();
  if (!adj.glyphs.empty()) {
    if (adj.glyphs.size() != glyphs) {
      throw DiagramError("adjustments/glyphs",
                         "expected " + Num(glyphs) + " glyphs for " + entry.name + ", not " + Num(adj.glyphs.size()));
    }
    for (std::size_t g = 0; g < glyphs; ++g) {
      const int dof = shape.GetGlyphDof(static_cast<int>(g));
      if (adj.glyphs[g].size() != static_cast<std::size_t>(dof)) {
        throw DiagramError("adjustments/glyphs/" + Num(g), "expected " + Num(static_cast<std::size_t>(dof)) +
                                                               " axes for glyph " + Num(g) + " of " + entry.name +
                                                               ", not " + Num(adj.glyphs[g].size()));
      }
      for (int a = 0; a < dof; ++a) {
        const float v = adj.glyphs[g][static_cast<std::size_t>(a)];
        if (SameFloat(shape.GetGlyphPercent(static_cast<int>(g), a), v)) continue;
        s.SetGlyphPercent(static_cast<long long>(g), a, v);
        changed = true;
      }
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    if (adj.percents[i] && !s.description().adjustments[i].present) {
      throw DiagramError(std::string("adjustments/") + kLetters[i],
                         std::string(entry.name) + " has no " + kLetters[i] + " adjustment");
    }
  }
  // The four setters clamp to bounds that follow the other percents, so a
  // value may only fit once the others are in place: a few passes settle it.
  for (int pass = 0; pass < 4; ++pass) {
    bool again = false;
    for (std::size_t i = 0; i < 4; ++i) {
      if (!adj.percents[i]) continue;
      if (SameFloat(catalog::GetPercent(shape, kLetters[i]), *adj.percents[i])) continue;
      s.SetPercent(kLetters[i], *adj.percents[i]);
      again = changed = true;
    }
    if (!again) break;
  }
  auto* arc = dynamic_cast<CShapeBlockArc*>(&shape);
  if (adj.angle) {
    if (arc == nullptr) throw DiagramError("adjustments/angle", std::string(entry.name) + " has no angle");
    if (std::memcmp(&PeekArc::angle(*arc), &*adj.angle, sizeof(double)) != 0) {
      PeekArc::angle(*arc) = *adj.angle;
      changed = true;
    }
  }
  if (changed) s.Resize(state.rect);
  auto* callout = dynamic_cast<CShapeCallout*>(&shape);
  if (!adj.handles.empty() || adj.handles_dragged) {
    if (callout == nullptr) throw DiagramError("adjustments/handles", std::string(entry.name) + " has no free handles");
    if (adj.handles.size() != glyphs) {
      throw DiagramError("adjustments/handles",
                         "expected " + Num(glyphs) + " handles for " + entry.name + ", not " + Num(adj.handles.size()));
    }
    auto* line = dynamic_cast<CShapeCalloutRectLine*>(&shape);
    if (adj.handles_dragged && line == nullptr) {
      throw DiagramError("adjustments/handles_dragged", std::string(entry.name) + " has no leader to drag");
    }
    bool moved = line != nullptr && (PeekLine::dragged(*line) != 0) != adj.handles_dragged;
    for (unsigned int g = 0; g < glyphs; ++g) {
      const CPoint& h = adj.handles[g];
      if (!catalog::InCoordinateRange(h.x) || !catalog::InCoordinateRange(h.y)) {
        throw DiagramError("adjustments/handles/" + Num(g), catalog::kCoordinateRangeMessage);
      }
      const CPoint& now = PeekCallout::glyphs(*callout)[g];
      moved = moved || now.x != h.x || now.y != h.y;
    }
    if (moved) {
      for (unsigned int g = 0; g < glyphs; ++g) {
        PeekCallout::glyphs(*callout)[g] = adj.handles[g];
        PeekCallout::anchors(*callout)[g] = adj.handles[g];
      }
      if (line != nullptr) PeekLine::dragged(*line) = adj.handles_dragged ? 1 : 0;
      s.Resize(state.rect);
    }
  }
  return s;
}

void CaptureAdjustments(Session& session, ShapeState& state) {
  Adjustments out;
  CLiveShape& shape = session.shape();
  for (std::size_t i = 0; i < 4; ++i) {
    if (session.description().adjustments[i].present) out.percents[i] = catalog::GetPercent(shape, kLetters[i]);
  }
  const unsigned int glyphs = shape.GetGlyphCnt();
  bool any_axis = false;
  out.glyphs.resize(glyphs);
  for (unsigned int g = 0; g < glyphs; ++g) {
    const int gi = static_cast<int>(g);
    for (int a = 0; a < shape.GetGlyphDof(gi); ++a) {
      out.glyphs[g].push_back(shape.GetGlyphPercent(gi, a));
      any_axis = true;
    }
  }
  if (!any_axis) out.glyphs.clear();
  if (auto* arc = dynamic_cast<CShapeBlockArc*>(&shape)) out.angle = PeekArc::angle(*arc);
  if (auto* callout = dynamic_cast<CShapeCallout*>(&shape)) {
    out.handles.assign(PeekCallout::glyphs(*callout), PeekCallout::glyphs(*callout) + glyphs);
    if (auto* line = dynamic_cast<CShapeCalloutRectLine*>(&shape)) out.handles_dragged = PeekLine::dragged(*line) != 0;
  }
  if (KeepsInitialRect(session.entry())) {
    const CRect first = state.adjustments.initial_rect.value_or(state.rect);
    out.initial_rect = first;
  }
  state.adjustments = out;
}

}  // namespace pavlshape::diagram::detail
