/*
 * Renders many inputs to picture files in one folder, with the calling thread working beside a
 * pool. A first pass on one thread fixes the output paths and refuses clashes, so no two workers
 * write the same path. Workers then claim indexes from an atomic counter and write to their own
 * result item. A failure is recorded on its input, and finished and refused items alike pass
 * through one mutex-guarded step that counts them and reports progress.
 */
#include "pavlshape/export/batch.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace pavlshape::exporter {

BatchResult RenderBatch(const std::vector<std::filesystem::path>& inputs, const SceneLoader& load,
                        const BatchOptions& options) {
  std::error_code ec;
  std::filesystem::create_directories(options.out_dir, ec);
  if (ec || !std::filesystem::is_directory(options.out_dir)) {
    throw Error(options.out_dir.string() + ": cannot create the output folder (" +
                (ec ? ec.message() : std::string("not a folder")) + ")");
  }
  BatchResult result;
  result.items.resize(inputs.size());
  std::vector<bool> todo(inputs.size(), true);
  std::map<std::filesystem::path, std::size_t> first_by_output;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    BatchItem& item = result.items[i];
    item.input = inputs[i];
    item.output = options.out_dir / inputs[i].stem();
    item.output += Extension(options.format);
    // The folder of an input plays no part in its output name: a/x.json and b/x.json both give
    // x.png, so the first keeps it and the second is refused.
    const auto [it, fresh] = first_by_output.emplace(item.output, i);
    if (!fresh) {
      item.error = "would overwrite " + item.output.string() + ", written for " + inputs[it->second].string();
      todo[i] = false;
    }
  }

  std::mutex mutex;  // guards progress and the failure count
  BatchProgress progress;
  progress.total = inputs.size();
  auto finish = [&](std::size_t i) {
    const std::lock_guard<std::mutex> lock(mutex);
    const BatchItem& item = result.items[i];
    ++progress.done;
    if (!item.ok) {
      ++progress.failed;
      ++result.failed;
    }
    progress.last = item.input;
    // A progress callback that throws must not stop the batch with inputs
    // undone; its exception is dropped.
    try {
      // Runs under the mutex, so calls never overlap and done rises by one each time.
      if (options.progress) options.progress(progress);
    } catch (...) {
    }
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (!todo[i]) finish(i);
  }

  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The fetch-and-add hands out each index once.
    for (std::size_t i = next++; i < inputs.size(); i = next++) {
      if (!todo[i]) continue;
      BatchItem& item = result.items[i];
      try {
        const Scene scene = load(item.input);
        Render(scene, options.format, item.output, options.render);
        item.ok = true;
      } catch (const std::exception& e) {
        item.error = e.what();
      } catch (...) {
        item.error = "unknown error";
      }
      finish(i);
    }
  };
  unsigned jobs = options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  // No more threads than inputs: 8 jobs for 3 inputs gives 3, two in the pool plus the caller. An
  // empty batch keeps 1, whose loop ends at once.
  jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(inputs.size(), 1)));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < jobs; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return result;
}

std::string ProgressLine(const BatchProgress& p) {
  std::string line = "[" + std::to_string(p.done) + "/" + std::to_string(p.total) + "]";
  if (p.failed > 0) line += " " + std::to_string(p.failed) + " failed";
  if (!p.last.empty()) line += "  " + p.last.string();
  return line;
}

}  // namespace pavlshape::exporter
