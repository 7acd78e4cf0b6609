#include <algorithm>
#include <cmath>

#include "text/text_p.h"

namespace pavlshape::text::detail {

namespace {

// Pieces a cubic is flattened into: about one per 4 units of its control
// polygon, so the chords stay within a small fraction of a unit for the
// curvature the catalogue's shapes have.
int Pieces(const double (&x)[4], const double (&y)[4]) {
  double len = 0;
  for (int i = 0; i < 3; ++i)
    len += std::sqrt((x[i + 1] - x[i]) * (x[i + 1] - x[i]) + (y[i + 1] - y[i]) * (y[i + 1] - y[i]));
  return std::clamp(static_cast<int>(std::ceil(len / 4)), 4, 256);
}

}  // namespace

Interior::Interior(const catalog::Snapshot& snap) {
  int run = -1;
  bool first = true;
  for (std::size_t s = 0; s < snap.subpaths.size(); ++s) {
    const catalog::SubpathRecord& sp = snap.subpaths[s];
    if (s == 0 || sp.closed != snap.subpaths[s - 1].closed || sp.attribute != snap.subpaths[s - 1].attribute) ++run;
    // Open subpaths are strokes and enclose nothing.
    if (!sp.closed || sp.node_count == 0) continue;
    std::vector<std::pair<double, double>> pts;
    const catalog::NodeRecord* controls[2] = {nullptr, nullptr};
    int n_controls = 0;
    const catalog::NodeRecord* prev = &snap.nodes[sp.first_node];
    pts.emplace_back(prev->x, prev->y);
    for (unsigned int i = sp.first_node + 1; i < sp.first_node + sp.node_count; ++i) {
      const catalog::NodeRecord& node = snap.nodes[i];
      if (node.kind == 3) {
        controls[0] = controls[1];
        controls[1] = &node;
        ++n_controls;
        continue;
      }
      if (node.kind == 2 && n_controls >= 2) {
        const double x[4] = {static_cast<double>(prev->x), static_cast<double>(controls[0]->x),
                             static_cast<double>(controls[1]->x), static_cast<double>(node.x)};
        const double y[4] = {static_cast<double>(prev->y), static_cast<double>(controls[0]->y),
                             static_cast<double>(controls[1]->y), static_cast<double>(node.y)};
        const int n = Pieces(x, y);
        for (int k = 1; k <= n; ++k) {
          const double t = static_cast<double>(k) / n, u = 1 - t;
          const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
          pts.emplace_back(a * x[0] + b * x[1] + c * x[2] + d * x[3], a * y[0] + b * y[1] + c * y[2] + d * y[3]);
        }
      } else if (node.kind == 0) {
        // A move inside a closed subpath starts a new ring.
        for (std::size_t k = 1; k < pts.size(); ++k) {
          edges_.push_back(Edge{pts[k - 1].first, pts[k - 1].second, pts[k].first, pts[k].second, run});
        }
        if (pts.size() > 1) {
          edges_.push_back(Edge{pts.back().first, pts.back().second, pts[0].first, pts[0].second, run});
        }
        pts.clear();
        pts.emplace_back(node.x, node.y);
      } else {
        pts.emplace_back(node.x, node.y);
      }
      prev = &node;
      n_controls = 0;
    }
    for (std::size_t k = 1; k < pts.size(); ++k) {
      edges_.push_back(Edge{pts[k - 1].first, pts[k - 1].second, pts[k].first, pts[k].second, run});
    }
    // The fill closes a ring whose ends drifted apart.
    if (pts.size() > 1) edges_.push_back(Edge{pts.back().first, pts.back().second, pts[0].first, pts[0].second, run});
  }
  for (const Edge& e : edges_) {
    for (const auto& [x, y] : {std::pair{e.x0, e.y0}, std::pair{e.x1, e.y1}}) {
      if (first) x_min_ = x_max_ = x, y_min_ = y_max_ = y, first = false;
      x_min_ = std::min(x_min_, x), x_max_ = std::max(x_max_, x);
      y_min_ = std::min(y_min_, y), y_max_ = std::max(y_max_, y);
      ys_.push_back(y);
    }
  }
  std::sort(ys_.begin(), ys_.end());
  ys_.erase(std::unique(ys_.begin(), ys_.end()), ys_.end());
}

Box Interior::Bounds() const {
  return Box{static_cast<Fixed>(std::ceil(x_min_ * 64)), static_cast<Fixed>(std::ceil(y_min_ * 64)),
             static_cast<Fixed>(std::floor(x_max_ * 64)), static_cast<Fixed>(std::floor(y_max_ * 64))};
}

// Inside intervals along the horizontal line at `y`: even-odd per run, then
// the union of the runs, sorted and disjoint.
std::vector<std::pair<double, double>> Interior::At(double y) const {
  std::vector<std::pair<double, double>> all;
  std::vector<double> xs;
  auto flush = [&] {
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) all.emplace_back(xs[i], xs[i + 1]);
    xs.clear();
  };
  int run = edges_.empty() ? 0 : edges_[0].run;
  for (const Edge& e : edges_) {
    if (e.run != run) flush(), run = e.run;
    // Half-open in y, so a vertex shared by two edges counts once.
    if ((e.y0 <= y) == (e.y1 <= y)) continue;
    xs.push_back(e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
  }
  flush();
  std::sort(all.begin(), all.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& iv : all) {
    if (!merged.empty() && iv.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, iv.second);
    } else {
      merged.push_back(iv);
    }
  }
  return merged;
}

bool Interior::Span(Fixed y0, Fixed y1, Fixed* left, Fixed* right) const {
  const double a = static_cast<double>(y0) / 64, b = static_cast<double>(y1) / 64;
  // Interval ends move linearly between vertices, so the band's narrowest
  // places are at its ends or next to a vertex inside it.
  std::vector<double> samples{a, b, (a + b) / 2};
  const double eps = 1.0 / 256;
  for (auto it = std::upper_bound(ys_.begin(), ys_.end(), a); it != ys_.end() && *it < b; ++it) {
    samples.push_back(std::max(a, *it - eps));
    samples.push_back(std::min(b, *it + eps));
  }
  std::vector<std::pair<double, double>> cur = At(samples[0]);
  for (std::size_t s = 1; s < samples.size() && !cur.empty(); ++s) {
    const std::vector<std::pair<double, double>> next = At(samples[s]);
    std::vector<std::pair<double, double>> out;
    for (const auto& p : cur) {
      for (const auto& q : next) {
        const double lo = std::max(p.first, q.first), hi = std::min(p.second, q.second);
        if (lo < hi) out.emplace_back(lo, hi);
      }
    }
    cur.swap(out);
  }
  double best = 0;
  bool found = false;
  for (const auto& iv : cur) {
    const Fixed l = static_cast<Fixed>(std::ceil(iv.first * 64));
    const Fixed r = static_cast<Fixed>(std::floor(iv.second * 64));
    if (r > l && static_cast<double>(r - l) > best) {
      best = static_cast<double>(r - l);
      *left = l, *right = r;
      found = true;
    }
  }
  return found;
}

}  // namespace pavlshape::text::detail
