// The gallery: an HTML page with a card for every catalogue entry (the
// shape as constructed, at its minimum and maximum adjustments, on a tall
// rectangle with glyph 0 dragged, and, behind a labelled toggle, on a
// mirrored rectangle with the flip-honour bit set), an overview sheet of all
// shapes in one SVG, and one SVG file per shape.
#ifndef PAVLSHAPE_CLI_GALLERY_H
#define PAVLSHAPE_CLI_GALLERY_H

#include <cstddef>
#include <string>

#include "pavlshape/catalog/catalog.h"

namespace pavlshape::cli {

// The tool is a thin layer over the companion library.
using namespace ::pavlshape::catalog;

struct GalleryResult {
  std::string page;      // DIR/index.html
  std::string overview;  // DIR/gallery.svg
  std::size_t cards = 0;
  double seconds = 0.0;  // wall time to compute and write everything
};

// Writes the gallery into `dir` (created if missing). Throws
// std::runtime_error when a file cannot be written.
GalleryResult WriteGallery(const std::string& dir);

}  // namespace pavlshape::cli

#endif
