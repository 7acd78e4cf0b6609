// Steady-state renders must not reach the C allocator: every class in both
// forms is driven through resizes, drags and re-initialisation while malloc
// and free are counted.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "../malloc_count.h"
#include "pavlshape/alloc.h"
#include "pavlshape/catalog/catalog.h"

namespace {

using pavlshape::catalog::Catalog;
using pavlshape::catalog::Entry;

CRect kRectA(0, 0, 240, 160);
CRect kRectB(10, 5, 262, 171);

// The calls a host makes while the user resizes and drags: the same two
// rectangles and the same two drag points every round, so the sizes repeat.
struct HostRound {
  explicit HostRound(CLiveShape& shape) {
    tagPOINT* glyphs = nullptr;
    drag = shape.GetGlyphCnt() != 0 && shape.GetGlyphPts(&glyphs) != 0;
    if (drag) {
      back = CPoint(glyphs[0].x, glyphs[0].y);
      at = CPoint(glyphs[0].x + 7, glyphs[0].y - 5);
    }
  }
  void operator()(CLiveShape& shape) {
    shape.AdjustShape(&kRectB);
    shape.AdjustShape(&kRectA);
    if (drag) {
      shape.DragGlyph(0, &at);
      shape.DragGlyph(0, &back);
    }
    shape.Initialize(&kRectA);
    tagPOINT* points = nullptr;
    NODETYPE* flags = nullptr;
    shape.GetShape(&points, &flags);
    unsigned int* sizes = nullptr;
    shape.GetSubpathNum(&sizes);
  }
  bool drag = false;
  CPoint at, back;
};

void host_rounds(CLiveShape& shape, int count) {
  HostRound round(shape);
  for (int i = 0; i < count; ++i) round(shape);
}

TEST(RenderAlloc, CounterSeesMallocAndNew) {
  const auto start = malloc_count::now();
  // Through a volatile pointer, so the compiler cannot elide the pair.
  static int* volatile value;
  value = new int(3);
  delete value;
  void* block = ShapeAlloc(1 << 22);  // beyond what the allocator keeps
  ShapeFree(block);
  const auto counts = malloc_count::since(start);
  EXPECT_EQ(counts.allocs, 2);
  EXPECT_EQ(counts.frees, 2);
}

TEST(RenderAlloc, SteadyRendersAllocateNothingInEitherForm) {
  std::vector<std::string> failures;
  for (const Entry& entry : Catalog()) {
    for (const bool straight : {false, true}) {
      auto shape = entry.make(straight);
      ASSERT_EQ(shape->Initialize(&kRectA), 1) << entry.name;
      HostRound round(*shape);
      for (int i = 0; i < 3; ++i) round(*shape);
      const auto start = malloc_count::now();
      for (int i = 0; i < 3; ++i) round(*shape);
      const auto counts = malloc_count::since(start);
      if (counts.allocs != 0 || counts.frees != 0) {
        failures.push_back(std::string(entry.name) + (straight ? " (straight): " : ": ") +
                           std::to_string(counts.allocs) + " mallocs, " + std::to_string(counts.frees) + " frees");
      }
    }
  }
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
  EXPECT_GT(Catalog().size(), 80u);
}

// A published array is never handed to another shape's render.
TEST(RenderAlloc, PublishedArraysSurviveOtherShapesRenders) {
  auto first = Catalog().front().make(false);
  const Entry* star = pavlshape::catalog::FindByName("star-32-point");
  ASSERT_NE(star, nullptr);
  auto second = star->make(true);
  ASSERT_EQ(first->Initialize(&kRectA), 1);
  ASSERT_EQ(second->Initialize(&kRectA), 1);
  tagPOINT* points = nullptr;
  NODETYPE* flags = nullptr;
  const unsigned int n = first->GetShape(&points, &flags);
  const std::vector<tagPOINT> before(points, points + n);
  host_rounds(*second, 10);
  for (unsigned int i = 0; i < n; ++i) {
    EXPECT_EQ(points[i].x, before[i].x);
    EXPECT_EQ(points[i].y, before[i].y);
  }
}

TEST(RenderAlloc, HeldMemoryIsBoundedAndReleasedAtThreadExit) {
  // The first thread sets up the runtime's own per-thread state for good,
  // and the catalogue is built once.
  std::thread([] {}).join();
  ASSERT_FALSE(Catalog().empty());
  const long live_before = malloc_count::live.load();
  long held_in_thread = 0;
  std::thread worker([&] {
    const long live_at_start = malloc_count::live.load();
    std::vector<void*> blocks;
    for (int i = 0; i < 200; ++i) blocks.push_back(ShapeAlloc(static_cast<std::size_t>(i) * 97 + 1));
    for (void* b : blocks) ShapeFree(b);
    for (const Entry& entry : Catalog()) {
      auto shape = entry.make(true);
      shape->Initialize(&kRectA);
      host_rounds(*shape, 1);
    }
    // Every shape and block is gone; what remains is held for reuse.
    held_in_thread = malloc_count::live.load() - live_at_start;
  });
  worker.join();
  EXPECT_GT(held_in_thread, 0);
  EXPECT_LE(held_in_thread, 1100L << 10);
  EXPECT_EQ(malloc_count::live.load(), live_before);
}

// A block freed by a thread-exit destructor that runs after the thread's
// cache is gone (a shape held in a thread_local made before the thread's
// first free) goes back to the C allocator instead of a cache nobody frees.
struct HeldPastTheCache {
  void* block = nullptr;
  ~HeldPastTheCache() { ShapeFree(block); }
};

TEST(RenderAlloc, FreesAfterTheCacheIsReleasedReachTheCAllocator) {
  std::thread([] {}).join();
  const long live_before = malloc_count::live.load();
  std::thread([] {
    thread_local HeldPastTheCache held;
    held.block = ShapeAlloc(100);
    ShapeFree(ShapeAlloc(100));  // opens the cache, whose release is destroyed before `held`
  }).join();
  EXPECT_EQ(malloc_count::live.load(), live_before);
}

}  // namespace
