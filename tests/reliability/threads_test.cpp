// Different shape objects used from different threads at once: each thread
// runs the determinism grid over every class, starting at a different class,
// and must get the hashes a single thread gets. Built with ThreadSanitizer,
// this also shows any shared mutable state in the library.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "probe.h"
#include "shapes_registry.h"

namespace {

TEST(Threads, ShapesOnSeveralThreadsRenderAsOnOne) {
  const std::vector<ShapeEntry>& shapes = all_shapes();
  std::vector<std::uint64_t> single(shapes.size());
  std::vector<std::string> unused;
  for (std::size_t i = 0; i < shapes.size(); ++i) single[i] = grid_hash(shapes[i], &unused);

  constexpr std::size_t kThreads = 4;
  std::vector<std::vector<std::uint64_t>> results(kThreads, std::vector<std::uint64_t>(shapes.size()));
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &shapes, &results] {
      std::vector<std::string> problems;
      for (std::size_t k = 0; k < shapes.size(); ++k) {
        const std::size_t i = (k + t * shapes.size() / kThreads) % shapes.size();
        results[t][i] = grid_hash(shapes[i], &problems);
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (std::size_t t = 0; t < kThreads; ++t) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      EXPECT_EQ(single[i], results[t][i]) << shapes[i].name << " on thread " << t;
    }
  }
}

}  // namespace
