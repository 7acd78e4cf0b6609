// Diagrams at scale: a generated document of every class (random rectangles,
// adjustments and rotations) with glued connectors. Load and save against
// parsing and printing the same JSON with the JSON library alone; point and
// marquee queries at 1,000, 10,000 and 100,000 shapes; one pointer step of
// a 1,000-shape selection with its connectors following.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "median_reporter.h"
#include "pavlshape/catalog/catalog.h"
#include "pavlshape/diagram/diagram.h"

namespace {

using namespace pavlshape;
using diagram::Diagram;

// Shapes on a jittered grid with cells of 400 units, so that the density,
// and with it the work of a query, is the same at every size.
std::unique_ptr<Diagram> Generate(int shapes, int connectors) {
  // The fixed seed makes equal arguments give the same document on every call within one build, so
  // timings of separate runs are comparable.
  std::mt19937 rng(7);
  const std::vector<catalog::Entry>& all = catalog::Catalog();
  auto d = std::make_unique<Diagram>();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(shapes))));
  // A jitter of at most 100 plus a side of at most 260 stays below the cell of 400, so unrotated
  // rectangles of neighbouring cells do not meet.
  std::uniform_int_distribution<int> jitter(0, 100), size(60, 260);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < shapes; ++i) {
    const catalog::Entry& e = all[static_cast<std::size_t>(i) % all.size()];
    diagram::ShapeState s;
    s.id = "s" + std::to_string(i);
    s.shape = e.name;
    // Cells fill row by row: with a side of 100, shape 205 lands in column 5 of row 2, so x starts
    // between 2000 and 2100 and y between 800 and 900.
    const int x = (i % side) * 400 + jitter(rng), y = (i / side) * 400 + jitter(rng);
    s.rect = CRect(x, y, x + size(rng), y + size(rng));
    s.rotation = unit(rng) < 0.5 ? 0 : unit(rng) * 360 - 180;
    // The shape has to be in the diagram first, because the geometry, handle and adjustment calls
    // below find it by its id.
    d->AddShape(s);
    const catalog::Description desc = catalog::Describe(e);
    // A callout's pointer starts at the origin until it is dragged; a real
    // document points it near its body.
    const std::size_t handles = d->geometry(s.id).glyphs.size();
    if (desc.glyph_axes.empty() && handles > 0) {
      for (std::size_t g = handles; g-- > 0;) {
        // Each handle gets its own spot below and to the right of the body, 20 units apart in x,
        // so no two of them coincide.
        d->DragHandle(s.id, static_cast<int>(g),
                      CPoint(s.rect.right + 40 + 20 * static_cast<int>(g), s.rect.bottom + 40));
      }
    }
    for (const catalog::Adjustment& a : desc.adjustments) {
      if (a.present) d->SetAdjustment(s.id, a.letter, static_cast<float>(a.min + unit(rng) * (a.max - a.min)));
    }
  }
  const char* sites[] = {"top", "right", "bottom", "left", "perimeter"};
  for (int i = 0; i < connectors; ++i) {
    diagram::ConnectorState c;
    c.id = "c" + std::to_string(i);
    // Between neighbours: the next shape of the row, or the one below.
    const int a = static_cast<int>(rng() % static_cast<unsigned>(shapes));
    int b = rng() % 2 ? a + 1 : a + side;
    // A row's last shape has no right neighbour and the bottom row has nothing below, so the shape
    // above is taken instead. With 1,000 shapes the side is 32: a = 63 with b = 64 becomes 31, and
    // a = 990 with b = 1022 becomes 958.
    if (b >= shapes || (b == a + 1 && b % side == 0)) b = a >= side ? a - side : a + 1;
    c.from = diagram::End::Glued("s" + std::to_string(a), sites[rng() % 5]);
    c.to = diagram::End::Glued("s" + std::to_string(b), sites[rng() % 5]);
    d->AddConnector(c);
  }
  return d;
}

// Built on first use and then kept, so the load, save and plain JSON benchmarks all work on the
// same text and their ratios compare like with like.
const std::string& Text10k() {
  static const std::string text = Generate(10000, 5000)->ToJson();
  return text;
}

