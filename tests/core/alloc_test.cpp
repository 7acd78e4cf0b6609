// The allocator's reuse of freed blocks: a reused block reports the size
// asked for, large requests bypass reuse, and under AddressSanitizer a kept
// block or the part of a block beyond its request cannot be touched.
#include "pavlshape/alloc.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/alloc_p.h"

#if defined(__SANITIZE_ADDRESS__)
#define ALLOC_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOC_TEST_ASAN 1
#endif
#endif

namespace {

using pavlshape::detail::block_size;

TEST(ShapeAlloc, ReusedBlocksReportTheSizeAskedFor) {
  struct Case {
    std::size_t first, second;
  };
  for (const Case c : {Case{400, 390}, Case{64, 1}, Case{0, 48}, Case{5000, 4800}, Case{300000, 300000}}) {
    void* a = ShapeAlloc(c.first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(block_size(a), c.first);
    std::memset(a, 0x5a, c.first);
    ShapeFree(a);
    auto* b = static_cast<unsigned char*>(ShapeAlloc(c.second));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(block_size(b), c.second) << c.first << " then " << c.second;
    std::memset(b, 0, c.second);
    // A duplicate copies the size asked for, not the block's capacity.
    auto* copy = pavlshape::detail::duplicate_block(b);
    EXPECT_EQ(block_size(copy), c.second);
    ShapeFree(copy);
    ShapeFree(b);
  }
}

TEST(ShapeAlloc, LiveBlocksNeverShareMemory) {
  void* blocks[40];
  for (int i = 0; i < 40; ++i) {
    blocks[i] = ShapeAlloc(100);
    std::memset(blocks[i], i, 100);
  }
  for (int i = 0; i < 40; i += 2) ShapeFree(blocks[i]);
  for (int i = 0; i < 40; i += 2) {
    blocks[i] = ShapeAlloc(90);
    std::memset(blocks[i], i, 90);
  }
  for (int i = 0; i < 40; ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
    EXPECT_EQ(bytes[0], i);
    EXPECT_EQ(bytes[89], i);
  }
  for (void* b : blocks) ShapeFree(b);
}

#ifdef ALLOC_TEST_ASAN
TEST(ShapeAllocDeathTest, KeptBlocksAndTailsAreOffLimits) {
  EXPECT_DEATH(
      {
        auto* p = static_cast<volatile int*>(ShapeAlloc(40));
        ShapeFree(const_cast<int*>(p));
        static_cast<void>(p[0]);
      },
      "use-after-poison");
  EXPECT_DEATH(
      {
        ShapeFree(ShapeAlloc(40));
        auto* q = static_cast<volatile int*>(ShapeAlloc(20));
        static_cast<void>(q[7]);
      },
      "use-after-poison");
}
#endif

}  // namespace
