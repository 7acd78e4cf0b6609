/*
 * Holds a diagram of shapes and connectors in memory and edits, undoes, routes, saves and queries
 * it. An edit checks its input, changes the live items, records reversible steps and ends in Push,
 * which runs Sync to route orthogonal connectors and then stores the steps for Undo. The items sit
 * in vectors in z order, while id maps, spatial indexes, the router and a list of connectors per
 * glued shape refer to them and have to change together. A changed shape passes through Update:
 * geometry first, then index, router and the connectors glued to it. Queries take candidates from
 * the loose index boxes and test exact geometry, topmost first for a hit.
 */
#include "pavlshape/diagram/diagram.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "diagram/model_p.h"
#include "diagram/routing_p.h"

namespace pavlshape::diagram {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using catalog::Session;
using detail::Frame;

// Half the side of a handle's hit square (PtInGlyph's 10 x 10 square).
constexpr double kHandleReach = 5;
// Rectangles this small may be refused by a class that cuts a body out of
// them; larger ones never are.
constexpr std::int64_t kSafeSide = 16;

// A shape as the diagram holds it: the state that is saved, the session built from that state, and
// values derived from both by Refresh. The id map and the index keep raw pointers to it, so it
// lives on the heap and keeps its address while the vector around it shifts.
struct ShapeItem {
  ShapeState state;
  Session session;
  // The outline of the last Refresh: a label's layout may re-render the
  // session, and queries must answer for the geometry the shape reports.
  catalog::Outline outline;
  ShapeGeometry geo;
  Frame frame{CRect(0, 0, 0, 0), 0};
  bool sites_ready = false;  // geo.sites is made when first asked for
  BBox tight;                // the bounds and the handles' squares
  BBox box;                  // what the index holds (see Loose)
  // Equals the item's position in Impl::shapes. Renumber restores this after each insertion,
  // erasure or move, and edits record it as the index of their step.
  std::size_t z = 0;
  std::optional<text::Layout> label;  // made when first asked for
  // A shared copy of `state` for undo steps, or null: every change of the
  // state drops it, so the step after an edit shares the one before it.
  std::shared_ptr<const ShapeState> kept;

  explicit ShapeItem(Session s) : session(std::move(s)) {}
};

// A connector with its current route in state.points. `tight` is the box of those points, which
// has no height for a horizontal line, and `z` is the position in Impl::conns.
struct ConnItem {
  ConnectorState state;
  RouteStatus status = RouteStatus::kRouted;
  BBox tight;
  BBox box;
  std::size_t z = 0;
};

// The index holds every box grown by a margin, so that the small steps of a
// drag stay inside it and need no re-indexing; queries test the exact
// geometry of every candidate the index gives.
BBox Loose(const BBox& t) {
  const double w = t.max_corner().get<0>() - t.min_corner().get<0>();
  const double h = t.max_corner().get<1>() - t.min_corner().get<1>();
  // The margin grows with the longer side: a box of 160 by 80 gets 16 + 160 / 16 = 26 on each
  // side, so it can shift by up to 26 units before its exact box leaves the indexed one.
  const double m = 16 + std::max(w, h) / 16;
  return BBox(BPoint(t.min_corner().get<0>() - m, t.min_corner().get<1>() - m),
              BPoint(t.max_corner().get<0>() + m, t.max_corner().get<1>() + m));
}

double Area(const BBox& b) {
  return (b.max_corner().get<0>() - b.min_corner().get<0>()) * (b.max_corner().get<1>() - b.min_corner().get<1>());
}

// Re-indexes an item whose exact box left its loose one, or shrank well
// inside it.
template <typename Tree, typename Item>
void Reindex(Tree& tree, Item* item) {
  // The second test catches shrinking: an item that goes from 1600 by 1600 to 160 by 160 still
  // lies in its old box of 1832 by 1832, but that is more than four times the new loose 212 by
  // 212, and it would turn up in queries far away. Comparing with Loose(tight) instead of `tight`
  // keeps the test useful for a line whose own area is 0.
  if (bg::covered_by(item->tight, item->box) && Area(item->box) <= 4 * Area(Loose(item->tight))) return;
  // The tree finds an entry by its value, so the removal must use the box that was inserted;
  // item->box may change only between these two calls.
  tree.remove({item->box, item});
  item->box = Loose(item->tight);
  tree.insert({item->box, item});
}

// A state an undo step keeps, on the heap, so that an edit of many shapes is
// a compact array of steps.
template <typename T>
class Kept {
 public:
  Kept& operator=(const T& value) {
    p_ = std::make_unique<T>(value);
    return *this;
  }
  // Nothing is held until a state is assigned, so a step may read only the side that its kind
  // fills in. The unique_ptr also makes Op a type that can be moved but not copied.
  const T& operator*() const { return *p_; }

 private:
  std::unique_ptr<T> p_;
};

// One reversible step of an edit.
struct Op {
  // A set step carries both the state before and the one after, an insertion only the one after,
  // an erasure only the one before, and a reorder none, just the two positions.
  enum Kind { kSetShape, kInsertShape, kEraseShape, kReorder, kSetConn, kInsertConn, kEraseConn };
  explicit Op(Kind k) : kind(k) {}
  Kind kind;
  // The z position the step acts on; for a reorder, where the shape starts, with `to` being where
  // it ends. It holds for the diagram as it stands at that step, so steps are replayed in order
  // and undone in reverse.
  std::size_t index = 0;
  std::size_t to = 0;
  std::shared_ptr<const ShapeState> shape_before, shape_after;
  Kept<ConnectorState> conn_before, conn_after;
};
using Edit = std::vector<Op>;

// Takes 64 bits so that a sum of two 32-bit numbers can be tested before it is narrowed.
bool Within(std::int64_t v) { return v >= -kShapeCoordMax && v <= kShapeCoordMax; }

std::string Quoted(const std::string& id) { return "'" + Escaped(id) + "'"; }

}  // namespace

// Rules kept between edits: an id names one shape or one connector, never both; z equals the
// position in the vector; each item is in its index under its current `box`; and a connector
// stands in `glued` under each shape that one of its ends names.
struct Diagram::Impl {
  // Owns the shapes, the lowest first. HitTest tries the highest z first, while Marquee and
  // ShapeIds answer from the bottom up.
  std::vector<std::unique_ptr<ShapeItem>> shapes;
  std::unordered_map<std::string, ShapeItem*> shape_ids;
  std::vector<std::unique_ptr<ConnItem>> conns;
  std::unordered_map<std::string, ConnItem*> conn_ids;
  // Shape id to the connectors with an end glued to it.
  std::unordered_map<std::string, std::vector<ConnItem*>> glued;
  bgi::rtree<std::pair<BBox, ShapeItem*>, bgi::quadratic<16>> shape_index;
  bgi::rtree<std::pair<BBox, ConnItem*>, bgi::quadratic<16>> conn_index;
  // The oldest edit is at the front. Undo and Redo move one edit between the two deques, and a new
  // edit empties `redo`.
  std::deque<Edit> undo;
  std::deque<Edit> redo;
  // Orthogonal connectors are routed at the end of each edit (Sync): those
  // set during it, and those the router reports changed.
  detail::Routing routing;
  // Ids handed to the router since the last Sync. One may appear several times, as when both
  // shapes of a connector move in one edit; Sync removes the repeats.
  std::vector<std::string> pending;
  // Ids, in z order, of the connectors whose points or status the last Sync changed, or whose
  // points the last Settle changed.
  std::vector<std::string> rerouted;
  // Whether the routes may differ from a routing from scratch: an edit
  // re-routes only what it touches, and among routes of equal cost the
  // router's choice depends on the scene it searched before.
  bool unsettled = false;

