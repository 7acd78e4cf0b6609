// Render, drag and resize cost of every catalogue class in both forms, with
// the C allocator's calls counted per operation. The all-class runs also
// time copying the published arrays, the floor a render is compared with.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/malloc_count.h"
#include "pavlshape/catalog/catalog.h"

namespace {

using pavlshape::catalog::Catalog;
using pavlshape::catalog::Entry;

// Not const, because Initialize and AdjustShape take plain pointers. The second rectangle is 10
// larger both ways, so switching between them changes the size at every adjust step.
CRect kRectA(0, 0, 240, 160);
CRect kRectB(0, 0, 250, 170);

enum class Op { kRender, kDrag, kAdjust };

// A shape ready to be measured. The two drag points are set only when drag is true.
struct Prepared {
  std::unique_ptr<CLiveShape> shape;
  bool drag = false;
  CPoint at[2];
};

// Initializes the shape first, since the glyph positions are read from the rendered result. The
// drag targets are the first glyph's own position and one 6 to the right and 4 up: 60,40 gives
// 60,40 and 66,36. They are copied, so later steps do not depend on the glyph array.
Prepared prepare(const Entry& entry, bool straight) {
  Prepared p{entry.make(straight), false, {}};
  p.shape->Initialize(&kRectA);
  tagPOINT* glyphs = nullptr;
  if (p.shape->GetGlyphCnt() != 0 && p.shape->GetGlyphPts(&glyphs) != 0) {
    p.drag = true;
    p.at[0] = CPoint(glyphs[0].x, glyphs[0].y);
    p.at[1] = CPoint(glyphs[0].x + 6, glyphs[0].y - 4);
  }
  return p;
}

// One operation; `i` alternates the rectangle or the drag point.
void step(Prepared& p, Op op, unsigned i) {
  switch (op) {
    case Op::kRender:
      p.shape->Initialize(&kRectA);
      break;
    case Op::kDrag:
      // A shape without glyphs does no drag and only has its arrays read below. It still counts as
      // an operation in the all-class averages.
      if (p.drag) p.shape->DragGlyph(0, &p.at[i & 1]);
      break;
    case Op::kAdjust:
      p.shape->AdjustShape((i & 1) != 0 ? &kRectB : &kRectA);
      break;
  }
  tagPOINT* points = nullptr;
  NODETYPE* flags = nullptr;
  // Every operation ends by fetching the published arrays, as a host would, so this call is in the
  // measured time and in the allocation counts.
  benchmark::DoNotOptimize(p.shape->GetShape(&points, &flags));
  benchmark::DoNotOptimize(points);
}

// Divides what the allocator counted since start by the number of operations: 1200 allocations
// over 400 operations are reported as 3. The caller has to take start after its warm-up.
void report_allocations(benchmark::State& state, const malloc_count::Counts& start, double ops) {
  const auto counts = malloc_count::since(start);
  state.counters["allocs/op"] = static_cast<double>(counts.allocs) / ops;
  state.counters["bytes/op"] = static_cast<double>(counts.bytes) / ops;
}

void one_class(benchmark::State& state, const Entry* entry, bool straight, Op op) {
  Prepared p = prepare(*entry, straight);
  // Four untimed steps visit both alternatives twice, so that first-time growth of buffers stays
  // out of the counts. They end on an odd step, and the timed loop begins again with an even one,
  // so the alternation is unbroken.
  for (unsigned i = 0; i < 4; ++i) step(p, op, i);
  const auto start = malloc_count::now();
  unsigned i = 0;
  for (auto _ : state) step(p, op, i++);
  report_allocations(state, start, static_cast<double>(state.iterations()));
}

// Every class is prepared and kept alive at once, so a pass over them moves from shape to shape
// instead of staying on one.
std::vector<Prepared> prepare_all(bool straight) {
  std::vector<Prepared> all;
  for (const Entry& entry : Catalog()) all.push_back(prepare(entry, straight));
  return all;
}

// One iteration is a pass over the whole catalogue, so the printed time is for all classes
// together while the allocation counters are per single operation.
void all_classes(benchmark::State& state, bool straight, Op op) {
  std::vector<Prepared> all = prepare_all(straight);
  for (unsigned i = 0; i < 4; ++i) {
    for (Prepared& p : all) step(p, op, i);
  }
  const auto start = malloc_count::now();
  unsigned i = 0;
  for (auto _ : state) {
    for (Prepared& p : all) step(p, op, i);
    // Advances once per pass, so all shapes in a pass use the same rectangle or the same one of
    // their two drag points.
    ++i;
  }
  // Passes times classes: 10 passes over 200 shapes count as 2000 operations.
  report_allocations(state, start, static_cast<double>(state.iterations()) * static_cast<double>(all.size()));
  state.counters["classes"] = static_cast<double>(all.size());
}

// Copying every class's published node points, flags and raw points.
void all_copy(benchmark::State& state, bool straight) {
  std::vector<Prepared> all = prepare_all(straight);
  // One buffer of 1 MiB holds three areas: points from 0, flags from 256 KiB and raw points from
  // 512 KiB. A class's points, and likewise its flags, must fit in 256 KiB, and its raw points in
  // 512 KiB.
  std::vector<unsigned char> sink(1 << 20);
  for (auto _ : state) {
    for (Prepared& p : all) {
      tagPOINT* points = nullptr;
      NODETYPE* flags = nullptr;
      CPoint* raw = nullptr;
      const unsigned n = p.shape->GetShape(&points, &flags);
      const unsigned r = p.shape->GetShape(&raw);
      std::memcpy(sink.data(), points, n * sizeof(tagPOINT));
      std::memcpy(sink.data() + (1 << 18), flags, n * sizeof(NODETYPE));
      std::memcpy(sink.data() + (1 << 19), raw, r * sizeof(CPoint));
      benchmark::ClobberMemory();
    }
  }
}

// Heap bytes a rendered shape holds beyond the object itself. The shapes are
// rendered on a thread of their own, whose exit releases the blocks it kept
// for reuse, so that only the shapes' arrays remain.
void held_bytes(benchmark::State& state, bool straight) {
  double per_shape = 0;
  for (auto _ : state) {
    // Declared outside the thread, so the shapes outlive it and their arrays are still held when
    // the count is read.
    std::vector<std::unique_ptr<CLiveShape>> shapes;
    long constructed = 0;
    std::thread([&] {
      for (const Entry& entry : Catalog()) shapes.push_back(entry.make(straight));
      // Read after every object exists and before the first render, so the objects and the
      // vector's own storage drop out of the difference.
      constructed = malloc_count::live.load();
      for (auto& shape : shapes) shape->Initialize(&kRectA);
    }).join();
    // Read only after the join, when the thread has ended. If the live count rose from 50000 to
    // 250000 over 200 shapes, the result would be 1000.
    per_shape = static_cast<double>(malloc_count::live.load() - constructed) / static_cast<double>(shapes.size());
  }
  state.counters["held_bytes/shape"] = per_shape;
}

void register_all() {
  for (const bool straight : {false, true}) {
    const std::string form = straight ? "straight" : "curve";
    benchmark::RegisterBenchmark(("All/render/" + form).c_str(), all_classes, straight, Op::kRender);
    benchmark::RegisterBenchmark(("All/drag/" + form).c_str(), all_classes, straight, Op::kDrag);
    benchmark::RegisterBenchmark(("All/adjust/" + form).c_str(), all_classes, straight, Op::kAdjust);
    benchmark::RegisterBenchmark(("All/copy_published/" + form).c_str(), all_copy, straight);
    // This one reports a byte count and not a time, so a single iteration is enough.
    benchmark::RegisterBenchmark(("All/held/" + form).c_str(), held_bytes, straight)->Iterations(1);
  }
  // The loop variable is a reference, so &entry is the address of the catalogue's own element and
  // stays good after the loop. A copy here would leave the benchmarks with a dangling pointer.
  for (const Entry& entry : Catalog()) {
    for (const bool straight : {false, true}) {
      const std::string name = std::string(entry.name) + (straight ? "/straight" : "/curve");
      benchmark::RegisterBenchmark(("render/" + name).c_str(), one_class, &entry, straight, Op::kRender);
      benchmark::RegisterBenchmark(("drag/" + name).c_str(), one_class, &entry, straight, Op::kDrag);
      benchmark::RegisterBenchmark(("adjust/" + name).c_str(), one_class, &entry, straight, Op::kAdjust);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the run, which selects from what is registered by then; a filter on the
  // command line applies to these names too.
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
