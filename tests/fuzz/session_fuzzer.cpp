// Reads the input as host calls on a catalogue session, made with raw host
// values as the front ends pass them (doubles, text), half of them drawn
// from a table of edge values; after each call it reads every output the
// session gives: the JSON, the SVG path data, the arrays and the geometry
// (bounds, repaint bounds, contains, distance, sites, perimeter point).
// Findings abort: a sanitizer report, an exception that is not the
// session's Error, a message over more than one line, JSON that does not
// parse, boxes inside out, a handle not found where it is drawn, an
// output changed by the end of a drag gesture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"
#include "pavlshape/catalog/session.h"

namespace {

using namespace pavlshape::catalog;

[[noreturn]] void Finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "session fuzz finding: %s: %s\n", what, detail.c_str());
  std::abort();
}

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
  bool empty() const { return n_ == 0; }
  std::uint8_t u8() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  double f64() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(u8()) << (8 * i);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // A coordinate, index or percent: half the time an edge value.
  double number() {
    static const double edges[] = {0,
                                   1,
                                   -1,
                                   2,
                                   5,
                                   0.5,
                                   100,
                                   160,
                                   240,
                                   -240,
                                   67108864,
                                   -67108864,
                                   67108865,
                                   2147483647,
                                   -2147483648.0,
                                   2147483648.0,
                                   1e18,
                                   9.3e18,
                                   3e38,
                                   -3e38,
                                   3.5e38,
                                   1e-39,
                                   1e-45,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::max(),
                                   0.25,
                                   0.75,
                                   1.5};
    const std::uint8_t b = u8();
    if (b & 1) return edges[(b >> 1) % (sizeof edges / sizeof edges[0])];
    if (b & 2) return static_cast<double>(static_cast<std::int8_t>(u8())) * 4;  // small integers
    return f64();
  }
  std::string text(std::size_t max) {
    const std::size_t n = u8() % (max + 1);
    std::string out;
    for (std::size_t i = 0; i < n && !empty(); ++i) out += static_cast<char>(u8());
    return out;
  }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
};

void CheckMessage(const Error& e) {
  const std::string m = e.what();
  if (m.empty() || m.find('\n') != std::string::npos || m.find('\r') != std::string::npos)
    Finding("message not one line", m);
  if (m.size() > 1024) Finding("message too long", m.substr(0, 200));
}

bool RightSideOut(const CRect& r) { return r.left <= r.right && r.top <= r.bottom; }

void ReadGeometry(Session& s, Reader& in);

// Renders of a huge rectangle list hundreds of thousands of nodes; their
// JSON, megabytes, is written and parsed only up to this many nodes, which
// keeps every run well under the time limit with the sanitizers.
constexpr std::size_t kJsonNodes = 20000;

void ReadEverything(Session& s, Reader& in) {
  if (s.Snap().nodes.size() > kJsonNodes) {
    ReadGeometry(s, in);
    return;
  }
  const std::string text = s.Json();
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) Finding("JSON does not parse", text.substr(0, 200));
  const Snapshot& snap = s.Snap();
  (void)SvgPathData(snap, -1);
  (void)SvgPathData(snap, 1);
  const FlatArrays& flat = s.Flat();
  if (flat.node_points.size() != snap.nodes.size() || flat.glyph_points.size() != snap.glyphs.size())
    Finding("flat arrays disagree with the capture", std::to_string(flat.node_points.size()));
  for (std::size_t g = 0; g < snap.glyphs.size(); ++g) {
    const auto& hit = j["glyphs"][g]["hit"];
    if (hit[0].get<std::int64_t>() > hit[2].get<std::int64_t>() ||
        hit[1].get<std::int64_t>() > hit[3].get<std::int64_t>())
      Finding("hit square inside out", hit.dump());
    const CPoint at(snap.glyphs[g].x, snap.glyphs[g].y);
    // A handle strictly inside its square is found (an earlier one may win).
    if (at.x < INT32_MAX && at.y < INT32_MAX) {
      const int found = s.HitGlyph(at);
      if (found < 0 || found > static_cast<int>(g)) Finding("handle not found where drawn", std::to_string(g));
    }
  }
  if (!j["bounds"].is_null()) ReadGeometry(s, in);
}