  // ---- Lookups.
  ShapeItem& Shape(const std::string& id) const {
    const auto it = shape_ids.find(id);
    if (it == shape_ids.end()) throw Error("no shape " + Quoted(id));
    return *it->second;
  }
  ConnItem& Conn(const std::string& id) const {
    const auto it = conn_ids.find(id);
    if (it == conn_ids.end()) throw Error("no connector " + Quoted(id));
    return *it->second;
  }
  bool Taken(const std::string& id) const { return shape_ids.count(id) != 0 || conn_ids.count(id) != 0; }

  // ---- Shapes' geometry and index.
  static void Refresh(ShapeItem& item) {
    // state.rect and state.rotation must be up to date before this runs: the outline comes from
    // the session, but the frame that turns it into diagram coordinates is made from the state.
    // The frame in turn has to be set before BuildGeometry reads it.
    const catalog::Snapshot& snap = item.session.Snap();
    item.outline = item.session.Geometry();
    item.frame = Frame(item.state.rect, item.state.rotation);
    item.geo = detail::BuildGeometry(snap, item.frame);
    item.sites_ready = false;
    item.label.reset();
    const CRect& b = item.geo.bounds;
    double x0 = b.left, y0 = b.top, x1 = b.right, y1 = b.bottom;
    // A handle may lie outside the bounds, and HitTest asks the index first, so the box has to
    // cover the handles' squares too. A handle at (100, 50) stretches it to cover at least 95..105
    // by 45..55.
    for (const CPoint& g : item.geo.glyphs) {
      x0 = std::min(x0, g.x - kHandleReach);
      y0 = std::min(y0, g.y - kHandleReach);
      x1 = std::max(x1, g.x + kHandleReach);
      y1 = std::max(y1, g.y + kHandleReach);
    }
    item.tight = BBox(BPoint(x0, y0), BPoint(x1, y1));
  }

  // Builds an item that belongs to no list yet, so a fault here leaves the diagram as it was.
  // Error pointers are relative to the shape, such as "style/fill"; callers that take new input
  // put the shape's place in front with Rethrow. The state is moved into the item only after the
  // session has been built from it.
  static std::unique_ptr<ShapeItem> Make(ShapeState state) {
    if (state.id.empty() || !detail::ValidUtf8(state.id)) {
      throw detail::DiagramErrorAt("id", "expected a non-empty text in UTF-8");
    }
    CheckRotation(state.rotation, "rotation");
    CheckLabel(state.label, "label");
    CheckStyle(state.style, "style");
    auto item = std::make_unique<ShapeItem>(detail::BuildSession(state));
    item->state = std::move(state);
    detail::CaptureAdjustments(item->session, item->state);
    Refresh(*item);
    return item;
  }

  // `where` names the label ("label"); faults name its field below it.
  static void CheckLabel(const Label& label, const std::string& where) {
    if (!detail::ValidUtf8(label.text)) throw detail::DiagramErrorAt(where + "/text", "expected a text in UTF-8");
    try {
      detail::CheckLabelStyle(label);
    } catch (const DiagramError& e) {
      throw detail::DiagramErrorAt(where + (e.pointer().empty() ? "" : "/" + e.pointer()), e.message());
    }
  }
  static void CheckColour(const std::string& colour, const std::string& where) {
    if (!detail::ValidColour(colour)) {
      // At most 32 bytes of the given text go into the message, so a very long value still gives a
      // short one.
      throw detail::DiagramErrorAt(
          where, "expected a colour (#rgb, #rrggbb, a lower-case name or none), not '" + colour.substr(0, 32) + "'");
    }
  }
  static void CheckWidth(double width, const std::string& where) {
    if (!detail::ValidWidth(width)) throw detail::DiagramErrorAt(where, "expected a stroke width within 0..1000000");
  }
  static void CheckStyle(const ShapeStyle& style, const std::string& where) {
    CheckColour(style.fill, where + "/fill");
    CheckColour(style.stroke, where + "/stroke");
    CheckWidth(style.stroke_width, where + "/stroke_width");
  }
  static void CheckStyle(const ConnectorStyle& style, const std::string& where) {
    CheckColour(style.stroke, where + "/stroke");
    CheckWidth(style.stroke_width, where + "/stroke_width");
    if (style.margin < 0 || style.margin > kMaxRouteMargin) {
      throw detail::DiagramErrorAt(where + "/margin", "expected a margin within 0.." + std::to_string(kMaxRouteMargin));
    }
  }

  static void CheckRotation(double degrees, const std::string& where) {
    // NaN compares false with both limits and would slip through them, so the test for a finite
    // number is needed as well.
    if (!std::isfinite(degrees) || degrees < -360 || degrees > 360) {
      throw detail::DiagramErrorAt(where, "expected a number of degrees within -360..360");
    }
  }

  // Items below `from` must already be numbered rightly. Inserting at 2 into a list of five
  // renumbers positions 2 to 5.
  void Renumber(std::size_t from) {
    for (std::size_t i = from; i < shapes.size(); ++i) shapes[i]->z = i;
  }
  void RenumberConns(std::size_t from) {
    for (std::size_t i = from; i < conns.size(); ++i) conns[i]->z = i;
  }

  // The raw pointer is taken first because `item` is null once it has been moved into the vector.
  // The id map, the index and the router learn of the shape before FollowShape, since Reroute
  // looks shapes up by id.
  void InsertShape(std::size_t index, std::unique_ptr<ShapeItem> item) {
    ShapeItem* raw = item.get();
    shapes.insert(shapes.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    shape_ids[raw->state.id] = raw;
    raw->box = Loose(raw->tight);
    shape_index.insert({raw->box, raw});
    Renumber(index);
    routing.SetShape(raw->state.id, raw->geo.bounds);
    FollowShape(raw->state.id);
  }

  // No connector may still be glued to the shape, because Reroute would throw on looking it up;
  // Remove frees such ends beforehand. The item is returned to the caller, which keeps it alive
  // while its box and id are used to take it out of the index and the router.
  std::unique_ptr<ShapeItem> EraseShape(std::size_t index) {
    std::unique_ptr<ShapeItem> item = std::move(shapes[index]);
    shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(index));
    shape_ids.erase(item->state.id);
    shape_index.remove({item->box, item.get()});
    Renumber(index);
    routing.RemoveShape(item->state.id);
    return item;
  }

  // `to` is the position the shape has afterwards: moving 1 to 3 in a b c d gives a c d b, and
  // moving 3 to 1 gives the old order back, which is how Undo reverses it. Geometry, index and
  // routes do not depend on z and stay as they are.
  void MoveShape(std::size_t from, std::size_t to) {
    std::unique_ptr<ShapeItem> item = std::move(shapes[from]);
    shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(from));
    shapes.insert(shapes.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
    Renumber(std::min(from, to));
  }

  // Re-reads a shape after its session changed and lets its connectors follow.
  void Update(ShapeItem& item) {
    // The order counts: Refresh makes the box and bounds that the next two calls read, and the
    // connectors come last because they take their ends from the new geometry.
    Refresh(item);
    Reindex(shape_index, &item);
    routing.SetShape(item.state.id, item.geo.bounds);
    FollowShape(item.state.id);
  }

  // Replaces a shape's state, rebuilding its session from it.
  void SetShapeState(std::size_t index, const std::shared_ptr<const ShapeState>& state) {
    // The state must carry the id the item already has, as the id map is left alone. It comes from
    // a recorded step, so it is not checked again. Keeping the step's own pointer in `kept` lets
    // the next edit use it as its "before" without a copy.
    ShapeItem& item = *shapes[index];
    item.kept.reset();
    item.session = detail::BuildSession(*state);
    item.state = *state;
    item.kept = state;
    Update(item);
  }

  // Copies the state only when no copy is held. Two edits in a row on one shape thus store three
  // states for their two steps, since the first one's "after" is the second one's "before". Code
  // that changes item.state has to reset `kept` first, or the next step would record an old state.
  static std::shared_ptr<const ShapeState> KeptState(ShapeItem& item) {
    if (!item.kept) item.kept = std::make_shared<const ShapeState>(item.state);
    return item.kept;
  }

