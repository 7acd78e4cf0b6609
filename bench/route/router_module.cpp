// The router as a WebAssembly module for the Node benchmark: plain numbers
// in, a flat Int32Array of x, y pairs out per route.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "pavlshape/router/router.h"

namespace {

using namespace pavlshape::router;

// Holds one router and turns the numbers from JavaScript into its types. Ids returned by
// addObstacle and addConnector are what the later calls take. After moving obstacles or setting
// ends, call update before reading routes.
class RouterModule {
 public:
  // A negative bend cost keeps the library's default.
  RouterModule(int margin, int bend_cost) : router_(MakeOptions(margin, bend_cost)) {}
  int addObstacle(int l, int t, int r, int b) { return router_.AddObstacle({l, t, r, b}); }
  void moveObstacle(int id, int l, int t, int r, int b) { router_.MoveObstacle(id, {l, t, r, b}); }
  int addConnector(int x1, int y1, int d1, int o1, int x2, int y2, int d2, int o2) {
    return router_.AddConnector(MakeEnd(x1, y1, d1, o1), MakeEnd(x2, y2, d2, o2));
  }
  void setEnds(int id, int x1, int y1, int d1, int o1, int x2, int y2, int d2, int o2) {
    router_.SetEnds(id, MakeEnd(x1, y1, d1, o1), MakeEnd(x2, y2, d2, o2));
  }
  int update() { return static_cast<int>(router_.Update().size()); }
  bool fallback(int id) const { return router_.RouteOf(id).fallback != Fallback::kNone; }
  emscripten::val route(int id) const {
    const std::vector<Point>& p = router_.RouteOf(id).points;
    static_assert(sizeof(Point) == 2 * sizeof(std::int32_t), "points are x, y pairs");
    // The view points straight into the module's memory and is valid only while the vector and
    // that memory stay put. Constructing a new Int32Array from it copies the numbers, so the
    // caller's array outlives later updates. Three points give six numbers.
    const emscripten::val view(
        emscripten::typed_memory_view(p.size() * 2, reinterpret_cast<const std::int32_t*>(p.data())));
    return emscripten::val::global("Int32Array").new_(view);
  }

 private:
  static Options MakeOptions(int margin, int bend_cost) {
    Options o;
    o.margin = margin;
    if (bend_cost >= 0) o.bend_cost = bend_cost;
    return o;
  }
  // The direction is cast without a range check, so the caller must pass the numeric value of a
  // Dir enumerator.
  static End MakeEnd(int x, int y, int dir, int obstacle) { return {{x, y}, static_cast<Dir>(dir), obstacle}; }
  Router router_;
};

}  // namespace

// The quoted names are the interface scripts call. Objects made from JavaScript must be released
// with delete().
EMSCRIPTEN_BINDINGS(pavlshape_router) {
  emscripten::class_<RouterModule>("Router")
      .constructor<int, int>()
      .function("addObstacle", &RouterModule::addObstacle)
      .function("moveObstacle", &RouterModule::moveObstacle)
      .function("addConnector", &RouterModule::addConnector)
      .function("setEnds", &RouterModule::setEnds)
      .function("update", &RouterModule::update)
      .function("fallback", &RouterModule::fallback)
      .function("route", &RouterModule::route);
}
