// The reference side of the C interface's test: plain CLiveShape calls on
// an object of the entry's class, without the session in between.
#include "reference.h"

#include <memory>
#include <string>
#include <vector>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"

namespace catalog = pavlshape::catalog;

// Wraps a bare CLiveShape behind C-callable functions, so that a C program can compare another
// interface with the class itself. reference_create returns an owned object that reference_destroy
// must free. Initialize and adjust also record their rectangle in `rect`, which the site and
// perimeter functions pass on later, so one of them has to come first. Arrays handed out belong to
// the shape, while site names point into `sites` and last until it is next filled.
struct reference_shape {
  std::unique_ptr<CLiveShape> shape;
  CRect rect;
  std::vector<catalog::Site> sites;  // kept so that the names outlive the call
};

extern "C" {

reference_shape* reference_create(size_t index, int straight, int flip_honour) {
  auto* r = new reference_shape{catalog::Catalog().at(index).make(straight != 0), CRect(), {}};
  // Set before the first Initialize, so that the first render already takes it into account.
  if (flip_honour != 0) r->shape->SetFlipHonour(true);
  return r;
}

void reference_destroy(reference_shape* shape) { delete shape; }

int reference_initialize(reference_shape* shape, int32_t l, int32_t t, int32_t r, int32_t b) {
  CRect rect(l, t, r, b);
  shape->rect = rect;
  return shape->shape->Initialize(&rect);
}

void reference_adjust(reference_shape* shape, int32_t l, int32_t t, int32_t r, int32_t b) {
  CRect rect(l, t, r, b);
  shape->rect = rect;
  shape->shape->AdjustShape(&rect);
}

// No new rectangle is given, so the recorded one stays in force for sites and perimeter points.
void reference_render(reference_shape* shape) { shape->shape->AdjustShape(nullptr); }

void reference_drag(reference_shape* shape, uint32_t glyph, int32_t x, int32_t y) {
  CPoint pt(x, y);
  shape->shape->DragGlyph(glyph, &pt);
}

// Any letter other than W, X or Y ends up at Z, so the caller has to pass a letter the shape
// really has. A render must follow before results are compared.
void reference_set_percent(reference_shape* shape, char letter, float value) {
  CLiveShape& s = *shape->shape;
  switch (letter) {
    case 'W':
      s.SetWPercent(value);
      break;
    case 'X':
      s.SetXPercent(value);
      break;
    case 'Y':
      s.SetYPercent(value);
      break;
    default:
      s.SetZPercent(value);
      break;
  }
}

void reference_set_glyph_percent(reference_shape* shape, int glyph, int axis, float value) {
  shape->shape->SetGlyphPercent(glyph, axis, value);
}

// Points go out through the address of the first x, which relies on tagPOINT being two 32-bit
// numbers without padding. Reading the flags as bytes likewise needs NODETYPE to be one byte wide.
uint32_t reference_nodes(reference_shape* shape, const int32_t** xy, const uint8_t** flags) {
  tagPOINT* p = nullptr;
  NODETYPE* f = nullptr;
  const uint32_t n = shape->shape->GetShape(&p, &f);
  *xy = p != nullptr ? &p->x : nullptr;
  *flags = reinterpret_cast<const uint8_t*>(f);
  return n;
}

uint32_t reference_raw(reference_shape* shape, const int32_t** xy) {
  CPoint* p = nullptr;
  const uint32_t n = shape->shape->GetShape(&p);
  *xy = p != nullptr ? &p->x : nullptr;
  return n;
}

// The count is passed on unchanged, even when it is below 2.
uint32_t reference_subpaths(reference_shape* shape, const uint32_t** sizes) {
  unsigned int* s = nullptr;
  const uint32_t n = shape->shape->GetSubpathNum(&s);
  *sizes = s;
  return n;
}

uint32_t reference_glyphs(reference_shape* shape, const int32_t** xy) {
  CPoint* p = nullptr;
  const uint32_t n = shape->shape->GetGlyphPts(&p);
  *xy = p != nullptr ? &p->x : nullptr;
  return n;
}

void reference_container(reference_shape* shape, int32_t ltrb[4]) {
  CRect r;
  shape->shape->GetContainerRect(&r);
  ltrb[0] = r.left;
  ltrb[1] = r.top;
  ltrb[2] = r.right;
  ltrb[3] = r.bottom;
}

void reference_bounds(reference_shape* shape, int repaint, int32_t ltrb[4]) {
  const CRect r = repaint != 0 ? catalog::RepaintBounds(*shape->shape) : catalog::OutlineBounds(*shape->shape);
  ltrb[0] = r.left;
  ltrb[1] = r.top;
  ltrb[2] = r.right;
  ltrb[3] = r.bottom;
}

int reference_contains(reference_shape* shape, int32_t x, int32_t y) {
  return catalog::Contains(*shape->shape, CPoint(x, y)) ? 1 : 0;
}

double reference_distance(reference_shape* shape, int32_t x, int32_t y) {
  return catalog::DistanceToOutline(*shape->shape, CPoint(x, y));
}

// At most eight sites are written but the full number is returned: ten sites fill eight slots and
// give 10. The caller must therefore limit its own loop.
size_t reference_sites(reference_shape* shape, int32_t xy[16], const char* names[8]) {
  shape->sites = catalog::Sites(*shape->shape, shape->rect);
  for (std::size_t i = 0; i < shape->sites.size() && i < 8; ++i) {
    xy[2 * i] = shape->sites[i].point.x;
    xy[2 * i + 1] = shape->sites[i].point.y;
    names[i] = shape->sites[i].name.c_str();
  }
  return shape->sites.size();
}

int reference_perimeter_point(reference_shape* shape, int32_t x, int32_t y, int32_t xy[2]) {
  const auto p = catalog::PerimeterPoint(*shape->shape, shape->rect, CPoint(x, y));
  // xy is left untouched when there is no point.
  if (!p) return 0;
  xy[0] = p->x;
  xy[1] = p->y;
  return 1;
}

}  // extern "C"
