#include <cmath>

#include "export/lower_p.h"

namespace pavlshape::exporter {
namespace {

struct Head {
  bool present = false;
  Point tip;
  double ux = 0;  // unit vector from the tip back along the line
  double uy = 0;
  double room = 0;  // length of the segment the head sits on
};

// The head at points[end_index], pointing away from the nearest other point.
Head FindHead(const std::vector<Point>& pts, bool at_start) {
  Head h;
  const std::size_t n = pts.size();
  const Point tip = at_start ? pts.front() : pts.back();
  for (std::size_t k = 1; k < n; ++k) {
    const Point& p = at_start ? pts[k] : pts[n - 1 - k];
    const double dx = p.x - tip.x;
    const double dy = p.y - tip.y;
    const double len = std::hypot(dx, dy);
    if (len > 0) {
      h.present = true;
      h.tip = tip;
      h.ux = dx / len;
      h.uy = dy / len;
      h.room = len;
      return h;
    }
  }
  return h;
}

PathItem HeadPath(const Head& h, Arrowhead kind, double length, const PolylineItem& line) {
  const double half = 0.4 * length;
  const double bx = h.tip.x + h.ux * length;
  const double by = h.tip.y + h.uy * length;
  PathItem item;
  item.path.MoveTo(bx - h.uy * half, by + h.ux * half);
  item.path.LineTo(h.tip.x, h.tip.y);
  item.path.LineTo(bx + h.uy * half, by - h.ux * half);
  if (kind == Arrowhead::kFilled) {
    item.path.Close();
    item.fill_rule = FillRule::kNonZero;
    item.fill = line.stroke;
  } else {
    item.stroke = line.stroke;
    item.stroke_width = line.stroke_width;
  }
  return item;
}

}  // namespace

std::vector<PathItem> LowerPolyline(const PolylineItem& line) {
  const double length = line.arrow_length > 0 ? line.arrow_length : 3 * line.stroke_width + 6;
  const Head start = line.start == Arrowhead::kNone ? Head{} : FindHead(line.points, true);
  const Head end = line.end == Arrowhead::kNone ? Head{} : FindHead(line.points, false);
  std::vector<Point> pts = line.points;
  // Half-way into a filled head its sides are still wider than the line,
  // so the line's square end stays hidden behind the point.
  if (start.present && line.start == Arrowhead::kFilled) {
    const double cut = std::min(length / 2, start.room);
    pts.front() = Point{start.tip.x + start.ux * cut, start.tip.y + start.uy * cut};
  }
  if (end.present && line.end == Arrowhead::kFilled) {
    const double cut = std::min(length / 2, end.room);
    pts.back() = Point{end.tip.x + end.ux * cut, end.tip.y + end.uy * cut};
  }
  std::vector<PathItem> out;
  PathItem body;
  body.path.MoveTo(pts.front().x, pts.front().y);
  for (std::size_t i = 1; i < pts.size(); ++i) body.path.LineTo(pts[i].x, pts[i].y);
  body.stroke = line.stroke;
  body.stroke_width = line.stroke_width;
  out.push_back(std::move(body));
  if (start.present) out.push_back(HeadPath(start, line.start, length, line));
  if (end.present) out.push_back(HeadPath(end, line.end, length, line));
  return out;
}

}  // namespace pavlshape::exporter
