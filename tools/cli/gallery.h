// The gallery: an HTML page with a card for every catalogue entry (the
// shape as constructed, at its minimum and maximum adjustments, on a tall
// rectangle with glyph 0 dragged, and, behind a labelled toggle, on a
// mirrored rectangle with the flip-honour bit set), an overview sheet of all
// shapes in one SVG, and one SVG file per shape.
#ifndef PAVLSHAPE_CLI_GALLERY_H
#define PAVLSHAPE_CLI_GALLERY_H

#include <cstddef>
#include <filesystem>
#include <string>

#include "pavlshape/catalog/catalog.h"

namespace pavlshape::cli {

// The tool is a thin layer over the companion library.
using namespace ::pavlshape::catalog;

struct GalleryResult {
  std::string page;      // DIR/index.html
  std::string overview;  // DIR/gallery.svg
  std::size_t cards = 0;
  std::string playground;  // the cards' link to the playground; "" for none
  double seconds = 0.0;    // wall time to compute and write everything
};

// The playground as the build tree's gallery target stages it, beside the
// gallery folder, relative to the gallery's index.html.
inline constexpr char kStagedPlayground[] = "../web/playground/index.html";

// Writes the gallery into `dir` (created if missing); each card links to
// `playground` (relative to the page), or to nothing when it is empty.
// Throws std::runtime_error when a file cannot be written.
GalleryResult WriteGallery(const std::string& dir, const std::string& playground = kStagedPlayground);

// Finds the playground for a gallery written into `dir` and returns the
// page's link to it: the one staged beside the gallery when present, else a
// copy of `installed` (a folder holding playground/, dist/ and the package,
// as installed with the tool; empty for none) made in dir/web; "" when
// neither exists.
// Throws std::runtime_error when the copy fails.
std::string PlacePlayground(const std::string& dir, const std::filesystem::path& installed);

}  // namespace pavlshape::cli

#endif
