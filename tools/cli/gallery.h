// The gallery: an HTML page with a card for every catalogue entry (the
// shape as constructed, at its minimum and maximum adjustments, and on a
// mirrored rectangle with the flip-honour bit set), an overview sheet of all
// shapes in one SVG, and one SVG file per shape.
#ifndef PAVLSHAPE_TOOLS_GALLERY_H
#define PAVLSHAPE_TOOLS_GALLERY_H

#include <cstddef>
#include <string>

namespace pavlshape::tools {

struct GalleryResult {
  std::string page;      // DIR/index.html
  std::string overview;  // DIR/gallery.svg
  std::size_t cards = 0;
  double seconds = 0.0;  // wall time to compute and write everything
};

// Writes the gallery into `dir` (created if missing). Throws
// std::runtime_error when a file cannot be written.
GalleryResult WriteGallery(const std::string& dir);

}  // namespace pavlshape::tools

#endif
