#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "text/text_p.h"

namespace pavlshape::text {

namespace {

// Whether the class reports the rectangle of its last Initialize as its
// container whatever it was resized to since (the engine's base container
// rule). Read once per class from a fresh shape moved after Initialize.
bool StaleContainer(const catalog::Entry& entry) {
  static const std::vector<bool> stale = [] {
    std::vector<bool> v;
    for (const catalog::Entry& e : catalog::Catalog()) {
      std::unique_ptr<CLiveShape> s = e.make(false);
      CRect r(0, 0, 240, 160);
      CRect before, after;
      s->Initialize(&r);
      s->GetContainerRect(&before);
      CRect moved(1000, 1000, 1240, 1160);
      s->AdjustShape(&moved);
      s->GetContainerRect(&after);
      v.push_back(before == after);
    }
    return v;
  }();
  const std::vector<catalog::Entry>& all = catalog::Catalog();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].type == entry.type) return stale[i];
  }
  return false;
}

CRect ContainerOf(const catalog::Entry& entry, CLiveShape& shape, const CRect& rect) {
  CRect c;
  if (StaleContainer(entry)) {
    // Their container is the whole rectangle, as Initialize would place it.
    c = rect;
  } else {
    shape.GetContainerRect(&c);
  }
  c.NormalizeRect();
  return c;
}

// The session's shape resized to `rect` on a copy, as Session::Resize would.
bool Holds(const catalog::Entry& entry, CLiveShape& shape, const CRect& rect, const Extent& need) {
  if (!catalog::InCoordinateRange(rect.left) || !catalog::InCoordinateRange(rect.top) ||
      !catalog::InCoordinateRange(rect.right) || !catalog::InCoordinateRange(rect.bottom)) {
    return false;
  }
  std::unique_ptr<CLiveShape> copy = entry.copy(shape);
  CRect r = rect;
  copy->AdjustShape(&r);
  const CRect c = ContainerOf(entry, *copy, rect);
  return Fixed{c.Width()} * kOne >= need.width && Fixed{c.Height()} * kOne >= need.height;
}

// `rect` resized to w by h (both positive) keeping the anchor, with the
// orientation of its edges kept.
CRect Place(const CRect& rect, std::int64_t w, std::int64_t h, Anchor anchor) {
  const std::int64_t sx = rect.right >= rect.left ? 1 : -1;
  const std::int64_t sy = rect.bottom >= rect.top ? 1 : -1;
  const std::int64_t ow = (std::int64_t{rect.right} - rect.left) * sx;
  const std::int64_t oh = (std::int64_t{rect.bottom} - rect.top) * sy;
  std::int64_t l = rect.left, t = rect.top;
  const bool keep_left = anchor == Anchor::kTopLeft || anchor == Anchor::kBottomLeft;
  const bool keep_top = anchor == Anchor::kTopLeft || anchor == Anchor::kTopRight;
  if (anchor == Anchor::kCenter) {
    // Centre kept to within half a unit when the change in size is odd.
    const auto half = [](std::int64_t d) { return d >= 0 ? d / 2 : -((-d + 1) / 2); };
    l += half(ow - w) * sx;
    t += half(oh - h) * sy;
  } else {
    if (!keep_left) l += (ow - w) * sx;
    if (!keep_top) t += (oh - h) * sy;
  }
  const std::int64_t r = l + w * sx, b = t + h * sy;
  // Out of 32 bits is out of the coordinate range too, which Holds refuses.
  auto c = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  return CRect(c(l), c(t), c(r), c(b));
}

}  // namespace

CRect Container(catalog::Session& session) {
  if (!session.initialized()) throw Error("the shape has not been initialized with a rectangle yet");
  return ContainerOf(session.entry(), session.shape(), session.context().rect);
}

bool ContainerHolds(catalog::Session& session, const CRect& rect, const Extent& need) {
  if (!session.initialized()) throw Error("the shape has not been initialized with a rectangle yet");
  return Holds(session.entry(), session.shape(), rect, need);
}

GrowResult GrowRect(catalog::Session& session, const Extent& need, Anchor anchor) {
  if (!session.initialized()) throw Error("the shape has not been initialized with a rectangle yet");
  const CRect rect = session.context().rect;
  const catalog::Entry& entry = session.entry();
  CLiveShape& shape = session.shape();
  auto holds = [&](std::int64_t w, std::int64_t h) { return Holds(entry, shape, Place(rect, w, h, anchor), need); };
  constexpr std::int64_t kMin = 2;
  // Both edges within +-kShapeCoordMax: no wider than twice that.
  const std::int64_t kMax = std::int64_t{2} * kShapeCoordMax;
  // A container lies inside its rectangle for every class, so the text's own
  // size is where the search starts; double until it holds.
  std::int64_t w = std::max(kMin, (need.width + kOne - 1) / kOne);
  std::int64_t h = std::max(kMin, (need.height + kOne - 1) / kOne);
  while (!holds(w, h)) {
    if (w >= kMax && h >= kMax) return GrowResult{rect, false};
    w = std::min(kMax, w * 2), h = std::min(kMax, h * 2);
  }
  // Narrowest width at this height, then lowest height at that width:
  // bisection keeps holds(hi) and !holds(lo).
  auto shrink = [&](std::int64_t& v, const std::function<bool(std::int64_t)>& ok) {
    std::int64_t lo = kMin - 1, hi = v;
    while (hi - lo > 1) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (ok(mid))
        hi = mid;
      else
        lo = mid;
    }
    v = hi;
  };
  shrink(w, [&](std::int64_t x) { return holds(x, h); });
  shrink(h, [&](std::int64_t y) { return holds(w, y); });
  // Containers need not grow with the rectangle (some take the smaller side
  // into both dimensions), so bisection can stop short; step down until
  // neither one unit narrower nor one unit shorter holds.
  for (bool moved = true; moved;) {
    moved = false;
    while (w > kMin && holds(w - 1, h)) --w, moved = true;
    while (h > kMin && holds(w, h - 1)) --h, moved = true;
  }
  return GrowResult{Place(rect, w, h, anchor), true};
}

}  // namespace pavlshape::text
