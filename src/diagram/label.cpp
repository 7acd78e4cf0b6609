// Labels of a diagram's shapes: the text library's layout, placed so that it
// reads upright in the diagram's pictures, whose +y points up.
//
// The text library lays out with y growing downward. The diagram's label
// frame is the shape's own frame mirrored about the horizontal line through
// the rectangle's centre, y' = (top + bottom) - y: the library lays out in
// the mirrored box, and every y of the result is mirrored back. The mirror
// is exact in 26.6 and keeps the rectangle's centre, which is the centre of
// the shape's rotation.
#include <optional>
#include <utility>
#include <vector>

#include "diagram/model_p.h"

namespace pavlshape::diagram::detail {

void CheckLabelStyle(const Label& label) {
  try {
    text::CheckStyle(label.style);
  } catch (const text::Error& e) {
    // The text library's message names the field after "label ".
    const std::string m = e.what();
    const std::string prefix = "label ";
    std::string field;
    if (m.rfind(prefix, 0) == 0) field = m.substr(prefix.size(), m.find(' ', prefix.size()) - prefix.size());
    throw DiagramErrorAt(field.empty() ? "" : field, m);
  }
}

#ifdef PAVLSHAPE_DIAGRAM_LABEL_LAYOUT

namespace {

text::Engine& ThreadEngine() {
  thread_local text::Engine engine;
  return engine;
}

// Twice the rectangle's centre y, in 26.6: the mirror is y' = axis - y.
text::Fixed Axis(const CRect& rect) { return (text::Fixed{rect.top} + rect.bottom) * text::kOne; }

text::Box MirrorBox(const text::Box& b, text::Fixed axis) {
  return text::Box{b.left, axis - b.bottom, b.right, axis - b.top};
}

// Mirrors every y of a layout (an involution: twice gives the layout back).
void Mirror(text::Layout& layout, text::Fixed axis) {
  layout.box = MirrorBox(layout.box, axis);
  layout.clip = MirrorBox(layout.clip, axis);
  for (text::Line& line : layout.lines) {
    line.baseline = axis - line.baseline;
    for (text::Run& run : line.runs) {
      for (text::Glyph& g : run.glyphs) g.y = axis - g.y;
    }
  }
}

// The label to lay out now: a grow label was grown when it was set, so it
// is laid out in the shape as it stands.
text::Label AsLaidOut(const Label& label) {
  text::Label l = label;
  if (l.style.fit == text::Fit::kGrow) l.style.fit = text::Fit::kNone;
  return l;
}

}  // namespace

std::optional<CRect> GrowLabelRect(catalog::Session& session, const Label& label) {
  if (label.style.fit != text::Fit::kGrow) return std::nullopt;
  const text::Extent need = text::NaturalExtent(ThreadEngine(), label);
  const text::GrowResult g = text::GrowRect(session, need, label.style.anchor);
  if (!g.ok) return std::nullopt;
  return g.rect;
}

text::Layout LayOutLabel(const ShapeState& state, catalog::Session& session) {
  const text::Label label = AsLaidOut(state.label);
  const CRect& r = state.rect;
  const text::Fixed axis = Axis(r);
  text::Layout out;
  if (label.style.fit == text::Fit::kInterior) {
    // The spans are measured on the outline as it stands and the lines
    // mirrored with the rest, so each line's band is measured at its mirror
    // image: exact for outlines symmetric top to bottom (ellipses, diamonds,
    // rectangles, left and right arrows), approximate for the others.
    out = text::LayOutInShape(ThreadEngine(), label, session, state.rotation);
  } else {
    const CRect c = text::Container(session);
    const CRect page(c.left, r.top + r.bottom - c.bottom, c.right, r.top + r.bottom - c.top);
    out = text::LayOut(ThreadEngine(), label, page);
    out.rotation = state.rotation;
    out.center_x = (text::Fixed{r.left} + r.right) * (text::kOne / 2);
    out.center_y = axis / 2;
  }
  Mirror(out, axis);
  out.rect = r;
  return out;
}

std::vector<text::PathCommand> LabelOutlines(const text::Layout& layout) {
  const text::Fixed axis = Axis(layout.rect);
  text::Layout page = layout;
  Mirror(page, axis);
  std::vector<text::PathCommand> path = text::Outlines(ThreadEngine(), page);
  for (text::PathCommand& c : path) {
    for (int i = 1; i < 6; i += 2) c.pt[i] = axis - c.pt[i];
  }
  return path;
}

#else

namespace {

// Labels are stored and checked in this build but never laid out.
[[noreturn]] void NoLayout() { throw Error("label layout is not built into this module"); }

}  // namespace

std::optional<CRect> GrowLabelRect(catalog::Session&, const Label& label) {
  if (label.style.fit != text::Fit::kGrow) return std::nullopt;
  throw DiagramErrorAt("label/fit", "\"grow\" needs label layout, which is not built into this module");
}

text::Layout LayOutLabel(const ShapeState&, catalog::Session&) { NoLayout(); }

std::vector<text::PathCommand> LabelOutlines(const text::Layout&) { NoLayout(); }

#endif

}  // namespace pavlshape::diagram::detail
