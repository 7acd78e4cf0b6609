/*
 * Builds the straight-edged flowchart outlines and the rectangle inside each one that is kept for
 * content. Every method reads the current rectangle through _GetRect and flow_rect, then places
 * points at integer fractions of its width and height. Shapes drawn with one closed line go
 * through hand_out_copy; those with extra inner lines go through hand_out_subpaths, which packs
 * all points into one array and the length of each subpath into a second. The outline and
 * container methods of a shape repeat the same fractions, so a change to one usually needs the
 * same change in the other.
 */
#include "pavlshape/flowchart.h"

#include <initializer_list>

#include "shapes/flowchart_p.h"

using pavlshape::detail::alloc_points;
using pavlshape::detail::alloc_sizes;
using pavlshape::detail::container_quarter_inset;
using pavlshape::detail::flow_rect;
using pavlshape::detail::FlowRect;
using pavlshape::detail::hand_out_copy;
using pavlshape::detail::hand_out_poly;
using pavlshape::detail::set_container;

namespace {

using ST = CLiveShape::SHAPETYPE;

// Writes a poly-polyline of fixed subpaths.
int hand_out_subpaths(std::initializer_list<std::initializer_list<CPoint>> subpaths, CPoint** points,
                      unsigned int** sizes, unsigned int* count) {
  std::size_t total = 0;
  for (const auto& s : subpaths) total += s.size();
  // Both blocks are requested before either is tested, and both pointers are passed on even if one
  // is null. Nothing is released here, so dealing with a half-failed pair is left to
  // hand_out_poly.
  CPoint* pts = alloc_points(total);
  unsigned int* sz = alloc_sizes(subpaths.size());
  if (pts != nullptr && sz != nullptr) {
    std::size_t i = 0;
    std::size_t k = 0;
    // Points lie back to back with no separators, so the sizes are the sole record of where a
    // subpath ends. A frame with two bars gives sizes 5, 2, 2 and 9 points in total.
    for (const auto& s : subpaths) {
      sz[k++] = static_cast<unsigned int>(s.size());
      for (const CPoint& p : s) pts[i++] = p;
    }
  }
  return hand_out_poly(pts, sz, static_cast<unsigned int>(subpaths.size()), points, sizes, count);
}

}  // namespace

// Leaves curve mode untouched; derived shapes that produce curves switch it on in their own
// constructors.
CShapeFlow::CShapeFlow(CLiveShape::SHAPETYPE type) : CShapeSmart(type) {}

CShapeFlowProcess::CShapeFlowProcess() : CShapeFlow(ST(36)) {}

// Predefined process --------------------------------------------------------

CShapeFlowPredefinedProcess::CShapeFlowPredefinedProcess() : CShapeFlow(ST(40)) {}

void CShapeFlowPredefinedProcess::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  container_quarter_inset(flow_rect(rc), out);
}

int CShapeFlowPredefinedProcess::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // Integer division drops the remainder on both sides alike, which keeps the bars symmetrical: w
  // = 10 puts them at l + 2 and r - 2, with 6 between them.
  const std::int32_t x1 = f.l + f.w / 4;
  const std::int32_t x2 = f.r - f.w / 4;
  return hand_out_subpaths(
      {{{f.l, f.t}, {f.l, f.b}, {f.r, f.b}, {f.r, f.t}, {f.l, f.t}}, {{x1, f.b}, {x1, f.t}}, {{x2, f.b}, {x2, f.t}}},
      points, sizes, subpaths);
}

// Internal storage ----------------------------------------------------------

CShapeFlowInternalStorage::CShapeFlowInternalStorage() : CShapeFlow(ST(41)) {}

void CShapeFlowInternalStorage::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // The left and b edges use the same expressions as x1 and y1 in the outline, so the container
  // starts exactly on the two inner lines.
  set_container(out, f.l + f.w / 4, f.t, f.r, f.b - f.h / 4);
}

int CShapeFlowInternalStorage::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const std::int32_t x1 = f.l + f.w / 4;
  const std::int32_t y1 = f.b - f.h / 4;
  // The frame comes first and closes on its first point. The two inner lines are separate open
  // subpaths, since joining them to the frame would draw unwanted connecting strokes.
  return hand_out_subpaths(
      {{{f.l, f.t}, {f.l, f.b}, {f.r, f.b}, {f.r, f.t}, {f.l, f.t}}, {{x1, f.b}, {x1, f.t}}, {{f.r, y1}, {f.l, y1}}},
      points, sizes, subpaths);
}

// Preparation ---------------------------------------------------------------

CShapeFlowPreparation::CShapeFlowPreparation() : CShapeFlow(ST(45)) {}

void CShapeFlowPreparation::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  container_quarter_inset(flow_rect(rc), out);
}

int CShapeFlowPreparation::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const std::int32_t x1 = f.l + f.w / 4;
  const std::int32_t x2 = f.r - f.w / 4;
  // Runs from the left tip along b to the right tip and back along t. The tips sit at cy, while
  // the flat edges stop a quarter of the width short of either side.
  return hand_out_copy({{f.l, f.cy}, {x1, f.b}, {x2, f.b}, {f.r, f.cy}, {x2, f.t}, {x1, f.t}, {f.l, f.cy}}, points,
                       count);
}