  // ---- Connectors.
  // Where an end is (`shape` is the shape it is glued to, or null); a
  // perimeter end is placed toward the other end's anchor.
  static const std::vector<catalog::Site>& Sites(ShapeItem& s) {
    if (!s.sites_ready) {
      s.geo.sites = detail::SitesOf(s.outline, s.frame);
      s.sites_ready = true;
    }
    return s.geo.sites;
  }

  // The point an end stands for, without regard to the other end: its own point when free, the
  // named site when glued, and the centre when no site of the shape bears that name.
  static CPoint Anchor(const End& end, ShapeItem* shape) {
    if (shape == nullptr) return end.point;
    for (const catalog::Site& site : Sites(*shape)) {
      if (site.name == end.site) return site.point;
    }
    return Centre(*shape);
  }

  // The sum is made in double so that it cannot overflow 32 bits and a half is kept until the
  // final rounding: edges 0 and 101 give 50.5.
  static CPoint Centre(const ShapeItem& s) {
    const CRect& r = s.state.rect;
    return detail::RoundPoint(
        s.frame.Out((static_cast<double>(r.left) + r.right) / 2, (static_cast<double>(r.top) + r.bottom) / 2));
  }

  // Aims at the other end's Anchor, not at its final place, so that two perimeter ends do not
  // depend on each other. The outline is in the shape's unrotated space: the aim is turned in with
  // Frame::In and the point found is turned back with Frame::Out. With no point on the perimeter
  // the end goes to the centre.
  static CPoint EndPoint(const End& end, ShapeItem* shape, const End& other, ShapeItem* other_shape) {
    if (shape == nullptr || end.site != "perimeter") return Anchor(end, shape);
    const CPoint toward = Anchor(other, other_shape);
    const Point in = shape->frame.In(toward.x, toward.y);
    if (const auto p = shape->outline.PerimeterPoint(detail::RoundPoint(in))) {
      return detail::RoundPoint(shape->frame.Out(p->x, p->y));
    }
    return Centre(*shape);
  }

  // A glued end gives the router its shape and the direction that belongs to its site; a free end
  // has an empty shape id and may leave in any direction.
  static detail::RouteEnd RouteEndOf(const End& end, const ShapeItem* shape, const CPoint& at) {
    if (shape == nullptr) return detail::RouteEnd{"", at, router::Dir::kAny};
    return detail::RouteEnd{end.shape, at, detail::SiteDirection(end.site, shape->state.rect, shape->frame)};
  }

  // Recomputes both ends, because moving one can shift a perimeter end at the other. The shapes it
  // is glued to must be in the id map, as at() throws otherwise. This changes the connector's
  // tight box but not the index, so the caller has to see to that afterwards.
  void Reroute(ConnItem& c) {
    ShapeItem* from = c.state.from.glued() ? shape_ids.at(c.state.from.shape) : nullptr;
    ShapeItem* to = c.state.to.glued() ? shape_ids.at(c.state.to.shape) : nullptr;
    const CPoint a = EndPoint(c.state.from, from, c.state.to, to);
    const CPoint b = EndPoint(c.state.to, to, c.state.from, from);
    if (c.state.route == RouteKind::kOrthogonal) {
      routing.SetConnector(c.state.id, c.state.style.margin, RouteEndOf(c.state.from, from, a),
                           RouteEndOf(c.state.to, to, b));
      pending.push_back(c.state.id);
      // Until Sync: the route the router holds, or the ends when it has none yet.
      const router::Route& r = routing.RouteOf(c.state.id);
      if (r.points.empty()) {
        SetPoints(c, detail::Route(c.state.route, a, b));
      } else {
        TakeRoute(c, r);
      }
      return;
    }
    // Done for a straight connector whether or not it was orthogonal before, so that a change of
    // route kind takes it out of the router. Its route depends on nothing but its two ends and is
    // final at once, without waiting for Sync.
    routing.RemoveConnector(c.state.id);
    c.status = RouteStatus::kRouted;
    SetPoints(c, detail::Route(c.state.route, a, b));
  }

  static void TakeRoute(ConnItem& c, const router::Route& r) {
    std::vector<CPoint> pts;
    // One place more than the route has, for the point that may be doubled below.
    pts.reserve(r.points.size() + 1);
    for (const router::Point& p : r.points) pts.emplace_back(p.x, p.y);
    if (pts.size() == 1) pts.push_back(pts[0]);  // two ends at one point, as a straight route has them
    c.status = r.fallback == router::Fallback::kNone      ? RouteStatus::kRouted
               : r.fallback == router::Fallback::kNoRoute ? RouteStatus::kNoRoute
                                                          : RouteStatus::kWorkCap;
    SetPoints(c, std::move(pts));
  }

  // Routes what the edit touched and takes the changed routes.
  void Sync() {
    // The flag is raised only here and stays up over later edits until Settle or FromJson lowers
    // it.
    if (routing.TakeChanged()) unsettled = true;
    std::vector<std::string> changed = routing.Update();
    rerouted.clear();
    // Joins the connectors this edit set with those the router reports: pending b, a and changed
    // b, c become a, b, c, so each route is taken once.
    std::vector<std::string> take = pending;
    take.insert(take.end(), changed.begin(), changed.end());
    pending.clear();
    std::sort(take.begin(), take.end());
    take.erase(std::unique(take.begin(), take.end()), take.end());
    for (const std::string& id : take) {
      const auto it = conn_ids.find(id);
      // An id may belong to a connector that was erased or made straight after it was queued;
      // there is no route to take for it then.
      if (it == conn_ids.end() || it->second->state.route != RouteKind::kOrthogonal) continue;
      ConnItem& c = *it->second;
      // For a connector the edit touched, these are the points Reroute left as a stopgap, not the
      // ones from before the edit.
      const std::vector<CPoint> before = c.state.points;
      const RouteStatus status = c.status;
      TakeRoute(c, routing.RouteOf(id));
      Reindex(conn_index, &c);
      if (c.state.points != before || c.status != status) {
        rerouted.push_back(id);
      }
    }
    // `take` was sorted by id to drop repeats, so the list has to be put back into z order.
    std::sort(rerouted.begin(), rerouted.end(),
              [this](const std::string& x, const std::string& y) { return conn_ids.at(x)->z < conn_ids.at(y)->z; });
  }

  // Routes every connector again from scratch, as loading the document does,
  // so that the routes are a function of the document alone.
  void Settle() {
    if (!unsettled) return;
    // The new router is fed as FromJson feeds it, all shapes and then the connectors, both in z
    // order, since the choice among routes of equal cost can depend on the scene the router has
    // seen.
    routing = detail::Routing();
    pending.clear();
    for (const auto& sh : shapes) routing.SetShape(sh->state.id, sh->geo.bounds);
    std::vector<std::vector<CPoint>> before;
    for (const auto& c : conns) {
      // Saved before Reroute, which overwrites the points with a stopgap until Sync runs.
      before.push_back(c->state.points);
      if (c->state.route == RouteKind::kOrthogonal) Reroute(*c);
    }
    Sync();
    // Sync compared the routes with those stopgap points, so its list may name connectors that
    // ended up where they began. The list is made again from the points saved above.
    rerouted.clear();
    for (std::size_t i = 0; i < conns.size(); ++i) {
      if (conns[i]->state.points != before[i]) rerouted.push_back(conns[i]->state.id);
    }
    // Comes last, because the Sync above can raise the flag while the new router takes in the
    // scene.
    unsettled = false;
  }

  // The list must not be empty, as its first point is read to start the box. The index is not
  // touched; callers re-index once they have the new tight box.
  static void SetPoints(ConnItem& c, std::vector<CPoint> points) {
    c.state.points = std::move(points);
    const CPoint& a = c.state.points.front();
    double x0 = a.x, y0 = a.y, x1 = a.x, y1 = a.y;
    for (const CPoint& p : c.state.points) {
      x0 = std::min<double>(x0, p.x);
      y0 = std::min<double>(y0, p.y);
      x1 = std::max<double>(x1, p.x);
      y1 = std::max<double>(y1, p.y);
    }
    c.tight = BBox(BPoint(x0, y0), BPoint(x1, y1));
  }

