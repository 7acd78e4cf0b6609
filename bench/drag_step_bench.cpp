// One drag step of every catalogue shape, as an interactive host makes it:
// DragGlyph through the checked session, then the outline read back (points
// and flags) and turned into SVG path data. Glyph 0 goes back and forth
// between two points so that every step renders; a shape without glyphs is
// resized instead. web/bench/drag_step.mjs times the same step in the
// WebAssembly module and prints both side by side.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/session.h"

namespace {

using namespace pavlshape::catalog;

// The points and rectangles the step alternates between (the same in the
// Node script).
constexpr int kPoints[2][2] = {{70, 50}, {190, 130}};
constexpr int kRects[2][4] = {{0, 0, 240, 160}, {0, 0, 260, 150}};

void DragStep(benchmark::State& state, const Entry* entry) {
  Session session(*entry, false, false);
  session.Initialize(DefaultRect());
  const bool drag = session.shape().GetGlyphCnt() > 0;
  std::vector<std::int32_t> xy;
  std::vector<std::uint8_t> flags;
  int turn = 0;
  for (auto _ : state) {
    if (drag) {
      session.Drag(0, CPoint(kPoints[turn][0], kPoints[turn][1]));
    } else {
      session.Resize(CRect(kRects[turn][0], kRects[turn][1], kRects[turn][2], kRects[turn][3]));
    }
    turn ^= 1;
    const Snapshot snap = session.Capture();
    xy.clear();
    flags.clear();
    for (const NodeRecord& n : snap.nodes) {
      xy.push_back(n.x);
      xy.push_back(n.y);
      flags.push_back(n.flags);
    }
    std::string path = SvgPathData(snap);
    benchmark::DoNotOptimize(xy.data());
    benchmark::DoNotOptimize(flags.data());
    benchmark::DoNotOptimize(path.data());
    benchmark::ClobberMemory();
  }
}

const int kRegistered = [] {
  for (const Entry& e : Catalog()) benchmark::RegisterBenchmark(e.name, DragStep, &e)->Unit(benchmark::kMicrosecond);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
