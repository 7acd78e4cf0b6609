// The diagram's connectors routed around its shapes: one orthogonal router
// per margin, kept in step with the document edit by edit, so that an edit
// re-routes only the connectors the router finds touched.
#ifndef PAVLSHAPE_DIAGRAM_ROUTING_P_H
#define PAVLSHAPE_DIAGRAM_ROUTING_P_H

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/model_p.h"
#include "pavlshape/router/router.h"

namespace pavlshape::diagram::detail {

// One end as the router takes it: the shape it is glued to ("" for a free
// point), where it is, and the way the route leaves it.
struct RouteEnd {
  std::string shape;
  CPoint point;
  router::Dir dir = router::Dir::kAny;
};

// The way a route leaves a site of a shape whose rectangle is `rect`, turned
// by `frame`: the named side's outward normal, turned, to the nearest axis
// (horizontal on a tie). Sites without a side (perimeter, tip) give kAny: the
// router then leaves by the side of the bounds nearest to the point.
router::Dir SiteDirection(const std::string& site, const CRect& rect, const Frame& frame);

class Routing {
 public:
  // Shapes are every router's obstacles: their tight bounds, clamped so that
  // the grown boxes stay within the router's coordinate limit.
  void SetShape(const std::string& id, const CRect& bounds);
  void RemoveShape(const std::string& id);
  // Adds or changes an orthogonal connector (nothing is routed until Update).
  void SetConnector(const std::string& id, std::int32_t margin, const RouteEnd& from, const RouteEnd& to);
  // No-op for an id the routing does not hold.
  void RemoveConnector(const std::string& id);
  // Routes what the changes since the last call touch; the ids of connectors
  // whose route changed.
  std::vector<std::string> Update();
  // The route as of the last Update (empty before the first).
  const router::Route& RouteOf(const std::string& id) const;
  // Whether anything that routes depend on changed since the last call.
  bool TakeChanged() {
    const bool c = changed_;
    changed_ = false;
    return c;
  }

 private:
  struct Lane {
    explicit Lane(std::int32_t margin);
    std::int32_t margin;
    router::Router router;
    std::unordered_map<std::string, int> obstacles;
    std::unordered_map<std::string, int> conns;
    std::unordered_map<int, std::string> names;
    std::unordered_map<int, std::pair<router::End, router::End>> ends;
  };
  router::Box Clamped(const CRect& bounds, std::int32_t margin) const;
  router::End ToRouter(const Lane& lane, const RouteEnd& end) const;

  std::map<std::int32_t, Lane> lanes_;
  std::map<std::string, CRect> shapes_;  // for lanes made later, in a fixed order
  std::unordered_map<std::string, std::int32_t> margin_of_;
  bool changed_ = false;
};

}  // namespace pavlshape::diagram::detail

#endif