  // Reroute does not change `glued`, so the list can be walked directly. A connector with both
  // ends on this shape is listed once and so is rerouted once.
  void FollowShape(const std::string& id) {
    const auto it = glued.find(id);
    if (it == glued.end()) return;
    for (ConnItem* c : it->second) {
      Reroute(*c);
      Reindex(conn_index, c);
    }
  }

  // The search keeps a connector with both ends on one shape from being listed twice under it.
  void Glue(ConnItem* c) {
    for (const End* e : {&c->state.from, &c->state.to}) {
      if (!e->glued()) continue;
      std::vector<ConnItem*>& list = glued[e->shape];
      if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    }
  }
  // Has to run while the connector's state still names its old ends, or stale pointers would stay
  // in their lists. Emptied lists are dropped, so when both ends are on one shape the second pass
  // may find no entry and goes on.
  void Unglue(ConnItem* c) {
    for (const End* e : {&c->state.from, &c->state.to}) {
      if (!e->glued()) continue;
      const auto it = glued.find(e->shape);
      if (it == glued.end()) continue;
      it->second.erase(std::remove(it->second.begin(), it->second.end(), c), it->second.end());
      if (it->second.empty()) glued.erase(it);
    }
  }

  // Throws DiagramError with a pointer relative to the connector.
  void CheckConnector(const ConnectorState& c) const {
    if (c.id.empty() || !detail::ValidUtf8(c.id))
      throw detail::DiagramErrorAt("id", "expected a non-empty text in UTF-8");
    CheckStyle(c.style, "style");
    const char* names[2] = {"from", "to"};
    const End* ends[2] = {&c.from, &c.to};
    // "from" is tested before "to", and the first fault is thrown. An end can be glued to a shape
    // only: the id of a connector is refused as unknown.
    for (int i = 0; i < 2; ++i) {
      const End& e = *ends[i];
      const std::string at = names[i];
      if (!e.glued()) {
        if (!catalog::InCoordinateRange(e.point.x) || !catalog::InCoordinateRange(e.point.y)) {
          throw detail::DiagramErrorAt(at + "/point", catalog::kCoordinateRangeMessage);
        }
        continue;
      }
      const auto it = shape_ids.find(e.shape);
      if (it == shape_ids.end())
        throw detail::DiagramErrorAt(at + "/shape", "expected the id of a shape; none is " + Quoted(e.shape));
      // Which sites are allowed depends on the shape's class; the message offers "tip" only where
      // the class has it.
      if (!detail::SiteAllowed(it->second->session.entry(), e.site)) {
        throw detail::DiagramErrorAt(at + "/site",
                                     "expected a site of " + std::string(it->second->session.entry().name) +
                                         " (top, right, bottom, left" +
                                         (detail::SiteAllowed(it->second->session.entry(), "tip") ? ", tip" : "") +
                                         " or perimeter), not " + Quoted(e.site));
      }
    }
  }

