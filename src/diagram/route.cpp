// Connector routes. A route is made from its kind and the positions of its
// two ends; a new kind (orthogonal routing around the shapes) is one more
// case here and one more name in the file format.
#include "diagram/model_p.h"

namespace pavlshape::diagram::detail {

std::vector<CPoint> Route(RouteKind kind, const CPoint& a, const CPoint& b) {
  switch (kind) {
    case RouteKind::kStraight:
      return {a, b};
  }
  return {a, b};
}

const char* RouteName(RouteKind kind) {
  switch (kind) {
    case RouteKind::kStraight:
      return "straight";
  }
  return "straight";
}

bool ParseRouteName(const std::string& name, RouteKind& kind) {
  if (name == "straight") {
    kind = RouteKind::kStraight;
    return true;
  }
  return false;
}

const char* ArrowName(Arrowhead a) { return a == Arrowhead::kTriangle ? "triangle" : "none"; }

}  // namespace pavlshape::diagram::detail
