// Many documents to one folder on a pool of threads. Each input is loaded
// by the caller's `load` and drawn to OUT_DIR/<input stem>.<format>; an
// input that fails to load or draw is reported and skipped, and every other
// input is still written.
#ifndef PAVLSHAPE_EXPORT_BATCH_H
#define PAVLSHAPE_EXPORT_BATCH_H

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pavlshape/export/render.h"
#include "pavlshape/export/scene.h"

namespace pavlshape::exporter {

// Builds the scene of one input. It reports a bad input by throwing (any
// std::exception; its what() becomes the item's error). It is called on
// several threads at once, so it must not share mutable state unguarded.
using SceneLoader = std::function<Scene(const std::filesystem::path& input)>;

struct BatchProgress {
  std::size_t done = 0;  // inputs finished, written or failed
  std::size_t failed = 0;
  std::size_t total = 0;
  std::filesystem::path last;  // the input just finished
};

struct BatchOptions {
  Format format = Format::kPng;
  std::filesystem::path out_dir;  // created when missing
  unsigned jobs = 0;              // threads; 0: one per hardware thread
  RenderOptions render;
  // Called after each input, one call at a time (never concurrently), from
  // whichever thread finished it.
  std::function<void(const BatchProgress&)> progress;
};

struct BatchItem {
  std::filesystem::path input;
  std::filesystem::path output;
  bool ok = false;
  std::string error;  // why it was skipped, when not ok
};

struct BatchResult {
  std::vector<BatchItem> items;  // in the order of the inputs
  std::size_t failed = 0;
};

// Throws Error only when the output folder cannot be created; every other
// fault is an item's error. Two inputs with the same stem would write the
// same file: the later ones are refused, naming the first.
BatchResult RenderBatch(const std::vector<std::filesystem::path>& inputs, const SceneLoader& load,
                        const BatchOptions& options);

// "[12/200] 1 failed  docs/a.json": the line a terminal shows (no newline).
std::string ProgressLine(const BatchProgress& progress);

}  // namespace pavlshape::exporter

#endif