  // Reroute comes first because it fills in the points and the tight box from which the index box
  // is made. It needs the shapes at the ends, but not the connector's own entry in the id map.
  void InsertConn(std::size_t index, const ConnectorState& state) {
    auto item = std::make_unique<ConnItem>();
    item->state = state;
    ConnItem* raw = item.get();
    Reroute(*raw);
    conns.insert(conns.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    conn_ids[raw->state.id] = raw;
    raw->box = Loose(raw->tight);
    conn_index.insert({raw->box, raw});
    Glue(raw);
    RenumberConns(index);
  }

  // The vector owns the item, so each use of `raw` has to come before the erase that frees it. If
  // the id is still in `pending`, Sync passes over it.
  void EraseConn(std::size_t index) {
    ConnItem* raw = conns[index].get();
    Unglue(raw);
    conn_index.remove({raw->box, raw});
    routing.RemoveConnector(raw->state.id);
    conn_ids.erase(raw->state.id);
    conns.erase(conns.begin() + static_cast<std::ptrdiff_t>(index));
    RenumberConns(index);
  }

  // The new state must keep the id, since the id map is not updated. Unglue works from the old
  // ends and Glue from the new ones, so the assignment has to stand between them.
  void SetConnState(std::size_t index, const ConnectorState& state) {
    ConnItem* raw = conns[index].get();
    Unglue(raw);
    raw->state = state;
    Reroute(*raw);
    Reindex(conn_index, raw);
    Glue(raw);
  }

  // ---- Undo.
  void Apply(const Op& op, bool forward) {
    switch (op.kind) {
      case Op::kSetShape:
        SetShapeState(op.index, forward ? op.shape_after : op.shape_before);
        break;
      case Op::kInsertShape:
      case Op::kEraseShape:
        // Redoing an insertion and undoing an erasure both put the shape back; the other two cases
        // take it out. For an insertion being undone, the kind matches but `forward` is false, so
        // the shape is erased.
        if ((op.kind == Op::kInsertShape) == forward) {
          // This creates a new item at a new address, so pointers and references to the erased one
          // must not be used again.
          InsertShape(op.index, Make(op.kind == Op::kInsertShape ? *op.shape_after : *op.shape_before));
        } else {
          EraseShape(op.index);
        }
        break;
      case Op::kReorder:
        if (forward) {
          MoveShape(op.index, op.to);
        } else {
          MoveShape(op.to, op.index);
        }
        break;
      case Op::kSetConn:
        // The points in a recorded state do not matter here: SetConnState routes again from the
        // ends, and Sync settles orthogonal routes once all steps are done.
        SetConnState(op.index, forward ? *op.conn_after : *op.conn_before);
        break;
      case Op::kInsertConn:
      case Op::kEraseConn:
        if ((op.kind == Op::kInsertConn) == forward) {
          InsertConn(op.index, op.kind == Op::kInsertConn ? *op.conn_after : *op.conn_before);
        } else {
          EraseConn(op.index);
        }
        break;
    }
  }

  // Sync runs even for an edit without steps, such as a move of no shapes, but such an edit leaves
  // both undo and redo as they are. When the history is over its limit, the oldest edits are
  // dropped.
  void Push(Edit edit) {
    Sync();
    if (edit.empty()) return;
    redo.clear();
    undo.push_back(std::move(edit));
    while (undo.size() > kHistoryLimit) undo.pop_front();
  }

  // ---- Edits of many shapes: each target's new rectangle and rotation,
  // checked first so that nothing changes when one is refused.
  struct Placement {
    ShapeItem* item;
    CRect rect;
    double rotation;
  };

  void CheckPlacement(const Placement& p) const {
    const CRect& r = p.rect;
    const std::string who = "shape " + Quoted(p.item->state.id);
    if (!Within(r.left) || !Within(r.top) || !Within(r.right) || !Within(r.bottom)) {
      throw Error(who + ": " + catalog::kCoordinateRangeMessage, catalog::ErrorKind::kOutOfRange);
    }
    // A rectangle may have its right edge left of its left one, so sides are absolute values,
    // taken in 64 bits to avoid overflow. One of 10 by 200 is tried out on a new shape below; one
    // of 16 by 16 is not.
    const std::int64_t w = std::llabs(std::int64_t{r.right} - r.left);
    const std::int64_t h = std::llabs(std::int64_t{r.bottom} - r.top);
    if (w < kSafeSide || h < kSafeSide) {
      // Saved, the rectangle must be one Initialize takes again.
      std::unique_ptr<CLiveShape> probe = p.item->session.entry().make(p.item->state.straight);
      // Initialize gets a pointer to a copy, so the message still shows the rectangle that was
      // asked for.
      CRect copy = r;
      if (probe->Initialize(&copy) != 1) {
        throw Error(who + ": " + catalog::RefusedRectMessage(r), catalog::ErrorKind::kRefusedRect);
      }
    }
    CheckRotation(p.rotation, "rotation");
  }

  void Place(std::vector<Placement>& targets) {
    for (const Placement& p : targets) CheckPlacement(p);
    Edit edit;
    edit.reserve(targets.size());
    // A connector between two targets is rerouted after each of them; the last time sees both in
    // their new places. The z values recorded as indices hold for the whole edit, because no step
    // here changes the order.
    for (const Placement& p : targets) {
      ShapeItem& item = *p.item;
      Op op{Op::kSetShape};
      op.index = item.z;
      op.shape_before = KeptState(item);
      // The old state has been saved by now, so the copy can be dropped. The rectangle and
      // rotation must be in the state before Update, which builds the frame from them.
      item.kept.reset();
      item.session.Resize(p.rect);
      detail::CaptureAdjustments(item.session, item.state);
      item.state.rect = p.rect;
      item.state.rotation = p.rotation;
      Update(item);
      op.shape_after = KeptState(item);
      edit.push_back(std::move(op));
    }
    Push(std::move(edit));
  }

  // A shape named twice counts once, so an edit holds one step for it. An unknown id throws here,
  // before anything has changed.
  std::vector<ShapeItem*> Targets(const std::vector<std::string>& ids) const {
    std::vector<ShapeItem*> out;
    out.reserve(ids.size());
    std::unordered_set<const ShapeItem*> seen;
    seen.reserve(ids.size());
    for (const std::string& id : ids) {
      ShapeItem* item = &Shape(id);
      if (seen.insert(item).second) out.push_back(item);
    }
    return out;
  }

  // One shape's live edit as one step.
  template <typename F>
  void EditShape(ShapeItem& item, F&& change) {
    // `change` may alter the session and the state but not the id. Callers test their input
    // beforehand, since the step is recorded only after `change` has run. The state before is
    // saved first, and the one after is taken when the adjustments have been captured.
    Op op{Op::kSetShape};
    op.index = item.z;
    op.shape_before = KeptState(item);
    item.kept.reset();
    change(item);
    detail::CaptureAdjustments(item.session, item.state);
    Update(item);
    op.shape_after = KeptState(item);
    Edit edit;
    edit.push_back(std::move(op));
    Push(std::move(edit));
  }
};

namespace detail {

DiagramError DiagramErrorAt(const std::string& relative, const std::string& message) {
  return DiagramError(relative, message);
}

}  // namespace detail

Diagram::Diagram() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as destroying it requires. A move hands over the
// Impl itself, so the raw pointers inside it stay valid.
Diagram::~Diagram() = default;
Diagram::Diagram(Diagram&&) noexcept = default;
Diagram& Diagram::operator=(Diagram&&) noexcept = default;

namespace {

// Puts a shape's or connector's place in front of a relative pointer: a
// JSON pointer ("/shapes/3") for a file, a name ("shape 'a'") for an edit.
[[noreturn]] void Rethrow(const std::string& prefix, const DiagramError& e) {
  const std::string& rel = e.pointer();
  const std::string& message = e.message();
  // With the relative pointer "style/fill", the prefix "/shapes/3" gives "/shapes/3/style/fill",
  // and "shape 'a'" gives "shape 'a' style/fill".
  if (prefix[0] == '/') throw DiagramError(prefix + (rel.empty() ? "" : "/" + rel), message);
  throw DiagramError(prefix + (rel.empty() ? "" : " " + rel), message);
}

}  // namespace

// Uses the same insertions as the edits but records no steps, so a loaded diagram has nothing to
// undo. All shapes go in before the first connector, whose ends are checked against them.
Diagram Diagram::FromJson(const std::string& text) {
  detail::Document doc = detail::ParseDocument(text);
  Diagram d;
  Impl& m = *d.impl_;
  m.shapes.reserve(doc.shapes.size());
  m.shape_ids.reserve(doc.shapes.size());
  m.conns.reserve(doc.connectors.size());
  m.conn_ids.reserve(doc.connectors.size());
  for (std::size_t i = 0; i < doc.shapes.size(); ++i) {
    const std::string at = "/shapes/" + std::to_string(i);
    if (m.Taken(doc.shapes[i].id))
      throw DiagramError(at + "/id", "expected an id used once; " + Quoted(doc.shapes[i].id) + " is used before");
    std::unique_ptr<ShapeItem> item;
    try {
      item = Impl::Make(std::move(doc.shapes[i]));
    } catch (const DiagramError& e) {
      Rethrow(at, e);
    } catch (const Error& e) {
      // Errors of this kind carry no pointer of their own, so they are reported at the shape as a
      // whole.
      throw DiagramError(at, e.what());
    }
    m.InsertShape(m.shapes.size(), std::move(item));
  }
  for (std::size_t i = 0; i < doc.connectors.size(); ++i) {
    const std::string at = "/connectors/" + std::to_string(i);
    if (m.Taken(doc.connectors[i].id))
      throw DiagramError(at + "/id", "expected an id used once; " + Quoted(doc.connectors[i].id) + " is used before");
    try {
      m.CheckConnector(doc.connectors[i]);
    } catch (const DiagramError& e) {
      Rethrow(at, e);
    }
    m.InsertConn(m.conns.size(), doc.connectors[i]);
  }
  m.Sync();
  // All connectors were routed together by a new router, which is just what Settle would do.
  m.unsettled = false;
  return d;
}

Diagram Diagram::Load(const std::string& path) {
  // Binary mode hands the parser the file's bytes unchanged on platforms that translate line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DiagramError("", "cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw DiagramError("", "cannot read " + path);
  return FromJson(text.str());
}

std::string Diagram::ToJson() const {
  // Although the method is const, this may change the routes held in memory so that they match the
  // text written; Rerouted then names the connectors that moved.
  impl_->Settle();
  std::vector<const ShapeState*> shapes;
  shapes.reserve(impl_->shapes.size());
  for (const auto& s : impl_->shapes) shapes.push_back(&s->state);
  std::vector<const ConnectorState*> conns;
  conns.reserve(impl_->conns.size());
  for (const auto& c : impl_->conns) conns.push_back(&c->state);
  return detail::WriteDocument(shapes, conns);
}

void Diagram::Save(const std::string& path) const { detail::WriteFileAtomically(path, ToJson()); }

void WriteFileAtomically(const std::string& path, const std::string& text) { detail::WriteFileAtomically(path, text); }

std::size_t Diagram::shape_count() const { return impl_->shapes.size(); }
std::size_t Diagram::connector_count() const { return impl_->conns.size(); }

std::vector<std::string> Diagram::ShapeIds() const {
  std::vector<std::string> out;
  for (const auto& s : impl_->shapes) out.push_back(s->state.id);
  return out;
}
std::vector<std::string> Diagram::ConnectorIds() const {
  std::vector<std::string> out;
  for (const auto& c : impl_->conns) out.push_back(c->state.id);
  return out;
}
// The reference shows the live state: later edits change what it holds, and it ends when the shape
// is removed, also by undoing its insertion.
const ShapeState& Diagram::shape(const std::string& id) const { return impl_->Shape(id).state; }
const ConnectorState& Diagram::connector(const std::string& id) const { return impl_->Conn(id).state; }
const ShapeGeometry& Diagram::geometry(const std::string& id) const {
  ShapeItem& item = impl_->Shape(id);
  // Refresh leaves the sites unmade, so they are filled in before the geometry is handed out.
  Impl::Sites(item);
  return item.geo;
}
catalog::Snapshot Diagram::Capture(const std::string& id) const { return impl_->Shape(id).session.Capture(); }
bool Diagram::has_shape(const std::string& id) const { return impl_->shape_ids.count(id) != 0; }
bool Diagram::has_connector(const std::string& id) const { return impl_->conn_ids.count(id) != 0; }

void Diagram::AddShape(const ShapeState& shape) {
  Impl& m = *impl_;
  if (m.Taken(shape.id)) throw Error("the id " + Quoted(shape.id) + " is taken");
  std::unique_ptr<ShapeItem> item;
  try {
    item = Impl::Make(shape);
  } catch (const DiagramError& e) {
    Rethrow("shape " + Quoted(shape.id), e);
  }
  Op op{Op::kInsertShape};
  op.index = m.shapes.size();
  // Taken from the built item, not from the argument, so that it includes what Make captured, and
  // before the item is moved away below.
  op.shape_after = Impl::KeptState(*item);
  m.InsertShape(op.index, std::move(item));
  Edit edit;
  edit.push_back(std::move(op));
  m.Push(std::move(edit));
}

void Diagram::AddConnector(const ConnectorState& connector) {
  Impl& m = *impl_;
  if (m.Taken(connector.id)) throw Error("the id " + Quoted(connector.id) + " is taken");
  try {
    m.CheckConnector(connector);
  } catch (const DiagramError& e) {
    Rethrow("connector " + Quoted(connector.id), e);
  }
  Op op{Op::kInsertConn};
  op.index = m.conns.size();
  m.InsertConn(op.index, connector);
  // Read back after the insertion, when the state already has the points from Reroute.
  op.conn_after = m.conns.back()->state;
  Edit edit;
  edit.push_back(std::move(op));
  m.Push(std::move(edit));
}

// All ids are looked up before anything changes, so an unknown one leaves the diagram intact.
// Named connectors go first, then the shapes, each just after the ends glued to it have been
// freed. Undo runs this backwards, so a shape is back before its connectors are glued to it again.
void Diagram::Remove(const std::vector<std::string>& ids) {
  Impl& m = *impl_;
  std::vector<ShapeItem*> shapes;
  std::vector<ConnItem*> conns;
  for (const std::string& id : ids) {
    if (m.shape_ids.count(id)) {
      shapes.push_back(m.shape_ids.at(id));
    } else if (m.conn_ids.count(id)) {
      conns.push_back(m.conn_ids.at(id));
    } else {
      throw Error("no shape or connector " + Quoted(id));
    }
  }
  Edit edit;
  // Connectors removed, from the top so that indices stay valid.
  std::sort(conns.begin(), conns.end(), [](const ConnItem* a, const ConnItem* b) { return a->z > b->z; });
  // Repeats have the same z and so are neighbours after the sort. Ids at z 4, 1 and 4 erase
  // position 4 and then 1, which the first erasure did not shift.
  conns.erase(std::unique(conns.begin(), conns.end()), conns.end());
  for (ConnItem* c : conns) {
    Op op{Op::kEraseConn};
    op.index = c->z;
    op.conn_before = c->state;
    m.EraseConn(c->z);
    edit.push_back(std::move(op));
  }
  std::sort(shapes.begin(), shapes.end(), [](const ShapeItem* a, const ShapeItem* b) { return a->z > b->z; });
  shapes.erase(std::unique(shapes.begin(), shapes.end()), shapes.end());
  for (ShapeItem* s : shapes) {
    // Ends glued to it stay where they are, as free points.
    const auto it = m.glued.find(s->state.id);
    if (it != m.glued.end()) {
      // Copied because SetConnState changes this very list, and may drop its entry, as each
      // connector is unglued.
      const std::vector<ConnItem*> attached = it->second;
      for (ConnItem* c : attached) {
        Op op{Op::kSetConn};
        op.index = c->z;
        op.conn_before = c->state;
        ConnectorState next = c->state;
        // A free point must lie in the coordinate range; an outline may reach past it.
        auto clamp = [](const CPoint& p) {
          return CPoint(std::clamp(p.x, -kShapeCoordMax, kShapeCoordMax),
                        std::clamp(p.y, -kShapeCoordMax, kShapeCoordMax));
        };
        // A route begins and ends where its connector's ends lie, so a freed end keeps its place
        // unless the clamp pulls it in. When both ends are on this shape, one step frees them
        // both.
        const CPoint a = clamp(c->state.points.front()), b = clamp(c->state.points.back());
        if (next.from.glued() && next.from.shape == s->state.id) next.from = End::At(a);
        if (next.to.glued() && next.to.shape == s->state.id) next.to = End::At(b);
        m.SetConnState(c->z, next);
        op.conn_after = c->state;
        edit.push_back(std::move(op));
      }
    }
    Op op{Op::kEraseShape};
    op.index = s->z;
    op.shape_before = Impl::KeptState(*s);
    // The owner that EraseShape returns is dropped at once, so `s` must not be used after this;
    // the step holds the state through its shared copy.
    m.EraseShape(s->z);
    edit.push_back(std::move(op));
  }
  m.Push(std::move(edit));
}

void Diagram::Reorder(const std::string& id, std::size_t index) {
  Impl& m = *impl_;
  ShapeItem& item = m.Shape(id);
  // An index past the end means the top. The lookup above found a shape, so the size is at least 1
  // and the subtraction cannot wrap.
  const std::size_t to = std::min(index, m.shapes.size() - 1);
  if (to == item.z) return;
  Op op{Op::kReorder};
  op.index = item.z;
  op.to = to;
  m.MoveShape(item.z, to);
  Edit edit;
  edit.push_back(std::move(op));
  m.Push(std::move(edit));
}

void Diagram::Move(const std::vector<std::string>& ids, std::int32_t dx, std::int32_t dy) {
  std::vector<Impl::Placement> targets;
  for (ShapeItem* s : impl_->Targets(ids)) {
    const CRect& r = s->state.rect;
    // Added in 64 bits and tested before narrowing: a sum past the 32-bit range could otherwise
    // wrap to a value that CheckPlacement accepts.
    const std::int64_t v[4] = {std::int64_t{r.left} + dx, std::int64_t{r.top} + dy, std::int64_t{r.right} + dx,
                               std::int64_t{r.bottom} + dy};
    for (std::int64_t x : v) {
      if (!Within(x)) {
        throw Error("shape " + Quoted(s->state.id) + ": " + catalog::kCoordinateRangeMessage,
                    catalog::ErrorKind::kOutOfRange);
      }
    }
    targets.push_back({s,
                       CRect(static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                             static_cast<std::int32_t>(v[2]), static_cast<std::int32_t>(v[3])),
                       s->state.rotation});
  }
  impl_->Place(targets);
}

void Diagram::Resize(const std::vector<std::string>& ids, const CRect& from, const CRect& to) {
  const double fw = static_cast<double>(from.right) - from.left, fh = static_cast<double>(from.bottom) - from.top;
  if (!(fw > 0 && fh > 0)) throw Error("resize: the box to map from must have a positive width and height");
  // Each edge is mapped by itself: from 0..100 to 200..250 the factor is 0.5 and an edge at 40
  // lands on 220. Shapes that share an edge still share it after rounding. A target box with its
  // sides swapped gives a negative factor and mirrors the positions. Rotations are kept, so a
  // turned shape is scaled along its own axes.
  const double sx = (static_cast<double>(to.right) - to.left) / fw;
  const double sy = (static_cast<double>(to.bottom) - to.top) / fh;
  auto mx = [&](std::int32_t x) { return static_cast<double>(to.left) + (static_cast<double>(x) - from.left) * sx; };
  auto my = [&](std::int32_t y) { return static_cast<double>(to.top) + (static_cast<double>(y) - from.top) * sy; };
  std::vector<Impl::Placement> targets;
  for (ShapeItem* s : impl_->Targets(ids)) {
    const CRect& r = s->state.rect;
    const double v[4] = {mx(r.left), my(r.top), mx(r.right), my(r.bottom)};
    for (double x : v) {
      // Tests the rounded value while it is still a double, before it is narrowed; written this
      // way round, the test also refuses NaN.
      if (!(std::fabs(std::round(x)) <= kShapeCoordMax)) {
        throw Error("shape " + Quoted(s->state.id) + ": " + catalog::kCoordinateRangeMessage,
                    catalog::ErrorKind::kOutOfRange);
      }
    }
    targets.push_back({s, CRect(detail::Round(v[0]), detail::Round(v[1]), detail::Round(v[2]), detail::Round(v[3])),
                       s->state.rotation});
  }
  impl_->Place(targets);
}

void Diagram::Rotate(const std::vector<std::string>& ids, double degrees, double cx, double cy) {
  if (!std::isfinite(degrees) || !std::isfinite(cx) || !std::isfinite(cy)) {
    throw Error("rotate: the angle and the pivot must be finite numbers", catalog::ErrorKind::kNotANumber);
  }
  const Frame turn(cx, cy, std::fmod(degrees, 360.0));
  std::vector<Impl::Placement> targets;
  for (ShapeItem* s : impl_->Targets(ids)) {
    const CRect& r = s->state.rect;
    const double ox = (static_cast<double>(r.left) + r.right) / 2, oy = (static_cast<double>(r.top) + r.bottom) / 2;
    const Point c = turn.Out(ox, oy);
    // The shift of the centre is rounded, not the four edges, so the rectangle keeps its exact
    // width and height: a shift of 12.4 moves both sides by 12.
    const double dx = std::round(c.x - ox), dy = std::round(c.y - oy);
    const double v[4] = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    for (double x : v) {
      if (!(std::fabs(x) <= kShapeCoordMax)) {
        throw Error("shape " + Quoted(s->state.id) + ": " + catalog::kCoordinateRangeMessage,
                    catalog::ErrorKind::kOutOfRange);
      }
    }
    // The remainders keep the result within the range CheckRotation accepts: 300 turned by 450
    // becomes 300 + 90 = 390 and then 30.
    targets.push_back({s,
                       CRect(static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                             static_cast<std::int32_t>(v[2]), static_cast<std::int32_t>(v[3])),
                       std::fmod(s->state.rotation + std::fmod(degrees, 360.0), 360.0)});
  }
  impl_->Place(targets);
}

void Diagram::Place(const std::string& id, const CRect& rect, double rotation) {
  std::vector<Impl::Placement> targets{{&impl_->Shape(id), rect, rotation}};
  impl_->Place(targets);
}

void Diagram::DragHandle(const std::string& id, int glyph, const CPoint& point) {
  ShapeItem& item = impl_->Shape(id);
  item.session.CheckGlyph(glyph);
  // The session works in the shape's unrotated space. The range is tested on the turned point,
  // since turning can carry a point inside the range out of it.
  const CPoint in = detail::RoundPoint(item.frame.In(point.x, point.y));
  if (!catalog::InCoordinateRange(in.x) || !catalog::InCoordinateRange(in.y)) {
    throw Error(catalog::kCoordinateRangeMessage, catalog::ErrorKind::kOutOfRange);
  }
  impl_->EditShape(item, [&](ShapeItem& s) { s.session.Drag(glyph, in); });
}

void Diagram::SetAdjustment(const std::string& id, char letter, float value) {
  ShapeItem& item = impl_->Shape(id);
  (void)item.session.Percent(letter);  // throws for a letter the class lacks
  // Letter and value are both tested before EditShape, so a refused one changes nothing and adds
  // no step.
  catalog::CheckPercent(value, std::string("adjustment ") + letter);
  impl_->EditShape(item, [&](ShapeItem& s) {
    s.session.SetPercent(letter, value);
    s.session.FinishSetters();
  });
}

void Diagram::SetGlyphPercent(const std::string& id, int glyph, int axis, float value) {
  ShapeItem& item = impl_->Shape(id);
  (void)item.session.GlyphPercent(glyph, axis);  // throws for a glyph or axis the class lacks
  catalog::CheckPercent(value, "glyph percent");
  impl_->EditShape(item, [&](ShapeItem& s) {
    s.session.SetGlyphPercent(glyph, axis, value);
    s.session.FinishSetters();
  });
}

void Diagram::SetLabel(const std::string& id, const Label& label) {
  std::optional<CRect> grown;
  ShapeItem* item = nullptr;
  try {
    Impl::CheckLabel(label, "label");
    item = &impl_->Shape(id);
    // Worked out from the session as it is before the edit. When it yields a rectangle, label and
    // size change in one step, so a single Undo takes back both.
    grown = detail::GrowLabelRect(item->session, label);
  } catch (const DiagramError& e) {
    Rethrow("shape " + Quoted(id), e);
  }
  impl_->EditShape(*item, [&](ShapeItem& s) {
    s.state.label = label;
    if (grown) {
      // The session and state.rect have to change together, as Refresh takes the outline from the
      // one and the frame from the other.
      s.session.Resize(*grown);
      s.state.rect = *grown;
    }
  });
}

const text::Layout& Diagram::LabelLayout(const std::string& id) const {
  ShapeItem& item = impl_->Shape(id);
  // The cached layout lasts until Refresh drops it, so the returned reference holds until the
  // shape next changes, be it only in style.
  if (!item.label) item.label = detail::LayOutLabel(item.state, item.session);
  return *item.label;
}

std::vector<text::PathCommand> Diagram::LabelOutlines(const std::string& id) const {
  return detail::LabelOutlines(LabelLayout(id));
}

Point Diagram::LabelPoint(const text::Layout& layout, text::Fixed x, text::Fixed y) {
  // Layout coordinates are fixed-point with kOne to the unit, so 3 * kOne / 2 stands for 1.5. They
  // are converted first and then turned about the layout's centre.
  const double k = static_cast<double>(text::kOne);
  const Frame frame(static_cast<double>(layout.center_x) / k, static_cast<double>(layout.center_y) / k,
                    layout.rotation);
  return frame.Out(static_cast<double>(x) / k, static_cast<double>(y) / k);
}

void Diagram::SetStyle(const std::string& id, const ShapeStyle& style) {
  try {
    Impl::CheckStyle(style, "style");
  } catch (const DiagramError& e) {
    Rethrow("shape " + Quoted(id), e);
  }
  impl_->EditShape(impl_->Shape(id), [&](ShapeItem& s) { s.state.style = style; });
}

void Diagram::SetConnectorStyle(const std::string& id, const ConnectorStyle& style) {
  try {
    Impl::CheckStyle(style, "style");
  } catch (const DiagramError& e) {
    Rethrow("connector " + Quoted(id), e);
  }
  ConnItem& c = impl_->Conn(id);
  // The margin in the style is passed to the router, so the style goes through SetConnState and a
  // new routing and is not just assigned in place.
  ConnectorState next = c.state;
  next.style = style;
  Op op{Op::kSetConn};
  op.index = c.z;
  op.conn_before = c.state;
  impl_->SetConnState(c.z, next);
  op.conn_after = c.state;
  Edit edit;
  edit.push_back(std::move(op));
  impl_->Push(std::move(edit));
}

void Diagram::SetEnd(const std::string& connector, int which, const End& end) {
  if (which != 0 && which != 1) throw Error("a connector's end is 0 (from) or 1 (to)");
  ConnItem& c = impl_->Conn(connector);
  // The end is set in a copy and checked there, so a refused end leaves the connector as it was.
  ConnectorState next = c.state;
  (which == 0 ? next.from : next.to) = end;
  try {
    impl_->CheckConnector(next);
  } catch (const DiagramError& e) {
    Rethrow("connector " + Quoted(connector), e);
  }
  Op op{Op::kSetConn};
  op.index = c.z;
  op.conn_before = c.state;
  impl_->SetConnState(c.z, next);
  op.conn_after = c.state;
  Edit edit;
  edit.push_back(std::move(op));
  impl_->Push(std::move(edit));
}

void Diagram::SetRoute(const std::string& connector, RouteKind kind) {
  ConnItem& c = impl_->Conn(connector);
  if (kind != RouteKind::kStraight && kind != RouteKind::kOrthogonal) throw Error("unknown route kind");
  // Asking for the kind it already has adds no step and keeps the redo history.
  if (c.state.route == kind) return;
  ConnectorState next = c.state;
  next.route = kind;
  Op op{Op::kSetConn};
  op.index = c.z;
  op.conn_before = c.state;
  impl_->SetConnState(c.z, next);
  op.conn_after = c.state;
  Edit edit;
  edit.push_back(std::move(op));
  impl_->Push(std::move(edit));
}

RouteStatus Diagram::route_status(const std::string& connector) const { return impl_->Conn(connector).status; }

std::vector<std::string> Diagram::Rerouted() const { return impl_->rerouted; }

bool Diagram::CanUndo() const { return !impl_->undo.empty(); }
bool Diagram::CanRedo() const { return !impl_->redo.empty(); }
std::size_t Diagram::undo_depth() const { return impl_->undo.size(); }

bool Diagram::Undo() {
  Impl& m = *impl_;
  if (m.undo.empty()) return false;
  Edit edit = std::move(m.undo.back());
  m.undo.pop_back();
  // Each step's index fits the diagram as that step left it, so the last goes first: an edit that
  // erased connectors 4 and then 1 puts back 1 and then 4. Push is not used here, because it would
  // clear `redo` and record the edit anew.
  for (auto it = edit.rbegin(); it != edit.rend(); ++it) m.Apply(*it, false);
  m.Sync();
  m.redo.push_back(std::move(edit));
  return true;
}

bool Diagram::Redo() {
  Impl& m = *impl_;
  if (m.redo.empty()) return false;
  Edit edit = std::move(m.redo.back());
  m.redo.pop_back();
  for (const Op& op : edit) m.Apply(op, true);
  m.Sync();
  // No limit test is needed: an undone edit came out of `undo`, so both deques together never hold
  // more than Push allowed.
  m.undo.push_back(std::move(edit));
  return true;
}

// Handles of all candidate shapes are tried before any body, so a handle of a lower shape wins
// over the body of one above it. Connectors come last, even where they cross a shape.
Hit Diagram::HitTest(const CPoint& point, double tolerance) const {
  const Impl& m = *impl_;
  const BPoint p(point.x, point.y);
  std::vector<std::pair<BBox, ShapeItem*>> found;
  m.shape_index.query(bgi::intersects(p), std::back_inserter(found));
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second->z > b.second->z; });
  for (const auto& f : found) {
    ShapeItem& s = *f.second;
    if (s.geo.glyphs.empty()) continue;
    const int g = s.session.HitGlyph(detail::RoundPoint(s.frame.In(point.x, point.y)));
    if (g >= 0) return Hit{Hit::Kind::kHandle, s.state.id, g};
  }
  for (const auto& f : found) {
    const ShapeItem& s = *f.second;
    if (s.outline.Contains(detail::RoundPoint(s.frame.In(point.x, point.y))))
      return Hit{Hit::Kind::kShape, s.state.id, -1};
  }
  // Turns a negative tolerance and NaN into 0, with which only points exactly on a line hit.
  if (!(tolerance >= 0)) tolerance = 0;
  std::vector<std::pair<BBox, ConnItem*>> near;
  m.conn_index.query(bgi::intersects(BBox(BPoint(point.x - tolerance, point.y - tolerance),
                                          BPoint(point.x + tolerance, point.y + tolerance))),
                     std::back_inserter(near));
  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.second->z > b.second->z; });
  for (const auto& f : near) {
    const std::vector<CPoint>& pts = f.second->state.points;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const double ax = pts[i].x, ay = pts[i].y, bx = pts[i + 1].x, by = pts[i + 1].y;
      // Finds the nearest point of the piece by projection. On (0, 0) to (10, 0), the point (4, 3)
      // gives t = 40 / 100 = 0.4 and a squared distance of 9, a hit at tolerance 3. For (13, 4), t
      // = 1.3 is cut to 1 and the distance to the end is 5. A piece of no length keeps t at 0,
      // which avoids dividing by zero.
      const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? ((point.x - ax) * dx + (point.y - ay) * dy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = point.x - (ax + t * dx), ey = point.y - (ay + t * dy);
      if (ex * ex + ey * ey <= tolerance * tolerance) return Hit{Hit::Kind::kConnector, f.second->state.id, -1};
    }
  }
  return Hit{};
}

