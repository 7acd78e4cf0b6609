// Console output as usual, keeping each benchmark's time per iteration so
// that a benchmark can print ratios after the run. With
// --benchmark_repetitions the median is kept (the machine may be shared);
// otherwise the single run.
#ifndef PAVLSHAPE_BENCH_MEDIAN_REPORTER_H
#define PAVLSHAPE_BENCH_MEDIAN_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace pavlshape::bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        medians_[name] = r.GetAdjustedRealTime();
      } else if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
        times_[name] = r.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The median, or the single run's time; 0 for a benchmark that did not run.
  double time(const std::string& name) const {
    auto median = medians_.find(name);
    if (median != medians_.end()) return median->second;
    auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> medians_;
};

}  // namespace pavlshape::bench

#endif