// The library may call a benchmark function several times while it settles the iteration count, so
// each size is built once and kept. The reference stays valid because entries are never removed.
Diagram& Sized(int shapes) {
  static std::map<int, std::unique_ptr<Diagram>> cache;
  auto& d = cache[shapes];
  if (!d) d = std::make_unique<Diagram>(Diagram::FromJson(Generate(shapes, shapes / 2)->ToJson()));
  return *d;
}

void Load(benchmark::State& state) {
  const std::string& text = Text10k();
  for (auto _ : state) benchmark::DoNotOptimize(Diagram::FromJson(text));
}
void Save(benchmark::State& state) {
  // Loading happens before the loop and is therefore not timed.
  const Diagram d = Diagram::FromJson(Text10k());
  for (auto _ : state) benchmark::DoNotOptimize(d.ToJson());
}
void JsonParse(benchmark::State& state) {
  const std::string& text = Text10k();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
void JsonPrint(benchmark::State& state) {
  const nlohmann::json j = nlohmann::json::parse(Text10k());
  for (auto _ : state) benchmark::DoNotOptimize(j.dump(2));
}

void HitTest(benchmark::State& state) {
  const Diagram& d = Sized(static_cast<int>(state.range(0)));
  const CRect b = d.Bounds();
  std::mt19937 rng(3);
  std::vector<CPoint> points;
  // Points are drawn before timing starts, leaving only the query in the loop. 4096 is a power of
  // two, so masking with 4095 wraps the index without a division.
  for (int i = 0; i < 4096; ++i) {
    points.emplace_back(b.left + static_cast<std::int32_t>(rng() % static_cast<unsigned>(b.right - b.left)),
                        b.top + static_cast<std::int32_t>(rng() % static_cast<unsigned>(b.bottom - b.top)));
  }
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(d.HitTest(points[i++ & 4095]));
}

void Marquee(benchmark::State& state) {
  const Diagram& d = Sized(static_cast<int>(state.range(0)));
  const CRect b = d.Bounds();
  std::mt19937 rng(5);
  std::vector<CRect> boxes;
  for (int i = 0; i < 4096; ++i) {
    // Only the top left corner is sure to lie within the bounds; a box near the right or bottom
    // edge reaches past them.
    const std::int32_t x = b.left + static_cast<std::int32_t>(rng() % static_cast<unsigned>(b.right - b.left));
    const std::int32_t y = b.top + static_cast<std::int32_t>(rng() % static_cast<unsigned>(b.bottom - b.top));
    boxes.emplace_back(x, y, x + 800, y + 800);  // about four shapes
  }
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(d.Marquee(boxes[i++ & 4095]));
}

void MoveSelection(benchmark::State& state) {
  static Diagram d = Diagram::FromJson(Text10k());
  std::vector<std::string> selection;
  // Takes every tenth shape, s0 to s9990, so the selection is spread over the whole diagram.
  for (int i = 0; i < 1000; ++i) selection.push_back("s" + std::to_string(i * 10));
  int step = 1;
  for (auto _ : state) {
    d.Move(selection, step, 0);
    // Each second step undoes the one before, so the selection does not wander off however many
    // iterations run.
    step = -step;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The names given here are the keys that reporter.time looks up after the run, so both places
  // must change together. The two sides of a ratio also need the same unit, since the reporter
  // keeps times in each benchmark's own unit.
  benchmark::RegisterBenchmark("Load/10000", Load)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("JsonParse/10000", JsonParse)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Save/10000", Save)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("JsonPrint/10000", JsonPrint)->Unit(benchmark::kMillisecond);
  for (int n : {1000, 10000, 100000}) {
    benchmark::RegisterBenchmark("HitTest", HitTest)->Arg(n)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Marquee", Marquee)->Arg(n)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("MoveSelection/1000of10000", MoveSelection)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pavlshape::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double load = reporter.time("Load/10000"), parse = reporter.time("JsonParse/10000");
  const double save = reporter.time("Save/10000"), print = reporter.time("JsonPrint/10000");
  // A benchmark left out by a filter reports 0, so its ratio is skipped rather than divided by
  // zero.
  if (load > 0 && parse > 0) std::printf("\nload / JSON parse alone: %.2fx\n", load / parse);
  if (save > 0 && print > 0) std::printf("save / JSON print alone: %.2fx\n", save / print);
  return 0;
}
