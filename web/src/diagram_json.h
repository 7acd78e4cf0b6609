// Diagram reads as JSON text for the WebAssembly module: one shape's state,
// one connector's state and one shape's geometry, with the module's
// camelCase keys. Shared with the native program that the package's tests
// compare the module against, so both write the same bytes for the same
// document.
#ifndef PAVLSHAPE_WEB_DIAGRAM_JSON_H
#define PAVLSHAPE_WEB_DIAGRAM_JSON_H

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/diagram/diagram.h"

namespace pavlshape::web {

inline nlohmann::json PairJson(double x, double y) { return nlohmann::json::array({x, y}); }
inline nlohmann::json RectJson(const RECT& r) { return nlohmann::json::array({r.left, r.top, r.right, r.bottom}); }
// Percents as the file writes them: the shortest text that reads back the
// same single-precision value.
inline double PercentJson(float v) { return std::strtod(catalog::FloatText(v).c_str(), nullptr); }

// A coordinate of path data: ten significant digits, no negative zero.
inline void AppendNumber(std::string& out, double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v == 0 ? 0.0 : v);
  out += text;
}

// SVG path data (M, L, C, Z) of one run, in diagram coordinates.
inline std::string PathData(const diagram::PathRun& run) {
  std::string d;
  auto point = [&](const diagram::Point& p) {
    AppendNumber(d, p.x);
    d += ' ';
    AppendNumber(d, p.y);
  };
  for (const std::vector<diagram::Segment>& sub : run.subpaths) {
    if (sub.empty()) continue;
    if (!d.empty()) d += ' ';
    d += 'M';
    point(sub.front().p[0]);
    diagram::Point at = sub.front().p[0];
    for (const diagram::Segment& s : sub) {
      // The engine's lines carry their corners as zero-length segments too;
      // they draw nothing.
      if (!s.curve && s.p[3].x == at.x && s.p[3].y == at.y && sub.size() > 1) continue;
      at = s.p[3];
      d += s.curve ? " C" : " L";
      if (s.curve) {
        point(s.p[1]);
        d += ' ';
        point(s.p[2]);
        d += ' ';
      }
      point(s.p[3]);
    }
    if (run.closed) d += " Z";
  }
  return d;
}

inline nlohmann::json GeometryJson(const diagram::ShapeGeometry& g) {
  nlohmann::json runs = nlohmann::json::array();
  for (const diagram::PathRun& run : g.runs) {
    runs.push_back({{"closed", run.closed}, {"attribute", run.attribute}, {"d", PathData(run)}});
  }
  nlohmann::json glyphs = nlohmann::json::array();
  for (const CPoint& p : g.glyphs) {
    glyphs.push_back(p.x);
    glyphs.push_back(p.y);
  }
  nlohmann::json container = nlohmann::json::array();
  for (const CPoint& p : g.container) container.push_back(nlohmann::json::array({p.x, p.y}));
  nlohmann::json sites = nlohmann::json::array();
  for (const catalog::Site& s : g.sites) {
    sites.push_back({{"name", s.name}, {"point", nlohmann::json::array({s.point.x, s.point.y})}});
  }
  return {{"runs", runs},
          {"glyphs", glyphs},
          {"container", container},
          {"containerRect", RectJson(g.container_rect)},
          {"bounds", RectJson(g.bounds)},
          {"sites", sites}};
}

// A glued end's position is the first or last of the connector's points.
inline nlohmann::json EndJson(const diagram::End& e) {
  if (e.glued()) return {{"shape", e.shape}, {"site", e.site}};
  return {{"point", nlohmann::json::array({e.point.x, e.point.y})}};
}

inline nlohmann::json ShapeJson(const diagram::ShapeState& s) {
  const diagram::Adjustments& a = s.adjustments;
  nlohmann::json adjustments = nlohmann::json::object();
  static const char kLetters[] = "WXYZ";
  for (std::size_t i = 0; i < 4; ++i) {
    if (a.percents[i]) adjustments[std::string(1, kLetters[i])] = PercentJson(*a.percents[i]);
  }
  nlohmann::json glyphs = nlohmann::json::array();
  for (const std::vector<float>& axes : a.glyphs) {
    nlohmann::json g = nlohmann::json::array();
    for (float v : axes) g.push_back(PercentJson(v));
    glyphs.push_back(g);
  }
  adjustments["glyphs"] = glyphs;
  if (a.angle) adjustments["angle"] = *a.angle;
  if (!a.handles.empty()) {
    nlohmann::json handles = nlohmann::json::array();
    for (const CPoint& p : a.handles) handles.push_back(nlohmann::json::array({p.x, p.y}));
    adjustments["handles"] = handles;
    adjustments["handlesDragged"] = a.handles_dragged;
  }
  if (a.initial_rect) adjustments["initialRect"] = RectJson(*a.initial_rect);
  return {{"id", s.id},
          {"shape", s.shape},
          {"rect", RectJson(s.rect)},
          {"rotation", s.rotation},
          {"flipHonour", s.flip_honour},
          {"straight", s.straight},
          {"adjustments", adjustments},
          {"label", {{"text", s.label.text}}},
          {"style", {{"fill", s.style.fill}, {"stroke", s.style.stroke}, {"strokeWidth", s.style.stroke_width}}}};
}

inline const char* ArrowheadName(diagram::Arrowhead a) {
  return a == diagram::Arrowhead::kTriangle ? "triangle" : "none";
}

inline const char* RouteName(diagram::RouteKind kind) {
  switch (kind) {
    case diagram::RouteKind::kOrthogonal:
      return "orthogonal";
    case diagram::RouteKind::kStraight:
      break;
  }
  return "straight";
}

inline const char* RouteStatusName(diagram::RouteStatus status) {
  switch (status) {
    case diagram::RouteStatus::kNoRoute:
      return "no-route";
    case diagram::RouteStatus::kWorkCap:
      return "work-cap";
    case diagram::RouteStatus::kRouted:
      break;
  }
  return "routed";
}

inline nlohmann::json ConnectorJson(const diagram::ConnectorState& c) {
  nlohmann::json points = nlohmann::json::array();
  for (const CPoint& p : c.points) points.push_back(nlohmann::json::array({p.x, p.y}));
  return {{"id", c.id},
          {"from", EndJson(c.from)},
          {"to", EndJson(c.to)},
          {"route", RouteName(c.route)},
          {"points", points},
          {"style",
           {{"stroke", c.style.stroke},
            {"strokeWidth", c.style.stroke_width},
            {"start", ArrowheadName(c.style.start)},
            {"end", ArrowheadName(c.style.end)},
            {"margin", c.style.margin}}}};
}

}  // namespace pavlshape::web

#endif