std::vector<std::string> Diagram::Marquee(const CRect& rect) const {
  const Impl& m = *impl_;
  // Sorting the edges lets the marquee be dragged in any direction.
  const double x0 = std::min(rect.left, rect.right), x1 = std::max(rect.left, rect.right);
  const double y0 = std::min(rect.top, rect.bottom), y1 = std::max(rect.top, rect.bottom);
  const BBox box(BPoint(x0, y0), BPoint(x1, y1));
  std::vector<std::pair<BBox, ShapeItem*>> found;
  m.shape_index.query(bgi::intersects(box), std::back_inserter(found));
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second->z < b.second->z; });
  std::vector<std::string> out;
  for (const auto& f : found) {
    const ShapeItem& s = *f.second;
    const CRect& b = s.geo.bounds;
    bool hit = b.left >= x0 && b.right <= x1 && b.top >= y0 && b.bottom <= y1;
    // Reached only when the bounds are not wholly inside. If no segment touches the marquee
    // either, it lies entirely inside or outside the body, so testing its middle is enough
    // afterwards.
    for (std::size_t r = 0; !hit && r < s.geo.runs.size(); ++r) {
      for (const auto& sp : s.geo.runs[r].subpaths) {
        for (const Segment& seg : sp) {
          if (detail::SegmentTouches(seg, x0, y0, x1, y1)) {
            hit = true;
            break;
          }
        }
        if (hit) break;
      }
    }
    // A marquee wholly inside the body touches it.
    if (!hit) hit = s.outline.Contains(detail::RoundPoint(s.frame.In((x0 + x1) / 2, (y0 + y1) / 2)));
    if (hit) out.push_back(s.state.id);
  }
  std::vector<std::pair<BBox, ConnItem*>> near;
  m.conn_index.query(bgi::intersects(box), std::back_inserter(near));
  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.second->z < b.second->z; });
  for (const auto& f : near) {
    const std::vector<CPoint>& pts = f.second->state.points;
    bool hit = false;
    for (std::size_t i = 0; !hit && i + 1 < pts.size(); ++i) {
      const Point a{static_cast<double>(pts[i].x), static_cast<double>(pts[i].y)};
      const Point b{static_cast<double>(pts[i + 1].x), static_cast<double>(pts[i + 1].y)};
      // The straight piece is given as a four-point segment whose inner points repeat its ends, so
      // that the test for outlines serves here as well.
      hit = detail::SegmentTouches(Segment{{a, a, b, b}, false}, x0, y0, x1, y1);
    }
    if (hit) out.push_back(f.second->state.id);
  }
  return out;
}

CRect Diagram::Bounds() const {
  bool any = false;
  CRect out(0, 0, 0, 0);
  auto add = [&](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    // The first box replaces the zeros; merged with them, a diagram lying at 100..200 would reach
    // back to 0. An empty diagram gives the zero rectangle.
    if (!any) {
      out = CRect(l, t, r, b);
      any = true;
      return;
    }
    out.left = std::min(out.left, l);
    out.top = std::min(out.top, t);
    out.right = std::max(out.right, r);
    out.bottom = std::max(out.bottom, b);
  };
  for (const auto& s : impl_->shapes)
    add(s->geo.bounds.left, s->geo.bounds.top, s->geo.bounds.right, s->geo.bounds.bottom);
  for (const auto& c : impl_->conns) {
    // Route points count as well, since a route may run outside the shapes it joins.
    for (const CPoint& p : c->state.points) add(p.x, p.y, p.x, p.y);
  }
  return out;
}

}  // namespace pavlshape::diagram