// Manual input --------------------------------------------------------------

CShapeFlowManualInput::CShapeFlowManualInput() : CShapeFlow(ST(46)) {}

void CShapeFlowManualInput::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // The b edge slopes from b - h / 3 at the left to b at the right. Cutting the container at the
  // lower end of that slope keeps its full width inside: h = 90 gives up 30.
  set_container(out, f.l, f.t, f.r, f.b - f.h / 3);
}

int CShapeFlowManualInput::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  return hand_out_copy({{f.l, f.t}, {f.l, f.b - f.h / 3}, {f.r, f.b}, {f.r, f.t}, {f.l, f.t}}, points, count);
}

// Manual operation ----------------------------------------------------------

CShapeFlowManualOperation::CShapeFlowManualOperation() : CShapeFlow(ST(47)) {}

void CShapeFlowManualOperation::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  container_quarter_inset(flow_rect(rc), out);
}

int CShapeFlowManualOperation::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // The b edge has full width and the t edge loses a quarter at each end, so w = 80 leaves 40
  // along t.
  return hand_out_copy({{f.l, f.b}, {f.r, f.b}, {f.r - f.w / 4, f.t}, {f.l + f.w / 4, f.t}, {f.l, f.b}}, points, count);
}

// Off-page connector --------------------------------------------------------

CShapeFlowOffPageConnector::CShapeFlowOffPageConnector() : CShapeFlow(ST(49)) {}

void CShapeFlowOffPageConnector::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // Starts where the point begins, at the same t + h / 3 as y1 in the outline, so the whole
  // tapering part is left out.
  set_container(out, f.l, f.t + f.h / 3, f.r, f.b);
}

int CShapeFlowOffPageConnector::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const std::int32_t y1 = f.t + f.h / 3;
  return hand_out_copy({{f.l, f.b}, {f.r, f.b}, {f.r, y1}, {f.cx, f.t}, {f.l, y1}, {f.l, f.b}}, points, count);
}

// Card ----------------------------------------------------------------------

CShapeFlowCard::CShapeFlowCard() : CShapeFlow(ST(50)) {}

void CShapeFlowCard::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // An eighth is half of the quarter cut off the corner, so the container's corner meets the
  // middle of the cut. In an 80 by 40 rectangle at the origin the cut runs from (0, 30) to (20,
  // 40) and the container's corner is (10, 35).
  set_container(out, f.l + f.w / 8, f.t, f.r, f.b - f.h / 8);
}

int CShapeFlowCard::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  return hand_out_copy({{f.l, f.t}, {f.l, f.b - f.h / 4}, {f.l + f.w / 4, f.b}, {f.r, f.b}, {f.r, f.t}, {f.l, f.t}},
                       points, count);
}

// Collate -------------------------------------------------------------------

CShapeFlowCollate::CShapeFlowCollate() : CShapeFlow(ST(54)) {}

int CShapeFlowCollate::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // The order makes the two diagonals cross in the centre, giving two triangles that meet tip to
  // tip. Visiting the corners in perimeter order would draw a plain rectangle instead.
  return hand_out_copy({{f.l, f.t}, {f.r, f.b}, {f.l, f.b}, {f.r, f.t}, {f.l, f.t}}, points, count);
}

// Sort ----------------------------------------------------------------------

CShapeFlowSort::CShapeFlowSort() : CShapeFlow(ST(55)) {}

void CShapeFlowSort::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // Its corners are the midpoints of the diamond's edges. The dividing line at cy still runs
  // through the middle of this area.
  set_container(out, f.l + f.w / 4, f.t + f.h / 4, f.r - f.w / 4, f.b - f.h / 4);
}

int CShapeFlowSort::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // The divider joins two points that the diamond already visits, but it needs its own subpath
  // because the diamond's line goes round the edge and never crosses the middle.
  return hand_out_subpaths(
      {{{f.l, f.cy}, {f.cx, f.b}, {f.r, f.cy}, {f.cx, f.t}, {f.l, f.cy}}, {{f.l, f.cy}, {f.r, f.cy}}}, points, sizes,
      subpaths);
}

// Extract and merge ---------------------------------------------------------

CShapeFlowExtract::CShapeFlowExtract() : CShapeFlow(ST(56)) {}

void CShapeFlowExtract::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // The base lies on t and the tip on b. At half height the triangle is half as wide as its base,
  // so a container of half the width ends exactly at cy.
  set_container(out, f.l + f.w / 4, f.t, f.r - f.w / 4, f.cy);
}

int CShapeFlowExtract::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  return hand_out_copy({{f.l, f.t}, {f.cx, f.b}, {f.r, f.t}, {f.l, f.t}}, points, count);
}

CShapeFlowMerge::CShapeFlowMerge() : CShapeFlow(ST(57)) {}

void CShapeFlowMerge::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // Mirror image of the extract shape: the base is on b and the tip on t, so the usable half runs
  // from cy to b.
  set_container(out, f.l + f.w / 4, f.cy, f.r - f.w / 4, f.b);
}

int CShapeFlowMerge::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  return hand_out_copy({{f.l, f.b}, {f.cx, f.t}, {f.r, f.b}, {f.l, f.b}}, points, count);
}