void ReadGeometry(Session& s, Reader& in) {
  const Snapshot& snap = s.Snap();
  const bool drawn = std::any_of(snap.subpaths.begin(), snap.subpaths.end(),
                                 [](const SubpathRecord& sp) { return sp.node_count > 0; });
  if (!drawn) return;
  const Outline& o = s.Geometry();
  const CRect b = o.Bounds();
  const CRect r = o.RepaintBounds();
  if (!RightSideOut(b) || !RightSideOut(r)) Finding("bounds inside out", std::to_string(b.left));
  if (r.left > b.left || r.top > b.top || r.right < b.right || r.bottom < b.bottom)
    Finding("repaint bounds miss the bounds", std::to_string(r.left) + "," + std::to_string(b.left));
  (void)o.Sites();
  for (int k = 0; k < 2; ++k) {
    double x = in.number(), y = in.number();
    CPoint p;
    try {
      p = Session::HostQueryPoint(x, y);
    } catch (const Error& e) {
      CheckMessage(e);
      continue;
    }
    (void)o.Contains(p);
    const double d = o.DistanceTo(p);
    if (!(d >= 0) || std::isnan(d)) Finding("distance not a distance", std::to_string(d));
    (void)o.PerimeterPoint(p);
  }
}

// The outline's path data, the handles and the container as text.
std::string Outputs(Session& s) {
  const Snapshot& snap = s.Snap();
  std::string out = SvgPathData(snap);
  for (const GlyphRecord& g : snap.glyphs) {
    out += ' ' + std::to_string(g.x) + ',' + std::to_string(g.y);
    for (const GlyphAxis& a : g.axes) out += ' ' + FloatText(a.percent);
  }
  const CRect& c = snap.container;
  return out + ' ' + std::to_string(c.left) + ',' + std::to_string(c.top) + ',' + std::to_string(c.right) + ',' +
         std::to_string(c.bottom);
}

// Reads of an initialized session do not fail.
void Read(Session& s, Reader& in) {
  try {
    ReadEverything(s, in);
  } catch (const Error& e) {
    Finding("a read threw", e.what());
  }
}

const char* const kLetters[] = {"W", "X", "Y", "Z", "w", "Q", "", "XY", "\xe2\x82\xac"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  const std::vector<Entry>& all = Catalog();
  std::string name;
  const std::uint8_t how = in.u8();
  if (how % 4 == 0) {
    name = in.text(80);  // any text: names, digits, bytes
  } else {
    name = all[in.u8() % all.size()].name;
  }
  try {
    Session s(how % 4 == 1 ? FindShapeByNumber(in.number()) : FindShape(name), (how & 8) != 0, (how & 16) != 0);
    s.set_call_limit(in.u8() % 64);
    for (int call = 0; call < 24 && !in.empty(); ++call) {
      const std::uint8_t op = in.u8();
      try {
        switch (op % 9) {
          case 0:
            s.HostInitialize(in.number(), in.number(), in.number(), in.number());
            break;
          case 1:
            s.HostResize(in.number(), in.number(), in.number(), in.number());
            break;
          case 2:
            s.HostDrag(in.number(), in.number(), in.number());
            break;
          case 3: {
            // Ending a gesture changes no output. The path data and the
            // handles stand for it: a huge straight form's JSON is
            // megabytes, too slow to compare at every call.
            const std::string before = s.initialized() ? Outputs(s) : std::string();
            s.EndDrag();
            if (s.initialized() && Outputs(s) != before) Finding("EndDrag changed the output", before.substr(0, 200));
            break;
          }
          case 4:
            s.HostSetPercent(op & 0x80 ? in.text(4) : kLetters[in.u8() % 9], in.number());
            break;
          case 5:
            s.HostSetGlyphPercent(in.number(), in.number(), in.number());
            break;
          case 6:
            s.Render();
            break;
          case 7:
            (void)s.HostHitGlyph(in.number(), in.number());
            break;
          case 8: {
            Session copy(s);
            s = std::move(copy);
            break;
          }
        }
      } catch (const Error& e) {
        CheckMessage(e);
      }
      if (s.initialized() && (op & 0x40) != 0) Read(s, in);
    }
    if (s.initialized()) Read(s, in);
  } catch (const Error& e) {
    CheckMessage(e);
  }
  return 0;
}
